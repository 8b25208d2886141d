#pragma once
// The keyboard's way back (Escape, a phone's back button): closes the open dialog, else presses the
// play screen's back button, so the same rules apply as for a press. In the room it closes the
// preview, the buy panel while nothing is owed on it, and decorate mode.
#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class BgController;
class MenuUI;
class RoomView;
class cameraTransition;
class RateUI;
class ShopUI;

class BackKey : public engine::Behaviour {
  public:
    MenuUI* menu = nullptr;
    RateUI* rate = nullptr;
    ShopUI* shop = nullptr;
    engine::Button* backButton = nullptr;
    RoomView* room = nullptr;
    cameraTransition* transition = nullptr;
    BgController* decoration = nullptr;

    void Update() override;

  private:
    // True when the key was the room's: a room screen was open (whether or not it closed).
    bool RoomBack();
};

}  // namespace decant
