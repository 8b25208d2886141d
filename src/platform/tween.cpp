// Tween runner: a flat list of tweens stepped once per frame.
//
// Sections: ease curves (tweeny) · tween records · creation · kill · step.
//
// Callbacks (completion, value steps) may start and kill tweens while the list is walked: new tweens
// wait in `added` until the walk ends, killed ones are only marked and swept afterwards.
#include "platform/tween.h"

// tweeny's headers use fixed-width types without including <cstdint>.
#include <cstdint>
#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace engine {

// ---- ease curves -------------------------------------------------------------------------------

float Evaluate(Ease ease, float t) {
    // Pinned ends: tweeny's exponential curves stop a thousandth short of 0 and 1.
    if (!(t > 0.f)) return 0.f;
    // A NaN does not get this far: it fails the comparison above and yields 0.
    if (t >= 1.f) return 1.f;
    using E = tweeny::easing;
    // The back and elastic curves leave the range 0 to 1 on their way, so a tweened value can
    // overshoot its ends.
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(t, 0.f, 1.f);
        case Ease::InQuad:
            return E::quadraticIn.run(t, 0.f, 1.f);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, 0.f, 1.f);
        case Ease::InCubic:
            return E::cubicIn.run(t, 0.f, 1.f);
        case Ease::OutCubic:
            return E::cubicOut.run(t, 0.f, 1.f);
        case Ease::InOutCubic:
            return E::cubicInOut.run(t, 0.f, 1.f);
        case Ease::InQuart:
            return E::quarticIn.run(t, 0.f, 1.f);
        case Ease::OutQuart:
            return E::quarticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuart:
            return E::quarticInOut.run(t, 0.f, 1.f);
        case Ease::InSine:
            return E::sinusoidalIn.run(t, 0.f, 1.f);
        case Ease::OutSine:
            return E::sinusoidalOut.run(t, 0.f, 1.f);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, 0.f, 1.f);
        case Ease::InExpo:
            return E::exponentialIn.run(t, 0.f, 1.f);
        case Ease::OutExpo:
            return E::exponentialOut.run(t, 0.f, 1.f);
        case Ease::InOutExpo:
            return E::exponentialInOut.run(t, 0.f, 1.f);
        case Ease::InBack:
            return E::backIn.run(t, 0.f, 1.f);
        case Ease::OutBack:
            return E::backOut.run(t, 0.f, 1.f);
        case Ease::InOutBack:
            return E::backInOut.run(t, 0.f, 1.f);
        case Ease::InElastic:
            return E::elasticIn.run(t, 0.f, 1.f);
        case Ease::OutElastic:
            return E::elasticOut.run(t, 0.f, 1.f);
        case Ease::InOutElastic:
            return E::elasticInOut.run(t, 0.f, 1.f);
        case Ease::InBounce:
            return E::bounceIn.run(t, 0.f, 1.f);
        case Ease::OutBounce:
            return E::bounceOut.run(t, 0.f, 1.f);
        case Ease::InOutBounce:
            return E::bounceInOut.run(t, 0.f, 1.f);
        case Ease::InQuint:
            return E::quinticIn.run(t, 0.f, 1.f);
        case Ease::OutQuint:
            return E::quinticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuint:
            return E::quinticInOut.run(t, 0.f, 1.f);
        case Ease::InCirc:
            return E::circularIn.run(t, 0.f, 1.f);
        case Ease::OutCirc:
            return E::circularOut.run(t, 0.f, 1.f);
        case Ease::InOutCirc:
            return E::circularInOut.run(t, 0.f, 1.f);
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

// ---- tween records -----------------------------------------------------------------------------

namespace {
// A throwing callback is logged and the other tweens go on, as a throwing Update is.
template <class F>
void Guarded(const char* what, F&& f) {
    // The caller is not told about the exception, so a value callback that throws keeps its tween
    // running and is logged again on the next step.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween ") + what + " threw: " + e.what());
    } catch (...) {
        Log::Error(std::string("tween ") + what + " threw");
    }
}

