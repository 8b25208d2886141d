// The level map over the home view (twenty cells a page, each with its number, its best stars or a
// lock) and the home view's two buttons that lead past the mode buttons: the map and the daily puzzle.
#include <array>
#include <string>

#include "app/scene/shell_screens.h"
#include "app/scene/ui_kit.h"
#include "shell/daily_entry.h"
#include "shell/level_map_ui.h"

namespace decant {
using namespace uikit;

namespace {
// Four cells and three gaps make 446 units, which leaves 27 on either side of the 500 wide card.
constexpr int kColumns = 4;
constexpr int kMostLevels = 150;  // the classic pack; new mode shows its first hundred
constexpr float kCell = 104.f;
constexpr float kGap = 10.f;

// x counts from the middle of the top edge: at -100 and 100, two buttons 180 wide leave 20 units
// between them. The returned button has no listener yet, so the caller must add one.
engine::Button& HomeButton(engine::GameObject& parent, const char* name, float x, const char* sprite,
                           const char* caption) {
    auto& b = SpriteButton(parent, name,
                           {.anchor = {0.5f, 1.f}, .offset = {x, -285.f}, .size = {180.f, 70.f}}, sprite);
    Text(b.gameObject(), "Caption", {.size = {170.f, 50.f}}, caption, 32.f);
    return b;
}
}  // namespace

// s.homeView has to be set before this runs: the map keeps a copy of that pointer, and with null
// the two home buttons are not made, so nothing here would open the map.
void BuildLevelMap(engine::GameObject& canvas, GameSceneRefs&, ShellScreens& s) {
    auto& back =
        ModalBackdrop(canvas, "LevelMap", 6, {0.05f, 0.08f, 0.16f, 0.75f}, {0.1f, 0.14f, 0.26f, 0.75f});
    auto& g = back.gameObject();
    auto& panel = Panel(g, "MapCard", {.offset = {0.f, -20.f}, .size = {500.f, 760.f}},
                        {0.93f, 0.94f, 0.98f, 1.f}, {1.f, 1.f, 1.f, 1.f}, 36.f);
    panel.raycastTarget = true;
    auto& p = panel.gameObject();
    std::array<engine::Button*, 2> tabs{};
    const char* tabNames[] = {"Btn_MapClassic", "Btn_MapNew"};
    const char* tabCaptions[] = {"Classic", "New mode"};
    // Index 0 is classic and 1 is new mode in the names, the captions and map.tabs, though new
    // mode stands on the left. Centred at -125 and 50 and 165 wide, the tabs leave 10 units
    // between them.
    for (int t = 0; t < 2; ++t) {
        // New mode on the left, as on the home view it stands above classic.
        tabs[t] = &SpriteButton(
            p, tabNames[t],
            // Left of the close button in the card's corner.
            {.anchor = {0.5f, 1.f}, .offset = {t == 1 ? -125.f : 50.f, -50.f}, .size = {165.f, 58.f}},
            "button_grey");
        Text(tabs[t]->gameObject(), "Caption", {.size = {155.f, 44.f}}, tabCaptions[t], 28.f);
    }
    auto& close = SpriteButton(p, "Btn_MapClose",
                               {.anchor = {1.f, 1.f}, .offset = {-40.f, -40.f}, .size = {64.f, 64.f}},
                               "button_pink", "icon_close");

    auto& map = g.AddComponent<LevelMapUI>();
    map.tabs = tabs;
    map.closeButton = &close;
    map.homeView = s.homeView;
    const float width = kColumns * kCell + (kColumns - 1) * kGap;
    // The pages share the same twenty places: level 21 (i = 20) gets slot 0, right on top of level
    // 1. That is why each cell is switched off once it is built.
    for (int i = 0; i < kMostLevels; ++i) {
        const int slot = i % LevelMapUI::kPerPage;
        // Column centres fall at -171, -57, 57 and 171. Rows step down by 114 from -152, so slot
        // 19 (column 3, row 4) sits at 171, -608, just above the page buttons.
        const float x = -width * 0.5f + kCell * 0.5f + static_cast<float>(slot % kColumns) * (kCell + kGap);
        const float y = -100.f - kCell * 0.5f - static_cast<float>(slot / kColumns) * (kCell + kGap);
        const std::string n = std::to_string(i + 1);
        auto& b =
            SpriteButton(p, "Btn_Level_" + n,
                         {.anchor = {0.5f, 1.f}, .offset = {x, y}, .size = {kCell, kCell}}, "button_green");
        auto& bg = b.gameObject();
        LevelMapUI::Cell cell;
        cell.button = &b;
        cell.number = &Text(bg, "Number", {.offset = {0.f, 12.f}, .size = {kCell - 10.f, 46.f}}, n, 36.f);
        for (int k = 0; k < 3; ++k)
            cell.stars[k] = &Sprite(
                bg, "Star" + std::to_string(k + 1),
                {.anchor = {0.5f, 0.f}, .offset = {(k - 1) * 28.f, 24.f}, .size = {28.f, 28.f}}, "star");
        cell.lock = &Sprite(bg, "Lock", {.size = {50.f, 50.f}}, "lock");
        // Cells go in by level order, so cells[i] belongs to level i + 1.
        map.cells.push_back(cell);
        bg.SetActive(false);
    }
    auto& prev =
        SpriteButton(p, "Btn_MapPrev",
                     {.anchor = {0.5f, 0.f}, .offset = {-150.f, 60.f}, .size = {90.f, 70.f}}, "button_blue");
    Text(prev.gameObject(), "Caption", {.size = {80.f, 60.f}}, "<", 44.f);
    auto& next =
        SpriteButton(p, "Btn_MapNext", {.anchor = {0.5f, 0.f}, .offset = {150.f, 60.f}, .size = {90.f, 70.f}},
                     "button_blue");
    Text(next.gameObject(), "Caption", {.size = {80.f, 60.f}}, ">", 44.f);
    map.prevButton = &prev;
    map.nextButton = &next;
    map.pageLabel = &Text(p, "Page", {.anchor = {0.5f, 0.f}, .offset = {0.f, 60.f}, .size = {160.f, 50.f}},
                          "1 / 5", 32.f, kInk);
    g.SetActive(false);

    if (s.homeView) {
        auto& levels = HomeButton(*s.homeView, "Btn_Levels", -100.f, "button_purple", "Levels");
        // The listener runs after this function has returned, so it holds the component's address
        // by value; the map must live as long as the button.
        levels.AddListener([m = &map] { m->Open(); });
        auto& daily = HomeButton(*s.homeView, "Btn_Daily", 100.f, "button_orange", "Daily");
        daily.AddListener([] { DailyEntry::Play(); });
    }
}

}  // namespace decant
