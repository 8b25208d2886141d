#pragma once
// The real game scene in a temporary data folder, with an in-memory preference store and a fresh
// simulated clock; tubes are tapped at their screen points through the real camera ray.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ads/ads_helper.h"
#include "app/game_scene.h"
#include "backend/delayed_start_launcher.h"
#include "backend/fir_helper.h"
#include "common/test_env.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/timers.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_data.h"
#include "puzzle/level_manager.h"
#include "puzzle/solver.h"
#include "puzzle/tube.h"
#include "save/prefs_utils.h"
#include "shell/camera_transition.h"

namespace puzzletest {

using decant::GameManager;
using decant::LevelManager;
using decant::PrefsUtils;
using decant::Tube;

using decant::Board;

// Writes a packaged level into a resource folder of the test's own (below dir) and serves the
// packaged levels from there. The mechanics tests use boards that are not whole levels, which the
// game plays from its own package but never from a device file.
inline void WriteLevel(const std::filesystem::path& dir, bool classic, int n, const Board& data,
                       const Board& require) {
    decant::LevelData level{decant::FromBoard(require), decant::FromBoard(data)};
    engine::Resources::SetRoot(dir / "res");
    auto folder = dir / "res" / (classic ? "Level_2_T" : "Level_2");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(engine::file::WriteAllText(folder / ("Level_" + std::to_string(n) + ".txt"),
                                           decant::SerializeLevelData(level)));
}

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        env = std::make_unique<testenv::TestEnv>();
        dataDir = env->dataDir;
        audio = env->audio;
        device = env->device;
        BeforeScene();
        scene = std::make_unique<engine::Scene>();
        decant::BuildGameScene(*scene, refs);
    }
    void TearDown() override {
        scene.reset();
        env.reset();
    }
    virtual void BeforeScene() {}

    LevelManager& lm() { return *LevelManager::Instance; }
    GameManager& gm() { return *GameManager::Instance; }
    Tube& T(int i) { return *lm().tubes.at(static_cast<size_t>(i)); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Tick();
    }

    // The mode entry with an instant flight, at the level given (stored as is, without the advance
    // rule). A rule variant other than the entry's own 2 comes as the remote configuration's does:
    // after the entry, with the board restarted under it.
    void Enter(bool classic, int level, int rule = 2) {
        Frames(1);
        engine::Prefs::SetInt(
            PrefsUtils::LevelKey(classic ? PrefsUtils::PlayMode::Classic : PrefsUtils::PlayMode::New), level);
        refs.transition->EnterBoard(classic ? 0 : 1, {}, decant::cameraTransition::Flight::Instant);
        if (rule != PrefsUtils::Mode()) {
            PrefsUtils::Mode(rule);
            lm().RestartBoard();
        }
        Frames(1);
    }

    glm::vec2 PointOf(int i) {
        glm::vec3 p = T(i).transform().TransformPoint({0.f, 1.f, 0.f});
        glm::vec3 s = engine::Camera::main()->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // One tap: press in one frame, release in the next.
    void Tap(int i) {
        glm::vec2 p = PointOf(i);
        scene->input().QueuePointerDown(p);
        scene->Tick();
        scene->input().QueuePointerUp(p);
        scene->Tick();
    }
    bool InputOpen() { return !gm().IsWin() && !gm().IsWait() && !lm().isMove(); }
    // Waits until a pour has fully finished (or the level was won).
    void Settle() {
        ASSERT_TRUE(scene->TickUntil([&] { return !lm().isMove() || gm().IsWin(); }, 60 * 20));
        Frames(1);
    }
    void Pour(int from, int to) {
        Tap(from);
        Tap(to);
        Settle();
    }
    std::vector<int32_t> Colours(int i) { return *T(i).tubeColors; }
    bool Lifted(int i) { return lm().selectTube == &T(i); }
    int Sounds(const std::string& clip) { return audio->Count("oneshot", clip); }

    std::unique_ptr<testenv::TestEnv> env;
    std::filesystem::path dataDir;
    std::shared_ptr<engine::RecordingAudioDevice> audio;
    std::shared_ptr<engine::LocalDevicePlugin> device;
    std::unique_ptr<engine::Scene> scene;
    decant::GameSceneRefs refs;
};

}  // namespace puzzletest
