#pragma once
// The ad facade: every ad request of the game goes through AdsHelper::Instance. Until the network
// adapters exist it has no network: nothing is ever ready, shows are refused and loads fail on a
// later frame. Tests of the screens can make it pretend to have ads (SimulateFill).
#include <cstdint>
#include <deque>

#include "ads/ad_state.h"
#include "platform/object.h"
#include "platform/signal.h"
#include "platform/single_instance.h"

namespace decant {

class AdsHelper : public engine::SingleInstance<AdsHelper> {
  public:
    AdsHelper() : SingleInstance(this) {}

    // Told when an interstitial starts: the session clears its pending start-up ad
    // (GameManager.showStartAds = false).
    engine::Signal<bool> showStartAds;

    void showBanner(int type, int location);
    bool isFull4Show(bool isOpenAds, bool isAll);
    // True when an interstitial started to show; the callback then hears of it on later frames.
    bool showFull(bool isSplash, int level, bool ischecknumover, AdCallBack cb);
    void loadFull4ThisTurn(bool isSplash, int level, bool ischecknumover, AdCallBack cb);
    void loadGift4ThisTurn(AdCallBack cb);
    bool isGift4Show(bool isAll);
    // 0 show started, -1 not allowed now, -2 no network had one ready.
    int showGift(AdCallBack cb);

    // Test hooks: pretend every network holds a loaded ad; make rewarded videos end without reward.
    // They set the live facade, so a new scene starts without them.
    static void SimulateFill(bool on) {
        if (Instance) Instance->simulateFill_ = on;
    }
    static void SimulateRewardFail(bool on) {
        if (Instance) Instance->simulateRewardFail_ = on;
    }

    void Update() override;

  private:
    // One callback call due on a given frame; handed to the dispatcher then.
    struct Pending {
        int64_t frame;
        AdCallBack cb;
        AD_State state;
    };
    void Later(int frames, const AdCallBack& cb, AD_State state);

    bool simulateFill_ = false;
    bool simulateRewardFail_ = false;
    std::deque<Pending> pending_;
};

}  // namespace decant
