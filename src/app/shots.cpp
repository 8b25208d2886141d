// Shot scripts. Screens open by pressing their buttons at fixed frames; board states are reached by
// the autoplay bot tapping tubes, and the script stops it once the state shows. Shots that pick a
// level write it into the save the way a player's progress would hold it.
#include "app/shots.h"

#include <array>
#include <utility>

#include "app/assets/assets.h"
#include "app/autoplay.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "decoration/bg_controller.h"
#include "progress/chest_controller.h"
#include "progress/chest_panel_controller.h"
#include "puzzle/decorate.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/tube.h"
#include "save/play_records.h"
#include "save/prefs_utils.h"

namespace decant {
namespace {

constexpr std::array<std::string_view, 21> kShots = {
    "home",    "play",    "menu",        "win",       "level1",         "pour",       "complete",
    "tubes14", "symbols", "shop",        "shop_deco", "chest_progress", "key_chests", "room0",
    "room8",   "room16",  "option_grid", "loading",   "level_map",      "daily",      "rules"};
// New-mode levels the board shots open: seven tubes of five colours, and the first of fourteen tubes.
constexpr int kBusyLevel = 21;
constexpr int kFourteenTubeLevel = 76;
// Frames: the mode button is pressed at kPress; the camera flight and the board's entry are over
// by kBoard.
constexpr long kPress = 10, kBoard = 160;
// The chest shots win this new-mode level: the shown level stays at most 4, so the first chest
// opened holds a decoration icon.
constexpr int kChestLevel = 3;

bool IsChestShot(std::string_view n) {
    return n == "chest_progress" || n == "key_chests";
}

bool IsBoardShot(std::string_view n) {
    return n == "level1" || n == "tubes14" || n == "symbols";
}

}  // namespace

void PressButtonAt(engine::Scene& scene, const char* button, long frame, long at) {
    if (frame != at && frame != at + 1) return;
    auto p = scene.ui().ButtonPoint(button);
    if (!p) {
        if (frame == at) engine::Log::Warning(std::string("no button ") + button + " on screen to press");
        return;
    }
    if (frame == at)
        scene.input().QueuePointerDown(*p);
    else
        scene.input().QueuePointerUp(*p);
}

bool ShotScript::Known(std::string_view name) {
    for (auto n : kShots)
        if (n == name) return true;
    return false;
}

ShotScript::ShotScript(std::string name, bool classic) : name_(std::move(name)), classic_(classic) {
    // The board states are new-mode levels whatever --mode says.
    if (IsBoardShot(name_) || IsChestShot(name_) || name_ == "pour" || name_ == "complete") classic_ = false;
}

ShotScript::~ShotScript() = default;

void ShotScript::Prepare() {
    int level = 0;
    if (name_ == "level1") level = 1;
    if (name_ == "pour" || name_ == "complete" || name_ == "symbols") level = kBusyLevel;
    if (name_ == "tubes14") level = kFourteenTubeLevel;
    if (IsChestShot(name_)) {
        level = kChestLevel;
        // Two levels' worth of experience; one gain short of a full bar for the room.
        PrefsUtils::Exp(name_ == "key_chests" ? 96 : 44);
        PrefsUtils::Free(3);
    }
    if (level > 0) {
        // The keys themselves: the Level1 setter is the level-advance rule, not a plain store.
        engine::Prefs::SetInt("Level", level);
        PrefsUtils::CurrentLevel2(level);
    }
    assets::ColourSymbolsOn(name_ == "symbols");
    // The rules card belongs to its own shot; the other pictures of level 1 show the board alone.
    if (name_ == "level1" || name_ == "play") {
        PlayRecords::RulesSeen(PrefsUtils::PlayMode::New, true);
        PlayRecords::RulesSeen(PrefsUtils::PlayMode::Classic, true);
    }
    if (name_ == "level_map" || name_ == "daily") {
        // Twelve levels won, with the stars a player might have earned.
        constexpr std::array<int, 12> kStars = {3, 3, 2, 3, 1, 3, 2, 3, 3, 2, 3, 3};
        const auto mode = classic_ ? PrefsUtils::PlayMode::Classic : PrefsUtils::PlayMode::New;
        engine::Prefs::SetInt(std::string(PrefsUtils::LevelKey(mode)), 13);
        engine::Prefs::SetInt(classic_ ? "CurrentLevel2" : "CurrentLevel", 13);
        for (size_t i = 0; i < kStars.size(); ++i)
            engine::Prefs::SetInt(PlayRecords::StarsKey(mode, static_cast<int>(i) + 1), kStars[i]);
        PrefsUtils::Free(3);
    }
    // The room with that many items placed, in index order, as claims would have saved them.
    int placed = -1;
    if (name_ == "room0") placed = 0;
    if (name_ == "room8") placed = 8;
    if (name_ == "room16") placed = 16;
    if (name_ == "option_grid") placed = 3;
    if (placed >= 0) {
        for (int i = 0; i < placed; ++i) engine::Prefs::SetInt(BgController::UnlockKey(i), i);
        PrefsUtils::LastDecoration(placed - 1);
    }
    if (name_ == "option_grid") {
        // Decorating opens past level 2; enough coins for the piece the grid picks.
        engine::Prefs::SetInt("Level", 6);
        PrefsUtils::CurrentLevel2(6);
        PrefsUtils::Free(3);
        PrefsUtils::Money(600, "shot");
    }
    if (name_ == "shop" || name_ == "shop_deco") {
        // Some progress to show: coins for one unlock, a second skin owned, a few badges.
        engine::Prefs::SetInt("Money", 5200);
        engine::Prefs::SetInt(PrefsUtils::TubeKey(4), 1);
        for (int id : {1, 3, 4, 7}) engine::Prefs::SetInt(PrefsUtils::DecoKey(id), 1);
    }
}

bool ShotScript::Pouring(const GameSceneRefs& refs) {
    LevelManager* lm = refs.levelManager;
    if (!lm || !lm->isMove()) return false;
    for (Tube* t : lm->tubes)
        if (t->fx && t->fx->isPlaying()) return true;
    return false;
}

bool ShotScript::ChestsMidway(engine::Scene& scene) const {
    // Two prizes shown and the third chest just revealed.
    engine::GameObject* room = scene.Find("ChestRoom");
    if (!room || !room->activeInHierarchy()) return false;
    auto* panel = room->GetComponent<ChestPanelController>();
    if (!panel) return false;
    int shown = 0;
    for (ChestController* c : panel->parts().chests)
        if (c->reward && c->reward->activeSelf()) ++shown;
    return shown >= 3;
}

bool ShotScript::TubeCompleted(const GameSceneRefs& refs) {
    LevelManager* lm = refs.levelManager;
    if (!lm || (refs.gameManager && refs.gameManager->IsWin())) return false;
    for (Tube* t : lm->tubes)
        if (t->tick && t->tick->gameObject().activeInHierarchy()) return true;
    return false;
}

bool ShotScript::Step(engine::Scene& scene, GameSceneRefs& refs) {
    const long frame = frame_++;
    if (settle_ >= 0) return settle_-- > 0;

    auto press = [&](const char* button, long at) { PressButtonAt(scene, button, frame, at); };
    const char* modeButton = ModeButton(classic_);

    if (name_ == "home" || name_.starts_with("room")) return frame < 40;
    if (name_ == "option_grid") {
        press("Btn_DecoMode", 10);
        return frame < 40;
    }
    if (name_ == "loading") return frame < 165;  // a little over half the bar
    if (name_ == "level_map") {
        press("Btn_Levels", 10);
        return frame < 40;
    }
    if (name_ == "daily") {
        press("Btn_Daily", kPress);
        return frame < kBoard;
    }
    if (name_ == "rules") {
        press(modeButton, kPress);
        return frame < kBoard;
    }
    if (name_ == "play" || IsBoardShot(name_)) {
        press(modeButton, kPress);
        return frame < kBoard;
    }
    if (name_ == "menu") {
        press(modeButton, kPress);
        press("Btn_Menu", kBoard - 10);
        return frame < kBoard + 20;
    }
    if (name_ == "shop") {
        // A random unlock, caught while the highlight hops over the grid.
        press(modeButton, kPress);
        press("Btn_Shop", kBoard);
        press("Btn_ShopRandom", kBoard + 20);
        return frame < kBoard + 40;
    }
    if (name_ == "shop_deco") {
        press(modeButton, kPress);
        press("Btn_Shop", kBoard);
        press("Btn_ShopTabDeco", kBoard + 20);
        return frame < kBoard + 40;
    }

    // win, pour, complete: the bot plays one level until the state shows.
    if (!bot_)
        bot_ = std::make_unique<Autoplay>(scene, refs, AutoplayOptions{.levels = 1, .classic = classic_});
    if (name_ == "pour" && Pouring(refs)) {
        settle_ = 20;  // into the stream, well before the source turns back
        return true;
    }
    if (name_ == "complete" && TubeCompleted(refs)) {
        settle_ = 40;  // the tick's appear animation and the burst
        return true;
    }
    if (name_ == "win" && scene.ui().ButtonPoint("Btn_Next")) {
        settle_ = 40;  // the win panel's coins fly
        return true;
    }
    if (name_ == "chest_progress" && scene.Find("ChestProgress")->activeSelf()) {
        settle_ = 80;  // the bar's delay and its fill
        return true;
    }
    if (name_ == "key_chests" && ChestsMidway(scene)) {
        settle_ = 24;  // the last prize's coins in the air
        return true;
    }
    if (bot_->Step()) return true;
    if (name_ != "win" || !bot_->Succeeded()) {
        engine::Log::Error("shot " + name_ + ": the level ended before the state showed");
        failed_ = true;
        return false;
    }
    settle_ = 40;  // the win panel's coins fly
    return true;
}

}  // namespace decant
