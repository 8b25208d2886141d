#pragma once
// What a frame has to draw anew, without GL: the pixels a UI look can touch, an opaque look that
// hides everything drawn before it, and the UI elements that changed since the frame on screen.
// A window that redraws only those pixels (a scissor) shows the same picture as a whole frame.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/draw_look.h"

namespace engine {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bottom-left origin, max exclusive
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    // The smallest rectangle holding both; an empty one adds nothing.
    PixelRect Union(const PixelRect& o) const;
    // True when every pixel of `inner` lies in this one.
    bool Holds(const PixelRect& inner) const {
        return inner.x0 >= x0 && inner.y0 >= y0 && inner.x1 <= x1 && inner.y1 <= y1;
    }
    bool operator==(const PixelRect&) const = default;
};

// FNV-1a over what a frame shows.
struct FrameHasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Str(const std::string& s) {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
    // A look's fields one by one: strings by content, the rest by value.
    template <class... T>
    void Fields(const std::tuple<T...>& fields) {
        std::apply([this](const auto&... f) { (Field(f), ...); }, fields);
    }
    template <class T>
    void Field(const T& v) {
        if constexpr (std::is_same_v<T, const std::string*>) {
            Add(v != nullptr);
            if (v) Str(*v);
        } else {
            Add(v);
        }
    }
};

// The pixels of a w x h screen that a shape spanning lo..hi (screen pixels) can touch: two more
// round it for antialiased edges and filtering; empty when it lies off screen.
PixelRect PixelsAround(glm::vec2 lo, glm::vec2 hi, int w, int h);
// Every pixel the look can change on a w x h screen: a label's lines may reach above and below its
// rectangle, outlines and antialiased edges a little past it.
PixelRect ReachOf(const UILook& look, int w, int h);
// True when the look paints every pixel of a w x h screen opaque: nothing drawn before it shows.
bool CoversScreen(const UILook& look, int w, int h);

// The UI elements of one frame in draw order, each with the hash of its look and its reach.
struct UiFrame {
    struct Entry {
        const void* element = nullptr;
        uint64_t hash = 0;
        PixelRect reach;
    };
    std::vector<Entry> entries;
    // The pixels where `now` can differ from `before`: the old and new reach of each element whose
    // look changed; all of the screen when elements came, went or changed places; empty when
    // nothing changed.
    static PixelRect Changed(const UiFrame& before, const UiFrame& now, int w, int h);
};

// Which part of the picture a frame draws anew. Ambient: only the rectangle the ambient renderers
// covered in the last frame or cover now; the rest keeps the last frame, which is right only when
// nothing else changed since (Compare tells). Changed: what the last Compare found changed, the UI
// elements' and (if they changed) the ambient ones'.
enum class Region { Whole, Ambient, Changed };

// What the scene would show now against the last frame drawn after a Compare: whole when anything
// but the UI and the ambient renderers changed (or that frame is unknown); else the rectangle of
// the UI elements that changed, and whether the ambient renderers did. What an opaque full-screen
// element hides counts for nothing.
struct Changes {
    bool whole = true;
    bool ambient = false;
    PixelRect ui;
    bool Any() const { return whole || ambient || !ui.Empty(); }
};

// What a window that keeps showing its last frame draws next, from a Compare: nothing (an empty
// answer), the changed UI part (at most 20 times a second), the ambient renderers (5) or the whole
// frame. `fresh`: nothing drawn yet, or input arrived since.
std::optional<Region> PlanRedraw(const Changes& changes, bool fresh, double secondsSinceDrawn);

}  // namespace engine
