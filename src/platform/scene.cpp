/*
 * Owns the tree of game objects and drives their life cycle frame by frame. Tick sets the time and
 * calls Step, which handles input and UI, wakes, starts and updates behaviours, then advances
 * routines, tweens and the dispatcher. Destroy disables and marks a subtree at once but queues it
 * by id; DestroyNow frees it at the end of the frame, so references held during the frame stay
 * valid. A structure number that changes with the tree lets the search for behaviours to wake be
 * skipped.
 */
#include "platform/scene.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/http.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/time.h"
#include "platform/timers.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace engine {
namespace {
Scene* gCurrent = nullptr;
// Shared by the scenes so that no two of them hand out the same value.
uint64_t gStructures = 0;  // the last structure value handed out, over all scenes

// A fault in one behaviour is logged and the frame goes on, as a player's build would.
template <class F>
void Guarded(Behaviour& b, const char* what, F&& f) {
    // Start and Update run through here; what Awake, OnEnable, OnDisable or OnDestroy throws
    // passes on to the caller.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of a behaviour on '" + b.gameObject().Name() +
                   "' threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of a behaviour on '" + b.gameObject().Name() + "' threw");
    }
}

// Covers one object, not its children. The size is read again on each pass, so a behaviour added
// by the callback is visited in the same walk.
template <class F>
void ForEachBehaviour(GameObject& o, F&& f) {
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < o.Components().size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(o.Components()[i].get())) f(*b);
}
}  // namespace

// previous_ takes the old current scene before the body replaces it, so a scene made inside
// another gives way to it again when destroyed.
Scene::Scene()
    : input_(std::make_unique<Input>()),
      routines_(std::make_unique<RoutineRunner>()),
      tweens_(std::make_unique<TweenRunner>()),
      ui_(std::make_unique<UI>(*this)),
      previous_(gCurrent) {
    gCurrent = this;
    Restructured();
}

void Scene::Restructured() {
    structure_ = ++gStructures;
}

Scene::~Scene() {
    // Tear the objects down while routines and tweens still exist.
    while (!roots_.empty()) {
        GameObject& last = *roots_.back();
        if (!last.destroyed_) Destroy(last);
        // Repeats until empty because an OnDestroy may destroy further objects. Ids whose object
        // has already gone with its parent resolve to null and are skipped.
        while (!pendingDestroy_.empty()) {
            ObjectId id = pendingDestroy_.back();
            pendingDestroy_.pop_back();
            if (GameObject* g = Get(id)) DestroyNow(*g);
        }
        // A root marked destroyed whose id was no longer queued would still be here; dropping it
        // lets the loop end.
        if (!roots_.empty() && &*roots_.back() == &last) roots_.pop_back();
    }
    if (gCurrent == this) gCurrent = previous_;
}

Scene& Scene::Current() {
    if (!gCurrent) {
        Log::Error("No current scene. Create an engine::Scene before using scene objects.");
        std::abort();
    }
    return *gCurrent;
}
Scene* Scene::CurrentOrNull() {
    return gCurrent;
}

ObjectId Scene::Register(GameObject* obj) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.obj = obj;
    if (s.generation == 0) s.generation = 1;
    return {index, s.generation};
}

void Scene::Unregister(GameObject& obj) {
    ObjectId id = obj.Id();
    // A stale id is ignored, so one slot cannot enter the free list twice.
    if (id.index >= slots_.size() || slots_[id.index].generation != id.generation) return;
    Slot& s = slots_[id.index];
    s.obj = nullptr;
    // Makes old ids of this slot invalid: after slot 3 at generation 1 is freed, Get finds
    // generation 2 and returns null for the old id. Zero is skipped on wrap-around, as Register
    // never hands it out.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    freeSlots_.push_back(id.index);
}

