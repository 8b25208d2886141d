// Frame cost of the engine layer in simulated time: a scene of 200 objects with 50 looping tweens
// and 20 looping routines, stepped 10,000 frames (goal: under 50 us a frame). Plus the cost of a
// world position read on a 5-deep hierarchy.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace {

// Two benchmarks run on a simulated clock, which each installs before it creates a scene. For the
// first, BuildScene loads a scene with per-frame updates, waiting routines and endless tweens; the
// benchmark steps it in fixed ticks and then checks that the load is still running. The second
// never ticks: it poses a chain of nested transforms and times only the read at the leaf.
class Spinner : public engine::Behaviour {
  public:
    float angle = 0.f;
    void Update() override { angle += engine::Time::deltaTime(); }
};

class Pulse : public engine::Behaviour {
  public:
    int beats = 0;
    void Start() override { engine::StartCoroutine(*this, Beat()); }
    engine::Routine Beat() {
        // The loop has no exit, so the routine still counts as running after any number of frames;
        // it beats about four times per simulated second.
        for (;;) {
            co_await engine::Wait(0.25f);
            ++beats;
        }
    }
};

void BuildScene(engine::Scene& scene) {
    for (int i = 0; i < 200; ++i) {
        engine::GameObject& g = scene.CreateObject("obj" + std::to_string(i));
        // Lays the objects out 20 to a row: i = 45 lands at (5, 2).
        g.transform().LocalPosition({float(i % 20), float(i / 20), 0.f});
        g.AddComponent<Spinner>();
        if (i < 20) g.AddComponent<Pulse>();
        // Durations run from 0.5 to 0.99 s, so the tweens drift apart instead of all turning in
        // the same frame. The limits 50 and 20 must match the counts checked after the run.
        if (i < 50)
            scene.tweens().MoveLocal(g.transform(), g.transform().LocalPosition() + glm::vec3(0.f, 1.f, 0.f),
                                     {.duration = 0.5f + 0.01f * float(i),
                                      .ease = engine::Ease::InOutSine,
                                      .loops = -1,
                                      .loopType = engine::LoopType::Yoyo});
    }
    scene.AwakePending();
}

void BM_Frame200Objects50Tweens20Routines(benchmark::State& state) {
    constexpr int kFrames = 10000;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Time::Install(std::make_shared<engine::SimulatedClock>());
        auto scene = std::make_unique<engine::Scene>();
        BuildScene(*scene);
        state.ResumeTiming();
        // At 1/60 s a step, 10,000 frames cover about 167 simulated seconds.
        for (int f = 0; f < kFrames; ++f) scene->Tick(1.f / 60.f);
        benchmark::DoNotOptimize(scene->tweens().ActiveCount());
        state.PauseTiming();
        // Work that ended early would make the frames look cheaper than they are, so the run is
        // reported as an error.
        if (scene->tweens().ActiveCount() != 50 || scene->routines().RunningCount() != 20)
            state.SkipWithError("tweens or routines stopped running");
        // Destroyed while timing is paused, so teardown stays out of the frame cost.
        scene.reset();
        state.ResumeTiming();
    }
    // Seconds per frame (shown with an SI prefix: "u" is microseconds).
    state.counters["per_frame"] =
        benchmark::Counter(double(kFrames) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame200Objects50Tweens20Routines)->Unit(benchmark::kMillisecond);

void BM_PositionOn5DeepHierarchy(benchmark::State& state) {
    engine::Time::Install(std::make_shared<engine::SimulatedClock>());
    engine::Scene scene;
    engine::GameObject* g = &scene.CreateObject("root");
    // Four passes add four children below the root, giving five levels; each pass poses the parent
    // before stepping down.
    for (int d = 1; d < 5; ++d) {
        g->transform().LocalPosition({1.f, 0.5f, 0.f});
        g->transform().LocalEulerAngles({0.f, 15.f * float(d), 5.f});
        g->transform().LocalScale(glm::vec3(1.1f));
        g = &g->CreateChild("level" + std::to_string(d));
    }
    engine::Transform& leaf = g->transform();
    leaf.LocalPosition({0.2f, 0.f, 0.f});
    // Nothing moves between reads, so this times repeated reads of an unchanged chain.
    for (auto _ : state) benchmark::DoNotOptimize(leaf.Position());
}
BENCHMARK(BM_PositionOn5DeepHierarchy);

}  // namespace
