#pragma once
// The waterfall over the ad networks: the rotation list from its rotation index (wrapping), then
// the fallback list from its start, each network once. One cursor serves every walk of the facade
// (the show walk and the load walks of interstitials, rewarded videos and banners); a load walk
// asks one network at a time and waits for its answer before it moves on.
#include <cstddef>
#include <functional>
#include <optional>

#include "ads/ad_state.h"

namespace decant {

enum class AdKind { Full, Gift, Banner };

class NetworkWalk {
  public:
    struct Pick {
        bool fallback = false;  // from the fallback list, else from the rotation list
        size_t index = 0;       // in that list
    };
    static NetworkWalk Over(size_t rotationSize, size_t fallbackSize, size_t rotationIndex);
    // The next network, or none once both lists are spent.
    std::optional<Pick> Next();

  private:
    size_t rotationSize_ = 0, fallbackSize_ = 0;
    bool inFallback_ = false;
    size_t index_ = 0, budget_ = 0;
};

// What a network's answer to a load walk means: Filled ends it with the ad, Next asks the next
// network, Done ends it quietly. Interstitials: AD_LOAD_OK fills, any other answer moves on.
// Rewarded videos and banners move on only on AD_LOAD_FAIL; anything else (a banner is up, a
// rewarded video loaded) ends the walk and the caller hears nothing.
enum class WalkMove { Filled, Next, Done };
WalkMove MoveOn(AdKind kind, AD_State answer);

struct LoadWalkDef {
    AdKind kind = AdKind::Full;
    NetworkWalk cursor;
    // Asks the network picked; it calls `answer` at most once: inside the call, later, or never.
    std::function<void(NetworkWalk::Pick, AdCallBack answer)> ask;
    // False once a newer request of the kind took over (or its owner is gone): the walk stops and
    // late answers are dropped.
    std::function<bool()> current;
    std::function<void()> filled;     // a network filled
    std::function<void()> exhausted;  // every network was asked and none filled
};
void RunLoadWalk(LoadWalkDef def);

}  // namespace decant
