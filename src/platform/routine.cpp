/*
 * Runs coroutines and delayed calls in step with the frame. Start takes the coroutine frame out of
 * its Routine and runs it to the first suspension; from then on Step resumes it when the wait
 * stored in its promise is over. Stopped or finished entries stay in their lists, marked by a null
 * handle or the cancelled flag, until Step erases them after its loops. That keeps indices valid
 * while the code being run starts, stops or delays more work.
 */
#include "platform/routine.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace engine {

// Runs while the exception is being handled, so the bare throw raises it again to learn its type.
// On return the coroutine reaches its final suspension, Resume reports it finished and the runner
// destroys it.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    // Frees a coroutine that was never handed to a runner; after Release the handle is null.
    if (h_) h_.destroy();
}

struct RoutineRunner::Impl {
    struct Running {
        RoutineId id;
        const Behaviour* owner;
        Routine::Handle h;
        bool fresh;          // not stepped yet
        int64_t startFrame;  // started in this frame before the step: the step's dt is time before it
        bool stopRequested = false;
    };
    struct Delayed {
        const Behaviour* owner;
        float remaining;
        std::function<void()> fn;
        int64_t startFrame;
        bool fresh = true;
        bool cancelled = false;
    };
    std::vector<Running> running;
    std::vector<Delayed> delayed;
    RoutineId nextId = 1;
    RoutineId resuming = 0;  // a running coroutine cannot be destroyed from inside itself
    // The routine now executing is only flagged: it runs on to its next suspension, and Start or
    // Step destroys it once Resume returns.
    void Kill(Running& r) {
        if (!r.h) return;
        if (r.id == resuming) {
            r.stopRequested = true;
            return;
        }
        r.h.destroy();
        r.h = {};
    }
};

RoutineRunner::RoutineRunner() : impl_(std::make_unique<Impl>()) {}

RoutineRunner::~RoutineRunner() {
    for (auto& r : impl_->running)
        if (r.h) r.h.destroy();
}

namespace {
// Resumes until the routine suspends; returns false when it has finished.
bool Resume(Routine::Handle h) {
    auto& p = h.promise();
    // The old wait is cleared so the next co_await starts from nothing. A predicate left here
    // would win over a later Wait, since Step tests it first.
    p.waitFrame = false;
    p.waitSeconds = 0.f;
    p.waitUntil = nullptr;
    h.resume();
    return !h.done();
}
}  // namespace

RoutineId RoutineRunner::Start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    if (!owner.gameObject().activeInHierarchy() || owner.gameObject().IsDestroyed()) {
        Log::Warning("StartCoroutine on inactive object '" + owner.gameObject().Name() + "' ignored");
        // Release has taken the frame from the Routine, so this early exit must free it.
        h.destroy();
        return 0;
    }
    RoutineId id = impl_->nextId++;
    impl_->running.push_back({id, &owner, h, true, Time::frameCount()});
    // A routine may start another while it runs. Its id is put back afterwards, so a later stop of
    // the outer routine from its own code is still deferred.
    RoutineId outer = impl_->resuming;
    impl_->resuming = id;
    bool alive = Resume(h);
    impl_->resuming = outer;
    // Looked up again by id, because a nested Start may have grown the vector and moved its
    // entries.
    auto it = std::find_if(impl_->running.begin(), impl_->running.end(), [&](auto& r) { return r.id == id; });
    if (!alive || it->stopRequested || !owner.gameObject().activeInHierarchy()) {
        it->h.destroy();
        it->h = {};
    }
    return id;
}

void RoutineRunner::Stop(RoutineId id) {
    for (auto& r : impl_->running)
        if (r.id == id) impl_->Kill(r);
}

void RoutineRunner::StopFor(const Behaviour* owner) {
    for (auto& r : impl_->running)
        if (r.owner == owner) impl_->Kill(r);
}

bool RoutineRunner::IsRunning(RoutineId id) const {
    return std::any_of(impl_->running.begin(), impl_->running.end(),
                       [&](auto& r) { return r.id == id && r.h; });
}

