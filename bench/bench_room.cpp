// Frame cost of the decorated room: the real game scene at 540x960 offscreen (Mesa's llvmpipe
// where there is no GPU), Tick + Render per frame, at the home view with all sixteen items placed,
// beside a frame at the board (level 21 of the new mode, no pour running) in the same scene.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/assets/assets.h"
#include "app/game_scene.h"
#include "decoration/bg_controller.h"
#include "offscreen_game.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/timers.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "save/prefs_utils.h"
#include "puzzle/level_manager.h"

namespace {

// A fresh save with the room full, the scene built, and `at` run until it reports ready.
void RoomScene(benchmark::State& state, const std::function<bool(engine::Scene&, int frame)>& at) {
    auto dir = benchgame::PrepareSave("bench_room");
    for (int i = 0; i < decant::BgController::kItemCount; ++i)
        engine::Prefs::SetInt(decant::BgController::UnlockKey(i), i);
    decant::PrefsUtils::LastDecoration(decant::BgController::kItemCount - 1);
    auto window = benchgame::OpenWindow();
    if (!window) {
        state.SkipWithError("no GL ES 3 context (SDL offscreen + Mesa)");
        return;
    }
    {
        engine::Scene scene;
        scene.SetScreenSize(window->Width(), window->Height());
        decant::GameSceneRefs refs;
        decant::BuildGameScene(scene, refs);
        auto frame = [&] {
            scene.Tick(1.f / 60.f);
            window->Render(scene);
        };
        bool ready = false;
        for (int f = 0; f < 600 && !ready; ++f) {
            ready = at(scene, f);
            frame();
        }
        if (!ready) state.SkipWithError("the scene never reached the view");
        for (auto _ : state) frame();
    }
    engine::SystemTimers::StopAllForShutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void BM_RoomFrame16Items540x960(benchmark::State& state) {
    // The home view; the models are built in the first frames.
    RoomScene(state, [](engine::Scene&, int f) { return f >= 30; });
}
BENCHMARK(BM_RoomFrame16Items540x960)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_BoardFrame540x960(benchmark::State& state) {
    // Through the new-mode button; ready once the board is loaded and the flight is over.
    RoomScene(state, [](engine::Scene& scene, int f) {
        if (f == 10 || f == 11) {
            auto p = scene.ui().ButtonPoint("Btn_NewMode");
            if (!p) return false;
            if (f == 10)
                scene.input().QueuePointerDown(*p);
            else
                scene.input().QueuePointerUp(*p);
        }
        auto* lm = decant::LevelManager::Instance;
        return f > 200 && lm && !lm->tubes.empty();
    });
}
BENCHMARK(BM_BoardFrame540x960)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
