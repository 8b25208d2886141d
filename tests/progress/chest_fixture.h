#pragma once
// The real game scene brought to the chest screens the way a player gets there: a mode entered,
// the level won, the win panel's Next pressed.
#include <string>

#include "platform/ui.h"
#include "progress/chest_controller.h"
#include "progress/chest_panel_controller.h"
#include "progress/info_chest_ui.h"
#include "save/prefs_utils.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "shell/shell_fixture.h"

namespace chesttest {

class ChestScene : public shelltest::GameSceneTest {
  protected:
    decant::GameManager& Gm() { return *refs.gameManager; }
    void Enter(const char* button = "Btn_NewMode") {
        ASSERT_TRUE(Press(button));
        ASSERT_TRUE(Until([&] { return !refs.levelManager->tubes.empty() && !Gm().IsWait(); }));
    }
    // The win as the board reports it, then the win panel's Next: the chest progress screen shows.
    void WinAndNext() {
        Gm().OnWin();
        ASSERT_TRUE(Until([&] { return scene->ui().ButtonPoint("Btn_Next").has_value(); }, 5.f));
        ASSERT_TRUE(Press("Btn_Next"));
        ASSERT_TRUE(Obj("ChestProgress").activeSelf());
    }
    // Experience one gain short of full, a win: the room opens by itself.
    void ReachRoom(const char* button = "Btn_NewMode") {
        decant::PrefsUtils::Exp(96);
        Enter(button);
        WinAndNext();
        ASSERT_TRUE(Until([&] { return Obj("KeyChests").activeSelf(); }, 5.f));
        WaitSpun();
    }
    // Every chest has appeared and started its turn, so taps count.
    void WaitSpun() {
        ASSERT_TRUE(Until([&] {
            for (int i = 0; i < 9; ++i)
                if (!Chest(i).canOpen) return false;
            return true;
        }));
    }
    decant::ChestController& Chest(int i) {
        return *Obj("Chest_" + std::to_string(i)).GetComponent<decant::ChestController>();
    }
    decant::ChestPanelController& Room() {
        return *Obj("ChestRoom").GetComponent<decant::ChestPanelController>();
    }
    bool Shown(const std::string& button) { return scene->ui().ButtonPoint(button).has_value(); }
    bool KeyShown(int i) {
        return Obj("KeysDisplay").activeInHierarchy() && Obj("Key" + std::to_string(i)).activeSelf();
    }
    // Taps chest i and lets its opening animation end.
    void Open(int i) {
        ASSERT_TRUE(Press("Chest_" + std::to_string(i)));
        Seconds(0.8f);
    }
    engine::Label& PrizeText(int i) { return *Chest(i).parts().prizeText; }
    engine::Image& PrizeImage(int i) { return *Chest(i).parts().prizeImage; }
    // Shows the room again as the chest screen does (a fresh visit).
    void Revisit() {
        Obj("KeyChests").SetActive(false);
        Obj("KeyChests").SetActive(true);
        WaitSpun();
    }
};

}  // namespace chesttest
