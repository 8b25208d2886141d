// The board at every window shape: the biggest boards show whole between the level title and the
// commands, a lifted tube included, and inside the window's sides.
#include <gtest/gtest.h>

#include "app/assets/assets.h"
#include "app/game_scene.h"
#include "common/test_env.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzle/level_manager.h"
#include "puzzle/tube.h"
#include "save/prefs_utils.h"

namespace {

struct Size {
    int w, h;
};

TEST(BoardFit, FourteenTubesShowWholeBetweenTheTitleAndTheCommandsAtEverySize) {
    constexpr int kFourteenTubeLevel = 76;
    for (Size s : {Size{540, 960}, Size{720, 1280}, Size{1080, 2400}, Size{768, 1024}}) {
        testenv::TestEnv env;
        engine::Prefs::SetInt("Level", kFourteenTubeLevel);
        decant::PrefsUtils::CurrentLevel2(kFourteenTubeLevel);
        engine::Scene scene;
        scene.SetScreenSize(s.w, s.h);
        decant::GameSceneRefs refs;
        decant::BuildGameScene(scene, refs);
        scene.Tick();
        auto p = scene.ui().ButtonPoint("Btn_NewMode");
        ASSERT_TRUE(p);
        scene.input().QueuePointerDown(*p);
        scene.Tick();
        scene.input().QueuePointerUp(*p);
        ASSERT_TRUE(scene.TickUntil([&] { return refs.levelManager->tubes.size() == 14; }, 60 * 10));
        for (int i = 0; i < 90; ++i) scene.Tick();  // the tubes' entry

        const auto* title = scene.Find("LevelTitle")->GetComponent<engine::UIElement>();
        const float top = title->Rect().min.y;
        float bottom = 0.f;
        for (const char* b : {"Btn_Restart", "Btn_Skip", "Btn_Shop"})
            for (auto* e : scene.Find(b)->GetComponentsInChildren<engine::UIElement>())
                bottom = std::max(bottom, e->Rect().max.y);
        engine::Camera* cam = engine::Camera::main();
        const decant::LevelManager& lm = *refs.levelManager;
        const float tall = decant::assets::TubeHeight(decant::PrefsUtils::CurrentTubeId()) * 0.7f;
        for (size_t k = 0; k < lm.tubes.size(); ++k) {
            const glm::vec3 foot = lm.tubes[k]->transform().Position();
            const glm::vec3 lifted = foot + glm::vec3(0.f, tall + lm.up, 0.f);
            const glm::vec3 a = cam->WorldToScreenPoint(foot), b = cam->WorldToScreenPoint(lifted);
            const std::string where =
                std::to_string(s.w) + "x" + std::to_string(s.h) + " tube " + std::to_string(k);
            EXPECT_LT(b.y, top) << where << ": a lifted tube reaches the title";
            EXPECT_GT(a.y, bottom) << where << ": the tube stands in the commands";
            EXPECT_GT(a.x, 0.f) << where;
            EXPECT_LT(a.x, float(s.w)) << where;
        }
    }
}

// Fitted to the hidden play screen while the camera was at the room, the pose moved, the next
// flight landed on it and the board sat low under the title on every later entry.
TEST(BoardFit, ABoardEnteredAgainFromTheRoomIsSeenFromTheSamePlace) {
    testenv::TestEnv env;
    engine::Scene scene;
    scene.SetScreenSize(540, 960);
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    scene.Tick();
    auto press = [&](const char* name) {
        auto p = scene.ui().ButtonPoint(name);
        ASSERT_TRUE(p) << name;
        scene.input().QueuePointerDown(*p);
        scene.Tick();
        scene.input().QueuePointerUp(*p);
        for (int i = 0; i < 60 * 4; ++i) scene.Tick();  // the flight and the tubes' entry
    };
    press("Btn_NewMode");
    ASSERT_FALSE(refs.levelManager->tubes.empty());
    const glm::vec3 first = refs.cameraObject->transform().Position();
    press("Btn_Back");
    press("Btn_NewMode");
    const glm::vec3 again = refs.cameraObject->transform().Position();
    EXPECT_LT(glm::distance(first, again), 1e-3f)
        << "first at " << first.x << "," << first.y << "," << first.z << ", again at " << again.x << ","
        << again.y << "," << again.z;
}

}  // namespace
