#pragma once
// The keyboard's way back (Escape, a phone's back button): closes the open dialog, else presses the
// play screen's back button, so the same rules apply as for a press.
#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class MenuUI;
class RateUI;
class ShopUI;

class BackKey : public engine::Behaviour {
  public:
    MenuUI* menu = nullptr;
    RateUI* rate = nullptr;
    ShopUI* shop = nullptr;
    engine::Button* backButton = nullptr;

    void Update() override;
};

}  // namespace decant
