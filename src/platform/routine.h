#pragma once
// Frame-stepped routines (C++20 coroutines) and delayed calls.
//
//   engine::Routine ShowWin() { co_await engine::Wait(1.f); ...; co_await engine::NextFrame(); }
//   engine::StartCoroutine(*this, ShowWin());
//
// A routine belongs to a behaviour: deactivating or destroying its object stops it (its frame is
// destroyed, locals released). Delayed calls (Behaviour::Invoke) run even while the object is
// inactive and are dropped when it is destroyed. Routines are best written as member functions;
// a lambda coroutine must not capture by reference anything that dies before it ends.
// GCC 12 may destroy the temporaries of a co_await operand twice: give WaitUntil a named awaiter
// whose predicate captures only plain values or pointers, never a shared_ptr (its count drops twice).
#include "platform/coroutine.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Behaviour;

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;
    struct promise_type {
        float waitSeconds = 0.f;          // remaining wait when > 0
        std::function<bool()> waitUntil;  // resume once true
        bool waitFrame = false;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

  private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

struct WaitAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitSeconds = seconds > 0 ? seconds : 0;
        h.promise().waitFrame = true;
    }
    void await_resume() const noexcept {}
};
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitFrame = true; }
    void await_resume() const noexcept {}
};
struct WaitUntilAwaiter {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::Handle h) { h.promise().waitUntil = std::move(pred); }
    void await_resume() const noexcept {}
};

// Waits at least `seconds` of scene time; Wait(0) resumes in a later frame.
inline WaitAwaiter Wait(float seconds) {
    return {seconds};
}
inline NextFrameAwaiter NextFrame() {
    return {};
}
inline WaitUntilAwaiter WaitUntil(std::function<bool()> pred) {
    return {std::move(pred)};
}

using RoutineId = uint64_t;

// Starts the routine on its owner; it runs to its first suspension at once.
RoutineId StartCoroutine(Behaviour& owner, Routine routine);
void StopCoroutine(RoutineId id);

class RoutineRunner {
  public:
    RoutineRunner();
    ~RoutineRunner();
    RoutineId Start(Behaviour& owner, Routine routine);
    void Stop(RoutineId id);
    void StopFor(const Behaviour* owner);
    bool IsRunning(RoutineId id) const;
    size_t RunningCount() const;

    void Invoke(Behaviour& owner, std::function<void()> fn, float seconds);
    void CancelInvokesFor(const Behaviour* owner);
    size_t PendingInvokes() const;

    // Resumes due routines and runs due delayed calls (called once per frame by the scene).
    void Step(float dt);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
