// Timed actions through a real scene under the simulated clock: DelayedStartLauncher hands due
// actions from the timer thread to MainThreadDispatcher, whose frame step runs them.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend/delayed_start_launcher.h"
#include "backend/main_thread_dispatcher.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/timers.h"

using decant::DelayedStartLauncher;
using decant::MainThreadDispatcher;

namespace {

// Delayed and queued actions are checked for order, timing, thread and loss. Each test hands work
// to the launcher, or straight to the dispatcher, then steps the scene by this frame length, which
// moves the clock on and gives the dispatcher its turn. Actions made by Record note the clock and
// the thread as they run, and the tests compare those notes with the delays asked for. A derived
// fixture leaves the dispatcher out to show where the errors go.
constexpr float kFrame = 1.f / 60.f;

class TimedActions : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Install(std::make_shared<engine::SimulatedClock>());
        scene_ = std::make_unique<engine::Scene>();
        if (WithDispatcher()) {
            scene_->CreateObject("MainThreadDispatcher").AddComponent<MainThreadDispatcher>();
            // Wakes the dispatcher before the first frame, because some tests enqueue straight
            // after SetUp and Enqueue throws while no dispatcher exists.
            scene_->AwakePending();
        }
    }
    void TearDown() override {
        // The launcher is a singleton shared by the tests, so it is reset here. Timers are stopped
        // before the scene goes, so that none comes due while the dispatcher is being destroyed.
        DelayedStartLauncher::ResetForTests();
        engine::SystemTimers::StopAllForShutdown();
        scene_.reset();
    }
    // Called from SetUp, not from a constructor, so the override of a derived fixture takes
    // effect.
    virtual bool WithDispatcher() const { return true; }

    static double Now() { return engine::Time::clock().Now(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene_->Tick(kFrame);
    }

    struct Run {
        std::string name;
        double at;
        bool onMainThread;
    };
    // The clock and the thread are read when the action runs, not when it is scheduled. The
    // closure holds this, so it must not run after the fixture is gone.
    std::function<void()> Record(std::string name) {
        return [this, name] { runs_.push_back({name, Now(), std::this_thread::get_id() == main_}); };
    }

    std::unique_ptr<engine::Scene> scene_;
    std::vector<Run> runs_;  // appended only on the main thread
    // Taken while the fixture is constructed, on the same thread that later calls Tick.
    std::thread::id main_ = std::this_thread::get_id();
};

TEST_F(TimedActions, ShortAndLongDelaysRunInOrderOnTheMainThreadEachInTheFrameItBecameDue) {
    auto& launcher = DelayedStartLauncher::Instance();
    // The longer delay is scheduled first, so the expected order can only come from the due times,
    // not from the order of the calls.
    launcher.PerformAction(Record("1000ms"), 1000, false);
    launcher.PerformAction(Record("100ms"), 100, false);
    EXPECT_EQ(launcher.TimerCount(), 2u);
    // 120 frames are 2 s, twice the longest delay: a lost action ends the wait and fails the next
    // check.
    scene_->TickUntil([&] { return runs_.size() == 2; }, 120, kFrame);
    ASSERT_EQ(runs_.size(), 2u);
    EXPECT_EQ(runs_[0].name, "100ms");
    EXPECT_EQ(runs_[1].name, "1000ms");
    // Seconds, in the expected order of running. They can be compared with absolute clock readings
    // because both actions were scheduled on a new clock, before any frame.
    const double delays[] = {0.1, 1.0};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(runs_[i].name);
        EXPECT_TRUE(runs_[i].onMainThread);
        EXPECT_GE(runs_[i].at, delays[i]);
        EXPECT_LT(runs_[i].at, delays[i] + kFrame + 1e-6);  // not a frame late
    }
    EXPECT_EQ(launcher.TimerCount(), 0u);  // one-shot timers remove themselves
}

