#pragma once
// The picture behind the ambient renderers (a breath, an idle sway): colour and depth of what the
// world draws without them, kept for a rectangle round where they move. While the rest of the world
// stays as it was, a frame of theirs copies that rectangle back and draws only them and what is
// drawn over them, instead of every mesh behind them again. Opaque draws with a depth test give the
// same pixels in any order, so the picture matches a whole frame's.
#include <cstdint>

#include <epoxy/gl.h>

#include "platform/redraw.h"

namespace engine::gl {

// What a camera draws in a frame: everything; the backdrop alone (its opaque meshes but the
// ambient ones, under every camera drawn before); or what goes over a restored backdrop (the
// ambient opaque meshes, then everything the camera blends, and every camera after it).
enum class CameraPass { All, Backdrop, OverBackdrop, None };

class Backdrop {
  public:
    Backdrop() = default;
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;
    ~Backdrop();

    // True when it holds the backdrop of the world whose hash is `world` over all of `r`.
    bool Holds(uint64_t world, const PixelRect& r, int w, int h) const;
    // The rectangle to draw a new backdrop for when `r` is to be redrawn: a margin round it, so that
    // the next frames' rectangles (the motion moves a little) fall inside it too.
    static PixelRect Around(const PixelRect& r, int w, int h);
    // The framebuffer to draw a new backdrop into (w x h, single-sampled, content undefined); Keep
    // then says what it holds.
    GLuint Target(int w, int h);
    void Keep(const PixelRect& r, uint64_t world);
    // Copies `r` (inside what Holds) of its colour and depth-stencil into framebuffer `to`.
    void Restore(GLuint to, const PixelRect& r) const;
    void Drop() { held_ = false; }

  private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0;
    PixelRect rect_;
    uint64_t world_ = 0;
    bool held_ = false;
};

}  // namespace engine::gl
