#pragma once
// The play screen's controller (head-up display, commands, win screen).
#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class UIManager : public engine::Behaviour {
  public:
    static inline UIManager* Instance = nullptr;
    UIManager() { Instance = this; }
    ~UIManager() override {
        if (Instance == this) Instance = nullptr;
    }

    engine::Label* level = nullptr;

    // Label shows "Level " followed by the shown counter of the current mode.
    void SetLevelText();
    void ShowWin();
};

}  // namespace decant
