// The draw list without GL: what a camera cannot see is left out, items come in the order the
// blending needs, overlay cameras draw in their UI root's place, and the frame signature tells an
// unchanged scene from a moved object and says where it moved.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scene_fixture.h"

namespace {

using engine::DrawItem;
using engine::DrawList;
using engine::PixelRect;
using engine::Region;

constexpr int kW = 270, kH = 480;

engine::MeshPtr UnitBox() {
    auto m = std::make_shared<engine::Mesh>();
    for (int c = 0; c < 8; ++c)
        m->positions.push_back({c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f});
    m->indices = {0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7};
    m->RecalculateBounds();
    return m;
}

class DrawListTest : public enginetest::SceneTest {
  protected:
    void SetUp() override {
        scene.SetScreenSize(kW, kH);
        auto& c = scene.CreateObject("Main Camera");
        cam = &c.AddComponent<engine::Camera>();
        c.transform().LocalPosition({0.f, 0.f, -10.f});
        scene.AwakePending();
    }
    engine::MeshRenderer& Box(const char* name, glm::vec3 pos, int queue = 2000) {
        auto& o = scene.CreateObject(name);
        o.transform().LocalPosition(pos);
        auto& mr = o.AddComponent<engine::MeshRenderer>();
        mr.mesh = box;
        auto mat = std::make_shared<engine::Material>();
        mat->renderQueue = queue;
        mr.sharedMaterials = {mat};
        return mr;
    }
    void Build(Region region = Region::Whole, bool fresh = false) {
        list.Build(scene, kW, kH, fresh, region);
    }
    // The objects of a pass's items, in draw order.
    std::vector<std::string> Drawn(size_t pass = 0) const {
        std::vector<std::string> out;
        const engine::CameraPass& p = list.Passes().at(pass);
        for (size_t i = p.begin; i < p.end; ++i) out.push_back(list.Items()[i].object->Name());
        return out;
    }
    PixelRect ScreenRectOf(const engine::MeshRenderer& mr) const {
        // The box's corners on screen, as whole pixels.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int c = 0; c < 8; ++c) {
            glm::vec3 p = mr.transform().TransformPoint(box->positions[size_t(c)]);
            glm::vec3 s = cam->WorldToScreenPoint(p);
            lo = glm::min(lo, glm::vec2(s));
            hi = glm::max(hi, glm::vec2(s));
        }
        return {int(lo.x), int(lo.y), int(hi.x) + 1, int(hi.y) + 1};
    }

    engine::MeshPtr box = UnitBox();
    engine::Camera* cam = nullptr;
    DrawList list;
};

TEST_F(DrawListTest, WhatTheCameraCannotSeeIsLeftOut) {
    Box("seen", {0.f, 0.f, 0.f});
    Box("behind", {0.f, 0.f, -20.f});
    Box("far aside", {40.f, 0.f, 0.f});
    Box("past the far plane", {0.f, 0.f, 5000.f});
    Box("other layer", {0.f, 1.f, 0.f}).gameObject().Layer(5);
    Box("disabled", {0.f, -1.f, 0.f}).enabled = false;
    Box("empty", {1.f, 0.f, 0.f}).mesh = std::make_shared<engine::Mesh>();
    Box("inactive", {-1.f, 0.f, 0.f}).gameObject().SetActive(false);
    cam->cullingMask = ~(1u << 5);
    scene.AwakePending();
    Build();
    ASSERT_EQ(list.Passes().size(), 1u);
    EXPECT_EQ(Drawn(), std::vector<std::string>{"seen"});

    // A box whose centre is just off screen but whose side shows stays in.
    float x = 0.f;
    while (cam->WorldToScreenPoint({x, 0.f, 0.f}).x <= float(kW)) x += 0.05f;
    Box("at the edge", {x, 0.f, 0.f});
    scene.AwakePending();
    Build();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"seen", "at the edge"}));
}