TEST_F(TimedActions, StopAllDropsEveryPendingActionAndALaterPerformActionWorksAgain) {
    auto& launcher = DelayedStartLauncher::Instance();
    launcher.PerformAction(Record("100"), 100, false);
    launcher.PerformAction(Record("500"), 500, false);
    launcher.PerformAction(Record("1500"), 1500, false);
    launcher.PerformAction(Record("repeat"), 200, true);
    // Three frames are 0.05 s, less than the shortest delay of 0.1 s, so all four actions are
    // still pending at StopAll.
    Frames(3);
    launcher.StopAll();
    EXPECT_EQ(launcher.TimerCount(), 0u);
    // The launcher's own list could be empty while timers still ran, so the system's count is
    // checked too.
    EXPECT_EQ(engine::SystemTimers::ScheduledCount(), 0u);
    // 2 s, past the longest delay of 1.5 s and several intervals of the repeating action.
    Frames(120);
    EXPECT_TRUE(runs_.empty());

    // The clock has already moved, so the new delay is measured from here.
    double start = Now();
    launcher.PerformAction(Record("after"), 100, false);
    Frames(10);
    ASSERT_EQ(runs_.size(), 1u);
    EXPECT_GE(runs_[0].at - start, 0.1 - 1e-9);
}

TEST_F(TimedActions, ZeroOrNegativeDelayRunsInTheNextDispatcherStepWithoutATimer) {
    for (int64_t delay : {0, -250}) {
        SCOPED_TRACE(delay);
        runs_.clear();
        DelayedStartLauncher::Instance().PerformAction(Record("now"), delay, false);
        EXPECT_TRUE(runs_.empty());  // not run inline
        EXPECT_EQ(engine::SystemTimers::ScheduledCount(), 0u);
        int64_t frame = engine::Time::frameCount();
        Frames(1);
        ASSERT_EQ(runs_.size(), 1u);
        EXPECT_EQ(engine::Time::frameCount(), frame + 1);
    }
}

TEST_F(TimedActions, RepeatRunsEveryIntervalUntilStopAll) {
    auto& launcher = DelayedStartLauncher::Instance();
    launcher.PerformAction(Record("tick"), 250, true);
    Frames(66);  // 1.1 s
    // Due at 0.25, 0.5, 0.75 and 1.0 s; the fifth, at 1.25 s, lies beyond the 1.1 s played.
    ASSERT_EQ(runs_.size(), 4u);
    for (size_t i = 0; i < runs_.size(); ++i) {
        // Each run is held to a multiple of the interval, not to the run before it, so lateness
        // that adds up would fail.
        double due = 0.25 * static_cast<double>(i + 1);
        EXPECT_GE(runs_[i].at, due - 1e-9);
        EXPECT_LT(runs_[i].at, due + kFrame + 1e-6);
    }
    EXPECT_EQ(launcher.TimerCount(), 1u);  // a repeating timer stays listed
    launcher.StopAll();
    Frames(120);
    EXPECT_EQ(runs_.size(), 4u);
}

TEST_F(TimedActions, ActionCanScheduleTheNextStepOfASequence) {
    // The win sequence chains delays from inside actions on the main thread.
    auto& launcher = DelayedStartLauncher::Instance();
    launcher.PerformAction(
        [&] {
            runs_.push_back({"first", Now(), true});
            launcher.PerformAction(Record("second"), 500, false);
        },
        1000, false);
    // About 1.67 s, enough for the first action at 1 s and the second 0.5 s after it.
    Frames(100);
    ASSERT_EQ(runs_.size(), 2u);
    EXPECT_GE(runs_[1].at - runs_[0].at, 0.5 - 1e-6);
}

TEST_F(TimedActions, ActionsEnqueuedFromInsideTheStepRunInTheSameStepInOrder) {
    std::vector<std::string> order;
    MainThreadDispatcher::Enqueue([&] {
        order.push_back("a");
        // Lands behind b, which was queued before the step began; c then queues d behind itself,
        // and one frame drains all four.
        MainThreadDispatcher::Enqueue([&] {
            order.push_back("c");
            MainThreadDispatcher::Enqueue([&] { order.push_back("d"); });
        });
    });
    MainThreadDispatcher::Enqueue([&] { order.push_back("b"); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(TimedActions, WorkerEnqueueDuringTheStepLandsInTheNextStep) {
    std::vector<std::string> order;
    std::thread worker;
    MainThreadDispatcher::Enqueue([&] {
        order.push_back("step1");
        std::atomic<bool> started{false};
        worker = std::thread([&] {
            // The worker touches this local of the action only here, so the action may return once
            // it sees the flag. The Enqueue may come before or after the step ends; both must give
            // the next frame.
            started = true;
            MainThreadDispatcher::Enqueue([&] { order.push_back("from worker"); });
        });
        while (!started) std::this_thread::yield();
    });
    Frames(1);
    // After the join the worker's action is surely queued, so the next frame must run it.
    worker.join();
    EXPECT_EQ(order, (std::vector<std::string>{"step1"}));
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"step1", "from worker"}));
}

