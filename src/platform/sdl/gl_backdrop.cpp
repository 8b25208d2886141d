// Backdrops, and the renderer's ambient frames drawn over them.
#include "platform/sdl/gl_backdrop.h"

#include "platform/sdl/gl_renderer.h"

namespace engine::gl {
Backdrop::~Backdrop() {
    Drop();
}

void Backdrop::Drop() {
    held_ = false;
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    GLuint rbs[2] = {color_, depth_};
    if (color_ || depth_) glDeleteRenderbuffers(2, rbs);
    fbo_ = color_ = depth_ = 0;
    w_ = h_ = 0;
}

bool Backdrop::Holds(uint64_t key, const PixelRect& r, int w, int h) const {
    return held_ && key == key_ && w == w_ && h == h_ && !r.Empty() && rect_.Holds(r);
}

GLuint Backdrop::Target(int w, int h) {
    if (w != w_ || h != h_ || !fbo_) {
        Drop();
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        w_ = w;
        h_ = h;
    }
    held_ = false;
    return fbo_;
}

void Backdrop::Keep(const PixelRect& r, uint64_t key) {
    rect_ = r;
    key_ = key;
    held_ = true;
}

void Backdrop::Restore(GLuint to, const PixelRect& r) const {
    // A plain same-size copy of both buffers: with the scissor test off the rasterizer does it as a
    // memory copy, not as a drawn quad.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

// ---- the renderer's ambient frames over a backdrop -----------------------------------------------

void Renderer::DrawOverBackdrop(size_t pass, GLuint target) {
    const PixelRect& clip = list_.Clip();
    const std::vector<CameraPass>& passes = list_.Passes();
    const uint64_t key = list_.BackdropKey();
    if (!backdrop_.Holds(key, clip, w_, h_)) {
        // What the passes up to this one draw but its ambient items and those over them, round
        // the part.
        const PixelRect& r = list_.BackdropRect();
        glBindFramebuffer(GL_FRAMEBUFFER, backdrop_.Target(w_, h_));
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        for (size_t i = 0; i <= pass; ++i)
            DrawCamera(passes[i], i < pass ? PassPart::All : PassPart::Backdrop);
        backdrop_.Keep(r, key);
        glScissor(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
    }
    backdrop_.Restore(target, clip);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    for (size_t i = pass; i < list_.WorldPasses(); ++i)
        DrawCamera(passes[i], i == pass ? PassPart::OverBackdrop : PassPart::All);
}

}  // namespace engine::gl
