// The chest progress screen after the win panel: a chest over the experience bar, its percentage
// and Next. A full bar hides Next and the key-chest room opens by itself.
#include "app/scene/shell_screens.h"
#include "app/scene/ui_kit.h"
#include "progress/chest_panel_controller.h"
#include "progress/info_chest_ui.h"
#include "shell/ui_manager.h"

namespace decant {
using namespace uikit;

// Builds the chest progress screen as an inactive tree under the canvas and connects its live
// pieces to an InfoChestUI, which is published through refs.chestInfo. WireChestScreens is the
// second step: it hands over the play screen and the UI manager's panels, so it has to run after
// those exist. The key-chest screen is needed earlier, because its pointer is read while this
// screen is being built.
void BuildChestProgress(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s) {
    auto& back =
        Panel(canvas, "ChestProgress", {}, {0.05f, 0.08f, 0.16f, 0.72f}, {0.12f, 0.1f, 0.26f, 0.72f}, 0.f);
    back.stretch = true;
    back.raycastTarget = true;
    // One below the key-chest screen, which uses order 7.
    back.order = 6;
    auto& g = back.gameObject();
    s.chestProgress = &g;

    auto& card = Panel(g, "ChestCard", {.offset = {0.f, 10.f}, .size = {460.f, 560.f}},
                       {0.99f, 0.93f, 0.82f, 1.f}, {1.f, 0.99f, 0.95f, 1.f}, 36.f);
    auto& c = card.gameObject();
    Panel(c, "Ribbon", {.anchor = {0.5f, 1.f}, .size = {400.f, 100.f}}, {0.55f, 0.38f, 0.95f, 1.f},
          {0.7f, 0.55f, 1.f, 1.f}, 30.f);
    Text(c, "Title", {.anchor = {0.5f, 1.f}, .offset = {0.f, 8.f}, .size = {380.f, 60.f}}, "Chest progress",
         42.f);
    Sprite(c, "Glow", {.anchor = {0.5f, 1.f}, .offset = {0.f, -190.f}, .size = {320.f, 320.f}}, "glow")
        .color = {1.f, 0.75f, 0.3f, 0.9f};
    Sprite(c, "Chest", {.anchor = {0.5f, 1.f}, .offset = {0.f, -190.f}, .size = {200.f, 200.f}}, "Chest");

    Sprite(c, "ExpBar", {.anchor = {0.5f, 0.5f}, .offset = {0.f, -70.f}, .size = {380.f, 52.f}},
           "progress_bg");
    auto& fill =
        Sprite(c, "ChestFill", {.anchor = {0.5f, 0.5f}, .offset = {0.f, -70.f}, .size = {372.f, 44.f}},
               "progress_fill");
    // The fill shares the bar's centre and is 8 smaller both ways (372 against 380, 44 against
    // 52), so a 4 unit rim of the bar stays visible around it.
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillAmount = 0.f;
    Sprite(c, "BarKey", {.anchor = {0.5f, 0.5f}, .offset = {205.f, -70.f}, .size = {70.f, 70.f}}, "key");
    auto& exp =
        Text(c, "Exp", {.anchor = {0.5f, 0.5f}, .offset = {0.f, -70.f}, .size = {200.f, 44.f}}, "0%", 32.f);
    Text(c, "Hint", {.anchor = {0.5f, 0.5f}, .offset = {0.f, -128.f}, .size = {420.f, 40.f}},
         "A full bar opens the key chests", 24.f, kInk, false);

    auto& next =
        SpriteButton(c, "Btn_ChestNext",
                     {.anchor = {0.5f, 0.f}, .offset = {0.f, 75.f}, .size = {320.f, 96.f}}, "button_green");
    Text(next.gameObject(), "Caption", {.size = {300.f, 60.f}}, "Next", 44.f);

    auto& ui = g.AddComponent<InfoChestUI>();
    ui.nextButton = &next;
    ui.exp = &exp;
    ui.ChestFill = &fill.gameObject();
    // The pointer is copied here, so BuildKeyChests has to run first; otherwise this stays null,
    // and WireChestScreens does not set it again.
    ui.GlassBonus = s.keyChests;
    ui.character = refs.character;
    refs.chestInfo = &ui;
    g.SetActive(false);
}

void WireChestScreens(GameSceneRefs& refs, ShellScreens& s) {
    if (InfoChestUI* info = refs.chestInfo) {
        info->ingameUI = s.ingame;
        info->uiIngame = s.ingame;
        // Without a UI manager the two panel pointers are left as they were, while the play screen
        // is still wired.
        if (refs.uiManager) {
            info->upgradeBGPanel = refs.uiManager->upgradeBGPanel;
            info->Deco = refs.uiManager->Deco;
        }
    }
    if (refs.chestRoom) refs.chestRoom->ingameUI = s.ingame;
}

}  // namespace decant
