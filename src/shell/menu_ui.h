#pragma once
// The settings menu of the play screen: sound and vibration switches, a rate button, close buttons.
#include <vector>

#include "platform/camera.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class MenuUI : public engine::Behaviour {
  public:
    engine::Button* resumeButton = nullptr;
    engine::Button* btnRate = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* soundButton = nullptr;
    engine::Button* vibrateButton = nullptr;
    engine::Camera* cam = nullptr;
    // Objects whose buttons come back when the menu closes.
    std::vector<engine::GameObject*> button;

    // Handlers go on the buttons when the menu first opens, before it can be pressed.
    void Awake() override;

    void SetSound(bool enable);
    void SetVibrate(bool enable);
    void ClickRate();
    void ClickClose();
};

}  // namespace decant
