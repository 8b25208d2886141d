#pragma once
// Small components that act on their own: the camera switch for the screen's shape, the tall-screen
// field of view, the optional splash image, a random backdrop, self-destruction, a slow spin and a
// colour test field.
#include <vector>

#include "platform/camera.h"
#include "platform/object.h"
#include "platform/render.h"

namespace decant {

// Every frame: the portrait camera while the screen is at least as tall as wide, else the
// landscape one; each camera's audio listener follows its camera, so only one ever hears.
class SwitchView : public engine::Behaviour {
  public:
    engine::Camera* PortraitCamera = nullptr;
    engine::Camera* LandscapeCamera = nullptr;
    void Update() override;
};

// On a 2:1 or taller screen its camera gets a 92 degree field of view; enabling it hides baseDeco.
class CameraSetup : public engine::Behaviour {
  public:
    engine::GameObject* baseDeco = nullptr;
    void Start() override;
    void OnEnable() override;
};

// Shows <data folder>/spr.png on its own sprite renderer when that file exists and decodes.
class LoadSprite : public engine::Behaviour {
  public:
    engine::SpriteRenderer* spr = nullptr;
    void Start() override;
};

// Shows one of listBackground, chosen at random, on its own sprite renderer.
class BacgroundChanger : public engine::Behaviour {
  public:
    std::vector<engine::SpritePtr> listBackground;
    void Start() override;
};

// Destroys its own object 2 s after its first frame.
class AutoDestroy : public engine::Behaviour {
  public:
    void Start() override;
};

// Turns its object by 1 degree a frame about its local up axis.
class Rotate : public engine::Behaviour {
  public:
    void Update() override;
};

// A development aid: the input field's text as an HTML colour ("#rgb", "#rrggbb", "#rrggbbaa" or
// a colour name) tints spr when it parses.
class test : public engine::Behaviour {
  public:
    engine::SpriteRenderer* spr = nullptr;
    void Update() override;
};

}  // namespace decant
