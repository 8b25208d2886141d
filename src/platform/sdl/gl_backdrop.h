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

// What a world pass draws in a frame: everything; the backdrop alone (the items the draw list puts
// in it); or what goes over a restored backdrop (the rest of them).
enum class PassPart { All, Backdrop, OverBackdrop };

class Backdrop {
  public:
    Backdrop() = default;
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;
    ~Backdrop();

    // True when it holds the backdrop of key `key` (DrawList::BackdropKey) over all of `r`.
    bool Holds(uint64_t key, const PixelRect& r, int w, int h) const;
    // The framebuffer to draw a new backdrop into (w x h, single-sampled, content undefined); Keep
    // then says what it holds.
    GLuint Target(int w, int h);
    void Keep(const PixelRect& r, uint64_t key);
    // Copies `r` (inside what Holds) of its colour and depth-stencil into framebuffer `to`.
    void Restore(GLuint to, const PixelRect& r) const;
    // Frees its buffers (a new target size, or none in use): the next backdrop is made anew.
    void Drop();

  private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0;
    PixelRect rect_;
    uint64_t key_ = 0;
    bool held_ = false;
};

}  // namespace engine::gl
