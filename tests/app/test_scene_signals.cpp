// The scene wires the signals lower layers raise; a connection to a service that outlives the
// scene goes with the scene, so the next scene does not answer twice.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_scene.h"
#include "backend/game_helper.h"
#include "common/test_env.h"
#include "platform/scene.h"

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

}  // namespace
