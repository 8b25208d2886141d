#include "app/layout_dump.h"

#include <cmath>

#include "platform/draw_look.h"
#include "platform/ui.h"

namespace decant {
namespace {

std::string PathOf(const engine::GameObject& o) {
    std::string path = o.Name();
    for (const engine::GameObject* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

const char* KindOf(const engine::UIElement& e) {
    if (dynamic_cast<const engine::Button*>(&e)) return "button";
    if (dynamic_cast<const engine::Label*>(&e)) return "label";
    if (const auto* img = dynamic_cast<const engine::Image*>(&e))
        return img->sprite.empty() ? "panel" : "image";
    return "panel";
}

// A panel that takes presses over the whole of its UI root (the canvas may leave the banner's band).
bool CoversRoot(const engine::UIElement& e) {
    if (!e.raycastTarget) return false;
    const engine::UIElement* root = &e;
    for (const engine::GameObject* p = e.gameObject().Parent(); p; p = p->Parent())
        if (const auto* pe = p->GetComponent<engine::UIElement>()) root = pe;
    const engine::ScreenRect r = e.Rect(), whole = root->Rect();
    return r.min.x <= whole.min.x + 0.5f && r.min.y <= whole.min.y + 0.5f && r.max.x >= whole.max.x - 0.5f &&
           r.max.y >= whole.max.y - 0.5f;
}

}  // namespace

std::vector<LayoutLine> LayoutOf(engine::Scene& scene) {
    const std::vector<engine::UIElement*> list = scene.ui().DrawList();
    size_t first = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (CoversRoot(*list[i]) && engine::LookOf(*list[i])) first = i;
    std::vector<LayoutLine> out;
    const float height = static_cast<float>(scene.ScreenHeight());
    for (size_t i = first; i < list.size(); ++i) {
        const engine::UIElement& e = *list[i];
        // A plain container (no look) draws nothing; an empty label or a clear image neither. A
        // clear button is kept: it is where a model or a picture of the world is pressed.
        if (!engine::LookOf(e) && !dynamic_cast<const engine::Button*>(&e)) continue;
        const engine::ScreenRect r = e.Rect();
        LayoutLine l{.path = PathOf(e.gameObject()), .kind = KindOf(e)};
        l.x = static_cast<int>(std::lround(r.min.x));
        l.y = static_cast<int>(std::lround(height - r.max.y));
        l.w = static_cast<int>(std::lround(r.Size().x));
        l.h = static_cast<int>(std::lround(r.Size().y));
        out.push_back(std::move(l));
    }
    return out;
}

std::string FormatLayout(const LayoutLine& l) {
    return "layout " + l.path + " " + l.kind + " " + std::to_string(l.x) + " " + std::to_string(l.y) + " " +
           std::to_string(l.w) + " " + std::to_string(l.h);
}

}  // namespace decant
