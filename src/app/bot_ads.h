#pragma once
// The bot's part in ads: it watches ad cards as a patient player does (an interstitial for a
// moment, a rewarded card to the end of its countdown, then the close button), and asks for the
// Coins x4 video on the win panel. (The chest bot asks for the more-keys video itself.)
#include <memory>

#include "platform/scene.h"

namespace decant {

struct GameSceneRefs;

class BotAds {
  public:
    BotAds(engine::Scene& scene, const GameSceneRefs& refs);
    ~BotAds();
    // Before each frame. True while an ad holds the screen (or a video the bot asked for has not
    // ended): the rest of the bot waits.
    bool Step();
    // On the win panel before Next: asks once per win for the Coins x4 video when one is ready.
    // True while that video is in progress.
    bool WatchOnWinPanel(int win);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace decant
