/*
 * Draws one page of levels from the saved progress and turns a press into a board entry. Open goes
 * through ShowMode, which picks the page holding the next level, then ShowPage, which bounds it,
 * and Refresh, which redraws the cells. These steps share mode_ and page_, so both must be set
 * before Refresh runs.
 */
#include "shell/level_map_ui.h"

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "save/play_records.h"
#include "shell/camera_transition.h"

namespace decant {
namespace {
constexpr int kPackClassic = 150;
constexpr int kPackNew = 100;
}  // namespace

int LevelMapUI::LevelCount(PrefsUtils::PlayMode mode) {
    return mode == PrefsUtils::PlayMode::Classic ? kPackClassic : kPackNew;
}

LevelMapUI::CellState LevelMapUI::StateOf(PrefsUtils::PlayMode mode, int level) {
    // Within the pack the file number and the shown number advance together.
    const int next = PrefsUtils::ShownLevelOf(mode);
    // Stars count on their own: with next at 5, level 7 with a star is Won, while level 6 without
    // one stays Locked.
    if (level < next || PlayRecords::BestStars(mode, level) > 0) return CellState::Won;
    if (level == next) return CellState::Open;
    return CellState::Locked;
}

void LevelMapUI::Awake() {
    // A cell keeps its level number for good and paging merely shows or hides it, so the listeners
    // are wired once, with i captured by value.
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].button) cells[i].button->AddListener([this, i] { PressCell(static_cast<int>(i) + 1); });
    if (prevButton) prevButton->AddListener([this] { ShowPage(page_ - 1); });
    if (nextButton) nextButton->AddListener([this] { ShowPage(page_ + 1); });
    if (closeButton) closeButton->AddListener([this] { Close(); });
    if (tabs[0]) tabs[0]->AddListener([this] { ShowMode(PrefsUtils::PlayMode::Classic); });
    if (tabs[1]) tabs[1]->AddListener([this] { ShowMode(PrefsUtils::PlayMode::New); });
}

void LevelMapUI::Open() {
    gameObject().SetActive(true);
    if (homeView) homeView->SetActive(false);
    ShowMode(PrefsUtils::CurrentPlayMode());
}

void LevelMapUI::ShowMode(PrefsUtils::PlayMode mode) {
    mode_ = mode;
    // The counter can run past the pack: at 151 of 150 classic levels the clamp gives 150, and
    // (150 - 1) / 20 opens page 7, the last one.
    const int next = std::clamp(PrefsUtils::ShownLevelOf(mode), 1, LevelCount(mode));
    ShowPage((next - 1) / kPerPage);
}

void LevelMapUI::Close() {
    gameObject().SetActive(false);
    if (homeView) homeView->SetActive(true);
}

void LevelMapUI::ShowPage(int page) {
    const int count = LevelCount(mode_);
    // Rounds up so that a part-filled page counts: 150 levels give 169 / 20 = 8 pages, 100 give
    // 119 / 20 = 5.
    const int pages = (count + kPerPage - 1) / kPerPage;
    // The clamp lets the arrow buttons pass page_ - 1 or page_ + 1 without a check of their own.
    page_ = std::clamp(page, 0, pages - 1);
    if (pageLabel) pageLabel->text = std::to_string(page_ + 1) + " / " + std::to_string(pages);
    if (prevButton) prevButton->interactable = page_ > 0;
    if (nextButton) nextButton->interactable = page_ + 1 < pages;
    Refresh();
}

void LevelMapUI::Refresh() {
    const auto mode = mode_;
    const int count = LevelCount(mode);
    for (int t = 0; t < 2; ++t) {
        if (!tabs[t]) continue;
        // True for tab 1 in the new mode and for tab 0 in classic, where both sides are false.
        const bool shown = (t == 1) == (mode == PrefsUtils::PlayMode::New);
        tabs[t]->sprite = tabs[t]->normalSprite = shown ? "button_purple" : "button_grey";
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        Cell& c = cells[i];
        if (!c.button) continue;
        // The count test matters on a part-filled page: in classic, levels 151 to 160 would also
        // fall on page 7.
        const bool onPage = level <= count && (level - 1) / kPerPage == page_;
        c.button->gameObject().SetActive(onPage);
        if (!onPage) continue;
        const CellState state = StateOf(mode, level);
        const int stars = PlayRecords::BestStars(mode, level);
        const char* sprite = state == CellState::Won    ? "button_green"
                             : state == CellState::Open ? "button_orange"
                                                        : "button_grey";
        c.button->sprite = sprite;
        c.button->normalSprite = sprite;
        c.button->interactable = state != CellState::Locked;
        if (c.lock) c.lock->gameObject().SetActive(state == CellState::Locked);
        if (c.number) c.number->gameObject().SetActive(state != CellState::Locked);
        for (int s = 0; s < 3; ++s) {
            if (!c.stars[s]) continue;
            c.stars[s]->gameObject().SetActive(state == CellState::Won);
            c.stars[s]->sprite = s < stars ? "star" : "star_2";
        }
    }
}

void LevelMapUI::PressCell(int level) {
    const auto mode = mode_;
    // Worked out again from the saved progress, so the press does not depend on what the cell last
    // showed.
    const CellState state = StateOf(mode, level);
    if (state == CellState::Locked) {
        engine::Log::Info("LevelMapUI: level " + std::to_string(level) + " is locked");
        return;
    }
    auto* ct = cameraTransition::Instance;
    // Checked before Close, so the map stays open when there is no transition to take the level.
    if (!ct) return;
    Close();
    const int modeIndex = mode == PrefsUtils::PlayMode::New ? 1 : 0;
    // The next level is the mode's own; a won one is played again without touching the counters.
    ct->EnterBoard(modeIndex, state == CellState::Open ? BoardChoice{} : BoardChoice::Replay(level));
}

}  // namespace decant
