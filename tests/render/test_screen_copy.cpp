// What the window shows is the frame the renderer drew, pixel for pixel: whole, and once the
// window's buffer is known to keep its frame, a frame drawn in part copied in part over the last.
// The default framebuffer of SDL's offscreen driver stands in for the window's.
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/assets/assets.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/window.h"

// Builds without the SDL backend (the TSan one) have no GL renderer to test.
#if defined(DECANT_WITH_SDL)
#include <epoxy/gl.h>

#include "gl_scene_fixture.h"

namespace {

using Region = engine::gl::Renderer::Region;

class ScreenCopy : public GlSceneTest {
  protected:
    void SetUp() override {
        GlSceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto& ball = scene.CreateObject("ball");
        ball.transform().LocalPosition({1.f, -1.f, 0.f});
        auto& mr = ball.AddComponent<engine::MeshRenderer>();
        mr.mesh = decant::assets::SphereMesh();
        mr.sharedMaterials = {decant::assets::LitMaterial({0.9f, 0.2f, 0.2f, 1.f})};
        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::UIElement>().stretch = true;
        bar = &scene.CreateObject("Bar", &canvas).AddComponent<engine::ProgressBar>();
        bar->size = {180.f, 26.f};
        bar->offset = {0.f, -150.f};  // off the centre: a copy shifted or flipped shows
        bar->fillColor = {1.f, 0.7f, 0.3f, 1.f};
        auto& label = scene.CreateObject("Label", &canvas).AddComponent<engine::Label>();
        label.size = {200.f, 30.f};
        label.offset = {-20.f, 170.f};
        label.text = "Loading";
        scene.SetScreenSize(window->Width(), window->Height());
        scene.Tick();
    }
    // Pixels of the frame and of the screen that differ in colour, leaving out the corner pixel
    // where the renderer leaves its marker.
    size_t Differing() {
        std::vector<uint8_t> frame;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer.ReadPixels(frame, w, h));
        std::vector<uint8_t> screen(frame.size());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
        size_t n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (x == 0 && y == 0) continue;
                const uint8_t* s = &screen[(size_t(y) * w + x) * 4];
                const uint8_t* f = &frame[(size_t(h - 1 - y) * w + x) * 4];  // frame rows top first
                n += s[0] != f[0] || s[1] != f[1] || s[2] != f[2];
            }
        return n;
    }
    void Draw(Region region) {
        renderer.Compare(scene);
        renderer.Draw(scene, window->Width(), window->Height(), true, region);
    }

    engine::ProgressBar* bar = nullptr;
};

TEST_F(ScreenCopy, TheScreenShowsTheWholeFrameAndEachFrameDrawnInPart) {
    Draw(Region::Whole);
    EXPECT_EQ(Differing(), 0u) << "pixels of the first frame the screen shows otherwise";
    // Whole frames until the buffer is seen to keep the marker; then the bar's rectangle alone.
    for (int i = 0; i < 3; ++i) Draw(Region::Whole);
    for (float v : {0.3f, 0.7f, 1.f}) {
        SCOPED_TRACE(v);
        bar->value = v;
        Draw(Region::Changed);
        ASSERT_TRUE(renderer.List().Partial());
        EXPECT_EQ(Differing(), 0u) << "pixels of a frame drawn in part the screen shows otherwise";
    }
}

}  // namespace

#endif