// The kind decides which fields of Tween are in use: the first five need transform, MaterialFloat
// needs material and property, and Int and Float need their own callback.
enum class Kind { Move, MoveLocal, Rotate, RotateLocal, Scale, MaterialFloat, Int, Float };

bool IsTransformKind(Kind k) {
    return k == Kind::Move || k == Kind::MoveLocal || k == Kind::Rotate || k == Kind::RotateLocal ||
           k == Kind::Scale;
}

// One record serves all kinds. Single numbers are spread over the three components of from and to,
// and read back from x.
struct Tween {
    TweenId id = 0;
    Kind kind = Kind::Float;
    // Used without a null check, so each creator has to set it and the scene must outlive the
    // tween.
    Scene* scene = nullptr;
    // An id instead of a pointer, so it can still be looked up after the object is gone.
    ObjectId owner;
    Transform* transform = nullptr;  // valid while `owner` lives (a transform is part of its object)
    MaterialPtr material;
    std::string property;
    std::function<void(int)> onInt;
    std::function<void(float)> onFloat;
    TweenDef def;
    // Incremental loops move both of these forward, so they describe the current loop and not the
    // whole tween.
    glm::vec3 from{0.f}, to{0.f};
    bool fromKnown = false;  // Int and Float are given their start; the rest read it after the delay
    float delayLeft = 0.f;
    // Seconds into the current loop, not since the tween started.
    float elapsed = 0.f;
    int loopsDone = 0;
    // Marked here and erased at the end of the outermost Step, so indices stay put during the
    // walk.
    bool dead = false;

    // A destroyed object can still be found in the scene until it is swept, so both checks are
    // needed.
    bool OwnerAlive() const {
        GameObject* g = scene->Get(owner);
        return g && !g->IsDestroyed();
    }

    // Runs when the delay is over, so a delayed tween starts from wherever the object is by then,
    // not from where it was at creation.
    void CaptureStart() {
        switch (kind) {
            case Kind::Move:
                from = transform->Position();
                break;
            case Kind::MoveLocal:
                from = transform->LocalPosition();
                break;
            case Kind::Rotate:
                from = transform->EulerAngles();
                break;
            case Kind::RotateLocal:
                from = transform->LocalEulerAngles();
                break;
            case Kind::Scale:
                from = transform->LocalScale();
                break;
            case Kind::MaterialFloat:
                from = glm::vec3(material->GetFloat(property));
                break;
            case Kind::Int:
            case Kind::Float:
                break;
        }
        fromKnown = true;
    }

    // With loopsDone at 0 the first yoyo loop runs forward, at 1 the second runs back, and so on.
    bool Backward() const { return def.loopType == LoopType::Yoyo && loopsDone % 2 == 1; }

    glm::vec3 ValueAt(float t) const {
        // The way back retraces the same curve in reverse. With InQuad from 0 to 10, a backward
        // loop at t = 0.25 evaluates 0.75 and gives 5.625, the value the forward loop had at 0.75.
        if (Backward()) return glm::mix(from, to, Evaluate(def.ease, 1.f - t));
        return glm::mix(from, to, Evaluate(def.ease, t));
    }

    // Where the tween rests once every loop has run.
    glm::vec3 FinalValue() const {
        // Two yoyo loops end at from, three at to. An endless tween that is completed early also
        // rests at to.
        if (def.loopType == LoopType::Yoyo && def.loops > 0 && def.loops % 2 == 0) return from;
        return to;
    }

    void Apply(glm::vec3 v, bool final) {
        switch (kind) {
            case Kind::Move:
                transform->Position(v);
                break;
            case Kind::MoveLocal:
                transform->LocalPosition(v);
                break;
            case Kind::Rotate:
                // Angles are mixed per component without wrapping: from 350 to 10 the turn passes
                // through 180 instead of taking the short way.
                transform->EulerAngles(v);
                break;
            case Kind::RotateLocal:
                transform->LocalEulerAngles(v);
                break;
            case Kind::Scale:
                transform->LocalScale(v);
                break;
            case Kind::MaterialFloat:
                material->SetFloat(property, v.x);
                break;
            case Kind::Int:
                // The callback may be empty; the tween then only measures time until its
                // completion.
                if (onInt)
                    Guarded("step", [&] {
                        onInt(final ? static_cast<int>(to.x) : static_cast<int>(std::lround(v.x)));
                    });
                break;
            case Kind::Float:
                if (onFloat) Guarded("step", [&] { onFloat(final ? to.x : v.x); });
                break;
        }
    }
};

}  // namespace

