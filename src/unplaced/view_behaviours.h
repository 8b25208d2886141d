#pragma once
// Small components that act on their own and that no scene places (docs/architecture.md says why):
// the camera switch for the screen's shape, the optional splash image, a random backdrop, a slow
// spin and a colour test field.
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
