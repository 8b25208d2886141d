// The rating dialog: five stars, Rate and close.
#include <string>

#include "app/scene/shell_screens.h"
#include "app/scene/ui_kit.h"
#include "shell/rate_ui.h"

namespace decant {
using namespace uikit;

// Builds the rating dialog under the canvas and leaves it hidden. The backdrop object is the root:
// it carries the RateUI component and goes out through s.rate, while refs.rate gets the component
// itself. The buttons sit on the panel inside it and are handed to RateUI as pointers.
void BuildRateDialog(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s) {
    auto& back = ModalBackdrop(canvas, "RateDialog", 20);
    auto& g = back.gameObject();
    s.rate = &g;

    auto& panel =
        Panel(g, "RatePanel", {.size = {460.f, 400.f}}, {0.93f, 0.94f, 0.98f, 1.f}, {1.f, 1.f, 1.f, 1.f});
    // Makes the panel itself a target for taps, so one that lands between the buttons hits the
    // panel instead of the backdrop behind it.
    panel.raycastTarget = true;
    auto& p = panel.gameObject();
    Text(p, "Title", {.anchor = {0.5f, 1.f}, .offset = {0.f, -56.f}, .size = {420.f, 60.f}},
         "Enjoying decant?", 38.f, kInk);
    Text(p, "Hint", {.anchor = {0.5f, 1.f}, .offset = {0.f, -104.f}, .size = {420.f, 40.f}},
         "Tap a star to rate", 26.f, kInk, false);
    auto& ui = g.AddComponent<RateUI>();
    for (int i = 0; i < 5; ++i) {
        // Offsets run from -160 to 160 around the panel's centre; 72 wide at a step of 80 leaves
        // gaps of 8. Names count from 1, but starButton counts from 0, left to right, so Btn_Star1
        // is starButton[0].
        auto& star = SpriteButton(
            p, "Btn_Star" + std::to_string(i + 1),
            {.anchor = {0.5f, 0.5f}, .offset = {(i - 2) * 80.f, 10.f}, .size = {72.f, 72.f}}, "star_2");
        ui.starButton.push_back(&star);
    }
    auto& rate =
        SpriteButton(p, "Btn_RateNow", {.anchor = {0.5f, 0.f}, .offset = {0.f, 70.f}, .size = {260.f, 90.f}},
                     "button_green");
    Text(rate.gameObject(), "Caption", {.size = {240.f, 60.f}}, "Rate", 40.f);
    auto& close = SpriteButton(p, "Btn_CloseRate",
                               {.anchor = {1.f, 1.f}, .offset = {-10.f, -10.f}, .size = {64.f, 64.f}},
                               "button_pink", "icon_close");
    ui.rateButton = &rate;
    ui.closeButton = &close;
    refs.rate = &ui;
    // Hides the root and with it the whole dialog, once the buttons are wired.
    g.SetActive(false);
}

}  // namespace decant
