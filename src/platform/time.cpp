#include "platform/time.h"

#include <ctime>

namespace engine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double RealClock::WaitUntil(double t) {
    std::unique_lock lock(m_);
    uint64_t epoch = wakeEpoch_;
    auto deadline = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(t));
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
    std::unique_lock lock(m_);
    uint64_t epoch = wakeEpoch_;
    cv_.wait(lock, [&] { return now_ >= t || wakeEpoch_ != epoch; });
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
std::shared_ptr<Clock>& Installed() {
    static std::shared_ptr<Clock> c = std::make_shared<SimulatedClock>();
    return c;
}
}  // namespace

Clock& Time::clock() { return *Installed(); }
void Time::Install(std::shared_ptr<Clock> clock) {
    Installed() = std::move(clock);
    delta_ = 0.f;
    frameTime_ = 0.0;
    frames_ = 0;
}
SimulatedClock* Time::simulated() { return dynamic_cast<SimulatedClock*>(Installed().get()); }
double Time::realtimeSinceStartup() { return clock().Now(); }

int64_t Time::WallSeconds() {
    if (wallOverride_ >= 0) return wallOverride_;
    return static_cast<int64_t>(std::time(nullptr));
}

void Time::BeginFrame(float delta, double frameTime) {
    delta_ = delta;
    frameTime_ = frameTime;
    ++frames_;
}

}  // namespace engine
