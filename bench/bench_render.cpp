// Frame cost at the board during pours: the real game scene at 540x960 offscreen (Mesa's llvmpipe
// where there is no GPU), the autoplay bot pouring through taps, Tick + Render timed per frame.
// Only frames while a pour runs are timed; the frames between pours step untimed.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/assets/assets.h"
#include "app/autoplay.h"
#include "app/game_scene.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/timers.h"
#include "platform/window.h"
#include "puzzle/level_manager.h"

namespace {

void BM_PourFrame540x960(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Log::SetEcho(engine::Log::Echo::Silent);
    engine::Time::Install(std::make_shared<engine::SimulatedClock>());
    engine::Prefs::Install(engine::MakeMemoryPrefStore());
    auto dir = std::filesystem::temp_directory_path() / ("decant_bench_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Resources::SetPersistentDataPath(dir);
    engine::Audio::Install(std::make_shared<engine::RecordingAudioDevice>());
    engine::Random::Seed(5);
    engine::Prefs::SetInt("Level", 21);  // new mode: seven tubes of five colours
    auto window = engine::CreateWindow({.mode = engine::WindowMode::Offscreen, .width = 540, .height = 960});
    if (!window) {
        state.SkipWithError("no GL ES 3 context (SDL offscreen + Mesa)");
        return;
    }
    decant::assets::InstallArt();
    {
        engine::Scene scene;
        scene.SetScreenSize(window->Width(), window->Height());
        decant::GameSceneRefs refs;
        decant::BuildGameScene(scene, refs);
        decant::Autoplay bot(scene, refs, {.levels = -1, .classic = false});
        auto frame = [&] {
            if (!bot.Step()) return false;
            scene.Tick(1.f / 60.f);
            window->Render(scene);
            return true;
        };
        auto pouring = [] {
            return decant::LevelManager::Instance && decant::LevelManager::Instance->isMove();
        };
        for (auto _ : state) {
            state.PauseTiming();
            bool ok = true;
            while (ok && !pouring()) ok = frame();
            state.ResumeTiming();
            if (!ok || !frame()) {
                state.SkipWithError("the bot stopped playing");
                break;
            }
        }
    }
    engine::SystemTimers::StopAllForShutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PourFrame540x960)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
