#include "platform/redraw.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect PixelRect::Union(const PixelRect& o) const {
    if (o.Empty()) return *this;
    if (Empty()) return o;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelRect ReachOf(const UILook& look, int w, int h) {
    glm::vec2 lo = look.rect.min, hi = look.rect.max;
    if (look.kind == UILook::Kind::Label && look.text) {
        // The renderer centres the block of lines on the rectangle and shrinks only to fit its width:
        // a block taller than the rectangle spills above and below it. Glyphs overhang their advance
        // a little, outlines by 7 % of the size.
        const float px = look.fontSize * look.scale;
        const float lines = 1.f + float(std::count(look.text->begin(), look.text->end(), '\n'));
        const float half = 0.5f * (1.18f * px * lines + 0.4f * px);
        const float cy = 0.5f * (lo.y + hi.y);
        const float pad = std::max(1.f, px * 0.07f) + 0.25f * px;
        lo = {lo.x - pad, std::min(lo.y, cy - half) - pad};
        hi = {hi.x + pad, std::max(hi.y, cy + half) + pad};
    }
    return PixelsAround(lo, hi, w, h);
}

PixelRect PixelsAround(glm::vec2 lo, glm::vec2 hi, int w, int h) {
    auto clampX = [&](float v) { return std::clamp(int(std::floor(v)), 0, w); };
    auto clampY = [&](float v) { return std::clamp(int(std::floor(v)), 0, h); };
    PixelRect r{clampX(lo.x - 2.f), clampY(lo.y - 2.f), clampX(hi.x + 3.f), clampY(hi.y + 3.f)};
    return r.Empty() ? PixelRect{} : r;
}

bool CoversScreen(const UILook& look, int w, int h) {
    // A plain rectangle (no sprite, square corners, no partial fill) in opaque colours: the quad's
    // shader gives every pixel inside it alpha 1, so blending keeps nothing of what lay below.
    if (look.kind != UILook::Kind::Image || (look.sprite && !look.sprite->empty())) return false;
    if (look.color.a < 1.f || (look.gradientTop.a > 0.f && look.gradientTop.a < 1.f)) return false;
    if (look.cornerRadius != 0.f) return false;
    if (look.fillMethod != FillMethod::None && look.fillAmount < 1.f) return false;
    if (look.fillMethod == FillMethod::Radial) return false;
    return look.rect.min.x <= 0.f && look.rect.min.y <= 0.f && look.rect.max.x >= float(w) &&
           look.rect.max.y >= float(h);
}

PixelRect UiFrame::Changed(const UiFrame& before, const UiFrame& now, int w, int h) {
    if (before.entries.size() != now.entries.size()) return {0, 0, w, h};
    PixelRect r;
    for (size_t i = 0; i < now.entries.size(); ++i) {
        const Entry &a = before.entries[i], &b = now.entries[i];
        if (a.element != b.element) return {0, 0, w, h};
        if (a.hash != b.hash) r = r.Union(a.reach).Union(b.reach);
    }
    return r;
}

// Ambient-only changes (a breath, the idle sway) are drawn at 5 frames a second: slow motion still
// reads as motion, and each drawn frame wakes every rasterizer thread. A change of a few UI
// elements alone (a filling bar, a counting label) is drawn at 20: its steps stay a few pixels.
constexpr double kAmbientFrameSeconds = 1.0 / 5.0;
constexpr double kPartFrameSeconds = 1.0 / 20.0;

std::optional<Region> PlanRedraw(const Changes& changes, bool fresh, double secondsSinceDrawn) {
    if (fresh || changes.whole) return Region::Whole;
    if (!changes.ui.Empty())
        return secondsSinceDrawn < kPartFrameSeconds - 0.002 ? std::nullopt : std::optional(Region::Changed);
    if (!changes.ambient || secondsSinceDrawn < kAmbientFrameSeconds) return std::nullopt;
    return Region::Ambient;
}

}  // namespace engine