TEST_F(TimedActions, EightThreadsEnqueueingHundredThousandActionsLoseNoneAndKeepEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 12500;
    std::vector<std::vector<int>> seen(kThreads);  // main thread only
    int total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // t and i are copied because the loop moves on before the action runs. The shared
                // vector and counter need no lock, as only the main thread's step touches them.
                MainThreadDispatcher::Enqueue([&, t, i] {
                    seen[static_cast<size_t>(t)].push_back(i);
                    ++total;
                });
            }
        });
    }
    bool done = scene_->TickUntil([&] { return total == kThreads * kPerThread; }, 10'000'000, kFrame);
    // Joined before the assertion: a failed ASSERT returns at once, and destroying a joinable
    // thread terminates the process.
    for (auto& th : threads) th.join();
    ASSERT_TRUE(done);
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        const auto& s = seen[static_cast<size_t>(t)];
        ASSERT_EQ(s.size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(s[static_cast<size_t>(i)], i);
    }
}

TEST_F(TimedActions, ThrowingActionIsLoggedAndTheRestOfTheQueueStillRuns) {
    engine::ScopedLogSilence quiet;
    // Old entries are dropped so that the text found below comes from this test.
    engine::Log::Clear();
    MainThreadDispatcher::Enqueue([] { throw std::runtime_error("bad action"); });
    MainThreadDispatcher::Enqueue(Record("after"));
    Frames(1);
    EXPECT_EQ(runs_.size(), 1u);
    EXPECT_TRUE(engine::Log::Contains("bad action"));
}

TEST_F(TimedActions, SecondDispatcherDestroysItsOwnObjectAndTheFirstStaysLive) {
    engine::ScopedLogSilence quiet;
    MainThreadDispatcher* first = &MainThreadDispatcher::Instance();
    scene_->CreateObject("Dispatcher2").AddComponent<MainThreadDispatcher>();
    Frames(1);
    EXPECT_EQ(scene_->Find("Dispatcher2"), nullptr);
    EXPECT_EQ(&MainThreadDispatcher::Instance(), first);
    MainThreadDispatcher::Enqueue(Record("still served"));
    Frames(1);
    EXPECT_EQ(runs_.size(), 1u);
}

TEST_F(TimedActions, DestroyedDispatcherUnregistersItsStep) {
    scene_->Destroy(*scene_->Find("MainThreadDispatcher"));
    Frames(1);
    EXPECT_FALSE(MainThreadDispatcher::Exists());
    EXPECT_THROW(MainThreadDispatcher::Enqueue([] {}), std::runtime_error);
    Frames(1);  // the scene must not call into the destroyed dispatcher
}

class TimedActionsWithoutDispatcher : public TimedActions {
  protected:
    bool WithDispatcher() const override { return false; }
};

TEST_F(TimedActionsWithoutDispatcher, TimedActionIsLoggedOnTheWorkerAndLostWithoutCrashing) {
    engine::ScopedLogSilence quiet;
    engine::Log::Clear();
    EXPECT_FALSE(MainThreadDispatcher::Exists());
    DelayedStartLauncher::Instance().PerformAction(Record("lost"), 100, false);
    // 0.2 s, past the 0.1 s delay, so the timer has fired and found no dispatcher.
    Frames(12);
    EXPECT_TRUE(runs_.empty());
    EXPECT_TRUE(engine::Log::Contains("mysdk: MainThreadDispatcher"));
    EXPECT_EQ(DelayedStartLauncher::Instance().TimerCount(), 0u);
}

TEST_F(TimedActionsWithoutDispatcher, ZeroDelayAndInstanceThrowWithHowToFixIt) {
    // With no delay the hand-over happens inside the call, so the error reaches the caller as an
    // exception instead of the log.
    try {
        DelayedStartLauncher::Instance().PerformAction(Record("lost"), 0, false);
        FAIL() << "expected the missing-dispatcher error";
    } catch (const std::runtime_error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("no MainThreadDispatcher object in the scene"), std::string::npos) << what;
        EXPECT_NE(what.find("AddComponent<decant::MainThreadDispatcher>()"), std::string::npos) << what;
    }
    EXPECT_THROW(MainThreadDispatcher::Instance(), std::runtime_error);
}

}  // namespace
