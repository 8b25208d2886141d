// System timers: the shared scheduler thread against what one thread per timer would cost, and the
// real-clock fire latency.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/time.h"
#include "platform/timers.h"

using engine::SimulatedClock;
using engine::SystemTimer;
using engine::SystemTimers;
using engine::TimerRepeat;

namespace {

// N one-shot timers due in the same simulated frame: start, advance, settle.
void BM_SchedulerStartFireSettle(benchmark::State& state) {
    auto clock = std::make_shared<SimulatedClock>();
    engine::Time::Install(clock);
    const auto n = static_cast<size_t>(state.range(0));
    std::atomic<int> fired{0};
    for (auto _ : state) {
        std::vector<std::unique_ptr<SystemTimer>> timers;
        timers.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            timers.push_back(std::make_unique<SystemTimer>(std::chrono::milliseconds(100), TimerRepeat::Once,
                                                           [&] { ++fired; }));
            timers.back()->Start();
        }
        clock->Advance(0.1);
        SystemTimers::SettleDue();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    SystemTimers::StopAllForShutdown();
}
BENCHMARK(BM_SchedulerStartFireSettle)->Arg(1)->Arg(8)->Arg(64)->UseRealTime();

// The floor of a thread-per-timer design: N threads that wait on the same clock, then are joined.
void BM_ThreadPerTimerFloor(benchmark::State& state) {
    auto clock = std::make_shared<SimulatedClock>();
    const auto n = static_cast<size_t>(state.range(0));
    std::atomic<int> fired{0};
    for (auto _ : state) {
        double due = clock->Now() + 0.1;
        std::vector<std::thread> threads;
        threads.reserve(n);
        for (size_t i = 0; i < n; ++i)
            threads.emplace_back([&] {
                while (clock->WaitUntil(due) < due) {
                }
                ++fired;
            });
        clock->Advance(0.1);
        for (auto& t : threads) t.join();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ThreadPerTimerFloor)->Arg(1)->Arg(8)->Arg(64)->UseRealTime();

// Under the real clock: how late a 1 ms timer's handler starts after its deadline.
void BM_RealClockFireLateness(benchmark::State& state) {
    auto clock = std::make_shared<engine::RealClock>();
    engine::Time::Install(clock);
    std::mutex m;
    std::condition_variable cv;
    for (auto _ : state) {
        double firedAt = -1.0;
        double start = clock->Now();
        SystemTimer timer(std::chrono::milliseconds(1), TimerRepeat::Once, [&] {
            std::lock_guard lock(m);
            firedAt = clock->Now();
            cv.notify_all();
        });
        timer.Start();
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return firedAt >= 0.0; });
        state.SetIterationTime(firedAt - (start + 0.001));
    }
    SystemTimers::StopAllForShutdown();
    engine::Time::Install(std::make_shared<SimulatedClock>());
}
BENCHMARK(BM_RealClockFireLateness)->UseManualTime()->Iterations(500);

// Time::clock() now takes a lock so timer threads can read it while the main thread swaps it.
void BM_ClockNow(benchmark::State& state) {
    engine::Time::Install(std::make_shared<SimulatedClock>());
    for (auto _ : state) benchmark::DoNotOptimize(engine::Time::clock().Now());
}
BENCHMARK(BM_ClockNow);

}  // namespace