// The list keeps what it found in the scene's tree until the tree changes: every kind of change
// must reach the next frame, and a destroyed renderer must never be read again.
TEST_F(DrawListTest, EveryChangeOfTheTreeReachesTheNextFrame) {
    Box("a", {0.f, 0.f, 0.f});
    auto& holder = scene.CreateObject("holder");
    auto& off = scene.CreateObject("off");
    off.SetActive(false);
    scene.AwakePending();
    Build();
    EXPECT_EQ(Drawn(), std::vector<std::string>{"a"});
    Build();  // unchanged: the same list
    EXPECT_EQ(Drawn(), std::vector<std::string>{"a"});

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> drawn;
    };
    engine::MeshRenderer* b = nullptr;
    const std::vector<Step> steps = {
        {"a new renderer",
         [&] {
             b = &Box("b", {0.f, 0.f, 1.f});
         },
         {"a", "b"}},
        {"its object switched off", [&] { b->gameObject().SetActive(false); }, {"a"}},
        {"switched on again", [&] { b->gameObject().SetActive(true); }, {"a", "b"}},
        {"moved under an inactive parent", [&] { b->gameObject().SetParent(&off); }, {"a"}},
        {"the parent switched on", [&] { off.SetActive(true); }, {"a", "b"}},
        {"moved under an active one", [&] { b->gameObject().SetParent(&holder); }, {"a", "b"}},
        {"a renderer added to an existing object",
         [&] {
             auto& mr = holder.AddComponent<engine::MeshRenderer>();
             mr.mesh = box;
             mr.sharedMaterials = {std::make_shared<engine::Material>()};
         },
         {"a", "holder", "b"}},
        {"its object destroyed", [&] { scene.Destroy(b->gameObject()); }, {"a", "holder"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        Frames(1);  // destroys happen at the frame's end
        Build();
        EXPECT_EQ(Drawn(), s.drawn);
    }
}

TEST_F(DrawListTest, OpaqueFrontToBackThenTransparentBackToFrontThenSpritesAndParticles) {
    Box("opaque far", {0.f, 0.f, 6.f});
    Box("opaque near", {0.f, 0.f, 2.f});
    Box("transparent near", {0.5f, 0.f, 1.f}, 3000);
    Box("transparent far", {0.5f, 0.f, 7.f}, 3000);
    Box("late opaque", {0.f, 1.f, 0.f}, 2500);
    // Equal queue and distance: the order found.
    Box("tie a", {-1.f, 0.f, 4.f});
    Box("tie b", {1.f, 0.f, 4.f});
    auto& so = scene.CreateObject("sprite");
    auto& sr = so.AddComponent<engine::SpriteRenderer>();
    sr.sprite = std::make_shared<engine::Sprite>(engine::Sprite{.name = "coin"});
    sr.sortingOrder = 2000;  // above every transparent mesh of queue 3000..4999
    auto& po = scene.CreateObject("particles");
    auto& ps = po.AddComponent<engine::ParticleSystem>();
    ps.burstCount = 3;
    scene.AwakePending();
    ps.Play();
    Build();
    EXPECT_EQ(Drawn(),
              (std::vector<std::string>{"opaque near", "tie a", "tie b", "opaque far", "late opaque",
                                        "transparent far", "transparent near", "particles", "sprite"}));
}

TEST_F(DrawListTest, AnOverlayCameraDrawsRightAfterItsUiRootAndAfterTheWorld) {
    Box("world box", {0.f, 0.f, 0.f});
    auto& panelRoot = scene.CreateObject("Panel");
    panelRoot.AddComponent<engine::UIElement>().stretch = true;
    auto& back = scene.CreateObject("Back", &panelRoot);
    back.AddComponent<engine::Image>().size = {100.f, 100.f};
    auto& topRoot = scene.CreateObject("Ad card");
    topRoot.AddComponent<engine::UIElement>().stretch = true;
    auto& card = scene.CreateObject("Card", &topRoot);
    card.AddComponent<engine::Image>().size = {50.f, 50.f};
    auto& oc = scene.CreateObject("Panel Camera");
    auto& overlay = oc.AddComponent<engine::Camera>();
    overlay.overlay = true;
    overlay.overlayRoot = &panelRoot;
    overlay.cullingMask = 1u << 3;
    oc.transform().LocalPosition({0.f, 0.f, -10.f});
    Box("panel model", {0.f, 0.f, 0.f}).gameObject().Layer(3);
    cam->cullingMask = 1u;
    scene.AwakePending();
    Build();

    ASSERT_EQ(list.WorldPasses(), 1u);
    EXPECT_EQ(Drawn(0), std::vector<std::string>{"world box"});
    std::vector<std::string> steps;
    for (const engine::UiStep& s : list.UiSteps())
        steps.push_back(s.element ? s.element->gameObject().Name() : "camera " + Drawn(s.pass).at(0));
    EXPECT_EQ(steps, (std::vector<std::string>{"Back", "camera panel model", "Card"}));
}

TEST_F(DrawListTest, NothingMovedLeavesTheSignatureAsItWas) {
    Box("still", {0.f, 0.f, 0.f});
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::UIElement>().stretch = true;
    scene.CreateObject("Plain", &canvas).AddComponent<engine::Image>().size = {100.f, 40.f};
    scene.AwakePending();
    EXPECT_TRUE(list.Compare(scene).whole) << "no frame was built yet";
    Build();
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        EXPECT_FALSE(list.Compare(scene).Any()) << "frame " << frame;
        Build(Region::Changed);
        EXPECT_TRUE(list.Clip().Empty()) << "an unchanged frame redraws nothing";
    }
    // The settings are part of the picture.
    scene.SetRenderSettings({.colourSymbols = true});
    EXPECT_TRUE(list.Compare(scene).whole);
    Build();
    EXPECT_TRUE(list.Settings().colourSymbols);
}

