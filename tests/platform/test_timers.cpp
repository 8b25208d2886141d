// System timers under the simulated clock: fire timing and thread, repeat catch-up, stop from inside
// the handler, stop racing a fire, clock swaps. Real time is never waited for.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/timers.h"

using engine::SimulatedClock;
using engine::SystemTimer;
using engine::SystemTimers;
using engine::TimerRepeat;
using std::chrono::milliseconds;

namespace {

class SystemTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        clock_ = std::make_shared<SimulatedClock>();
        engine::Time::Install(clock_);
    }
    void TearDown() override {
        SystemTimers::StopAllForShutdown();
        EXPECT_EQ(SystemTimers::ScheduledCount(), 0u);
    }
    // What a frame does: advance, then wait for the timers that became due.
    void Advance(double seconds) {
        clock_->Advance(seconds);
        SystemTimers::SettleDue();
    }
    std::shared_ptr<SimulatedClock> clock_;
};

TEST_F(SystemTimerTest, OneShotFiresOnceOnAWorkerThreadOnlyOnceItsIntervalPassed) {
    std::atomic<int> fires{0};
    std::thread::id firedOn;
    SystemTimer timer(milliseconds(100), TimerRepeat::Once, [&] {
        firedOn = std::this_thread::get_id();
        ++fires;
    });
    timer.Start();
    EXPECT_TRUE(timer.Enabled());
    Advance(0.099);
    EXPECT_EQ(fires, 0);
    Advance(0.002);
    EXPECT_EQ(fires, 1);
    EXPECT_NE(firedOn, std::this_thread::get_id());
    EXPECT_FALSE(timer.Enabled());
    Advance(5.0);
    EXPECT_EQ(fires, 1);
}

TEST_F(SystemTimerTest, AutoResetKeepsAFixedRateAndCatchesUpWithinOneSettle) {
    std::vector<double> at;  // written on the worker, read after SettleDue (which synchronizes)
    SystemTimer timer(milliseconds(100), TimerRepeat::AutoReset, [&] { at.push_back(clock_->Now()); });
    timer.Start();
    Advance(0.35);  // one long frame: three fires are due
    ASSERT_EQ(at.size(), 3u);
    Advance(0.1);
    EXPECT_EQ(at.size(), 4u);
    EXPECT_TRUE(timer.Enabled());
    timer.Stop();
    Advance(1.0);
    EXPECT_EQ(at.size(), 4u);
}

TEST_F(SystemTimerTest, TimersDueInTheSameFrameFireInDeadlineThenStartOrder) {
    std::vector<std::string> order;
    SystemTimer late(milliseconds(300), TimerRepeat::Once, [&] { order.push_back("late"); });
    SystemTimer first(milliseconds(100), TimerRepeat::Once, [&] { order.push_back("first"); });
    SystemTimer second(milliseconds(100), TimerRepeat::Once, [&] { order.push_back("second"); });
    late.Start();
    first.Start();
    second.Start();
    Advance(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "late"}));
}

TEST_F(SystemTimerTest, StopFromInsideTheHandlerEndsARepeatingTimerWithoutDeadlock) {
    int fires = 0;
    SystemTimer timer(milliseconds(10), TimerRepeat::AutoReset, nullptr);
    timer.Elapsed([&] {
        if (++fires == 3) timer.Stop();
    });
    timer.Start();
    Advance(1.0);
    EXPECT_EQ(fires, 3);
    EXPECT_FALSE(timer.Enabled());
}

TEST_F(SystemTimerTest, HandlerMayDestroyItsOwnTimer) {
    // The launcher's one-shot handler removes its timer from a list, destroying it mid-handler.
    std::mutex m;
    std::vector<std::unique_ptr<SystemTimer>> owned;
    int fires = 0;
    for (int i = 0; i < 3; ++i) {
        auto t = std::make_unique<SystemTimer>(milliseconds(10 * (i + 1)), TimerRepeat::AutoReset);
        SystemTimer* raw = t.get();
        t->Elapsed([&, raw] {
            std::lock_guard lock(m);
            ++fires;
            std::erase_if(owned, [&](const auto& p) { return p.get() == raw; });
        });
        owned.push_back(std::move(t));
    }
    for (auto& t : owned) t->Start();
    Advance(1.0);
    EXPECT_EQ(fires, 3);
    EXPECT_TRUE(owned.empty());
}

