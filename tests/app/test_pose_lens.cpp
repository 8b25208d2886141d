// The room and the board through one camera: a 2:1 or taller window sees the room at 92 degrees and
// the board at the scene's 60, passing from one to the other on the flight; other windows keep 60
// throughout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/game_scene.h"
#include "common/test_env.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzle/level_manager.h"

namespace {

// Lens readings in degrees from one round trip: home and backHome are taken in the room before and
// after the visit, board once the flight has ended.
struct Trip {
    float home = 0.f, board = 0.f, backHome = 0.f;
    // The bounds start inverted so the first sample replaces both; if no flight frame were
    // sampled, they would stay at these values and fail the tests' checks.
    float flightMin = 1e9f, flightMax = -1e9f;  // every frame from the press to the arrival
};

// Sends down and up on separate frames, so two frames have run when it returns true; false means
// the button has no point to press.
bool Press(engine::Scene& scene, const std::string& name) {
    auto p = scene.ui().ButtonPoint(name);
    if (!p) return false;
    scene.input().QueuePointerDown(*p);
    scene.Tick();
    scene.input().QueuePointerUp(*p);
    scene.Tick();
    return true;
}

Trip RoomToBoardAndBack(int w, int h) {
    testenv::TestEnv env;
    engine::Scene scene;
    scene.SetScreenSize(w, h);
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    scene.Tick();
    Trip trip;
    trip.home = refs.camera->fieldOfView;
    EXPECT_TRUE(Press(scene, "Btn_NewMode"));
    const glm::vec3 board = refs.puzzlePose->transform().Position();
    // Samples before each tick and stops once the camera is within 1e-3 of the board's pose, so
    // the arrival frame stays out of the range. A lens that jumped only on arrival would leave
    // flightMin at 92 and fail the below-70 check. The cap is 180 frames.
    for (int f = 0; f < 3 * 60 && glm::distance(refs.cameraObject->transform().Position(), board) > 1e-3f;
         ++f) {
        trip.flightMin = std::min(trip.flightMin, refs.camera->fieldOfView);
        trip.flightMax = std::max(trip.flightMax, refs.camera->fieldOfView);
        scene.Tick();
    }
    scene.Tick();
    EXPECT_FALSE(decant::LevelManager::Instance->tubes.empty()) << "arrived at the board";
    trip.board = refs.camera->fieldOfView;
    EXPECT_TRUE(Press(scene, "Btn_Back"));
    for (int f = 0; f < 3 * 60; ++f) scene.Tick();
    trip.backHome = refs.camera->fieldOfView;
    return trip;
}

TEST(PoseLens, ATallWindowSeesTheRoomWideAndTheBoardAtTheScenesLens) {
    // 540x1080 is exactly 2:1, the boundary case; 1080x2400 is about 2.22:1.
    for (auto [w, h] : {std::pair{540, 1080}, std::pair{1080, 2400}}) {
        const Trip t = RoomToBoardAndBack(w, h);
        const std::string at = std::to_string(w) + "x" + std::to_string(h);
        EXPECT_EQ(t.home, 92.f) << at;
        EXPECT_EQ(t.board, 60.f) << at << ": the board is framed as on any window";
        EXPECT_EQ(t.backHome, 92.f) << at;
        EXPECT_EQ(t.flightMax, 92.f) << at;
        EXPECT_LT(t.flightMin, 70.f) << at << ": the lens changes on the way, not on arrival";
    }
}

TEST(PoseLens, OtherWindowsKeepTheScenesLensThroughout) {
    // 1080x2000 is 1.85:1, just short of the tall case; 960x540 is wider than high.
    for (auto [w, h] :
         {std::pair{540, 960}, std::pair{1080, 2000}, std::pair{768, 1024}, std::pair{960, 540}}) {
        const Trip t = RoomToBoardAndBack(w, h);
        const std::string at = std::to_string(w) + "x" + std::to_string(h);
        // Minimum and maximum both equal to 60 mean no sampled flight frame left it.
        for (float fov : {t.home, t.board, t.backHome, t.flightMin, t.flightMax}) EXPECT_EQ(fov, 60.f) << at;
    }
}

}  // namespace
