#pragma once
// The play screen's controller: level label, restart, skip, menu and shop commands, the way to the
// win screen and the chest screen, the free decoration after a skip, the one-time review request.
#include <vector>

#include "platform/camera.h"
#include "platform/object.h"
#include "platform/parts.h"
#include "platform/routine.h"
#include "platform/single_instance.h"
#include "platform/ui.h"

namespace decant {

class MenuUI;
class ShopUI;
class Character;
class SetController;

class UIManager : public engine::SingleInstance<UIManager>, public engine::PartsUser {
  public:
    UIManager() : SingleInstance(this) {}

    MenuUI* menuUI = nullptr;
    ShopUI* shopUI = nullptr;
    // The object carrying the chest progress screen; null until that screen exists.
    engine::GameObject* chestUi = nullptr;
    engine::GameObject* ingameUI = nullptr;
    engine::Label* level = nullptr;
    engine::Button* restartBtn = nullptr;
    engine::Button* skipBtn = nullptr;
    engine::Button* menuBtn = nullptr;
    engine::Button* shopBtn = nullptr;
    engine::GameObject* winUI = nullptr;
    engine::GameObject* UISceneView = nullptr;
    Character* character = nullptr;
    engine::Camera* cam = nullptr;
    // Objects whose buttons are off while the menu is open.
    std::vector<engine::GameObject*> button;
    engine::GameObject* upgradeBGPanel = nullptr;
    engine::GameObject* Deco = nullptr;  // holds the room's items
    engine::GameObject* uiIngame = nullptr;
    struct Parts {
        std::vector<SetController*> items;  // the controller of item i
    };
    void SetParts(Parts p);
    std::string_view PartsOwner() const override { return "UIManager"; }
    // Shown on the play screen when no playable level could be loaded, with the way back.
    engine::GameObject* noLevelMessage = nullptr;

    // Handlers go on the buttons here, so a press in the very first frame already works.
    void Awake() override;
    // The review request, at most once per install.
    void Start() override;

    // Label shows "Level " followed by the shown counter of the current mode.
    void SetLevelText();
    void ClickRestart();
    void ClickSkipLevel();
    void ClickMenu();
    void ClickShop();
    void ShowWin();
    void ShowChestInfo();
    void ShowRate();
    void FreeDeco();
    // Gives gift item `a` (0 at level 2, 1 at level 3): the buy panel with its model, over the
    // room UI with both mode buttons live, the board hidden. The claim then places it for free.
    // The chest screen's gift hands over to this too.
    void GiveDecoItem(int a);
    // Every level load tells whether a playable level was found.
    void LevelPlayable(bool playable);

  private:
    Parts parts_;
    engine::Routine ShowWinRoutine();
    // False (with a log line naming the command and why) while the session takes no command.
    bool TakesCommand(const char* command) const;
};

}  // namespace decant
