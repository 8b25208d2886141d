// A frame that redraws only where the ambient renderers or the changed UI elements were and are
// shows the same picture as a whole frame would, and keeps the last frame everywhere else; a frame
// under an opaque full-screen element that skips what it hides shows the same picture too.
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
#include "gl_scene_fixture.h"

namespace {

using Region = engine::gl::Renderer::Region;

struct Pixels {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    glm::ivec3 At(glm::vec3 screen) const {  // screen points are bottom-left, rows top-down
        const int x = int(screen.x), y = h - 1 - int(screen.y);
        const uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

class PartialRedraw : public GlSceneTest {
  protected:
    void SetUp() override {
        GlSceneTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        still = &Ball("still", {-1.5f, 1.5f, 0.f}, {0.9f, 0.2f, 0.2f, 1.f});
        breathing = &Ball("breathing", {1.f, -1.f, 0.f}, {0.2f, 0.3f, 0.9f, 1.f});
        breathing->ambient = true;
        scene.SetScreenSize(window->Width(), window->Height());
        scene.Tick();
    }
    engine::MeshRenderer& Ball(const char* name, glm::vec3 pos, glm::vec4 colour) {
        auto& o = scene.CreateObject(name);
        o.transform().LocalPosition(pos);
        auto& mr = o.AddComponent<engine::MeshRenderer>();
        mr.mesh = decant::assets::SphereMesh();
        mr.sharedMaterials = {decant::assets::LitMaterial(colour)};
        return mr;
    }
    Pixels Draw(Region region) {
        Pixels p;
        renderer.Draw(scene, window->Width(), window->Height(), false, region);
        renderer.ReadPixels(p.rgba, p.w, p.h);
        return p;
    }
    glm::vec3 ScreenOf(const engine::MeshRenderer& mr) const {
        return cam->WorldToScreenPoint(mr.transform().Position());
    }

