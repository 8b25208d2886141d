#pragma once
// The contract every ad network adapter meets for the facade: load and show banners,
// interstitials and rewarded videos, say whether one is loaded, and report progress to an
// AdCallBack with AD_State values.
//
// Network events arrive on a network thread; the adapter hands each one to the main thread
// (MainThreadDispatcher) before it touches any flag or callback, so adapter state is main-thread
// only. A rewarded show is settled exactly once (see GiftShow): one AD_REWARD_OK or
// AD_REWARD_FAIL, then AD_CLOSE (or AD_SHOW_FAIL), whatever the network sends afterwards.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ads/ad_state.h"
#include "platform/ads_sdk.h"
#include "platform/object.h"

namespace decant {

class AdsHelper;

struct BannerType {
    bool isBNLoading = false;
    bool isBNloaded = false;
    bool isBNShow = false;  // the facade wants it visible
    bool isBNHide = false;  // hidden by hideBanner while loaded
    bool isBNHasLoaded = false;
    int posBanner = 0;  // 0 top of the screen, other values bottom
    engine::AdHandle banner = 0;
    int typeSize = 0;
    bool isShowing = false;
};

// A rectangle for the banner variant the game does not use.
struct BannerRect {
    float x = 0, y = 0, w = 0, h = 0;
};

class AdsBase : public engine::Behaviour {
  public:
    AdsHelper* advhelper = nullptr;
    int toTryLoad = 2;
    int adsType = 0;
    std::string android_app_id, android_bn_id, android_native_id, android_splash_id, android_full_id,
        android_gift_id;
    std::string ios_app_id, ios_bn_id, ios_native_id, ios_splash_id, ios_full_id, ios_gift_id;
    std::string appId, bannerId, nativeId, splashId, fullId, giftId;
    bool isuse = false;
    int BNTryLoad = 0;
    std::map<int, BannerType> dicBanner;
    AdCallBack cbBanner;
    bool isNTLoading = false, isNTloaded = false;
    int NTTryLoad = 0;
    AdCallBack cbNative;
    bool isFullLoading = false, isFullLoaded = false, isOpenAdsLoaded = false;
    int FullTryLoad = 0;
    bool isSplash = false;
    bool fullOpenAdsLoad = false, fullOpenAdsShow = false;
    AdCallBack cbFullLoad, cbFullShow;
    bool isGiftLoading = false, isGiftLoaded = false;
    int GiftTryLoad = 0;
    bool isRewardCom = false;
    AdCallBack cbGiftLoad, cbGiftShow;

    // How long a closed rewarded show waits for a reward event that comes after the close (some
    // networks send it later) before it is settled as not rewarded.
    float rewardGraceSeconds = 0.4f;

    virtual std::string getname() = 0;
    virtual void tryLoadBanner(int type) = 0;
    virtual void loadBanner(int type, AdCallBack cb) = 0;
    virtual bool showBanner(int type, int pos, AdCallBack cb) = 0;
    virtual bool showBanner(int type, BannerRect poscustom, AdCallBack cb);
    virtual void hideBanner(int type) = 0;
    virtual void destroyBanner(int type) = 0;
    virtual void tryLoadNative();
    virtual void loadNative(AdCallBack cb);
    virtual bool showNative(int pos, AdCallBack cb);
    virtual void hideNative();
    virtual void tryLoadFull(bool isOpenAds) = 0;
    virtual void loadFull(bool isOpenAds, AdCallBack cb);
    virtual bool showFull(bool isOpenAds, AdCallBack cb);
    virtual void tryloadGift() = 0;
    virtual void loadGift(AdCallBack cb);
    virtual bool showGift(AdCallBack cb);
    virtual void InitAds();
    virtual bool getFullLoaded(bool isOpenads);
    virtual bool getGiftLoaded();
    void onFullClose();
    void onGiftClose();

    void Awake() override;
    // The network outlives the scene: it stops telling this adapter anything.
    ~AdsBase() override;

  protected:
    // The network this adapter talks to (none for the stub).
    std::shared_ptr<engine::AdNetwork> network;
    engine::AdHandle fullAd = 0;  // the ordinary interstitial object
    engine::AdHandle openAd = 0;  // the app-open interstitial object
    engine::AdHandle giftAd = 0;  // the rewarded object

    // Makes `network` the adapter's network and initializes it with a listener that queues every
    // event to the main thread.
    void Attach(std::shared_ptr<engine::AdNetwork> net, engine::RewardedLoading loading);
    // On the main thread, for a live adapter.
    virtual void OnNetworkEvent(const engine::AdEvent& e) = 0;
    // The ad objects a show uses.
    virtual engine::AdHandle FullHandle(bool isOpenAds) { return isOpenAds ? openAd : fullAd; }
    virtual engine::AdHandle GiftHandle() { return giftAd; }

    // Queues `action` to the main thread; runs it at once when no dispatcher exists (tests of a
    // bare adapter keep their order either way).
    static void Queue(std::function<void()> action);
    // Gives a pending load callback its result, clearing it first so it is called at most once.
    static void CallLoad(AdCallBack& pending, AD_State state);

    // The interstitial show in progress: its show id and callback.
    uint64_t fullShow = 0;
    // Interstitial events shared by both networks.
    void FullClosed(uint64_t show);
    void FullShowFailed(uint64_t show, const std::string& error);

    // The rewarded show in progress. Settled exactly once: by the close (rewarded or not, after
    // the grace wait when no reward came yet), by a show failure, or never when a later show
    // replaced it. Events that carry another show id or come after the settlement are ignored.
    struct GiftShow {
        uint64_t id = 0;
        bool closed = false;
        bool settled = true;
    };
    GiftShow giftShow;
    void GiftStarted(uint64_t show);
    void GiftRewarded(uint64_t show);
    void GiftClosed(uint64_t show);
    void GiftShowFailed(uint64_t show, bool report);
    void SettleGift(AD_State first, AD_State last);

    // Load-cycle steps shared by both networks.
    void FullLoaded(bool open);
    void FullLoadFailed(bool open);
    void GiftLoaded();
    void GiftLoadFailed();

    // Trace line: name + tail.
    void TraceLine(const std::string& tail);
};

}  // namespace decant
