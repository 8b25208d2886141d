#pragma once
// Tweens of transforms, material floats and plain values, stepped once per frame by the scene.
//
//   scene.tweens().Move(t, target, {.duration = 0.35f, .delay = 0.09f * i, .ease = Ease::InOutCubic,
//                                   .onComplete = [..] { .. }});
//
// Every tween names the object it animates; destroying that object kills its tweens silently.
// Kill never runs the completion unless asked. The default ease is OutQuad. Ease curves come from
// the tweeny package (wrapped in tween.cpp only).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/inline_function.h"
#include "platform/object.h"

namespace engine {

class Material;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    InQuint,
    OutQuint,
    InOutQuint,
    InCirc,
    OutCirc,
    InOutCirc,
};
enum class LoopType { Restart, Yoyo, Incremental };
enum class Complete { No, Yes };

float Evaluate(Ease ease, float t);  // t in 0..1

struct TweenDef {
    float duration = 0.f;
    float delay = 0.f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1 loops forever
    LoopType loopType = LoopType::Restart;
    // Kept in place (a pour's completion captures its context): starting a tween allocates nothing.
    InlineFunction<void()> onComplete = nullptr;  // an initializer keeps designated-init use warning-free
};

using TweenId = uint64_t;

class TweenRunner {
  public:
    TweenRunner();
    ~TweenRunner();

    TweenId Move(Transform& t, glm::vec3 worldTarget, TweenDef def);
    TweenId MoveLocal(Transform& t, glm::vec3 localTarget, TweenDef def);
    // Euler angles interpolated as plain numbers from the current ones (a turn may exceed 360).
    TweenId Rotate(Transform& t, glm::vec3 worldEuler, TweenDef def);
    TweenId RotateLocal(Transform& t, glm::vec3 localEuler, TweenDef def);
    TweenId Scale(Transform& t, glm::vec3 localScale, TweenDef def);
    TweenId MaterialFloat(GameObject& owner, std::shared_ptr<Material> mat, std::string property,
                          float target, TweenDef def);
    // Integer value from..to, each step reports the rounded value.
    TweenId Int(GameObject& owner, int from, int to, std::function<void(int)> onStep, TweenDef def);
    TweenId Float(GameObject& owner, float from, float to, std::function<void(float)> onStep, TweenDef def);

    void Kill(TweenId id, Complete complete = Complete::No);
    // Kills the transform tweens (move, rotate, scale) of this transform.
    int KillTarget(const Transform& t, Complete complete = Complete::No);
    // Kills every tween that names this object (called when it is destroyed).
    void KillObject(ObjectId id);
    bool IsActive(TweenId id) const;
    size_t ActiveCount() const;

    void Step(float dt);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