    engine::MeshRenderer *still = nullptr, *breathing = nullptr;
};

TEST_F(PartialRedraw, AmbientRectangleMatchesAWholeFrame) {
    Draw(Region::Whole);
    // A breath and a sway: the new place overlaps the old one, and both need redrawing.
    breathing->transform().LocalScale({1.f, 1.15f, 1.f});
    breathing->transform().LocalPosition({1.3f, -0.8f, 0.f});
    const Pixels partial = Draw(Region::Ambient);
    const Pixels whole = Draw(Region::Whole);
    ASSERT_EQ(partial.rgba.size(), whole.rgba.size());
    size_t differing = 0;
    for (size_t i = 0; i < whole.rgba.size(); ++i) differing += partial.rgba[i] != whole.rgba[i];
    EXPECT_EQ(differing, 0u) << "bytes of the partial frame that a whole frame draws otherwise";

    // Moved back out of the rectangle it left: the old place is cleared again.
    breathing->transform().LocalScale({1.f, 1.f, 1.f});
    breathing->transform().LocalPosition({1.f, -1.f, 0.f});
    const Pixels back = Draw(Region::Ambient);
    EXPECT_EQ(back.rgba, Draw(Region::Whole).rgba);
}

TEST_F(PartialRedraw, EverythingOutsideTheAmbientRectangleKeepsTheLastFrame) {
    const Pixels before = Draw(Region::Whole);
    // Not an ambient change: a partial frame does not show it (the window draws such a change
    // whole), which is what shows the frame was partial.
    still->material().color = {0.2f, 0.9f, 0.2f, 1.f};
    breathing->transform().LocalScale({1.f, 1.1f, 1.f});
    const Pixels partial = Draw(Region::Ambient);
    EXPECT_EQ(partial.At(ScreenOf(*still)), before.At(ScreenOf(*still)));
    EXPECT_NE(Draw(Region::Whole).At(ScreenOf(*still)), before.At(ScreenOf(*still)));

    // An ambient renderer that was switched off leaves its old place redrawn empty.
    breathing->enabled = false;
    const Pixels gone = Draw(Region::Ambient);
    EXPECT_EQ(gone.At(ScreenOf(*breathing)), Draw(Region::Whole).At(ScreenOf(*breathing)));
}

size_t DifferingBytes(const Pixels& a, const Pixels& b) {
    size_t n = a.rgba.size() == b.rgba.size() ? 0 : 1;
    for (size_t i = 0; i < std::min(a.rgba.size(), b.rgba.size()); ++i) n += a.rgba[i] != b.rgba[i];
    return n;
}

TEST_F(PartialRedraw, ChangedUiElementsRedrawnAloneMatchAWholeFrame) {
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::UIElement>().stretch = true;
    auto& bar = scene.CreateObject("Bar", &canvas).AddComponent<engine::ProgressBar>();
    bar.size = {180.f, 26.f};
    bar.offset = {0.f, -150.f};
    bar.fillColor = {1.f, 0.7f, 0.3f, 1.f};
    auto& label = scene.CreateObject("Label", &canvas).AddComponent<engine::Label>();
    label.size = {200.f, 20.f};  // shorter than its text: the glyphs reach past the rectangle
    label.fontSize = 40.f;
    label.text = "Loading";
    scene.AwakePending();
    renderer.Compare(scene);
    Draw(Region::Whole);
    bar.value = 0.4f;
    label.text = "Ready!\nGo";
    const auto changes = renderer.Compare(scene);
    ASSERT_FALSE(changes.whole);
    EXPECT_FALSE(changes.ambient);
    EXPECT_LT((changes.ui.x1 - changes.ui.x0) * (changes.ui.y1 - changes.ui.y0),
              window->Width() * window->Height() / 2);
    const Pixels partial = Draw(Region::Changed);
    EXPECT_EQ(DifferingBytes(partial, Draw(Region::Whole)), 0u);

    // Nothing changed since: nothing to draw.
    renderer.Compare(scene);
    Draw(Region::Whole);
    EXPECT_FALSE(renderer.Compare(scene).Any());
}

// A UI change far below the breathing ball in the same frame: two rectangles are drawn anew, each
// as a whole frame would, and what lies between them keeps the last frame, which is still right.
TEST_F(PartialRedraw, AChangedElementFarFromTheAmbientRendererMatchesAWholeFrame) {
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::UIElement>().stretch = true;
    auto& label = scene.CreateObject("Label", &canvas).AddComponent<engine::Label>();
    label.size = {200.f, 30.f};
    label.offset = {0.f, -200.f};
    label.fontSize = 24.f;
    label.text = "Offer one";
    breathing->transform().LocalPosition({1.f, 2.f, 0.f});
    scene.AwakePending();
    renderer.Compare(scene);
    Draw(Region::Whole);
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        label.text = step % 2 ? "Offer two" : "Offer one";
        breathing->transform().LocalScale({1.f, 1.f + 0.05f * float(step), 1.f});
        breathing->transform().LocalPosition({1.f + 0.1f * float(step), 2.f, 0.f});
        const auto changes = renderer.Compare(scene);
        ASSERT_FALSE(changes.whole);
        ASSERT_TRUE(changes.ambient);
        const Pixels partial = Draw(Region::Changed);
        EXPECT_EQ(renderer.List().Parts().size(), 2u);
        EXPECT_EQ(DifferingBytes(partial, Draw(Region::Whole)), 0u);
        renderer.Compare(scene);
        Draw(Region::Whole);
    }
}

TEST_F(PartialRedraw, AFrameUnderAnOpaqueCoverMatchesOneThatDrawsWhatItHides) {
    auto& cover = scene.CreateObject("Cover").AddComponent<engine::Image>();
    cover.stretch = true;
    cover.color = {0.22f, 0.16f, 0.42f, 1.f};
    cover.gradientTop = {0.36f, 0.55f, 0.86f, 1.f};
    auto& label = scene.CreateObject("Title", &cover.gameObject()).AddComponent<engine::Label>();
    label.size = {240.f, 60.f};
    label.text = "decant";
    scene.AwakePending();
    // The first frame under the cover skips the world; a later one draws it once (whole).
    const Pixels skipped = Draw(Region::Whole);
    const Pixels drawn = Draw(Region::Whole);
    EXPECT_EQ(DifferingBytes(skipped, drawn), 0u);
    // The hidden world moves: nothing to draw.
    renderer.Compare(scene);
    Draw(Region::Whole);
    still->transform().LocalPosition({0.f, 0.f, 0.f});
    breathing->transform().LocalScale({1.f, 1.2f, 1.f});
    EXPECT_FALSE(renderer.Compare(scene).Any());
}

TEST_F(PartialRedraw, AmbientFramesOverTheKeptBackdropMatchWholeFrames) {
    // Behind the breathing ball a picture (blended, sorted before everything) and a wall, in front
    // of it glass (blended: drawn after it) and a label.
    auto& picture = scene.CreateObject("picture").AddComponent<engine::SpriteRenderer>();
    picture.transform().LocalPosition({0.f, 0.f, 6.f});
    picture.sprite = decant::assets::SpriteNamed("bg_puzzle");
    picture.size = {12.f, 20.f};
    picture.sortingOrder = -1500;
    auto& wall = Ball("wall", {1.f, -1.f, 3.f}, {0.8f, 0.7f, 0.3f, 1.f});
    wall.transform().LocalScale({4.f, 4.f, 0.5f});
    auto& glass = Ball("glass", {1.2f, -1.2f, -1.f}, {1.f, 1.f, 1.f, 1.f});
    glass.sharedMaterials = {decant::assets::TubeGlassMaterial(0)};
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::UIElement>().stretch = true;
    auto& label = scene.CreateObject("Label", &canvas).AddComponent<engine::Label>();
    const glm::vec3 at = ScreenOf(*breathing);
    label.offset = {at.x - 0.5f * float(window->Width()), at.y - 0.5f * float(window->Height())};
    label.size = {120.f, 30.f};
    label.text = "over it";
    scene.AwakePending();
    renderer.Compare(scene);
    Draw(Region::Whole);

    // Each step: the ambient frame (the window draws it only when Compare finds nothing else
    // changed), then a whole frame of the same scene to hold it against.
    auto step = [&](glm::vec3 scale, glm::vec3 pos) {
        breathing->transform().LocalScale(scale);
        breathing->transform().LocalPosition(pos);
        const auto changes = renderer.Compare(scene);
        EXPECT_FALSE(changes.whole);
        EXPECT_TRUE(changes.ambient);
        const Pixels partial = Draw(Region::Ambient);
        const long vertices = renderer.DrawnVertices();
        renderer.Compare(scene);
        EXPECT_EQ(DifferingBytes(partial, Draw(Region::Whole)), 0u) << "scale " << scale.y;
        return vertices;
    };
    const long made = step({1.f, 1.1f, 1.f}, {1.1f, -0.9f, 0.f});  // makes the backdrop
    const long kept = step({1.f, 1.05f, 1.f}, {1.05f, -0.95f, 0.f});
    EXPECT_LT(kept, made) << "the second frame copies the wall back instead of drawing it";
    step({1.f, 1.f, 1.f}, {1.f, -1.f, 0.f});

    // The wall changes: a whole frame, and the next ambient frame does not show the old wall.
    wall.material().color = {0.3f, 0.5f, 0.8f, 1.f};
    ASSERT_TRUE(renderer.Compare(scene).whole);
    Draw(Region::Whole);
    step({1.f, 1.1f, 1.f}, {1.1f, -0.9f, 0.f});
    step({1.f, 1.05f, 1.f}, {1.f, -1.f, 0.f});
}

TEST_F(PartialRedraw, AmbientFramesMatchWholeFramesWhileTheBallMovesPastAVeilInItsQueue) {
    // A half-clear ball of the breathing one's queue, sorted by distance: as the breath moves it
    // goes from behind it to in front of it.
    auto& veil = Ball("veil", {1.2f, -1.2f, 0.3f}, {0.9f, 0.9f, 0.2f, 0.5f});
    veil.transform().LocalScale({1.5f, 1.5f, 1.5f});
    scene.AwakePending();
    renderer.Compare(scene);
    Draw(Region::Whole);
    for (float z : {0.f, 0.6f, 0.f, 0.6f}) {
        breathing->transform().LocalPosition({1.f, -1.f, z});
        ASSERT_FALSE(renderer.Compare(scene).whole);
        const Pixels partial = Draw(Region::Ambient);
        renderer.Compare(scene);
        EXPECT_EQ(DifferingBytes(partial, Draw(Region::Whole)), 0u) << "z " << z;
    }
}

}  // namespace
#endif
