#pragma once
// The adapter of the mediation network: one interstitial unit, rewarded videos the network loads
// by itself (a load request waits up to 3 s for one), one banner.
#include "ads/ads_base.h"
#include "platform/routine.h"
#include "platform/signal.h"

namespace decant {

class AdsIron : public AdsBase {
  public:
    std::string getname() override { return "iron"; }
    void tryLoadBanner(int type) override;
    void loadBanner(int type, AdCallBack cb) override;
    bool showBanner(int type, int pos, AdCallBack cb) override;
    using AdsBase::showBanner;
    void hideBanner(int type) override;
    void destroyBanner(int type) override;
    void tryLoadFull(bool isOpenAds) override;
    void tryloadGift() override;
    bool showGift(AdCallBack cb) override;
    // The network has one interstitial unit: an app-open request shows the ordinary one.
    bool showFull(bool, AdCallBack cb) override { return AdsBase::showFull(false, std::move(cb)); }
    void loadFull(bool, AdCallBack cb) override { AdsBase::loadFull(false, std::move(cb)); }
    bool getFullLoaded(bool isOpenads) override;
    bool getGiftLoaded() override;

    void Awake() override;
    // Tells the network when the app is paused or resumed (connected to engine::AppState).
    void OnApplicationPause(bool paused);

  protected:
    void OnNetworkEvent(const engine::AdEvent& e) override;
    engine::AdHandle FullHandle(bool) override { return fullAd; }
    engine::AdHandle GiftHandle() override;

  private:
    engine::Routine waitGiftReady();
    engine::ScopedConnection<bool> pauseLink_;
    bool RewardedAvailable() const;
};

}  // namespace decant
