/*
 * Fills a network slot where no network is wanted, giving the facade an adapter it can ask like
 * the others but that refuses each request.
 */
#pragma once
// A network slot with no network: every load fails inside the call, nothing is ever loaded.
#include "ads/ads_base.h"

namespace decant {

class AdsStart : public AdsBase {
  public:
    std::string getname() override { return "start"; }
    void tryLoadBanner(int type) override;
    void loadBanner(int type, AdCallBack cb) override;
    bool showBanner(int type, int pos, AdCallBack cb) override;
    using AdsBase::showBanner;
    void hideBanner(int) override {}
    void destroyBanner(int) override {}
    void tryLoadFull(bool isOpenAds) override;
    void loadFull(bool isOpenAds, AdCallBack cb) override;
    // The return value is the whole answer and the callback is not called, whereas showBanner also
    // reports AD_LOAD_FAIL to its callback.
    bool showFull(bool, AdCallBack) override { return false; }
    void tryloadGift() override;
    void loadGift(AdCallBack cb) override;
    bool showGift(AdCallBack) override { return false; }
    bool getFullLoaded(bool) override { return false; }
    bool getGiftLoaded() override { return false; }

  protected:
    void OnNetworkEvent(const engine::AdEvent&) override {}
};

}  // namespace decant
