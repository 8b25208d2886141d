#pragma once
// The card that explains a play mode's pour rule in a sentence and a picture: shown by itself the
// first time a level of that mode is shown, again from the menu, closed with its button or by the
// next level shown. It lies beside the board, not over it, so the board keeps taking taps while it
// shows.
#include <array>

#include "platform/object.h"
#include "platform/single_instance.h"
#include "platform/ui.h"
#include "save/prefs_utils.h"

namespace decant {

class RulesCard : public engine::SingleInstance<RulesCard> {
  public:
    RulesCard() : SingleInstance(this) {}

    engine::Label* title = nullptr;
    engine::Label* rule = nullptr;
    // The picture of each mode: 0 classic, 1 new mode.
    std::array<engine::GameObject*, 2> picture{};
    engine::Button* gotItButton = nullptr;

    // A level of the current mode is on screen: the card shows once per mode.
    void LevelShown();
    void Show(PrefsUtils::PlayMode mode);
    void GotIt();

    void Awake() override;
};

}  // namespace decant
