#pragma once
// The bot's visit to the shop: once the room is full, coins have nothing else to buy, so between
// levels it opens the shop and spends them on random unlocks (tube skins first, then badges) as
// long as it can pay, then closes the shop, which reloads the level. Everything goes through real
// presses on the buttons' screen points.
#include "app/scene/scene_refs.h"
#include "app/ui_driver.h"
#include "platform/scene.h"

namespace decant {

class BotShop {
  public:
    BotShop(engine::Scene& scene, GameSceneRefs& refs)
        : scene_(scene), refs_(refs), board_(refs), finger_(scene) {}

    // Before each frame, while the bot waits for a level to open. True while the shop visit goes
    // on (presses queued, an unlock running, the reload after closing); false when the board is
    // the bot's again, or there is nothing to buy.
    bool Step();

  private:
    enum class State { Idle, Opening, Buying, Closing };
    // Taps the button when it takes a press; false when it is missing or covered.
    bool Tap(const char* button);
    bool BoardOpen() const;

    engine::Scene& scene_;
    GameSceneRefs& refs_;
    BoardView board_;
    Finger finger_;
    State state_ = State::Idle;
    uint64_t loads_ = 0;
    int frames_ = 0;  // in the current visit
};

}  // namespace decant
