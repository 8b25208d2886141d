// The hand-steered camera controls: one-finger pan and two-finger pinch of testDrag (with the
// ratio guard and rays that miss the plane), its mouse drag and wheel, and the snap of CameraDrag.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "common/test_env.h"
#include "unplaced/test_drag.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/scene.h"

namespace {
using engine::TouchPhase;

class Drag : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = std::make_unique<engine::Scene>();
        auto& camObj = scene->CreateObject("Cam");
        camObj.Tag("MainCamera");
        // Above the ground, looking down at it by 20 degrees: the top of the view sees the sky.
        camObj.transform().Position({0.f, 10.f, -6.f});
        camObj.transform().EulerAngles({20.f, 0.f, 0.f});
        cam = &camObj.AddComponent<engine::Camera>();
        auto& ground = scene->CreateObject("Ground");
        drag = &ground.AddComponent<decant::testDrag>();
        drag->Camera = cam;
        scene->AwakePending();
        scene->Tick();
    }
    glm::vec3 CamAt() const { return cam->transform().Position(); }
    glm::vec2 Screen(glm::vec3 world) const {
        glm::vec3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Both fingers down in one frame, moved in the next.
    void Pinch(glm::vec2 a0, glm::vec2 b0, glm::vec2 a1, glm::vec2 b1) {
        scene->input().QueueTouch(0, TouchPhase::Began, a0);
        scene->input().QueueTouch(1, TouchPhase::Began, b0);
        scene->Tick();
        scene->input().QueueTouch(0, TouchPhase::Moved, a1);
        scene->input().QueueTouch(1, TouchPhase::Moved, b1);
        scene->Tick();
    }

    testenv::TestEnv env;
    std::unique_ptr<engine::Scene> scene;
    engine::Camera* cam = nullptr;
    decant::testDrag* drag = nullptr;
};

TEST_F(Drag, OneFingerPansSoTheTouchedGroundPointStaysUnderIt) {
    const glm::vec3 ground{1.f, 0.f, 20.f};
    const glm::vec2 from = Screen(ground);
    scene->input().QueueTouch(0, TouchPhase::Began, from);
    scene->Tick();
    scene->Tick();  // resting, not moving: no pan
    EXPECT_EQ(CamAt(), glm::vec3(0.f, 10.f, -6.f));

    scene->input().QueueTouch(0, TouchPhase::Moved, from + glm::vec2(60.f, -40.f));
    scene->Tick();
    EXPECT_NE(CamAt(), glm::vec3(0.f, 10.f, -6.f));
    EXPECT_FLOAT_EQ(CamAt().y, 10.f) << "the pan runs along the ground plane";
    // The ground point is back under the finger.
    glm::vec2 now = Screen(ground);
    EXPECT_NEAR(now.x, from.x + 60.f, 0.5f);
    EXPECT_NEAR(now.y, from.y - 40.f, 0.5f);
}

TEST_F(Drag, SpreadingZoomsInAboutTheFirstFingerAndRotatesOnlyWhenAllowed) {
    const glm::vec2 a = Screen({-1.f, 0.f, 20.f}), b = Screen({1.f, 0.f, 20.f});
    const glm::vec2 mid = (a + b) * 0.5f;
    const glm::quat before = cam->transform().Rotation();
    Pinch(a, b, a, b + (b - mid) * 1.0f);
    EXPECT_LT(CamAt().y, 10.f) << "spread: closer to the ground";
    EXPECT_NEAR(glm::dot(cam->transform().Rotation(), before), 1.f, 1e-5f) << "Rotate is off";

    // Fingers turning about the first one: with Rotate the camera turns about the plane's normal.
    drag->Rotate = true;
    scene->input().QueueTouch(1, TouchPhase::Moved, b + glm::vec2(0.f, 80.f));
    scene->Tick();
    EXPECT_LT(glm::abs(glm::dot(cam->transform().Rotation(), before)), 1.f - 1e-4f);
}

struct GuardCase {
    const char* name;
    glm::vec2 a0, b0, a1, b1;  // in units of the screen size
};

class PinchGuard : public Drag, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(PinchGuard, LeavesTheCameraWhereItWas) {
    const GuardCase c = GetParam();
    const glm::vec2 size{float(scene->ScreenWidth()), float(scene->ScreenHeight())};
    Pinch(c.a0 * size, c.b0 * size, c.a1 * size, c.b1 * size);
    EXPECT_EQ(CamAt(), glm::vec3(0.f, 10.f, -6.f));
}

INSTANTIATE_TEST_SUITE_P(
    Drag, PinchGuard,
    ::testing::Values(
        // Above the horizon every ray misses the plane: all points are zero, the ratio undefined.
        GuardCase{"RaysMissThePlane", {0.3f, 0.99f}, {0.7f, 0.99f}, {0.3f, 0.99f}, {0.6f, 0.99f}},
        // From nearly touching to far apart in one frame: a ratio above ten is ignored.
        GuardCase{"RatioAboveTen", {0.5f, 0.3f}, {0.505f, 0.3f}, {0.5f, 0.3f}, {0.95f, 0.3f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drag, MouseDragPansAndTheWheelZooms) {
    const glm::vec2 p{270.f, 300.f};
    scene->input().QueuePointerDown(p);
    scene->Tick();
    scene->input().QueuePointerMove(p + glm::vec2(50.f, 0.f));
    scene->Tick();
    scene->input().QueuePointerUp(p + glm::vec2(50.f, 0.f));
    scene->Tick();
    const glm::vec3 panned = CamAt();
    EXPECT_LT(panned.x, 0.f) << "dragging right moves the camera left";
    EXPECT_FLOAT_EQ(panned.y, 10.f);

    scene->input().QueueScroll(1.f);
    scene->Tick();
    EXPECT_LT(CamAt().y, panned.y) << "wheel up zooms in";
}

TEST(CameraDragSnap, ReleaseOutsideTheBoundsSnapsToTheBoundWithPitchNine) {
    testenv::TestEnv env;
    engine::Scene scene;
    auto& o = scene.CreateObject("Cam");
    auto& cam = o.AddComponent<engine::Camera>();
    auto& cd = o.AddComponent<decant::CameraDrag>();
    cd.cam = &cam;
    cd.minY = -0.2f;
    cd.maxY = 0.2f;
    cd.speed = 90.f;
    scene.AwakePending();

    // Held: the turn grows with the distance from the press point and stops past the bound.
    scene.input().QueuePointerDown({270.f, 480.f});
    scene.Tick();
    for (int i = 0; i < 30; ++i) {
        scene.input().QueuePointerMove({100.f, 480.f});
        scene.Tick();
    }
    const float held = o.transform().Rotation().y;
    EXPECT_GT(held, 0.2f) << "one turn overshoots the bound";
    scene.Tick();
    EXPECT_FLOAT_EQ(o.transform().Rotation().y, held) << "no further turn while outside";

    scene.input().QueuePointerUp({100.f, 480.f});
    scene.Tick();
    glm::vec3 e = o.transform().EulerAngles();
    EXPECT_NEAR(e.x, 9.f, 1e-3f);
    EXPECT_NEAR(e.y, 20.f, 1e-3f);  // maxY x 100
    EXPECT_NEAR(e.z, 0.f, 1e-3f);

    o.transform().EulerAngles({0.f, -60.f, 0.f});  // y of the quaternion below minY
    scene.Tick();
    e = o.transform().EulerAngles();
    EXPECT_NEAR(e.x, 9.f, 1e-3f);
    EXPECT_NEAR(glm::mod(e.y + 360.f, 360.f), 340.f, 1e-3f);  // minY x 100 = -20
}

}  // namespace