struct TweenRunner::Impl {
    std::vector<Tween> tweens;
    std::vector<Tween> added;  // started during Step
    // Ids start at 1 and are not reused, so 0 can stand for no tween and an old id does not reach
    // a newer tween.
    TweenId nextId = 1;
    // While set, Add leaves `tweens` alone. Growing that vector could move the very element whose
    // callback is running.
    bool stepping = false;

    TweenId Add(Tween t) {
        t.id = nextId++;
        t.delayLeft = std::max(0.f, t.def.delay);
        // Zero loops count as one. Negative counts are kept and mean endless.
        if (t.def.loops == 0) t.def.loops = 1;
        (stepping ? added : tweens).push_back(std::move(t));
        // The record has been moved into a list by now, so the id is taken from the counter.
        return nextId - 1;
    }

    // The pointer goes into a vector, so it is good only until the next Add or sweep. Finished,
    // killed and unknown ids give null.
    Tween* FindLive(TweenId id) {
        for (auto* list : {&tweens, &added})
            for (auto& t : *list)
                if (t.id == id && !t.dead) return &t;
        return nullptr;
    }

    // Jumps to the end and runs the completion, or just drops the tween.
    void Finish(Tween& t, Complete complete) {
        // Marked before any callback runs, so a handler that kills its own tween finds nothing and
        // the completion cannot run twice.
        t.dead = true;
        if (complete == Complete::No || !t.OwnerAlive()) return;
        // A tween completed during its delay has no start yet, and an even yoyo count needs one to
        // rest at.
        if (!t.fromKnown) t.CaptureStart();
        // Move it out of the list first: the callbacks may start tweens and grow the list under us.
        Tween snapshot = std::move(t);
        // The final value is written before the completion runs, so the handler sees the object
        // already at rest.
        snapshot.Apply(snapshot.FinalValue(), true);
        if (snapshot.def.onComplete) Guarded("completion", [&] { snapshot.def.onComplete(); });
    }

    template <class Pred>
    int KillWhere(Pred pred, Complete complete) {
        // Ids are collected first because Finish can run callbacks that change the lists. Tweens
        // started by those callbacks are not in the set and survive.
        std::vector<TweenId> ids;
        for (auto* list : {&tweens, &added})
            for (auto& t : *list)
                if (!t.dead && pred(t)) ids.push_back(t.id);
        // Looked up again, since an earlier completion may have killed this one already.
        for (TweenId id : ids)
            if (Tween* t = FindLive(id)) Finish(*t, complete);
        // Counts the tweens that matched, including those a callback ended before their turn came.
        return static_cast<int>(ids.size());
    }
};

// ---- creation ----------------------------------------------------------------------------------

TweenRunner::TweenRunner() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
TweenRunner::~TweenRunner() = default;

namespace {
// Scene and owner come from the transform's own object. fromKnown stays false, so the start is
// read in the first step past the delay.
Tween TransformTween(Kind kind, Transform& tr, glm::vec3 target, TweenDef def) {
    Tween t;
    t.kind = kind;
    t.scene = &tr.gameObject().scene();
    t.owner = tr.gameObject().Id();
    t.transform = &tr;
    t.to = target;
    t.def = std::move(def);
    return t;
}
}  // namespace

