// The scene wires the signals lower layers raise; a connection to a service that outlives the
// scene goes with the scene, so the next scene does not answer twice.
#include <gtest/gtest.h>

#include <memory>

#include "ads/ads_helper.h"
#include "app/game_scene.h"
#include "backend/game_helper.h"
#include "common/test_env.h"
#include "platform/scene.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "shell/ui_manager.h"

namespace {

TEST(SceneSignals, ServiceConnectionsLastAsLongAsTheScene) {
    for (int round = 0; round < 2; ++round) {
        testenv::TestEnv env;
        auto scene = std::make_unique<engine::Scene>();
        decant::GameSceneRefs refs;
        decant::BuildGameScene(*scene, refs);
        EXPECT_EQ(decant::GameHelper::showFull.size(), 1u) << "round " << round;
        scene.reset();
        EXPECT_TRUE(decant::GameHelper::showFull.empty()) << "round " << round;
    }
}

// The play screen and the ad facade gone (the scene being torn down): the signals that reach them
// still fire from the board and the backend, and do nothing.
TEST(SceneSignals, ASlotWhoseReceiverIsGoneDoesNothing) {
    testenv::TestEnv env;
    engine::Scene scene;
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    scene.Tick();
    ASSERT_TRUE(refs.uiManager && refs.ads && refs.gameManager && refs.levelManager);
    scene.Destroy(refs.uiManager->gameObject());
    scene.Destroy(refs.ads->gameObject());
    scene.Tick();  // both are freed now
    ASSERT_EQ(decant::UIManager::Instance, nullptr);
    ASSERT_EQ(decant::AdsHelper::Instance, nullptr);
    refs.gameManager->ShowWin();
    refs.levelManager->SetLevelText();
    refs.levelManager->LevelPlayable(true);
    decant::GameHelper::showFull();
    decant::GameHelper::loadFull();
}

}  // namespace
