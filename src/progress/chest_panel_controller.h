#pragma once
// The key-chest room: three keys (three more for a rewarded video) open chests of a grid, then
// continue goes on to the level.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/parts.h"
#include "platform/routine.h"

namespace decant {

class ChestController;

class ChestPanelController : public engine::Behaviour, public engine::PartsUser {
  public:
    engine::GameObject* Canvas = nullptr;       // the room's screen
    engine::GameObject* keysDisplay = nullptr;  // holds the key icons
    engine::GameObject* skipButton = nullptr;
    engine::GameObject* getMoreKeysButton = nullptr;
    engine::GameObject* continueButton = nullptr;
    int watchAdsCount = 0;  // 1 once the video for more keys has paid
    float time = 0.f;       // appearance delay of the next chest
    bool end = false;       // the out-of-keys state was entered
    int currentkey = 0;
    int currentChest = 9;
    int itemPosition = -1;
    std::string itemReward;  // a special item; empty: no chest holds one
    // The play screen's in-game controls, shown again on continue.
    engine::GameObject* ingameUI = nullptr;

    struct Parts {
        std::vector<ChestController*> chests;   // in layout order
        std::vector<engine::GameObject*> keys;  // the key icons; the first goes first
    };
    void SetParts(Parts p);
    std::string_view PartsOwner() const override { return "ChestPanelController"; }
    const Parts& parts() const { return parts_; }

    // Each entry: keys back to three, chests hidden and shown one by one, markers drawn.
    void OnEnable() override;

    void WatchAdToGetMoreKeys();
    void btnContinute();
    // Shows the continue button after two seconds.
    void wait();
    void UpdateDisplayPanelChest();
    void DisplayCurrentKey();

  private:
    Parts parts_;
    engine::Routine ShowChest(int i, float delay);
    engine::Routine ContinueLater();
    engine::Routine ChoicesAfterPrize();
};

}  // namespace decant