size_t RoutineRunner::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(impl_->running.begin(), impl_->running.end(), [](auto& r) { return bool(r.h); }));
}

void RoutineRunner::Invoke(Behaviour& owner, std::function<void()> fn, float seconds) {
    impl_->delayed.push_back({&owner, seconds, std::move(fn), Time::frameCount()});
}

void RoutineRunner::CancelInvokesFor(const Behaviour* owner) {
    // Flagged rather than erased, as Step may be walking this list by index.
    for (auto& d : impl_->delayed)
        if (d.owner == owner) d.cancelled = true;
}

size_t RoutineRunner::PendingInvokes() const {
    return static_cast<size_t>(
        std::count_if(impl_->delayed.begin(), impl_->delayed.end(), [](auto& d) { return !d.cancelled; }));
}

void RoutineRunner::Step(float dt) {
    // Float countdowns drift by a few ulps a frame; within a thousandth of a frame counts as due.
    const float due = std::max(1e-6f, dt * 1e-3f);
    // Routines started during this step are appended and resumed from the next step on.
    size_t n = impl_->running.size();
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle h = impl_->running[i].h;
        if (!h) continue;
        // Started earlier in this frame (from an Update): this step's dt passed before it started,
        // so even NextFrame and a false WaitUntil hold until the next frame.
        if (std::exchange(impl_->running[i].fresh, false) &&
            impl_->running[i].startFrame == Time::frameCount())
            continue;
        // The promise lives in the coroutine frame, so this reference holds even if a predicate
        // makes the vector grow.
        auto& p = h.promise();
        if (p.waitUntil) {
            if (!p.waitUntil()) continue;
        } else if (p.waitSeconds > 0.f) {
            // Wait(1) with dt 0.25 counts 0.75, 0.5, 0.25, 0 and resumes on the fourth counted
            // step.
            p.waitSeconds -= dt;
            if (p.waitSeconds > due) continue;
        }
        // The handle may be destroyed by the routine's own code (stop on deactivate) while it runs.
        RoutineId id = impl_->running[i].id;
        impl_->resuming = id;
        bool alive = Resume(h);
        impl_->resuming = 0;
        auto it =
            std::find_if(impl_->running.begin(), impl_->running.end(), [&](auto& r) { return r.id == id; });
        if (it != impl_->running.end() && it->h && (!alive || it->stopRequested)) {
            it->h.destroy();
            it->h = {};
        }
    }
    std::erase_if(impl_->running, [](auto& r) { return !r.h; });

    // Counted after the routines ran, so calls they have just delayed are within range; the fresh
    // test below holds those back. Calls added by a delayed call fall past m.
    size_t m = impl_->delayed.size();
    for (size_t i = 0; i < m; ++i) {
        if (impl_->delayed[i].cancelled) continue;
        if (std::exchange(impl_->delayed[i].fresh, false) &&
            impl_->delayed[i].startFrame == Time::frameCount())
            continue;
        impl_->delayed[i].remaining -= dt;
        if (impl_->delayed[i].remaining > due) continue;
        // Moved out before it runs: the callback may call Invoke, and a growing vector would move
        // the function while it executes.
        auto fn = std::move(impl_->delayed[i].fn);
        impl_->delayed[i].cancelled = true;
        if (!fn) continue;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("delayed call threw: ") + e.what());
        } catch (...) {
            Log::Error("delayed call threw");
        }
    }
    std::erase_if(impl_->delayed, [](auto& d) { return d.cancelled; });
}

RoutineId StartCoroutine(Behaviour& owner, Routine routine) {
    return owner.gameObject().scene().routines().Start(owner, std::move(routine));
}
// Ids are counted per runner, so the id must come from the current scene. With no current scene
// nothing happens.
void StopCoroutine(RoutineId id) {
    if (Scene* s = Scene::CurrentOrNull()) s->routines().Stop(id);
}

}  // namespace engine
