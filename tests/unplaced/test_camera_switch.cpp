// The two-camera switcher: room camera, puzzle camera, and the saved position counter.
#include <gtest/gtest.h>

#include "common/test_env.h"
#include "unplaced/camera_switch.h"
#include "platform/prefs.h"
#include "platform/scene.h"

// Takes one switcher through a round trip, from room to puzzle and back, and then stores a counter
// value directly. The saved counter changes at once in both directions, but the return to the room
// shows its camera only after a delay, so the two disagree for a while.
TEST(CameraSwitch, TogglesToThePuzzleAtOnceAndBackToTheRoomTwoSecondsLater) {
    testenv::TestEnv env;
    engine::Scene scene;
    // A leftover 1 makes the reset at start visible.
    engine::Prefs::SetInt("CameraPosition", 1);
    auto& o = scene.CreateObject("Switch");
    auto& room = scene.CreateObject("Room");
    auto& puzzle = scene.CreateObject("Puzzle");
    auto& tube = scene.CreateObject("Tube");
    puzzle.SetActive(false);
    tube.SetActive(false);
    auto& cs = o.AddComponent<decant::CameraSwitch>();
    cs.camera1 = &room;
    cs.camera2 = &puzzle;
    cs.tube = &tube;
    cs.overviewPosition = {1.f, 2.f, 3.f};
    // Runs the start-up code, so the cameras and the tube are wired before it.
    scene.AwakePending();
    EXPECT_EQ(engine::Prefs::GetInt("CameraPosition", -1), 0) << "every start begins at the room";

    cs.switchCamera();
    EXPECT_EQ(engine::Prefs::GetInt("CameraPosition", -1), 1);
    EXPECT_TRUE(puzzle.activeSelf());
    EXPECT_TRUE(tube.activeSelf());
    EXPECT_FALSE(room.activeSelf());

    cs.switchCamera();
    EXPECT_EQ(engine::Prefs::GetInt("CameraPosition", -1), 0);
    scene.TickSeconds(1.9f);
    EXPECT_FALSE(room.activeSelf()) << "the room camera comes back after 2 s";
    // 1.9 + 0.2 = 2.1 s, just past the delay.
    scene.TickSeconds(0.2f);
    EXPECT_TRUE(room.activeSelf());
    EXPECT_FALSE(puzzle.activeSelf());
    EXPECT_EQ(room.transform().Position(), glm::vec3(1.f, 2.f, 3.f));

    cs.cameraPositionChange(-1);  // only stored
    // The default 0 differs from the stored -1, so a missing key would fail here.
    EXPECT_EQ(engine::Prefs::GetInt("CameraPosition", 0), -1);
    EXPECT_TRUE(room.activeSelf());
}
