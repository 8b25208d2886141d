/*
 * Collects actions in one static queue and runs them in a step that the scene calls. Awake claims
 * the single instance and registers Step; before that, Enqueue and Instance throw. OnDestroy takes
 * both back. One lock covers the queue and the instance pointer, so no teardown can come between
 * the check and the push in Enqueue.
 */
#include "backend/main_thread_dispatcher.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "platform/log.h"
#include "platform/scene.h"

namespace decant {

namespace {
constexpr const char* kMissing =
    "MainThreadDispatcher: no MainThreadDispatcher object in the scene. Add one to the first scene "
    "before any timed action becomes due: "
    "scene.CreateObject(\"MainThreadDispatcher\").AddComponent<decant::MainThreadDispatcher>()";
}

MainThreadDispatcher::~MainThreadDispatcher() {
    // Torn down without OnDestroy (the whole scene went away): just forget it.
    std::lock_guard lock(_executionQueueLock);
    if (_instance == this) _instance = nullptr;
}

MainThreadDispatcher& MainThreadDispatcher::Instance() {
    std::lock_guard lock(_executionQueueLock);
    if (!_instance) throw std::runtime_error(kMissing);
    return *_instance;
}

bool MainThreadDispatcher::Exists() {
    std::lock_guard lock(_executionQueueLock);
    return _instance != nullptr;
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    std::lock_guard lock(_executionQueueLock);
    if (!_instance) throw std::runtime_error(kMissing);
    _executionQueue.push_back(std::move(action));
}

void MainThreadDispatcher::Awake() {
    {
        std::lock_guard lock(_executionQueueLock);
        if (!_instance) {
            _instance = this;
            gameObject().scene().SetDispatcherStep([] { Step(); });
            return;
        }
    }
    // Another dispatcher already holds the place. When this one is destroyed, OnDestroy returns
    // early, so the first one keeps its step and its queue.
    engine::Log::Warning("MainThreadDispatcher: a second dispatcher destroys its own object \"" +
                         gameObject().Name() + "\"");
    gameObject().scene().Destroy(gameObject());
}

void MainThreadDispatcher::OnDestroy() {
    std::lock_guard lock(_executionQueueLock);
    if (_instance != this) return;
    _instance = nullptr;
    gameObject().scene().SetDispatcherStep({});
    // Work queued for this scene's objects must not run in a later scene.
    _executionQueue.clear();
}

void MainThreadDispatcher::Step() {
    std::lock_guard lock(_executionQueueLock);
    // While the dispatcher is disabled or inactive, actions stay queued in order until it is
    // active again.
    if (!_instance || !_instance->isActiveAndEnabled()) return;
    while (!_executionQueue.empty()) {
        // Taken out before it runs, because the action may add to the queue or lead to OnDestroy,
        // which clears it; the loop then simply sees the new state.
        std::function<void()> action = std::move(_executionQueue.front());
        _executionQueue.pop_front();
        // One failing action must not take the rest of the queue (or the frame) with it.
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("MainThreadDispatcher: queued action threw: ") + e.what());
        } catch (...) {
            engine::Log::Error("MainThreadDispatcher: queued action threw a non-standard exception");
        }
    }
}

}  // namespace decant
