#pragma once
// The clock seam. The real clock reads the steady clock; the simulated one advances only when a
// frame is stepped, so tests and headless runs are deterministic and never sleep.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace engine {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the clock started; thread-safe (timer threads wait on it).
    virtual double Now() const = 0;
    // Blocks the calling (worker) thread until Now() >= t or Wake() is called. Returns Now().
    virtual double WaitUntil(double t) = 0;
    // Wakes every waiter so it can re-check its own stop flag.
    virtual void Wake() = 0;
    virtual bool IsSimulated() const = 0;

    // Race-free waiting for a scheduler: read the epoch while deciding what to wait for, then wait
    // with it, so a Wake() that lands between the two is not lost. Blocks until Now() >= t or the
    // wake epoch differs from `epoch`.
    virtual uint64_t WakeEpoch() const { return 0; }
    virtual double WaitUntil(double t, uint64_t /*epoch*/) { return WaitUntil(t); }
};

class RealClock final : public Clock {
  public:
    RealClock();
    double Now() const override;
    double WaitUntil(double t) override;
    void Wake() override;
    bool IsSimulated() const override { return false; }
    uint64_t WakeEpoch() const override;
    double WaitUntil(double t, uint64_t epoch) override;

  private:
    std::chrono::steady_clock::time_point start_;
    mutable std::mutex m_;
    std::condition_variable cv_;
    uint64_t wakeEpoch_ = 0;
};

class SimulatedClock final : public Clock {
  public:
    double Now() const override;
    double WaitUntil(double t) override;
    void Wake() override;
    bool IsSimulated() const override { return true; }
    uint64_t WakeEpoch() const override;
    double WaitUntil(double t, uint64_t epoch) override;
    // Moves time forward and wakes timer threads whose deadline passed.
    void Advance(double seconds);

  private:
    mutable std::mutex m_;
    std::condition_variable cv_;
    double now_ = 0.0;
    uint64_t wakeEpoch_ = 0;
};

// Frame time as game code reads it. The frame loop updates it; everything is main-thread only
// except Clock(), which timer threads use.
class Time {
  public:
    static float deltaTime() { return delta_; }
    static float time() { return static_cast<float>(frameTime_); }  // scene time at frame start
    static double realtimeSinceStartup();
    static int64_t frameCount() { return frames_; }
    // Wall clock (seconds since the epoch): event stamps and the ads' daily caps read it.
    static int64_t WallSeconds();
    static void SetWallClockOverride(int64_t secondsOrMinusOne) { wallOverride_ = secondsOrMinusOne; }

    static Clock& clock();
    // For worker threads that wait on the clock: keeps it alive across an Install().
    static std::shared_ptr<Clock> SharedClock();
    // Swapping the clock wakes the waiters of the old one, so they move over to the new one.
    static void Install(std::shared_ptr<Clock> clock);
    static SimulatedClock* simulated();  // the installed clock if it is simulated, else null

    // Called by the frame loop.
    static void BeginFrame(float delta, double frameTime);

  private:
    static inline float delta_ = 0.f;
    static inline double frameTime_ = 0.0;
    static inline int64_t frames_ = 0;
    static inline int64_t wallOverride_ = -1;
};

}  // namespace engine
