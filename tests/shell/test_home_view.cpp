// The home view and the entry into either play mode: the camera flight, the UI swap, the level
// load on arrival, the way back, and the hand-steered room camera.
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/touch_camera.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "save/prefs_utils.h"
#include "shell/camera_transition.h"
#include "shell/shell_fixture.h"
#include "shell/ui_scene_view_controller.h"

namespace {
using decant::PrefsUtils;

class HomeView : public shelltest::GameSceneTest {
  protected:
    glm::vec3 CameraAt() const { return refs.cameraObject->transform().Position(); }
    glm::vec3 PoseAt(int i) const { return refs.transition->views.at(static_cast<size_t>(i))->Position(); }
    bool AtPose(int i) const { return glm::distance(CameraAt(), PoseAt(i)) < 1e-3f; }
    bool Loaded() const { return !refs.levelManager->tubes.empty(); }
    engine::TouchCamera& Touch() { return *refs.cameraObject->GetComponent<engine::TouchCamera>(); }
    // The board the level file of this mode starts with.
    std::vector<std::vector<int32_t>> FileBoard(int level) {
        auto lv = decant::LevelManager::ReadLevel(level);
        return lv ? decant::ToBoard(lv->data) : std::vector<std::vector<int32_t>>{};
    }
};

TEST_F(HomeView, OpensOnTheRoomWithBothModeButtonsLabelled) {
    EXPECT_TRUE(AtPose(0));
    EXPECT_TRUE(Obj("HomeView").activeSelf());
    EXPECT_FALSE(Obj("Ingame").activeSelf());
    EXPECT_TRUE(Btn("Btn_Classic").interactable);
    EXPECT_TRUE(Btn("Btn_NewMode").interactable);
    EXPECT_TRUE(Touch().enabled());
    EXPECT_EQ(refs.homeView->level[0]->text, std::to_string(PrefsUtils::CurrentLevel1()));
    EXPECT_EQ(refs.homeView->level[1]->text, std::to_string(PrefsUtils::CurrentLevel2()));
    EXPECT_FALSE(refs.gameManager->isInGame());
}

struct ModeCase {
    const char* button;
    bool newMode;
    int lastplayMode;
};

class ModeEntry : public HomeView, public ::testing::WithParamInterface<ModeCase> {
  protected:
    void BeforeBuild() override {
        // Different level numbers per mode, so the loaded board tells which mode loaded.
        PrefsUtils::Level(4);
        PrefsUtils::Level1(9);
    }
};

TEST_P(ModeEntry, LoadsThatModesLevelOnlyWhenTheCameraArrives) {
    const ModeCase c = GetParam();
    ASSERT_FALSE(Loaded());
    ASSERT_TRUE(Press(c.button));

    const int shown = c.newMode ? PrefsUtils::CurrentLevel2() : PrefsUtils::CurrentLevel1();
    const int file = c.newMode ? PrefsUtils::Level1() : PrefsUtils::Level();
    EXPECT_EQ(PrefsUtils::checkmode(), c.newMode);
    EXPECT_EQ(PrefsUtils::lastplayMode(), c.lastplayMode);
    EXPECT_EQ(PrefsUtils::Mode(), 2);
    EXPECT_TRUE(refs.transition->isPlay);
    EXPECT_EQ(refs.transition->txtLevel_main->text, "Level " + std::to_string(shown));
    // The UI swaps at once; the board waits for the camera.
    EXPECT_FALSE(Obj("HomeView").activeSelf());
    EXPECT_TRUE(Obj("Ingame").activeSelf());
    EXPECT_TRUE(refs.gameManager->isInGame());
    // The pressed button is off at once, the other one and the room camera from the next frame.
    EXPECT_FALSE(Btn(c.button).interactable);
    Frames(1);
    EXPECT_FALSE(Btn("Btn_Classic").interactable);
    EXPECT_FALSE(Btn("Btn_NewMode").interactable);
    EXPECT_FALSE(Touch().enabled());

    float flight = 3 * shelltest::kFrame;
    while (!AtPose(1) && flight < 5.f) {
        EXPECT_FALSE(Loaded()) << "level loaded before the camera arrived, at " << flight << " s";
        Frames(1);
        flight += shelltest::kFrame;
    }
    EXPECT_TRUE(AtPose(1));
    EXPECT_NEAR(flight, 1.f, 0.1f) << "the flight from the room to the board takes about a second";
    Frames(1);
    ASSERT_TRUE(Loaded());
    EXPECT_EQ(decant::ToBoard(refs.levelManager->leveData.data), FileBoard(file));
    EXPECT_TRUE(refs.board->activeSelf());
}

// What a mode entry leaves behind once the camera is at the board.
struct EntryState {
    glm::vec3 camera;
    glm::quat rotation;
    std::vector<std::vector<int32_t>> board;
    // isInGame, isPlay, checkmode, Mode, the level label (lastplayMode shares its key with a room
    // item's and is checked right after the press above)
    std::tuple<bool, bool, bool, int, std::string> session;
    // home view, play screen, board, both mode buttons, touch camera
    std::tuple<bool, bool, bool, bool, bool, bool> screen;
};

TEST_P(ModeEntry, AnInstantFlightEndsAsThePressedButtonsFlightDoes) {
    const ModeCase c = GetParam();
    auto state = [&] {
        auto& cam = refs.cameraObject->transform();
        return EntryState{
            cam.Position(),
            cam.Rotation(),
            decant::ToBoard(refs.levelManager->leveData.data),
            {decant::GameManager::Instance->isInGame(), refs.transition->isPlay, PrefsUtils::checkmode(),
             PrefsUtils::Mode(), refs.transition->txtLevel_main->text},
            {Obj("HomeView").activeSelf(), Obj("Ingame").activeSelf(), refs.board->activeSelf(),
             Btn("Btn_Classic").interactable, Btn("Btn_NewMode").interactable, Touch().enabled()}};
    };
    // A rule left from elsewhere: the entry sets its own.
    PrefsUtils::Mode(0);
    ASSERT_TRUE(Press(c.button));
    Seconds(3.f);
    const EntryState flown = state();

    ASSERT_TRUE(Press("Btn_Back"));
    Seconds(3.f);
    ASSERT_TRUE(AtPose(0));
    PrefsUtils::Mode(0);
    const uint64_t loads = refs.levelManager->LoadCount();
    refs.transition->EnterBoard(c.newMode ? 1 : 0, {}, decant::cameraTransition::Flight::Instant);
    // Arrived and loaded in the same call, with no frame stepped.
    EXPECT_TRUE(AtPose(1));
    EXPECT_EQ(refs.levelManager->LoadCount(), loads + 1);
    Frames(2);
    const EntryState instant = state();

    EXPECT_LT(glm::distance(instant.camera, flown.camera), 1e-3f);
    EXPECT_GT(std::abs(glm::dot(instant.rotation, flown.rotation)), 0.9999f);
    EXPECT_EQ(instant.board, FileBoard(c.newMode ? PrefsUtils::Level1() : PrefsUtils::Level()));
    EXPECT_EQ(instant.board, flown.board);
    EXPECT_EQ(instant.session, flown.session);
    EXPECT_EQ(instant.screen, flown.screen);
    EXPECT_EQ(std::get<3>(instant.session), 2);
}

INSTANTIATE_TEST_SUITE_P(BothModes, ModeEntry,
                         ::testing::Values(ModeCase{"Btn_Classic", false, 1},
                                           ModeCase{"Btn_NewMode", true, 2}),
                         [](const auto& info) {
                             return std::string(info.param.newMode ? "NewMode" : "Classic");
                         });

TEST_F(HomeView, ASecondMoveDuringTheFlightReplacesItAndTheLevelNeverLoads) {
    ASSERT_TRUE(Press("Btn_NewMode"));
    Seconds(0.4f);
    ASSERT_FALSE(AtPose(1));
    ASSERT_TRUE(Press("Btn_Back"));
    Seconds(3.f);
    EXPECT_TRUE(AtPose(0));
    EXPECT_FALSE(Loaded()) << "the replaced move's completion ran";
    EXPECT_FALSE(refs.board->activeSelf());
    EXPECT_FALSE(refs.transition->isPlay);
}

TEST_F(HomeView, BackReturnsToTheRoomAndReenablesTheButtonsAfterOneSecond) {
    ASSERT_TRUE(Press("Btn_Classic"));
    ASSERT_TRUE(Until([&] { return Loaded(); }));
    Frames(2);
    ASSERT_TRUE(Press("Btn_Back"));
    // The UI swaps at once, the board hides, the camera flies home.
    EXPECT_TRUE(Obj("HomeView").activeSelf());
    EXPECT_FALSE(Obj("Ingame").activeSelf());
    EXPECT_FALSE(refs.board->activeSelf());
    EXPECT_FALSE(refs.gameManager->isInGame());
    EXPECT_FALSE(refs.transition->isPlay);
    Seconds(0.85f);
    EXPECT_FALSE(Btn("Btn_Classic").interactable);
    EXPECT_FALSE(Btn("Btn_NewMode").interactable);
    EXPECT_FALSE(Touch().enabled());
    Seconds(0.2f);
    EXPECT_TRUE(Btn("Btn_Classic").interactable);
    EXPECT_TRUE(Btn("Btn_NewMode").interactable);
    EXPECT_TRUE(Touch().enabled());
    EXPECT_TRUE(AtPose(0));
    EXPECT_EQ(refs.homeView->level[0]->text, std::to_string(PrefsUtils::CurrentLevel1()));
}

TEST_F(HomeView, PressingADisabledModeButtonDuringTheFlightDoesNothing) {
    ASSERT_TRUE(Press("Btn_Classic"));
    Seconds(0.2f);
    // Hidden with the room UI, and off besides: the press reaches nothing.
    EXPECT_FALSE(Btn("Btn_NewMode").interactable);
    EXPECT_FALSE(Press("Btn_NewMode"));
    EXPECT_FALSE(PrefsUtils::checkmode());
}

TEST_F(HomeView, CameraAlreadyAtTheBoardLoadsWithoutAMove) {
    refs.cameraObject->transform().Position(PoseAt(1));
    refs.cameraObject->transform().EulerAngles(refs.transition->views[1]->EulerAngles());
    ASSERT_TRUE(Press("Btn_NewMode"));
    Frames(2);
    EXPECT_TRUE(Loaded());
}

TEST_F(HomeView, BackWhileTheLevelIsWonOnlyClearsIsPlay) {
    ASSERT_TRUE(Press("Btn_Classic"));
    ASSERT_TRUE(Until([&] { return Loaded(); }));
    refs.gameManager->IsWin(true);
    ASSERT_TRUE(Press("Btn_Back"));
    EXPECT_FALSE(refs.transition->isPlay);
    Seconds(2.f);
    EXPECT_TRUE(AtPose(1));
    EXPECT_TRUE(Obj("Ingame").activeSelf());
    EXPECT_TRUE(refs.board->activeSelf());
}

TEST_F(HomeView, TheRoomUiHidesTheRoomPropsOnlyWhileTheBoardShows) {
    auto& props = Obj("RoomProps");
    EXPECT_TRUE(props.activeSelf());
    ASSERT_TRUE(Press("Btn_Classic"));
    EXPECT_FALSE(props.activeSelf());
    ASSERT_TRUE(Until([&] { return Loaded(); }));
    ASSERT_TRUE(Press("Btn_Back"));
    EXPECT_TRUE(props.activeSelf());
}

// ---- the hand-steered room camera ----

class RoomCamera : public HomeView {
  protected:
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 10) {
        scene->input().QueuePointerDown(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            scene->input().QueuePointerMove(from + (to - from) * (float(i) / float(steps)));
            Frames(1);
        }
        scene->input().QueuePointerUp(to);
        Frames(1);
    }
    // A point of the room with no button on it.
    glm::vec2 Empty() const { return {270.f, 560.f}; }
};

