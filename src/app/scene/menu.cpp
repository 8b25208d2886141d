// The settings menu: sound, vibration and colour-symbol switches, rate buttons, resume and close. A dim
// backdrop takes every press so the board underneath gets none.
#include "app/assets/assets.h"
#include "app/scene/shell_screens.h"
#include "app/scene/ui_kit.h"
#include "shell/menu_stats.h"
#include "shell/menu_ui.h"

namespace decant {
using namespace uikit;

namespace {
// The caption is a child of the panel, not of the button, and both are centred on y, measured from
// the panel's middle. Callers step y by 85, which leaves 25 units between buttons 60 high. A
// switch starts with the on sprite whatever the stored option says, so the right one has to be set
// afterwards.
engine::Button& Switch(engine::GameObject& panel, const char* name, const char* caption, float y) {
    Text(panel, (std::string(name) + "_Caption").c_str(),
         {.anchor = {0.f, 0.5f}, .offset = {40.f, y}, .size = {220.f, 50.f}, .pivot = {0.f, 0.5f}}, caption,
         34.f, kInk)
        .align = engine::TextAlign::Left;
    return SpriteButton(panel, name, {.anchor = {1.f, 0.5f}, .offset = {-100.f, y}, .size = {120.f, 60.f}},
                        "Bg_on");
}
}  // namespace

// refs.camera must be filled in first, since menu.cam copies the pointer as it is now. The rules
// and star buttons get no listener here; they are handed on through s.
void BuildMenu(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s) {
    auto& back = ModalBackdrop(canvas, "Menu", 10);
    auto& g = back.gameObject();
    s.menu = &g;

    auto& panel = Panel(g, "MenuPanel", {.offset = {0.f, 45.f}, .size = {440.f, 740.f}},
                        {0.93f, 0.94f, 0.98f, 1.f}, {1.f, 1.f, 1.f, 1.f});
    panel.raycastTarget = true;
    auto& p = panel.gameObject();
    Text(p, "Title", {.anchor = {0.5f, 1.f}, .offset = {0.f, -50.f}, .size = {320.f, 60.f}}, "Settings", 46.f,
         kInk);
    auto& close = SpriteButton(p, "Btn_CloseMenu",
                               {.anchor = {1.f, 1.f}, .offset = {-10.f, -10.f}, .size = {64.f, 64.f}},
                               "button_pink", "icon_close");

    auto& sound = Switch(p, "Btn_Sound", "Sound", 175.f);
    auto& vibrate = Switch(p, "Btn_Vibrate", "Vibration", 90.f);
    // One shape per colour on every layer, for players who tell some colours apart with difficulty.
    auto& symbols = Switch(p, "Btn_Symbols", "Symbols", 5.f);
    // The renderer reads no saved option: the scene carries it, from the build on.
    auto showSymbols = [&symbols] {
        // The state is read from assets on each call, not kept here, so the switch and the scene
        // follow the one stored option. The capture refers to the button itself, so it still holds
        // after this function returns.
        const bool on = assets::ColourSymbolsOn();
        symbols.normalSprite = on ? "Bg_on" : "Bg_off";
        symbols.gameObject().scene().SetRenderSettings({.colourSymbols = on});
    };
    // Without this first call the switch would show on, and the scene would not get the option
    // until a press.
    showSymbols();
    // showSymbols is a local, so the listener takes its own copy.
    symbols.AddListener([showSymbols] {
        // The option has to flip before showSymbols reads it: from on, false is stored, then the
        // sprite becomes Bg_off and the scene gets false.
        assets::ColourSymbolsOn(!assets::ColourSymbolsOn());
        showSymbols();
    });

    auto& rate = SpriteButton(p, "Btn_Rate",
                              {.anchor = {0.5f, 0.5f}, .offset = {-100.f, -100.f}, .size = {180.f, 80.f}},
                              "button_blue");
    Sprite(rate.gameObject(), "Icon", {.anchor = {0.f, 0.5f}, .offset = {34.f, 0.f}, .size = {40.f, 40.f}},
           "icon_heart");
    Text(rate.gameObject(), "Caption", {.offset = {20.f, 0.f}, .size = {130.f, 50.f}}, "Review", 30.f);
    auto& stars = SpriteButton(p, "Btn_Stars",
                               {.anchor = {0.5f, 0.5f}, .offset = {100.f, -100.f}, .size = {180.f, 80.f}},
                               "button_orange", "star", 0.7f);
    s.rateOpenButton = &stars;

    // The rules of the mode in play, and what the player has done so far.
    auto& rules =
        SpriteButton(p, "Btn_Rules", {.anchor = {0.5f, 0.5f}, .offset = {0.f, -168.f}, .size = {220.f, 52.f}},
                     "button_purple");
    Text(rules.gameObject(), "Caption", {.size = {200.f, 50.f}}, "How to play", 28.f);
    // The rows are packed tight here: the rules button ends at -194, this line spans -197 to -241
    // and Resume starts at -242, so a taller line would run into its neighbours.
    auto& stats = Text(p, "Stats", {.anchor = {0.5f, 0.5f}, .offset = {0.f, -219.f}, .size = {400.f, 44.f}},
                       "", 19.f, kInk, false);
    p.AddComponent<MenuStats>().label = &stats;

    auto& resume =
        SpriteButton(p, "Btn_Resume", {.anchor = {0.5f, 0.f}, .offset = {0.f, 80.f}, .size = {300.f, 96.f}},
                     "button_green");
    Text(resume.gameObject(), "Caption", {.size = {280.f, 60.f}}, "Resume", 40.f);

    auto& menu = g.AddComponent<MenuUI>();
    menu.resumeButton = &resume;
    menu.closeButton = &close;
    menu.btnRate = &rate;
    menu.soundButton = &sound;
    menu.vibrateButton = &vibrate;
    menu.cam = refs.camera;
    s.rulesOpenButton = &rules;
    refs.menu = &menu;
    g.SetActive(false);
}

}  // namespace decant
