/*
 * Measures a bar's active UI children at their recorded sizes, derives one shrink factor and one
 * step between neighbours, then rescales each child's subtree and sets its offset from the bar's
 * centre. Measuring comes first because scaling overwrites the live sizes.
 */
#include "app/scene/row_layout.h"

#include <algorithm>

namespace decant {

void RowLayout::Scale(engine::GameObject& o, float k, bool top) {
    for (const auto& c : o.Components()) {
        auto* e = dynamic_cast<engine::UIElement*>(c.get());
        if (!e) continue;
        auto [it, fresh] = built_.try_emplace(e);
        if (fresh) {
            it->second.size = e->size;
            it->second.offset = e->offset;
            if (auto* l = dynamic_cast<engine::Label*>(e)) it->second.fontSize = l->fontSize;
        }
        e->size = it->second.size * k;
        // A direct child's own offset is left alone here, since Arrange sets its x and its y must
        // stay put.
        if (!top) e->offset = it->second.offset * k;
        if (auto* l = dynamic_cast<engine::Label*>(e)) l->fontSize = it->second.fontSize * k;
    }
    for (int i = 0; i < o.ChildCount(); ++i) Scale(o.Child(i), k, false);
}

void RowLayout::Arrange() {
    auto* bar = GetComponent<engine::UIElement>();
    if (!bar) return;
    std::vector<engine::GameObject*>& items = items_;
    items.clear();
    float total = 0.f;
    for (int i = 0; i < gameObject().ChildCount(); ++i) {
        engine::GameObject& c = gameObject().Child(i);
        auto* e = c.GetComponent<engine::UIElement>();
        if (!c.activeSelf() || !e) continue;
        items.push_back(&c);
        // An element not yet scaled has no record, so its live size still is the built one.
        auto it = built_.find(e);
        total += it != built_.end() ? it->second.size.x : e->size.x;
    }
    if (items.empty()) return;
    const float width = bar->Rect().Size().x / bar->Scale();
    const float n = static_cast<float>(items.size());
    const float room = width - spacing * (n + 1.f);
    // The floor of 1 keeps the factor positive when the gaps alone exceed the width.
    const float k = total > room && total > 0.f ? std::max(room, 1.f) / total : 1.f;
    // Equal gaps between the (equally built) commands, the row centred on the bar.
    const float slot = std::max(total * k / n + spacing, std::min(width / n, widestSlot));
    // With width 640 and five 150-wide children, room is 556, k about 0.74, slot 128, and offsets
    // run from -256 to 256.
    float x = -slot * (n - 1.f) * 0.5f;
    for (engine::GameObject* o : items) {
        Scale(*o, k, true);
        auto* e = o->GetComponent<engine::UIElement>();
        e->anchor.x = 0.5f;
        e->offset.x = x;
        x += slot;
    }
}

}  // namespace decant
