// Replays the bot's scripted input for a few levels in the simulated clock and hashes the game's
// state every frame. Any accidental change of behaviour (frame order, timings, tween targets,
// random draws, saved values) changes the hash; an intended one updates kGolden.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/autoplay.h"
#include "app/game_scene.h"
#include "backend/delayed_start_launcher.h"
#include "backend/fir_helper.h"
#include "common/test_env.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/timers.h"
#include "puzzle/level_manager.h"
#include "puzzle/tube.h"

namespace {

constexpr uint64_t kGolden = 4550397355916969537ull;

struct Hasher {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    void Add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint8_t>(v >> (8 * i));
            h *= 1099511628211ull;
        }
    }
    // Millimetre resolution keeps the hash independent of the last float bits of a build.
    void Add(float v) { Add(static_cast<int64_t>(std::lround(v * 1000.f))); }
    void Add(glm::vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

uint64_t RunAndHash(int levels) {
    testenv::TestEnv env;
    engine::Time::SetWallClockOverride(1'800'000'001);
    engine::Random::Seed(1234);
    Hasher hash;
    {
        engine::Scene scene;
        decant::GameSceneRefs refs;
        decant::BuildGameScene(scene, refs);
        decant::Autoplay bot(scene, refs, {.levels = levels, .classic = false});
        for (int frame = 0; frame < 60 * 60 * 10 && bot.Step(); ++frame) {
            scene.Tick();
            hash.Add(int64_t{frame});
            for (decant::Tube* t : refs.levelManager->tubes) {
                for (int32_t c : *t->tubeColors) hash.Add(int64_t{c});
                hash.Add(t->transform().Position());
                hash.Add(t->transform().LocalEulerAngles());
            }
            hash.Add(refs.camera->transform().Position());
        }
        EXPECT_TRUE(bot.Succeeded());
        for (const char* key : {"Money", "Exp", "Level", "CurrentLevel", "PreLevel"})
            hash.Add(int64_t{engine::Prefs::GetInt(key, -1)});
    }
    engine::Time::SetWallClockOverride(-1);
    return hash.h;
}

TEST(Determinism, ScriptedRunMatchesTheGoldenHash) {
    uint64_t first = RunAndHash(4);
    EXPECT_EQ(first, RunAndHash(4))
        << "two identical runs differ: something reads real time or unseeded randomness";
    EXPECT_EQ(first, kGolden) << "behaviour changed; if intended, set kGolden to " << first;
}

}  // namespace
