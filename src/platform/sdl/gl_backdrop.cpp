// Backdrops, and the renderer's ambient frames drawn over them.
#include "platform/sdl/gl_backdrop.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/sdl/gl_renderer.h"

namespace engine::gl {
namespace {

bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

}  // namespace

Backdrop::~Backdrop() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    GLuint rbs[2] = {color_, depth_};
    glDeleteRenderbuffers(2, rbs);
}

bool Backdrop::Holds(uint64_t world, const PixelRect& r, int w, int h) const {
    return held_ && world == world_ && w == w_ && h == h_ && !r.Empty() && Inside(r, rect_);
}

PixelRect Backdrop::Around(const PixelRect& r, int w, int h) {
    const int mx = 16 + (r.x1 - r.x0) / 8, my = 16 + (r.y1 - r.y0) / 8;
    return {std::max(0, r.x0 - mx), std::max(0, r.y0 - my), std::min(w, r.x1 + mx), std::min(h, r.y1 + my)};
}

GLuint Backdrop::Target(int w, int h) {
    held_ = false;
    if (w != w_ || h != h_ || !fbo_) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        GLuint rbs[2] = {color_, depth_};
        glDeleteRenderbuffers(2, rbs);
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
    return fbo_;
}

void Backdrop::Keep(const PixelRect& r, uint64_t world) {
    rect_ = r;
    world_ = world;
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

bool Renderer::Blends(const Item& it) {
    if (it.kind != Item::MeshK) return true;
    const Material& m = *it.material;
    if (m.shader() == "liquid") return false;
    return m.shader() == "glass" || m.renderQueue >= 3000 || m.color.a < 0.999f;
}

int Renderer::BackdropCamera() const {
    // One camera of the world shows them all; none that draws over the UI does, and no ambient
    // sprite (whose rectangle is all of the screen) is about.
    for (const SpriteRenderer* sr : spriteRenderers_)
        if (sr->ambient && sr->enabled) return -1;
    int found = -1;
    for (const MeshRenderer* mr : meshRenderers_) {
        if (!mr->ambient || !mr->enabled || !mr->mesh) continue;
        const uint32_t bit = 1u << (mr->gameObject().Layer() & 31);
        for (const Camera* c : overlays_)
            if (c->cullingMask & bit) return -1;
        for (size_t i = 0; i < cams_.size(); ++i)
            if (cams_[i]->cullingMask & bit) {
                if (found >= 0 && size_t(found) != i) return -1;
                found = int(i);
            }
    }
    return found;
}

void Renderer::DrawOverBackdrop(Scene& scene, size_t cam, uint64_t world) {
    const PixelRect& c = clip_;
    if (!backdrop_.Holds(world, c, w_, h_)) {
        // What the cameras up to this one draw but its ambient and blended items, round the part.
        const PixelRect saved = clip_;
        clip_ = Backdrop::Around(c, w_, h_);
        glBindFramebuffer(GL_FRAMEBUFFER, backdrop_.Target(w_, h_));
        glScissor(clip_.x0, clip_.y0, clip_.x1 - clip_.x0, clip_.y1 - clip_.y0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        for (size_t i = 0; i <= cam; ++i) {
            camPass_ = i < cam ? CameraPass::All : CameraPass::Backdrop;
            DrawCamera(scene, *cams_[i], i == 0);
        }
        backdrop_.Keep(clip_, world);
        clip_ = saved;
        glScissor(clip_.x0, clip_.y0, clip_.x1 - clip_.x0, clip_.y1 - clip_.y0);
    }
    backdrop_.Restore(fbo_, clip_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    for (size_t i = cam; i < cams_.size(); ++i) {
        camPass_ = i == cam ? CameraPass::OverBackdrop : CameraPass::All;
        DrawCamera(scene, *cams_[i], i == 0);
    }
    camPass_ = CameraPass::All;
}

}  // namespace engine::gl
