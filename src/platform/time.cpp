/*
 * Supplies time in seconds from a replaceable clock, and the per-frame values game code reads.
 * Both clocks sleep on a condition variable until the deadline is reached or a wake counter
 * changes; Wake bumps the counter under the mutex, so a waiter that read it earlier notices even
 * when it was not asleep yet. The installed clock sits behind its own lock, while the frame values
 * are plain statics written by BeginFrame and reset by Install.
 */
#include "platform/time.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace engine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double RealClock::WaitUntil(double t) {
    // The epoch is read on entry, so a Wake from before this call does not end the wait.
    return WaitUntil(t, WakeEpoch());
}

uint64_t RealClock::WakeEpoch() const {
    std::lock_guard lock(m_);
    return wakeEpoch_;
}

double RealClock::WaitUntil(double t, uint64_t epoch) {
    // A year is "forever" here and keeps the duration cast from overflowing.
    constexpr double kFarFuture = 365.0 * 24 * 3600;
    std::unique_lock lock(m_);
    auto deadline = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(std::min(t, kFarFuture)));
    cv_.wait_until(lock, deadline, [&] { return wakeEpoch_ != epoch; });
    return Now();
}

void RealClock::Wake() {
    {
        std::lock_guard lock(m_);
        ++wakeEpoch_;
    }
    cv_.notify_all();
}

double SimulatedClock::Now() const {
    std::lock_guard lock(m_);
    return now_;
}

double SimulatedClock::WaitUntil(double t) {
    return WaitUntil(t, WakeEpoch());
}

uint64_t SimulatedClock::WakeEpoch() const {
    std::lock_guard lock(m_);
    return wakeEpoch_;
}

double SimulatedClock::WaitUntil(double t, uint64_t epoch) {
    std::unique_lock lock(m_);
    // There is no timeout: without an Advance or a Wake this blocks for good.
    cv_.wait(lock, [&] { return now_ >= t || wakeEpoch_ != epoch; });
    // now_ is read directly because Now() would lock m_ a second time and deadlock.
    return now_;
}

void SimulatedClock::Wake() {
    {
        std::lock_guard lock(m_);
        ++wakeEpoch_;
    }
    cv_.notify_all();
}

void SimulatedClock::Advance(double seconds) {
    {
        std::lock_guard lock(m_);
        now_ += seconds;
    }
    cv_.notify_all();
}

namespace {
// Timer threads read the installed clock while the main thread may swap it.
std::mutex& InstalledLock() {
    static std::mutex m;
    return m;
}
std::shared_ptr<Clock>& Installed() {
    static std::shared_ptr<Clock> c = std::make_shared<SimulatedClock>();
    return c;
}
}  // namespace

Clock& Time::clock() {
    std::lock_guard lock(InstalledLock());
    return *Installed();
}
std::shared_ptr<Clock> Time::SharedClock() {
    std::lock_guard lock(InstalledLock());
    return Installed();
}
void Time::Install(std::shared_ptr<Clock> clock) {
    std::shared_ptr<Clock> old;
    {
        std::lock_guard lock(InstalledLock());
        old = std::exchange(Installed(), std::move(clock));
    }
    // Woken outside the lock, because waiters fetch the new clock through SharedClock, which takes
    // it.
    if (old) old->Wake();
    delta_ = 0.f;
    frameTime_ = 0.0;
    frames_ = 0;
}
SimulatedClock* Time::simulated() {
    std::lock_guard lock(InstalledLock());
    return dynamic_cast<SimulatedClock*>(Installed().get());
}
double Time::realtimeSinceStartup() {
    return clock().Now();
}

int64_t Time::WallSeconds() {
    // Zero is a valid override; a negative value goes back to the system clock.
    if (wallOverride_ >= 0) return wallOverride_;
    return static_cast<int64_t>(std::time(nullptr));
}

void Time::BeginFrame(float delta, double frameTime) {
    delta_ = delta;
    frameTime_ = frameTime;
    ++frames_;
}

}  // namespace engine