// Tweens already running on the transform are not replaced. If two drive the same value, the one
// started later writes last in each step.
TweenId TweenRunner::Move(Transform& t, glm::vec3 target, TweenDef def) {
    return impl_->Add(TransformTween(Kind::Move, t, target, std::move(def)));
}
TweenId TweenRunner::MoveLocal(Transform& t, glm::vec3 target, TweenDef def) {
    return impl_->Add(TransformTween(Kind::MoveLocal, t, target, std::move(def)));
}
TweenId TweenRunner::Rotate(Transform& t, glm::vec3 euler, TweenDef def) {
    return impl_->Add(TransformTween(Kind::Rotate, t, euler, std::move(def)));
}
TweenId TweenRunner::RotateLocal(Transform& t, glm::vec3 euler, TweenDef def) {
    return impl_->Add(TransformTween(Kind::RotateLocal, t, euler, std::move(def)));
}
TweenId TweenRunner::Scale(Transform& t, glm::vec3 scale, TweenDef def) {
    return impl_->Add(TransformTween(Kind::Scale, t, scale, std::move(def)));
}

// The owner only sets the lifetime: the tween stops when that object is destroyed, even if others
// still use the material. KillTarget does not reach it, but KillObject does.
TweenId TweenRunner::MaterialFloat(GameObject& owner, std::shared_ptr<Material> mat, std::string property,
                                   float target, TweenDef def) {
    if (!mat) {
        Log::Error("Tween MaterialFloat '" + property + "' on '" + owner.Name() +
                   "' has no material; pass the renderer's materialPtr()");
        // No tween has the id 0, so passing it on to Kill or IsActive does nothing harmful.
        return 0;
    }
    Tween t;
    t.kind = Kind::MaterialFloat;
    t.scene = &owner.scene();
    t.owner = owner.Id();
    t.material = std::move(mat);
    t.property = std::move(property);
    t.to = glm::vec3(target);
    t.def = std::move(def);
    return impl_->Add(std::move(t));
}

// onStep is not called at creation. Its first call comes from the first Step that gets past the
// delay.
TweenId TweenRunner::Int(GameObject& owner, int from, int to, std::function<void(int)> onStep, TweenDef def) {
    Tween t;
    t.kind = Kind::Int;
    t.scene = &owner.scene();
    t.owner = owner.Id();
    t.onInt = std::move(onStep);
    t.from = glm::vec3(static_cast<float>(from));
    t.to = glm::vec3(static_cast<float>(to));
    t.fromKnown = true;
    t.def = std::move(def);
    return impl_->Add(std::move(t));
}

TweenId TweenRunner::Float(GameObject& owner, float from, float to, std::function<void(float)> onStep,
                           TweenDef def) {
    Tween t;
    t.kind = Kind::Float;
    t.scene = &owner.scene();
    t.owner = owner.Id();
    t.onFloat = std::move(onStep);
    t.from = glm::vec3(from);
    t.to = glm::vec3(to);
    // The start was given by the caller, so nothing is read from the object later.
    t.fromKnown = true;
    t.def = std::move(def);
    return impl_->Add(std::move(t));
}

// ---- kill --------------------------------------------------------------------------------------

void TweenRunner::Kill(TweenId id, Complete complete) {
    if (Tween* t = impl_->FindLive(id)) impl_->Finish(*t, complete);
}

// Matches transform tweens only; material and number tweens owned by the same object keep running.
int TweenRunner::KillTarget(const Transform& tr, Complete complete) {
    return impl_->KillWhere([&](const Tween& t) { return IsTransformKind(t.kind) && t.transform == &tr; },
                            complete);
}

void TweenRunner::KillObject(ObjectId id) {
    // Matches by owner, so it covers all kinds. With Complete::No no final value is written and no
    // completion runs.
    impl_->KillWhere([&](const Tween& t) { return t.owner == id; }, Complete::No);
}

bool TweenRunner::IsActive(TweenId id) const {
    // A tween of an object destroyed this frame is already gone, though swept only at frame end.
    const Tween* t = impl_->FindLive(id);
    return t && t->OwnerAlive();
}

