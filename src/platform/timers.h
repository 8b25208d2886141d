#pragma once
// System timers: the elapsed handler runs on a worker thread after an interval, once or auto-repeating.
//
// All timers share one scheduler thread that waits on Time::clock(); handlers run on it one at a
// time in deadline order (ties in start order), so under the simulated clock the order in which
// timers hand work to the main thread is fixed and headless runs stay deterministic.
// Handlers should be short (they hand work to the main thread); a handler that blocks delays the
// others.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

enum class TimerRepeat { Once, AutoReset };

namespace timers_detail {
struct Entry;
}

class SystemTimer {
  public:
    // An interval of 0 or less is raised to 1 ms (with a warning): a timer always fires later.
    SystemTimer(std::chrono::milliseconds interval, TimerRepeat repeat,
                std::function<void()> elapsed = nullptr);
    ~SystemTimer();  // stops the timer; a handler already running finishes on its own
    SystemTimer(const SystemTimer&) = delete;
    SystemTimer& operator=(const SystemTimer&) = delete;

    // Attaches the handler when it needs the timer's Id; only before the first Start (refused after).
    void Elapsed(std::function<void()> handler);
    // First fire one interval from now; restarts the countdown when already running.
    void Start();
    // No fire begins after Stop returns; a handler already running is not waited for, so Stop is
    // safe from inside the handler and from under any lock the handler takes.
    void Stop();
    // Started and not yet stopped (a one-shot timer stops when it fires).
    bool Enabled() const;
    uint64_t Id() const;
    std::chrono::milliseconds Interval() const;

  private:
    std::shared_ptr<timers_detail::Entry> entry_;
};

class SystemTimers {
  public:
    // Frame step, main thread, right after the simulated clock advanced: returns once every timer
    // whose deadline is <= Now() has finished its handler (repeating ones catch up fire by fire).
    // Under the real clock it returns at once.
    static void SettleDue();
    // Stops every timer, waits for a running handler and ends the scheduler thread. Timers started
    // afterwards start a new one.
    static void StopAllForShutdown();
    // Timers waiting for their next fire.
    static size_t ScheduledCount();
};

}  // namespace engine
