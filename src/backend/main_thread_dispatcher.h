#pragma once
// The main-thread queue: any thread enqueues, the dispatcher's frame step runs the actions in order.
#include <deque>
#include <functional>
#include <mutex>

#include "platform/object.h"

namespace decant {

class MainThreadDispatcher : public engine::Behaviour {
  public:
    ~MainThreadDispatcher() override;

    // The live dispatcher; throws std::runtime_error saying how to add one when none is in the scene.
    static MainThreadDispatcher& Instance();
    static bool Exists();
    // Any thread. Runs `action` on the main thread in the next dispatcher step, after every action
    // enqueued before it. Throws like Instance() when no dispatcher exists.
    static void Enqueue(std::function<void()> action);

    void Awake() override;
    void OnDestroy() override;

  private:
    static void Step();

    // Recursive: the step holds it while running actions, so an action that enqueues from the main
    // thread re-enters and its action runs in the same step, while a worker that enqueues waits.
    static inline std::recursive_mutex _executionQueueLock;
    static inline std::deque<std::function<void()>> _executionQueue;
    static inline MainThreadDispatcher* _instance = nullptr;  // guarded by _executionQueueLock
};

}  // namespace decant
