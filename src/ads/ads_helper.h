#pragma once
// The ad facade: every ad request of the game goes through AdsHelper::Instance. It asks its
// AdPolicy whether an interstitial ("full") or a rewarded video ("gift") may be shown now (daily
// caps, least time between shows, lowest level, chances between interstitials), walks the
// configured networks (NetworkWalk) to load or show one, keeps the ad counters (save/ad_keys.h),
// and reports a show's progress to the caller's AdCallBack on the main thread in a later frame.
//
// Sections: configuration and slots · what the game calls · hooks the scene wires · internals.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_policy.h"
#include "ads/ad_state.h"
#include "ads/ads_base.h"
#include "ads/ads_config.h"
#include "ads/network_walk.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/signal.h"
#include "platform/single_instance.h"

namespace decant {

class AdsHelper : public engine::SingleInstance<AdsHelper> {
  public:
    AdsHelper() : SingleInstance(this) {}

    // Network slots and their fixed ids; the scene fills the slots with ids 3, 0 and 4.
    static constexpr std::array<int, 8> kSlotIds{0, 10, 1, 2, 3, 4, 5, 6};
    std::array<AdsBase*, 8> adsSlots{};
    void SetSlot(int id, AdsBase* adapter);

    // Scene settings.
    bool reloadFullAfterClose = true;
    bool reloadGiftAfterClose = true;
    bool preloadFullAtStart = true;
    bool preloadGiftAtStart = true;
    int androidShowType = 1;  // default of the app-open ad type GameHelper reads
    int LowPoint4LogVipAds = 15;
    int StepPoint4LogVipAds = 5;

    // ---- what the game calls ----
    void showBanner(int type, int location);
    void hideBanner();
    bool isFull4Show(bool isOpenAds, bool isAll);
    // True when an interstitial started to show; the callback then hears of it on later frames.
    bool showFull(bool isSplash, int level, bool ischecknumover, AdCallBack cb);
    void loadFull4ThisTurn(bool isSplash, int level, bool ischecknumover, AdCallBack cb);
    void loadGift4ThisTurn(AdCallBack cb);
    bool isGift4Show(bool isAll);
    GiftResult showGift(AdCallBack cb);

    // ---- hooks the scene wires ----
    // Told when an interstitial starts: the session clears its pending start-up ad
    // (GameManager.showStartAds = false).
    engine::Signal<bool> showStartAds;
    // For the trace: "start" when a network was asked to show, then every state the show reports
    // (ToString of AD_State), by format ("full", "gift").
    engine::Signal<std::string_view, std::string_view> onAdState;  // format, state

    // ---- state, readable for tests and the debug overlay ----
    const ObjectAdsCf& config() const { return policy.settings; }
    int deltaloverCountFull = 100;
    int fullLeftToday() const;
    int giftLeftToday() const;

    void Awake() override;
    void Start() override;

  private:
    struct Lists {
        std::vector<AdsBase*> circle, re;
        size_t index = 0;
    };

    void DailyReset();
    void BuildLists();
    std::vector<AdsBase*> Lookup(const std::vector<int>& ids) const;
    Lists& ListsOf(AdKind kind);
    static NetworkWalk WalkOver(const Lists& l);
    static AdsBase* At(const Lists& l, NetworkWalk::Pick pick);
    AdCounters Counters() const;
    void CountShow(AdKind kind);
    void AdValueCheck();
    double NowMs() const;
    engine::Routine StartRoutine();

    // Show walk: the adapter that showed, or none.
    AdsBase* ShowWalk(AdKind kind, bool isSplash);
    // Load walk (for banners: a show that loads first) under the kind's current request.
    void StartLoadWalk(AdKind kind, bool isSplash);
    uint64_t& LoadGen(AdKind kind);
    // Hands `state` to the kind's pending load callback, once.
    void FinishLoad(AdKind kind, AD_State state);
    AdCallBack Forwarder(AdKind kind);

    AdPolicy policy;
    std::map<std::string, ObjectAdsCf> cfByCountry;
    std::map<int, AdsBase*> idMap;
    Lists full, gift, banner;
    AdCallBack cbFullLoad, cbFullShow, cbGiftLoad, cbGiftShow;
    // Bumped by every show request: a forwarder passes states on only for its own show.
    uint64_t fullShowGen = 0, giftShowGen = 0;
    // Bumped by every load request: an older walk stops.
    uint64_t fullLoadGen = 0, giftLoadGen = 0, bannerGen = 0;
    bool loadOnError = false;
    double tFullShow = -1, tGiftShow = -1;  // ms of the clock; -1 never
    // A rewarded video started and not yet closed (or failed): no interstitial goes over it.
    bool giftOpen = false;
    bool bannerWanted = false;
    int bannerType = 0, bannerLocation = 0;
};

}  // namespace decant
