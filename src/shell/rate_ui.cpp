/*
 * Drives a star-rating dialog: Awake paints the stars unlit and wires the buttons, a star press
 * lights the row up to it, and both rate and close hide the dialog.
 */
#include "shell/rate_ui.h"

#include "backend/game_helper.h"

namespace decant {
namespace {
void SetSprite(engine::Button& b, const char* name) {
    b.normalSprite = name;
    b.sprite = name;
}
}  // namespace

void RateUI::Awake() {
    for (size_t i = 0; i < starButton.size(); ++i) {
        if (!starButton[i]) continue;
        SetSprite(*starButton[i], "star_2");
        // Each handler keeps its own copy of i, so the third star passes 2 and lights stars 0, 1
        // and 2.
        starButton[i]->AddListener([this, i] { SetStar(static_cast<int>(i)); });
    }
    if (rateButton) rateButton->AddListener([this] { ClickRate(); });
    if (closeButton) closeButton->AddListener([this] { ClickClose(); });
}

void RateUI::Show() {
    gameObject().SetActive(true);
}

// Lights stars 0..a; stars above keep what they show, so picking fewer never dims any.
void RateUI::SetStar(int a) {
    for (int i = 0; i <= a && i < static_cast<int>(starButton.size()); ++i)
        if (starButton[static_cast<size_t>(i)]) SetSprite(*starButton[static_cast<size_t>(i)], "star");
}

void RateUI::ClickRate() {
    GameHelper::rate();
    gameObject().SetActive(false);
}

void RateUI::ClickClose() {
    gameObject().SetActive(false);
}

}  // namespace decant
