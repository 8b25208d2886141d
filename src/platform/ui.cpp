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
void CollectDraw(GameObject& o, std::vector<UIElement*>& out) {
    if (!o.activeSelf()) return;
    for (const auto& c : o.Components())
        if (auto* e = dynamic_cast<UIElement*>(c.get()); e && e->enabled()) out.push_back(e);
    std::vector<GameObject*> kids;
    for (const auto& ch : o.Children()) kids.push_back(ch.get());
    std::stable_sort(kids.begin(), kids.end(), [](GameObject* a, GameObject* b) {
        auto* ea = a->GetComponent<UIElement>();
        auto* eb = b->GetComponent<UIElement>();
        return (ea ? ea->order : 0) < (eb ? eb->order : 0);
    });
    for (GameObject* k : kids) CollectDraw(*k, out);
}
}  // namespace

std::vector<UIElement*> UI::DrawList() const {
    std::vector<UIElement*> out;
    std::vector<GameObject*> roots;
    for (const auto& r : scene_.Roots()) roots.push_back(r.get());
    std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
        auto* ea = a->GetComponent<UIElement>();
        auto* eb = b->GetComponent<UIElement>();
        return (ea ? ea->order : 0) < (eb ? eb->order : 0);
    });
    for (GameObject* r : roots) CollectDraw(*r, out);
    return out;
}

UIElement* UI::HitTest(glm::vec2 p) const {
    auto list = DrawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        UIElement* e = *it;
        if (!e->raycastTarget) continue;
        if (e->Rect().Contains(p)) return e;
    }
    return nullptr;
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
