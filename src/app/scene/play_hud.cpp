// The play screen's head-up display: back to the room, level title, coin counter, menu, and the
// restart, skip (for a video) and shop commands along the bottom.
#include "app/scene/row_layout.h"
#include "app/scene/shell_screens.h"
#include "app/scene/ui_kit.h"
#include "shell/par_label.h"
#include "shell/ads_widgets.h"

namespace decant {
using namespace uikit;

namespace {
engine::Button& Command(engine::GameObject& parent, const char* name, float x, const char* sprite,
                        const char* icon, const char* caption) {
    auto& b =
        SpriteButton(parent, name, {.anchor = {0.5f, 0.f}, .offset = {x, 104.f}, .size = {110.f, 110.f}},
                     sprite, icon, 0.55f);
    // Under the button, clear of its lower edge, no wider than the bar gives each command.
    Text(b.gameObject(), "Caption", {.anchor = {0.5f, 0.f}, .offset = {0.f, -22.f}, .size = {110.f, 32.f}},
         caption, 24.f);
    return b;
}
}  // namespace

void BuildPlayHud(engine::GameObject& canvas, GameSceneRefs&, ShellScreens& s) {
    auto& hud = Stretch(canvas, "Ingame");
    auto& g = hud.gameObject();
    s.ingame = &g;

    s.backButton =
        &SpriteButton(g, "Btn_Back", {.anchor = {0.f, 1.f}, .offset = {60.f, -60.f}, .size = {84.f, 84.f}},
                      "button_blue", "icon_home");
    s.menuButton =
        &SpriteButton(g, "Btn_Menu", {.anchor = {1.f, 1.f}, .offset = {-60.f, -60.f}, .size = {84.f, 84.f}},
                      "button_purple", "icon_settings");
    CoinCounter(g, {.anchor = {0.5f, 1.f}, .offset = {0.f, -60.f}, .size = {190.f, 56.f}});
    s.levelLabel =
        &Text(g, "LevelTitle", {.anchor = {0.5f, 1.f}, .offset = {0.f, -140.f}, .size = {400.f, 60.f}},
              "Level 1", 48.f, kInk);
    // Pours so far against the board's par, under the title.
    g.AddComponent<ParLabel>().label =
        &Text(g, "ParCount", {.anchor = {0.5f, 1.f}, .offset = {0.f, -190.f}, .size = {240.f, 30.f}},
              "0 / par ?", 24.f, kInk, false);

    auto& noLevel = Text(
        g, "NoLevelMessage", {.anchor = {0.5f, 0.5f}, .offset = {0.f, 80.f}, .size = {460.f, 160.f}},
        "This level could not be loaded.\nThe home button takes you\nback to the room.", 30.f, kInk, false);
    s.noLevel = &noLevel.gameObject();
    s.noLevel->SetActive(false);

    // The commands along the bottom, spaced by the bar: a new one is one more child of it.
    auto& bar = Stretch(g, "BottomBar");
    bar.gameObject().AddComponent<RowLayout>();
    engine::GameObject& cmds = bar.gameObject();
    s.restartButton = &Command(cmds, "Btn_Restart", -150.f, "button_orange", "icon_restart", "Restart");
    s.skipButton = &Command(cmds, "Btn_Skip", 0.f, "button_green", "icon_skip", "Skip");
    Sprite(s.skipButton->gameObject(), "Video",
           {.anchor = {1.f, 1.f}, .offset = {-6.f, -6.f}, .size = {46.f, 46.f}}, "badge_video");
    // A video button takes presses only while a video is ready.
    s.skipButton->gameObject().AddComponent<ButtonAds>();
    s.shopButton = &Command(cmds, "Btn_Shop", 150.f, "button_pink", "icon_shop", "Shop");
}

}  // namespace decant
