#pragma once
// The level map: every level of the current play mode as a cell with its number and best stars,
// twenty to a page. Won levels replay (through the mode entry, with the replay as its board), the
// next level opens the mode's own entry, later ones are locked.
#include <array>
#include <vector>

#include "platform/object.h"
#include "platform/single_instance.h"
#include "platform/ui.h"
#include "save/prefs_utils.h"

namespace decant {

class LevelMapUI : public engine::SingleInstance<LevelMapUI> {
  public:
    LevelMapUI() : SingleInstance(this) {}

    static constexpr int kPerPage = 20;
    enum class CellState { Won, Open, Locked };
    // A level of the pack counts as won once the shown counter passed it (levels won before stars
    // were saved included) or once it has stars.
    static CellState StateOf(PrefsUtils::PlayMode mode, int level);
    static int LevelCount(PrefsUtils::PlayMode mode);

    struct Cell {
        engine::Button* button = nullptr;
        engine::Label* number = nullptr;
        std::array<engine::Image*, 3> stars{};
        engine::Image* lock = nullptr;
    };
    std::vector<Cell> cells;  // cell i is level i + 1
    engine::Button* prevButton = nullptr;
    engine::Button* nextButton = nullptr;
    engine::Button* closeButton = nullptr;
    // The two modes' tabs: 0 classic, 1 new mode. The map opens on the current mode.
    std::array<engine::Button*, 2> tabs{};
    engine::Label* pageLabel = nullptr;
    engine::GameObject* homeView = nullptr;  // hidden while the map is open

    // Opens on the page of the next level of the current mode.
    void Open();
    // Shows the other mode's levels; a cell then enters that mode.
    void ShowMode(PrefsUtils::PlayMode mode);
    void Close();
    void ShowPage(int page);
    void PressCell(int level);
    int page() const { return page_; }

    void Awake() override;

  private:
    void Refresh();
    int page_ = 0;
    PrefsUtils::PlayMode mode_ = PrefsUtils::PlayMode::New;
};

}  // namespace decant
