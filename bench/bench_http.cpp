// A trace of frame times under the real clock while backend requests hang on a server that accepts
// and never answers: the frame step must not wait for the network. The whole game scene (headless)
// runs 3 s of frames paced at 60 a second with `in_flight` requests kept hanging, each failing by
// time-out after 0.5 s and sent again. Counters: median, 99th percentile and slowest frame, and the
// time-outs that arrived meanwhile (each handed to the game in a frame like any answer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/assets/assets.h"
#include "app/game_scene.h"
#include "backend/api_manager.h"
#include "common/test_server.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/timers.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_FramesWhileRequestsHang(benchmark::State& state) {
    engine::Log::SetEcho(engine::Log::Echo::Silent);
    engine::Time::Install(std::make_shared<engine::RealClock>());
    engine::Prefs::Install(engine::MakeMemoryPrefStore());
    testserver::TestServer server;
    server.On("/", {.reply = testserver::Reply::Hang});
    decant::ApiManager::timeoutSeconds = 0.5;
    const size_t hanging = static_cast<size_t>(state.range(0));
    std::vector<double> frameMs;
    int timeouts = 0;
    for (auto _ : state) {
        decant::assets::InstallArt();
        engine::Scene scene;
        decant::GameSceneRefs refs;
        decant::BuildGameScene(scene, refs);
        decant::ApiManager& api = *refs.apiManager;
        auto next = Clock::now();
        for (int frame = 0; frame < 180; ++frame) {
            while (api.Pending() < hanging)
                api.getRequest(server.Url("/never"), [&](bool ok, const std::string&) { timeouts += !ok; });
            auto t0 = Clock::now();
            scene.Tick(1.f / 60.f);
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        engine::Http::Client().Settle();
        engine::SystemTimers::StopAllForShutdown();
    }
    std::sort(frameMs.begin(), frameMs.end());
    auto at = [&](double q) { return frameMs[static_cast<size_t>(q * double(frameMs.size() - 1))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = frameMs.back();
    state.counters["timeouts"] = timeouts;
    decant::ApiManager::ResetSettings();
    engine::Log::SetEcho(engine::Log::Echo::Stderr);
}
BENCHMARK(BM_FramesWhileRequestsHang)
    ->Arg(0)
    ->Arg(1)
    ->Arg(16)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
