#pragma once
// The chest progress screen shown after the win panel's Next: it adds the level's experience and
// animates the bar; Next goes on to the level (handing out the gift decoration items of levels 2
// and 3 on the way), and a full bar hides Next and opens the key-chest room instead.
#include <functional>

#include "platform/object.h"
#include "platform/single_instance.h"
#include "platform/ui.h"

namespace decant {

class Character;
struct ExpBarView;

class InfoChestUI : public engine::SingleInstance<InfoChestUI> {
  public:
    InfoChestUI() : SingleInstance(this) {}

    engine::Button* nextButton = nullptr;
    engine::Label* exp = nullptr;
    engine::GameObject* GlassBonus = nullptr;  // the key-chest room
    engine::GameObject* ChestFill = nullptr;   // carries the bar's filled sprite
    Character* character = nullptr;
    engine::GameObject* upgradeBGPanel = nullptr;  // the room's decoration panel
    engine::GameObject* Deco = nullptr;            // child i: decoration item i
    engine::GameObject* uiIngame = nullptr;
    // The play screen's in-game controls (UIManager.ingameUI), shown again by Next.
    engine::GameObject* ingameUI = nullptr;

    // What lives above this screen, wired by the scene: the room shows gift item k on its
    // decoration panel (the item's mesh, the home view's buttons and labels, the board hidden);
    // whether the camera stands at the play view.
    std::function<void(int k)> onFreeDeco;
    std::function<bool()> isPlay;

    void Awake() override;
    // Each time the screen shows: board input held, experience added, the bar animated.
    void OnEnable() override;

    void NextLevel();
    void GetExp();
    void ShowBonus();
    void FreeDeco();
    void CheckTut();

  private:
    ExpBarView View();
};

}  // namespace decant
