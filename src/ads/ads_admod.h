#pragma once
// The adapter of the second network: an ordinary and an app-open interstitial unit, one rewarded
// object per load, a standard banner (type 0) and a medium rectangle (type 1).
#include "ads/ads_base.h"

namespace decant {

class AdsAdmod : public AdsBase {
  public:
    // The test device registered with interstitial and rewarded requests (a setting).
    std::string testDeviceId = "33BE2250B43518CCDA7DE426D04EE231";

    std::string getname() override { return "adsmob"; }
    void tryLoadBanner(int type) override;
    void loadBanner(int type, AdCallBack cb) override;
    bool showBanner(int type, int pos, AdCallBack cb) override;
    using AdsBase::showBanner;
    void hideBanner(int type) override;
    void destroyBanner(int type) override;
    void tryLoadFull(bool isOpenAds) override;
    void tryloadGift() override;
    void InitAds() override;
    bool getFullLoaded(bool isOpenads) override;
    bool getGiftLoaded() override;

  protected:
    void OnNetworkEvent(const engine::AdEvent& e) override;
    engine::AdHandle FullHandle(bool isOpenAds) override { return isOpenAds ? openAds : full; }
    engine::AdHandle GiftHandle() override { return gift; }

  private:
    engine::AdHandle banner = 0, bannerRect = 0;
    engine::AdHandle full = 0, openAds = 0, gift = 0;
    engine::AdHandle& BannerObject(int type) { return type == 1 ? bannerRect : banner; }
    void OnBannerEvent(const engine::AdEvent& e);
};

}  // namespace decant
