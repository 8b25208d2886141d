#include "platform/ui.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace engine {

float UIElement::Scale() const {
    const Scene& s = gameObject().scene();
    return std::min(float(s.ScreenWidth()) / kReferenceWidth, float(s.ScreenHeight()) / kReferenceHeight);
}

ScreenRect UIElement::Rect() const {
    const Scene& s = gameObject().scene();
    ScreenRect parent{{0.f, 0.f}, {float(s.ScreenWidth()), float(s.ScreenHeight())}};
    for (GameObject* p = gameObject().Parent(); p; p = p->Parent()) {
        if (auto* pe = p->GetComponent<UIElement>()) {
            parent = pe->Rect();
            break;
        }
    }
    if (stretch) return parent;
    float k = Scale();
    glm::vec2 at = parent.min + anchor * parent.Size() + offset * k;
    glm::vec2 sz = size * k;
    ScreenRect r;
    r.min = at - pivot * sz;
    r.max = r.min + sz;
    return r;
}

void Button::Click() {
    auto handlers = onClick;  // a handler may change the list
    for (auto& h : handlers) {
        if (!h) continue;
        // A faulty handler is logged; the press still reaches the others.
        try {
            h();
        } catch (const std::exception& e) {
            Log::Error("click handler of '" + gameObject().Name() + "' threw: " + e.what());
        } catch (...) {
            Log::Error("click handler of '" + gameObject().Name() + "' threw");
        }
    }
}

namespace {
int DrawOrder(const GameObject* o) {
    auto* e = o->GetComponent<UIElement>();
    return e ? e->order : 0;
}

// Siblings go onto `stack` from `base`, ordered by their element's order (stable: equal orders
// keep their child order), are walked, and are taken off again.
// Calls `visit` with every enabled element under active objects, in draw order.
template <typename Visit>
void CollectDraw(Visit& visit, std::vector<GameObject*>& stack, size_t base) {
    for (size_t i = base + 1; i < stack.size(); ++i) {
        GameObject* x = stack[i];
        const int ox = DrawOrder(x);
        size_t j = i;
        for (; j > base && DrawOrder(stack[j - 1]) > ox; --j) stack[j] = stack[j - 1];
        stack[j] = x;
    }
    const size_t end = stack.size();
    for (size_t i = base; i < end; ++i) {
        GameObject& o = *stack[i];
        if (!o.activeSelf()) continue;
        for (const auto& c : o.Components())
            if (auto* e = dynamic_cast<UIElement*>(c.get()); e && e->enabled()) visit(e);
        for (const auto& ch : o.Children()) stack.push_back(ch.get());
        CollectDraw(visit, stack, end);
    }
    stack.resize(base);
}

bool HoldsElement(const GameObject& o) {
    for (const auto& c : o.Components())
        if (dynamic_cast<const UIElement*>(c.get())) return true;
    for (const auto& ch : o.Children())
        if (HoldsElement(*ch)) return true;
    return false;
}
}  // namespace

std::vector<GameObject*>& UI::UIRoots() const {
    // Roots with no UI element below them (the room, the board: most of the tree) are left out;
    // which ones those are changes only with the tree. A stable sort of the rest keeps their order.
    if (uiRootsAt_ != scene_.Structure()) {
        uiRoots_.clear();
        for (const auto& r : scene_.Roots())
            if (HoldsElement(*r)) uiRoots_.push_back(r.get());
        uiRootsAt_ = scene_.Structure();
    }
    drawStack_.assign(uiRoots_.begin(), uiRoots_.end());
    return drawStack_;
}

std::vector<UIElement*> UI::DrawList() const {
    std::vector<UIElement*> out;
    DrawList(out);
    return out;
}

void UI::DrawList(std::vector<UIElement*>& out) const {
    out.clear();
    auto add = [&out](UIElement* e) { out.push_back(e); };
    CollectDraw(add, UIRoots(), 0);
}

UIElement* UI::HitTest(glm::vec2 p) const {
    // The last target in draw order that holds the point is the one on top; walked without a list,
    // so a press allocates nothing however many elements the screen shows.
    UIElement* top = nullptr;
    auto hit = [&](UIElement* e) {
        if (e->raycastTarget && e->Rect().Contains(p)) top = e;
    };
    CollectDraw(hit, UIRoots(), 0);
    return top;
}

void UI::ProcessInput() {
    Input& in = scene_.input();
    if (in.PointerWentDown()) {
        if (UIElement* hit = HitTest(in.mousePosition())) {
            in.ConsumePointerDown();
            auto* b = dynamic_cast<Button*>(hit);
            if (b && b->interactable) {
                pressed_ = b;
                pressedId_ = b->gameObject().Id();
                b->pressed_ = true;
            }
        }
    }
    if (in.PointerWentUp() && pressed_) {
        Button* b = scene_.Get(pressedId_) ? pressed_ : nullptr;
        pressed_ = nullptr;
        if (b) {
            b->pressed_ = false;
            if (b->interactable && b->isActiveAndEnabled() && b->Rect().Contains(in.mousePosition()))
                b->Click();
        }
    }
}

std::optional<glm::vec2> UI::ButtonPoint(std::string_view name) const {
    for (UIElement* e : DrawList()) {
        auto* b = dynamic_cast<Button*>(e);
        if (b && b->gameObject().Name() == name) return b->Rect().Center();
    }
    return std::nullopt;
}

}  // namespace engine