GameObject* Scene::Get(ObjectId id) const {
    if (!id || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    // An object marked by Destroy still resolves until DestroyNow unregisters it.
    return s.generation == id.generation ? s.obj : nullptr;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    // The object needs its id when constructed, so the slot is taken with a null pointer and
    // filled in just after.
    ObjectId id = Register(nullptr);
    auto obj = std::make_unique<GameObject>(*this, std::move(name), id);
    GameObject& ref = *obj;
    slots_[id.index].obj = &ref;
    Restructured();
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    return ref;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& r : roots_) {
        if (r->Name() == name && !r->IsDestroyed()) return r.get();
        if (GameObject* g = r->Find(name); g && !g->IsDestroyed()) return g;
    }
    return nullptr;
}

GameObject& Scene::Instantiate(const Template& tmpl, GameObject* parent) {
    GameObject& g = tmpl(*this, parent);
    // Wakes what the template built before the caller gets it, instead of at the next Step.
    AwakePending();
    return g;
}

void Scene::RegisterBehaviour(Behaviour* b) {
    b->order_ = nextOrder_++;
    // Registration order is also the order of Start and Update.
    behaviours_.push_back(b);
    pendingAwake_.push_back(b);
}

void Scene::AwakePending() {
    // Awake runs once per behaviour when its object is first active; inactive ones stay pending.
    // The list walked and the list refilled swap storage each frame, so a frame whose pending
    // behaviours all stay inactive allocates nothing (an Awake that comes back here walks its own).
    // A pending behaviour can only wake after a new one came or a subtree became active, both of
    // which change the structure: with it unchanged since the last whole walk the thousands that
    // stay inactive are not walked again.
    if (!awaking_ && structure_ == walkedAt_) return;
    std::vector<Behaviour*> nested;
    const bool outer = !awaking_;
    // Recorded before the walk, so a change made by an Awake during it leads to another walk on
    // the next call.
    if (outer) walkedAt_ = structure_;
    std::vector<Behaviour*>& pending = outer ? awakeWalk_ : nested;
    awaking_ = true;
    pending.clear();
    // Behaviours registered during the walk land in the emptied list and wait for a later call.
    pending.swap(pendingAwake_);
    for (Behaviour* b : pending) {
        GameObject& o = b->gameObject();
        if (o.IsDestroyed() || b->awoken_) continue;
        if (!o.activeInHierarchy()) {
            pendingAwake_.push_back(b);
            continue;
        }
        // Set before the call, so an Awake that activates its own object does not run a second
        // time through ActivateTree.
        b->awoken_ = true;
        b->Awake();
        // Tested again because Awake may have deactivated or destroyed its object. enabledCalled_
        // pairs each OnEnable with one OnDisable.
        if (b->enabled_ && !b->enabledCalled_ && o.activeInHierarchy() && !o.IsDestroyed()) {
            b->enabledCalled_ = true;
            b->OnEnable();
        }
    }
    pending.clear();
    if (outer) awaking_ = false;
}

void Scene::ActivateTree(GameObject& obj) {
    if (!obj.activeInHierarchy()) return;
    ForEachBehaviour(obj, [&](Behaviour& b) {
        // An earlier behaviour's callback may have switched the object off, in which case the rest
        // are left alone.
        if (!obj.activeInHierarchy() || obj.IsDestroyed()) return;
        if (!b.awoken_) {
            b.awoken_ = true;
            std::erase(pendingAwake_, &b);
            b.Awake();
        }
        if (b.enabled_ && !b.enabledCalled_ && obj.activeInHierarchy()) {
            b.enabledCalled_ = true;
            b.OnEnable();
        }
    });
    for (size_t i = 0; i < obj.children_.size(); ++i) {
        GameObject& c = *obj.children_[i];
        if (c.active_) ActivateTree(c);
    }
}

void Scene::DeactivateTree(GameObject& obj) {
    ForEachBehaviour(obj, [&](Behaviour& b) {
        // Routines stop before OnDisable runs; delayed calls are kept, since they outlast
        // deactivation.
        routines_->StopFor(&b);
        if (b.enabledCalled_) {
            b.enabledCalled_ = false;
            b.OnDisable();
        }
    });
    for (size_t i = 0; i < obj.children_.size(); ++i) {
        GameObject& c = *obj.children_[i];
        if (c.active_) DeactivateTree(c);
    }
}