TEST_F(SystemTimerTest, StopReturnsWhileTheHandlerIsStillRunning) {
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, release = false;
    int fires = 0;
    SystemTimer timer(milliseconds(10), TimerRepeat::AutoReset, [&] {
        std::unique_lock lock(m);
        ++fires;
        entered = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
    });
    timer.Start();
    clock_->Advance(0.5);  // many fires due; the first one blocks in the handler
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return entered; });
    }
    timer.Stop();  // would hang here if Stop waited for the running handler
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    SystemTimers::SettleDue();
    EXPECT_EQ(fires, 1);  // the due catch-up fires after the running one never begin
}

TEST_F(SystemTimerTest, NoFireBeginsAfterStopReturnsEvenWhenRacingCatchUpFires) {
    // The launcher's pattern: Stop under a lock that the handler also takes. Twenty fires are due
    // when Stop runs; after it returns, only one that had already begun may still count itself.
    std::mutex listLock;
    for (int round = 0; round < 300; ++round) {
        std::atomic<int> fires{0};
        SystemTimer timer(milliseconds(1), TimerRepeat::AutoReset, [&] {
            ++fires;
            std::lock_guard lock(listLock);
        });
        timer.Start();
        clock_->Advance(0.02);
        {
            std::lock_guard lock(listLock);
            timer.Stop();
        }
        int atStop = fires;
        SystemTimers::SettleDue();
        ASSERT_LE(fires - atStop, 1) << "round " << round;
    }
}

TEST_F(SystemTimerTest, ThrowingHandlerIsLoggedAndTheTimerGoesOn) {
    engine::ScopedLogSilence quiet;
    engine::Log::Clear();
    int fires = 0;
    SystemTimer timer(milliseconds(100), TimerRepeat::AutoReset, [&] {
        ++fires;
        throw std::runtime_error("boom");
    });
    timer.Start();
    Advance(0.25);
    EXPECT_EQ(fires, 2);
    EXPECT_TRUE(engine::Log::Contains("SystemTimer: elapsed handler threw: boom"));
}

TEST_F(SystemTimerTest, SettleDueFromInsideAHandlerIsRefusedInsteadOfWaitingForItself) {
    engine::ScopedLogSilence quiet;
    engine::Log::Clear();
    int fires = 0;
    SystemTimer timer(milliseconds(10), TimerRepeat::Once, [&] {
        SystemTimers::SettleDue();
        ++fires;
    });
    timer.Start();
    Advance(0.1);
    EXPECT_EQ(fires, 1);
    EXPECT_TRUE(engine::Log::Contains("SettleDue called from a timer handler"));
}

TEST_F(SystemTimerTest, NonPositiveIntervalIsRaisedToOneMillisecond) {
    engine::ScopedLogSilence quiet;
    int fires = 0;
    SystemTimer timer(milliseconds(0), TimerRepeat::Once, [&] { ++fires; });
    EXPECT_EQ(timer.Interval(), milliseconds(1));
    timer.Start();
    SystemTimers::SettleDue();
    EXPECT_EQ(fires, 0);  // never fires in the frame that started it
    Advance(0.001);
    EXPECT_EQ(fires, 1);
}

TEST_F(SystemTimerTest, SwappingTheClockMovesTheSchedulerToTheNewClock) {
    int fires = 0;
    SystemTimer far(milliseconds(10000), TimerRepeat::Once, [&] { ++fires; });
    far.Start();  // the scheduler now waits on the first clock
    Advance(0.0);
    auto next = std::make_shared<SimulatedClock>();
    engine::Time::Install(next);
    clock_ = next;
    SystemTimer soon(milliseconds(100), TimerRepeat::Once, [&] { ++fires; });
    soon.Start();
    Advance(0.1);
    EXPECT_EQ(fires, 1);
    EXPECT_TRUE(far.Enabled());
}

TEST_F(SystemTimerTest, SettleDueReturnsAtOnceUnderTheRealClock) {
    engine::Time::Install(std::make_shared<engine::RealClock>());
    SystemTimer timer(milliseconds(60000), TimerRepeat::Once, [] {});
    timer.Start();
    SystemTimers::SettleDue();  // would block for a minute if it waited
    EXPECT_TRUE(timer.Enabled());
    timer.Stop();
    engine::Time::Install(clock_);
}

TEST_F(SystemTimerTest, TimersStartedAfterShutdownRunOnAFreshThread) {
    int fires = 0;
    SystemTimer before(milliseconds(100), TimerRepeat::Once, [&] { ++fires; });
    before.Start();
    SystemTimers::StopAllForShutdown();
    EXPECT_FALSE(before.Enabled());
    SystemTimer after(milliseconds(100), TimerRepeat::Once, [&] { ++fires; });
    after.Start();
    Advance(0.2);
    EXPECT_EQ(fires, 1);
}

}  // namespace