TEST_F(RoomCamera, DragPansAndStaysWithinTheBounds) {
    const glm::vec3 start = CameraAt();
    Drag(Empty(), Empty() + glm::vec2(-100.f, 0.f));
    EXPECT_GT(CameraAt().x, start.x) << "dragging left shows what lies to the right";
    Drag(Empty(), Empty() + glm::vec2(-5000.f, 0.f), 40);
    EXPECT_LE(CameraAt().x, Touch().boundsMax.x + 1e-4f);
    EXPECT_GE(CameraAt().x, Touch().boundsMin.x - 1e-4f);
}

TEST_F(RoomCamera, ScrollZoomsWithinTheBounds) {
    for (int i = 0; i < 200; ++i) {
        scene->input().QueueScroll(1.f);
        Frames(1);
    }
    glm::vec3 p = CameraAt();
    EXPECT_TRUE(glm::all(glm::lessThanEqual(p, Touch().boundsMax + 1e-4f)));
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, Touch().boundsMin - 1e-4f)));
    EXPECT_GT(glm::distance(p, PoseAt(0)), 0.5f);
}

TEST_F(RoomCamera, APressOnAButtonOrADisabledCameraNeverPans) {
    const glm::vec3 start = CameraAt();
    auto p = scene->ui().ButtonPoint("Btn_Classic");
    ASSERT_TRUE(p);
    Touch().enabled(false);
    Drag(Empty(), Empty() + glm::vec2(-150.f, 60.f));
    EXPECT_EQ(CameraAt(), start);
    Touch().enabled(true);
    // Held on a button and dragged off it: the UI took the press.
    Btn("Btn_Classic").interactable = false;
    Drag(*p, *p + glm::vec2(-150.f, 0.f));
    EXPECT_EQ(CameraAt(), start);
}

}  // namespace
