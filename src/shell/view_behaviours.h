#pragma once
// Small components that act on their own: the tall-screen field of view and self-destruction.
#include "platform/camera.h"
#include "platform/object.h"

namespace decant {

// On a 2:1 or taller screen its camera gets a 92 degree field of view; enabling it hides baseDeco.
class CameraSetup : public engine::Behaviour {
  public:
    engine::GameObject* baseDeco = nullptr;
    void Start() override;
    void OnEnable() override;
};

// Destroys its own object 2 s after its first frame.
class AutoDestroy : public engine::Behaviour {
  public:
    void Start() override;
};

}  // namespace decant
