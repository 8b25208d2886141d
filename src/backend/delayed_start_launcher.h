#pragma once
// Timed actions: run a callback on the main thread after a delay in milliseconds. A system timer
// fires on a worker thread and hands the action to MainThreadDispatcher.
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

#include "platform/timers.h"

namespace decant {

class IDelayedStartLauncher {
  public:
    virtual ~IDelayedStartLauncher() = default;
    virtual void PerformAction(std::function<void()> action, int64_t milliseconds, bool repeat) = 0;
    virtual void StopAll() = 0;
};

class DelayedStartLauncher final : public IDelayedStartLauncher,
                                   public std::enable_shared_from_this<DelayedStartLauncher> {
  public:
    // Created on first use; main thread only.
    static DelayedStartLauncher& Instance();
    // Stops every timer and drops the launcher; the next Instance() makes a fresh one.
    static void ResetForTests();

    // A delay of 0 or less enqueues at once (throws when no dispatcher exists); otherwise a timer
    // enqueues after the delay, and again every `milliseconds` with `repeat` until StopAll.
    void PerformAction(std::function<void()> action, int64_t milliseconds, bool repeat) override;
    // Stops and forgets every timer; actions that become due afterwards are dropped until the next
    // PerformAction.
    void StopAll() override;

    size_t TimerCount();

  private:
    void OnElapsed(uint64_t timerId, bool repeat, const std::function<void()>& action);

    static inline std::shared_ptr<DelayedStartLauncher> instance;

    std::list<std::unique_ptr<engine::SystemTimer>> _timers;  // guarded by _timersLock
    std::mutex _timersLock;
    // Atomic: it is written on the main thread and read on timer threads.
    std::atomic<bool> _stopAll{false};
};

}  // namespace decant