size_t TweenRunner::ActiveCount() const {
    size_t n = 0;
    // Both lists count, so a tween started from a callback is included at once, as is one still in
    // its delay.
    for (auto* list : {&impl_->tweens, &impl_->added})
        n += static_cast<size_t>(
            std::count_if(list->begin(), list->end(), [](auto& t) { return !t.dead && t.OwnerAlive(); }));
    return n;
}

// ---- step --------------------------------------------------------------------------------------

void TweenRunner::Step(float dt) {
    Impl& m = *impl_;
    // A callback may call Step again. The inner call must leave the flag set and skip the sweep,
    // because erasing would shift the indices of the outer walk.
    bool outer = m.stepping;
    m.stepping = true;
    // Index loop, and no reference to an element held across a callback.
    for (size_t i = 0; i < m.tweens.size(); ++i) {
        if (m.tweens[i].dead) continue;
        if (!m.tweens[i].OwnerAlive()) {
            // The completion is skipped: its owner is gone.
            m.tweens[i].dead = true;
            continue;
        }
        float step = dt;
        if (m.tweens[i].delayLeft > 0.f) {
            m.tweens[i].delayLeft -= step;
            // A remainder under a thousandth of the frame counts as zero, so rounding does not
            // cost a whole extra frame.
            if (m.tweens[i].delayLeft > std::max(1e-6f, dt * 1e-3f)) continue;
            // With 0.05 s of delay left and a frame of 0.1 s, delayLeft becomes -0.05 and the
            // tween advances by 0.05 s.
            step = std::max(0.f, -m.tweens[i].delayLeft);  // the part of the frame past the delay
            m.tweens[i].delayLeft = 0.f;
        }
        if (!m.tweens[i].fromKnown) m.tweens[i].CaptureStart();

        // This reference holds because Add fills the other list during the walk. It must not be
        // used after Finish, which moves the record out.
        Tween& t = m.tweens[i];
        float duration = t.def.duration;
        if (duration <= 0.f) {
            // Zero length: every loop ends in this step.
            t.loopsDone = t.def.loops < 0 ? 0 : t.def.loops;
            // An endless tween without length has no end to reach, so it writes its target on each
            // step until it is killed.
            if (t.def.loops < 0) {
                t.Apply(t.to, false);
                continue;
            }
            m.Finish(m.tweens[i], Complete::Yes);
            continue;
        }
        t.elapsed += step;
        bool done = false;
        // Float sums of frame times drift; a thousandth of a frame short of the end is the end.
        const float slack = std::max(1e-6f, dt * 1e-3f);
        // A long frame can finish several loops. With a duration of 0.5 and elapsed at 1.2, two
        // loops are counted and 0.2 carries over into the third.
        while (t.elapsed >= duration - slack) {
            ++t.loopsDone;
            if (t.def.loops >= 0 && t.loopsDone >= t.def.loops) {
                done = true;
                break;
            }
            // The slack can end a loop slightly early, which would leave a negative time without
            // the max.
            t.elapsed = std::max(0.f, t.elapsed - duration);
            // Each loop continues where the last one ended: 0 to 10 becomes 10 to 20, then 20 to
            // 30. The last loop breaks out above before the shift, so `to` is still its own end.
            if (t.def.loopType == LoopType::Incremental) {
                glm::vec3 d = t.to - t.from;
                t.from = t.to;
                t.to += d;
            }
        }
        // Finish writes the resting value itself, so the last step does not depend on how far past
        // the end the frame went.
        if (done) {
            m.Finish(m.tweens[i], Complete::Yes);
            continue;
        }
        m.tweens[i].Apply(m.tweens[i].ValueAt(m.tweens[i].elapsed / duration), false);
    }
    // Restored before the sweep, so tweens started after this Step go straight into the main list.
    m.stepping = outer;
    if (outer) return;
    std::erase_if(m.tweens, [](const Tween& t) { return t.dead; });
    // Tweens started during the walk join behind the older ones and first move in the next Step.
    // Those killed before that are dropped here.
    for (auto& t : m.added)
        if (!t.dead) m.tweens.push_back(std::move(t));
    m.added.clear();
}

}  // namespace engine