void Scene::Destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    Restructured();
    // OnDisable runs while the subtree is not yet marked destroyed.
    if (obj.activeInHierarchy()) DeactivateTree(obj);
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyed_ = true;
        // Delayed calls die with the object now: one due later in this frame must not run.
        ForEachBehaviour(*g, [&](Behaviour& b) { routines_->CancelInvokesFor(&b); });
        for (auto& c : g->children_) stack.push_back(c.get());
    }
    // Only the top of the subtree is queued, as DestroyNow takes the children with it.
    pendingDestroy_.push_back(obj.Id());
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject& obj) {
    Restructured();
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        if (it->get() == &obj) {
            auto up = std::move(*it);
            roots_.erase(it);
            return up;
        }
    return nullptr;
}

void Scene::DestroyNow(GameObject& obj) {
    // Children first, then this object's components.
    Restructured();
    while (!obj.children_.empty()) DestroyNow(*obj.children_.back());
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(obj.components_[i].get())) {
            routines_->StopFor(b);
            routines_->CancelInvokesFor(b);
            // A behaviour that never woke gets no OnDestroy.
            if (b->awoken_) b->OnDestroy();
            // Nulled, not erased, so positions hold for a walk by index; Step skips nulls and
            // removes them at its end.
            std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
            std::erase(pendingAwake_, b);
        }
    }
    tweens_->KillObject(obj.Id());
    // The id goes stale before the memory is freed, so Get cannot return a dead object.
    Unregister(obj);
    std::unique_ptr<GameObject> owned = obj.parent_ ? obj.parent_->Detach(obj) : DetachRoot(obj);
    // `owned` frees the object and its components here.
}

void Scene::Step() {
    stepping_ = true;
    input_->BeginFrame();
    ui_->ProcessInput();
    AwakePending();
    // Behaviours added by a Start or Update lie past n and wait for the next frame. The Start loop
    // finishes before the first Update.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->awoken_ && !b->started_ && b->isActiveAndEnabled()) {
            // Set before the call, so a Start that throws is not repeated and Update still
            // follows.
            b->started_ = true;
            Guarded(*b, "Start", [b] { b->Start(); });
        }
    }
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) Guarded(*b, "Update", [b] { b->Update(); });
    }
    routines_->Step(Time::deltaTime());
    tweens_->Step(Time::deltaTime());
    if (dispatcherStep_) {
        auto step = dispatcherStep_;  // the step may unregister itself
        step();
    }
    stepping_ = false;
    // Each batch is swapped out first, because OnDestroy may queue more while it is walked; those
    // form the next batch.
    while (!pendingDestroy_.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(pendingDestroy_);
        for (ObjectId id : batch)
            if (GameObject* g = Get(id)) DestroyNow(*g);
    }
    std::erase(behaviours_, nullptr);
}

void Scene::Tick(float dt) {
    if (SimulatedClock* sim = Time::simulated()) {
        // The simulated clock moves first, so timers and Http settle against the new time before
        // the frame begins.
        sim->Advance(dt);
        SystemTimers::SettleDue();
        Http::SettleDue();
        Time::BeginFrame(dt, sim->Now());
    } else {
        Time::BeginFrame(dt, Time::clock().Now());
    }
    Step();
}

bool Scene::TickUntil(const std::function<bool()>& until, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (until()) return true;
        Tick(dt);
    }
    // A last test after the final frame; with maxFrames 0 the condition is tested once and no
    // frame runs.
    return until();
}

void Scene::TickSeconds(float seconds, float dt) {
    // Rounds to the nearest whole frame, so a quotient just under 50 still gives 50; 1 s at dt 0.6
    // gives 2 frames. dt must not be zero.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) Tick(dt);
}

}  // namespace engine
