// Frame cost at the board during pours: the real game scene at 540x960 offscreen (Mesa's llvmpipe
// where there is no GPU), the autoplay bot pouring through taps, Tick + Render timed per frame.
// Only frames while a pour runs are timed; the frames between pours step untimed.
// BM_AllocationsPerDrawnFrame counts the operator new calls of the main thread inside Tick and
// Render; BM_PourFrame540x960 reports the vertices a pour frame submits. With DECANT_ALLOC_TRACE set,
// each allocation it counts after the warm-up prints its frame and stack to stderr (symbolize the
// addresses with addr2line -Cfi -e bench_render).
#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "app/assets/assets.h"
#include "app/autoplay.h"
#include "app/game_scene.h"
#include "offscreen_game.h"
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
thread_local bool tCounting = false;
std::atomic<long> gAllocations{0};
// The allocation trace: on after the warm-up when asked for; what the counted span is.
bool gTrace = false;
const char* gSpan = "";
long gFrame = 0;

void TraceAllocation(std::size_t n) {
    tCounting = false;  // the trace's own output is not counted
    char head[96];
    const int k = std::snprintf(head, sizeof head, "alloc %zu bytes in %s, frame %ld\n", n, gSpan, gFrame);
    (void)!write(2, head, static_cast<size_t>(k));
    void* frames[32];
    backtrace_symbols_fd(frames, backtrace(frames, 32), 2);
    tCounting = true;
}
}  // namespace

// The replacements below pair malloc with free; GCC, inlining them at a new/delete pair, sees only
// operator new against free and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// Every allocation of the program passes here; only those of a thread inside a counted span count.
void* operator new(std::size_t n) {
    if (tCounting) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
        if (gTrace) TraceAllocation(n);
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return ::operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// The game scene in an offscreen window with the bot playing; `frame(counted)` steps one frame.
struct PlayingScene {
    std::filesystem::path dir;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Scene> scene;
    decant::GameSceneRefs refs;
    std::unique_ptr<decant::Autoplay> bot;
    long renderAllocations = 0, tickAllocations = 0, pourTickAllocations = 0, pourFrames = 0;

    bool Open() {
        dir = benchgame::PrepareSave("bench_render");
        window = benchgame::OpenWindow();
        if (!window) return false;
        scene = std::make_unique<engine::Scene>();
        scene->SetScreenSize(window->Width(), window->Height());
        decant::BuildGameScene(*scene, refs);
        bot = std::make_unique<decant::Autoplay>(*scene, refs,
                                                 decant::AutoplayOptions{.levels = -1, .classic = false});
        return true;
    }
    bool Frame() {
        if (!bot->Step()) return false;
        const bool pouring = Pouring();
        const long a0 = gAllocations.load();
        ++gFrame;
        gSpan = pouring ? "Tick (pour frame)" : "Tick";
        tCounting = true;
        scene->Tick(1.f / 60.f);
        tCounting = false;
        const long a1 = gAllocations.load();
        gSpan = "Render";
        tCounting = true;
        window->Render(*scene);
        tCounting = false;
        tickAllocations += a1 - a0;
        if (pouring) pourTickAllocations += a1 - a0, ++pourFrames;
        renderAllocations += gAllocations.load() - a1;
        return true;
    }
    static bool Pouring() {
        return decant::LevelManager::Instance && decant::LevelManager::Instance->isMove();
    }
    ~PlayingScene() {
        bot.reset();
        scene.reset();
        window.reset();
        engine::SystemTimers::StopAllForShutdown();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

// After 120 warm-up frames (caches, buffers and scratch have grown), the allocations of Render
// and of Tick per drawn frame, over pours, level loads and win panels alike (a level load builds
// what the new board holds), and of Tick over the frames of a pour alone.
void BM_AllocationsPerDrawnFrame(benchmark::State& state) {
    PlayingScene g;
    if (!g.Open()) {
        state.SkipWithError("no GL ES 3 context (SDL offscreen + Mesa)");
        return;
    }
    for (int i = 0; i < 120; ++i)
        if (!g.Frame()) break;
    g.renderAllocations = g.tickAllocations = g.pourTickAllocations = g.pourFrames = 0;
    if (std::getenv("DECANT_ALLOC_TRACE")) {
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder before anything is counted
        gTrace = true;
    }
    long frames = 0;
    for (auto _ : state) {
        if (!g.Frame()) {
            state.SkipWithError("the bot stopped playing");
            break;
        }
        ++frames;
    }
    state.counters["render_allocs_per_frame"] = double(g.renderAllocations) / double(std::max(frames, 1L));
    state.counters["tick_allocs_per_frame"] = double(g.tickAllocations) / double(std::max(frames, 1L));
    state.counters["tick_allocs_per_pour_frame"] =
        double(g.pourTickAllocations) / double(std::max(g.pourFrames, 1L));
    gTrace = false;
}
BENCHMARK(BM_AllocationsPerDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_PourFrame540x960(benchmark::State& state) {
    auto dir = benchgame::PrepareSave("bench_render");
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
        long frames = 0, vertices = 0;
        for (auto _ : state) {
            state.PauseTiming();
            bool ok = true;
            while (ok && !pouring()) ok = frame();
            state.ResumeTiming();
            if (!ok || !frame()) {
                state.SkipWithError("the bot stopped playing");
                break;
            }
            vertices += window->DrawnVertices();
            ++frames;
        }
        state.counters["vertices"] = double(vertices) / double(std::max(frames, 1L));
    }
    engine::SystemTimers::StopAllForShutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PourFrame540x960)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
