// The ways out on the play screen: Undo, Hint and Extra tube above the commands, the stuck banner
// over the board with its own Undo, Extra tube and Restart, the "No hint" note, and in the world
// the hint's glow behind its source tube and the hand over its target.
#include <limits>

#include "app/assets/assets.h"
#include "app/scene/shell_screens.h"
#include "app/scene/ui_kit.h"
#include "platform/render.h"
#include "puzzle/level_manager.h"
#include "puzzle/board_assist.h"
#include "shell/ui_manager.h"

namespace decant {
using namespace uikit;

namespace {

engine::Button& Small(engine::GameObject& parent, const char* name, float x, const char* sprite,
                      const char* icon, engine::Label** caption) {
    // In the row of the play screen's commands, the same size as they are built (the bar shrinks
    // the row to fit).
    auto& b =
        SpriteButton(parent, name, {.anchor = {0.5f, 0.f}, .offset = {x, 104.f}, .size = {110.f, 110.f}},
                     sprite, icon, 0.55f);
    *caption = &Text(b.gameObject(), "Caption",
                     {.anchor = {0.5f, 0.f}, .offset = {0.f, -22.f}, .size = {110.f, 32.f}}, "", 24.f);
    return b;
}

}  // namespace

void BuildAssist(engine::Scene& scene, GameSceneRefs& refs, ShellScreens& s) {
    if (!s.ingame || !refs.board) return;
    engine::GameObject& g = *s.ingame;
    auto& assist = refs.board->AddComponent<BoardAssist>();
    refs.assist = &assist;
    // In the commands' bottom bar, before them: the bar spaces its children in their order.
    engine::GameObject* bar = g.Find("BottomBar");
    engine::GameObject& row = bar ? *bar : g;
    assist.undoBtn = &Small(row, "Btn_Undo", -215.f, "button_blue", "icon_back", &assist.undoCaption);
    assist.hintBtn = &Small(row, "Btn_Hint", -129.f, "button_purple", "glow", &assist.hintCaption);
    assist.extraTubeBtn =
        &Small(row, "Btn_ExtraTube", -43.f, "button_green", "icon_tube", &assist.extraTubeCaption);
    if (bar)
        for (engine::Button* command : {s.restartButton, s.skipButton, s.shopButton})
            if (command) {
                command->gameObject().SetParent(&g, engine::KeepWorld::No);
                command->gameObject().SetParent(bar, engine::KeepWorld::No);
            }

    // A gentle banner over the middle of the board: it says so and offers the ways out.
    auto& banner =
        Panel(g, "StuckBanner", {.anchor = {0.5f, 0.f}, .offset = {0.f, 238.f}, .size = {500.f, 136.f}},
              {0.14f, 0.16f, 0.26f, 0.82f}, {0.24f, 0.27f, 0.4f, 0.82f}, 22.f);
    // Gentle: taps around its buttons still reach the board.
    banner.raycastTarget = false;
    // Over the lowest part of the screen, so the board stays in view.
    Text(banner.gameObject(), "Text", {.anchor = {0.5f, 1.f}, .offset = {0.f, -24.f}, .size = {480.f, 36.f}},
         "No way to win from here", 26.f);
    auto button = [&](const char* name, float x, const char* sprite, const char* icon, const char* caption) {
        auto& b = SpriteButton(banner.gameObject(), name,
                               {.anchor = {0.5f, 0.f}, .offset = {x, 58.f}, .size = {58.f, 58.f}}, sprite,
                               icon, 0.55f);
        Text(b.gameObject(), "Caption",
             {.anchor = {0.5f, 0.f}, .offset = {0.f, -13.f}, .size = {140.f, 24.f}}, caption, 18.f);
        return &b;
    };
    assist.bannerUndoBtn = button("Btn_StuckUndo", -150.f, "button_blue", "icon_back", "Undo");
    assist.bannerExtraTubeBtn = button("Btn_StuckExtraTube", 0.f, "button_green", "icon_tube", "Extra tube");
    engine::Button* restart = button("Btn_StuckRestart", 150.f, "button_orange", "icon_restart", "Restart");
    if (UIManager* ui = refs.uiManager) restart->AddListener([ui] { ui->ClickRestart(); });
    assist.stuckBanner = &banner.gameObject();

    auto& note =
        Panel(g, "NoHintNote", {.anchor = {0.5f, 1.f}, .offset = {0.f, -215.f}, .size = {420.f, 64.f}},
              {0.14f, 0.16f, 0.26f, 0.85f}, {0.24f, 0.27f, 0.4f, 0.85f}, 32.f);
    Text(note.gameObject(), "Text", {.size = {400.f, 50.f}}, "No hint for this board", 28.f);
    assist.noHintNote = &note.gameObject();

    // The glow stands behind the tube (its origin is the tube's foot), the hand over the target.
    auto& glow = scene.CreateObject("HintGlow");
    auto& glowSr = glow.CreateChild("Sprite").AddComponent<engine::SpriteRenderer>();
    glowSr.gameObject().transform().LocalPosition({0.f, 1.05f, 0.45f});
    glowSr.sprite = assets::SpriteNamed("glow");
    glowSr.size = {1.7f, 2.9f};
    glowSr.color = {1.f, 0.92f, 0.45f, 0.9f};
    glowSr.sortingOrder = -400;
    assist.hintGlow = &glow;
    auto& hand = scene.CreateObject("HintHand");
    auto& handSr = hand.CreateChild("Sprite").AddComponent<engine::SpriteRenderer>();
    handSr.gameObject().transform().LocalPosition({0.35f, 0.3f, -0.6f});
    handSr.sprite = assets::SpriteNamed("hand");
    handSr.size = {0.9f, 0.9f};
    assist.hintHand = &hand;

    // A pouring tube stays under the level title.
    if (refs.levelManager && s.levelLabel)
        refs.levelManager->pourCeiling = [label = s.levelLabel] {
            return label->gameObject().activeInHierarchy() ? label->Rect().min.y
                                                           : std::numeric_limits<float>::infinity();
        };
}

}  // namespace decant
