// The home view's UI: the title and the two mode buttons with their level numbers.
#include "app/scene/shell_screens.h"
#include "app/scene/ui_kit.h"
#include "shell/ui_scene_view_controller.h"

namespace decant {
using namespace uikit;

namespace {
// Builds the home view: a title and two mode buttons whose level labels are kept for later
// updates. ModeButton makes one button and returns its number label through a reference, which
// BuildHomeView points straight at the fields of ShellScreens. The buttons and labels are then
// given to one controller as two lists that must stay in the same order.
engine::Button& ModeButton(engine::GameObject& parent, const char* name, float y, const char* sprite,
                           const char* caption, engine::Label*& levelOut) {
    auto& b = SpriteButton(parent, name, {.anchor = {0.5f, 0.f}, .offset = {0.f, y}, .size = {380.f, 110.f}},
                           sprite);
    auto& g = b.gameObject();
    Text(g, "Caption", {.anchor = {0.5f, 0.5f}, .offset = {0.f, 16.f}, .size = {360.f, 42.f}}, caption, 40.f);
    // "Level" and the number meet in the middle of a darker pill; the board writes only the number.
    Panel(g, "LevelPill", {.anchor = {0.5f, 0.5f}, .offset = {0.f, -24.f}, .size = {170.f, 38.f}},
          {0.f, 0.f, 0.f, 0.16f}, {0.f, 0.f, 0.f, 0.1f}, 19.f);
    const glm::vec4 soft{1.f, 1.f, 1.f, 0.95f};
    Text(g, "LevelCaption",
         {.anchor = {0.5f, 0.5f}, .offset = {-2.f, -24.f}, .size = {90.f, 36.f}, .pivot = {1.f, 0.5f}},
         "Level", 26.f, soft)
        .align = engine::TextAlign::Right;
    auto& lv =
        Text(g, "Level",
             {.anchor = {0.5f, 0.5f}, .offset = {6.f, -24.f}, .size = {90.f, 36.f}, .pivot = {0.f, 0.5f}},
             "1", 26.f, soft);
    // The caption ends at -2 and the number starts at 6, a fixed gap of 8. With the pivot on its
    // left edge, a longer number grows to the right and does not push into "Level".
    lv.align = engine::TextAlign::Left;
    levelOut = &lv;
    return b;
}
}  // namespace

void BuildHomeView(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s) {
    auto& home = Stretch(canvas, "HomeView");
    s.homeView = &home.gameObject();
    auto& g = home.gameObject();

    Panel(g, "TitleBack", {.anchor = {0.5f, 1.f}, .offset = {0.f, -110.f}, .size = {380.f, 110.f}},
          {0.99f, 0.62f, 0.3f, 0.95f}, {1.f, 0.8f, 0.42f, 0.95f}, 36.f);
    Text(g, "Title", {.anchor = {0.5f, 1.f}, .offset = {0.f, -100.f}, .size = {360.f, 64.f}}, "decant", 64.f);
    Text(g, "Subtitle", {.anchor = {0.5f, 1.f}, .offset = {0.f, -148.f}, .size = {360.f, 30.f}},
         "sort the colours", 24.f, {1.f, 1.f, 1.f, 0.9f}, false);

    // At 110 high, this button spans 190 to 300 and the classic one 65 to 175, which leaves 15
    // between them.
    s.newModeButton = &ModeButton(g, "Btn_NewMode", 245.f, "button_green", "New mode", s.newModeLevel);
    s.classicButton = &ModeButton(g, "Btn_Classic", 120.f, "button_blue", "Classic", s.classicLevel);

    auto& ctl = g.AddComponent<uiSceneViewConreoller>();
    // Index 0 is classic and index 1 the new mode in both lists; swapping just one of them would
    // pair a button with the other mode's number.
    ctl.button = {s.classicButton, s.newModeButton};
    ctl.level = {s.classicLevel, s.newModeLevel};
    refs.homeView = &ctl;
}

}  // namespace decant
