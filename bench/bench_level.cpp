// LoadLevel of the biggest packaged board, and one frame of the game scene while a pour runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/game_scene.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/timers.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_data.h"
#include "puzzle/level_manager.h"
#include "puzzle/tube.h"
#include "save/level_files.h"
#include "save/prefs_utils.h"
#include "shell/camera_transition.h"

namespace {

struct Game {
    Game() {
        engine::Log::SetEcho(engine::Log::Echo::Silent);
        engine::Time::Install(std::make_shared<engine::SimulatedClock>());
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        engine::Resources::SetPersistentDataPath(std::filesystem::temp_directory_path() / "decant_bench");
        decant::BuildGameScene(scene, refs);
        scene.Tick();
        // The classic entry with the camera there at once; each benchmark then loads its own board.
        refs.transition->EnterBoard(0, {}, decant::cameraTransition::Flight::Instant);
    }
    ~Game() { engine::SystemTimers::StopAllForShutdown(); }
    engine::Scene scene;
    decant::GameSceneRefs refs;
};

// The packaged level with the most tubes in classic.
int BiggestClassicLevel(size_t& tubes) {
    int best = 1;
    tubes = 0;
    for (int n = 1; n <= 150; ++n) {
        auto t = engine::Resources::LoadText(
            decant::LevelFiles::ResourceName(decant::PrefsUtils::PlayMode::Classic, n));
        if (!t) continue;
        auto p = decant::ParseLevelData(*t);
        if (p.level && p.level->data.size() > tubes) tubes = p.level->data.size(), best = n;
    }
    return best;
}

// range(0) = 1 also times the next frame, which frees the old board (its destroys are deferred).
void BM_LoadLevelBiggest(benchmark::State& state) {
    Game g;
    size_t tubes = 0;
    const int level = BiggestClassicLevel(tubes);
    const bool withFree = state.range(0) == 1;
    decant::PrefsUtils::checkmode(false);
    auto& lm = *decant::LevelManager::Instance;
    for (auto _ : state) {
        lm.LoadLevel(level);
        if (!withFree) state.PauseTiming();
        g.scene.Tick();
        if (!withFree) state.ResumeTiming();
    }
    state.counters["tubes"] = static_cast<double>(tubes);
}
BENCHMARK(BM_LoadLevelBiggest)->ArgName("with_free")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame while a pour runs on the biggest board: the tube taps start one, then frames tick.
void BM_FrameDuringPour(benchmark::State& state) {
    Game g;
    size_t tubes = 0;
    const int level = BiggestClassicLevel(tubes);
    decant::PrefsUtils::checkmode(false);
    auto& lm = *decant::LevelManager::Instance;
    auto tap = [&](decant::Tube* t) {
        auto p = engine::Camera::main()->WorldToScreenPoint(t->transform().TransformPoint({0, 1, 0}));
        g.scene.input().QueuePointerDown({p.x, p.y});
        g.scene.Tick();
        g.scene.input().QueuePointerUp({p.x, p.y});
        g.scene.Tick();
    };
    auto start = [&] {
        lm.LoadLevel(level);
        g.scene.Tick();
        // Any non-empty tube onto an empty one: classic accepts any colour.
        decant::Tube *src = nullptr, *dst = nullptr;
        for (auto* t : lm.tubes) {
            if (!src && !t->IsNone()) src = t;
            if (!dst && t->IsNone()) dst = t;
        }
        tap(src);
        tap(dst);
    };
    start();
    for (auto _ : state) {
        if (!lm.isMove()) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
        g.scene.Tick();
    }
}
BENCHMARK(BM_FrameDuringPour)->Unit(benchmark::kMicrosecond);

}  // namespace