TEST_F(DrawListTest, OneMovedObjectRedrawsWhereItWasAndIs) {
    auto& still = Box("still", {-2.f, 3.f, 0.f});
    auto& breathing = Box("breathing", {1.f, -1.f, 0.f});
    breathing.ambient = true;
    // Far off screen (as the board's character is while home shows): it must not stretch the
    // rectangle to the screen's edge.
    Box("offstage", {-200.f, -1.f, 0.f}).ambient = true;
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::UIElement>().stretch = true;
    auto& image = scene.CreateObject("Plain", &canvas).AddComponent<engine::Image>();
    image.size = {100.f, 40.f};
    scene.AwakePending();
    list.Compare(scene);
    Build();

    // An ambient mesh moves: the rectangle of both its places, which leaves out the still box.
    const PixelRect was = ScreenRectOf(breathing);
    breathing.transform().LocalPosition({1.3f, -1.2f, 0.f});
    const PixelRect is = ScreenRectOf(breathing);
    engine::Changes c = list.Compare(scene);
    EXPECT_FALSE(c.whole);
    EXPECT_TRUE(c.ambient);
    EXPECT_TRUE(c.ui.Empty());
    Build(Region::Ambient);
    EXPECT_TRUE(list.Clip().Holds(was.Union(is)));
    EXPECT_LT(list.Clip().x1 - list.Clip().x0, kW / 2);
    EXPECT_LT(list.Clip().y1 - list.Clip().y0, kH / 2);
    EXPECT_EQ(Drawn(), std::vector<std::string>{"breathing"})
        << "what lies outside the rectangle is not drawn";

    // A UI element moves: its old and new reach, nothing else.
    const PixelRect before = engine::ReachOf(*engine::LookOf(image), kW, kH);
    image.offset = {30.f, 20.f};
    const PixelRect after = engine::ReachOf(*engine::LookOf(image), kW, kH);
    c = list.Compare(scene);
    EXPECT_FALSE(c.whole);
    EXPECT_FALSE(c.ambient);
    EXPECT_EQ(c.ui, before.Union(after));
    Build(Region::Changed);
    EXPECT_EQ(list.Clip(), before.Union(after));

    // Anything else that moves is the whole picture.
    still.transform().LocalPosition({-2.f, 2.f, 0.f});
    EXPECT_TRUE(list.Compare(scene).whole);
}

// An ambient frame may go over a kept backdrop only where that gives a whole frame's pixels; the
// pictures themselves are compared in tests/render/test_partial_redraw.cpp.
class BackdropTest : public DrawListTest {
  protected:
    void SetUp() override {
        DrawListTest::SetUp();
        wall = &Box("wall", {1.f, -1.f, 3.f});
        wall->transform().LocalScale({4.f, 4.f, 0.5f});
        breathing = &Box("breathing", {1.f, -1.f, 0.f});
        breathing->ambient = true;
    }
    // A whole frame, then ambient frames as the window draws them (after a Compare that found only
    // the ambient renderers moved); the last one's backdrop pass.
    int Breathe(std::initializer_list<float> heights) {
        scene.AwakePending();
        list.Compare(scene);
        Build();
        for (float y : heights) {
            breathing->transform().LocalScale({1.f, y, 1.f});
            const engine::Changes c = list.Compare(scene);
            EXPECT_FALSE(c.whole);
            Build(Region::Ambient);
            if (list.BackdropPass() >= 0) keys.push_back(list.BackdropKey());
        }
        return list.BackdropPass();
    }
    std::vector<std::string> InBackdrop() const {
        std::vector<std::string> out;
        const engine::CameraPass& p = list.Passes().at(size_t(list.BackdropPass()));
        for (size_t i = p.begin; i < p.end; ++i)
            if (list.InBackdrop(i)) out.push_back(list.Items()[i].object->Name());
        return out;
    }
    engine::MeshRenderer *wall = nullptr, *breathing = nullptr;
    std::vector<uint64_t> keys;
};

