#include "backend/delayed_start_launcher.h"

#include <chrono>
#include <exception>
#include <string>

#include "backend/main_thread_dispatcher.h"
#include "platform/log.h"

namespace decant {

DelayedStartLauncher& DelayedStartLauncher::Instance() {
    if (!instance) instance = std::make_shared<DelayedStartLauncher>();
    return *instance;
}

void DelayedStartLauncher::ResetForTests() {
    if (!instance) return;
    instance->StopAll();
    // A handler running right now keeps its own reference and finishes against the old launcher.
    instance.reset();
}

void DelayedStartLauncher::PerformAction(std::function<void()> action, int64_t milliseconds, bool repeat) {
    _stopAll = false;
    if (milliseconds <= 0) {
        MainThreadDispatcher::Instance().Enqueue(std::move(action));
        return;
    }
    // The handler holds the launcher weakly: a timer never keeps a reset launcher alive, and a
    // running handler keeps it alive until it returns.
    std::weak_ptr<DelayedStartLauncher> weak = weak_from_this();
    auto timer = std::make_unique<engine::SystemTimer>(
        std::chrono::milliseconds(milliseconds),
        repeat ? engine::TimerRepeat::AutoReset : engine::TimerRepeat::Once);
    timer->Elapsed([weak, id = timer->Id(), repeat, action = std::move(action)] {
        if (auto self = weak.lock()) self->OnElapsed(id, repeat, action);
    });
    engine::SystemTimer* started = timer.get();
    {
        std::lock_guard lock(_timersLock);
        _timers.push_back(std::move(timer));
    }
    started->Start();
}

void DelayedStartLauncher::OnElapsed(uint64_t timerId, bool repeat, const std::function<void()>& action) {
    if (!repeat) {
        std::lock_guard lock(_timersLock);
        _timers.remove_if([&](const auto& t) { return t->Id() == timerId; });
    }
    if (_stopAll) return;
    // On a worker thread: a missing dispatcher must not end the process; the action is lost.
    try {
        MainThreadDispatcher::Instance().Enqueue(action);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("mysdk: ") + e.what());
    }
}

void DelayedStartLauncher::StopAll() {
    _stopAll = true;
    std::lock_guard lock(_timersLock);
    for (auto& t : _timers) t->Stop();
    _timers.clear();
}

size_t DelayedStartLauncher::TimerCount() {
    std::lock_guard lock(_timersLock);
    return _timers.size();
}

}  // namespace decant