TEST_F(BackdropTest, TheWorldBehindTheAmbientMeshIsTheBackdropWhileItStaysAsItWas) {
    Box("glass", {1.f, -1.f, -1.f}, 3000);  // blended, in front: drawn over the backdrop
    Box("far", {-3.f, 4.f, 0.f});
    ASSERT_EQ(Breathe({1.1f, 1.05f}), 0);
    EXPECT_EQ(InBackdrop(), std::vector<std::string>{"wall"});
    EXPECT_TRUE(list.BackdropRect().Holds(list.Clip()));
    EXPECT_FALSE(list.Clip().Holds(list.BackdropRect())) << "a margin for the next frames";
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], keys[1]) << "the part stayed inside the rectangle: the same backdrop serves";

    // The wall moves: a whole frame; the ambient ones after it need another backdrop.
    wall->transform().LocalPosition({1.f, -1.2f, 3.f});
    EXPECT_TRUE(list.Compare(scene).whole);
    Build();
    ASSERT_EQ(Breathe({1.1f}), 0);
    EXPECT_NE(keys.back(), keys.front());
}

// Each case sets up a scene where the backdrop would give other pixels than a whole frame.
enum class Unsound { VeilInItsQueue, BlendedAmbient, OverlayCamera, TwoWorldCameras, AmbientSprite };

class BackdropRefusal : public BackdropTest, public ::testing::WithParamInterface<Unsound> {
  protected:
    void Make(Unsound u) {
        switch (u) {
            case Unsound::VeilInItsQueue:  // sorted among the ambient mesh by distance as it moves
                Box("veil", {1.2f, -1.2f, 0.3f}).sharedMaterials[0]->color.a = 0.5f;
                break;
            case Unsound::BlendedAmbient:
                breathing->sharedMaterials[0]->color.a = 0.5f;
                break;
            case Unsound::OverlayCamera: {  // draws it over the UI
                auto& oc = scene.CreateObject("Overlay Camera");
                oc.transform().LocalPosition({0.f, 0.f, -10.f});
                auto& overlay = oc.AddComponent<engine::Camera>();
                overlay.overlay = true;
                overlay.cullingMask = 1u << 3;
                breathing->gameObject().Layer(3);
                break;
            }
            case Unsound::TwoWorldCameras: {
                auto& second = scene.CreateObject("Second Camera");
                second.transform().LocalPosition({0.f, 0.f, -12.f});
                second.AddComponent<engine::Camera>().depth = 1.f;
                break;
            }
            case Unsound::AmbientSprite: {  // unbounded on screen
                auto& sr = scene.CreateObject("swaying").AddComponent<engine::SpriteRenderer>();
                sr.sprite = std::make_shared<engine::Sprite>();
                sr.ambient = true;
                break;
            }
        }
    }
};

TEST_P(BackdropRefusal, AmbientFramesDrawWithoutABackdrop) {
    Make(GetParam());
    EXPECT_EQ(Breathe({1.1f, 1.05f}), -1);
}

INSTANTIATE_TEST_SUITE_P(Unsound, BackdropRefusal,
                         ::testing::Values(Unsound::VeilInItsQueue, Unsound::BlendedAmbient,
                                           Unsound::OverlayCamera, Unsound::TwoWorldCameras,
                                           Unsound::AmbientSprite));

TEST_F(BackdropTest, OnlyAmbientFramesOfAKnownWorldUseIt) {
    scene.AwakePending();
    list.Compare(scene);
    Build();
    breathing->transform().LocalScale({1.f, 1.1f, 1.f});
    Build(Region::Ambient);
    EXPECT_EQ(list.BackdropPass(), -1) << "no Compare: what the frame holds is not known";
    list.Compare(scene);
    Build(Region::Changed);
    EXPECT_EQ(list.BackdropPass(), -1) << "a changed frame";
    // Under an opaque full-screen element.
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::UIElement>().stretch = true;
    scene.CreateObject("Cover", &canvas).AddComponent<engine::Image>().stretch = true;
    EXPECT_EQ(Breathe({1.05f, 1.1f}), -1);
}

}  // namespace
