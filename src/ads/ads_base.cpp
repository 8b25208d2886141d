/*
 * Keeps the load and show state that concrete ad adapters share. A load request starts a cycle
 * whose actual attempts are made by the subclass in tryLoadFull or tryloadGift; the outcome comes
 * back through the Loaded and LoadFailed steps, which set the flags and either answer the stored
 * callback or ask for another try. A show uses up the loaded flag, stores the caller's callback
 * and remembers the id from network->Show, so that later events can be matched to it. A show needs
 * a network from Attach, whose listener queues events to OnNetworkEvent. After a close, the helper
 * may be asked to load the next ad.
 */
#include "ads/ads_base.h"

#include "ads/ads_helper.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "backend/main_thread_dispatcher.h"

namespace decant {

void AdsBase::Awake() {
    isFullLoading = isFullLoaded = isOpenAdsLoaded = false;
    isGiftLoading = isGiftLoaded = false;
    isNTLoading = isNTloaded = false;
    appId = android_app_id;
    bannerId = android_bn_id;
    nativeId = android_native_id;
    splashId = android_splash_id;
    fullId = android_full_id;
    giftId = android_gift_id;
    dicBanner[0] = BannerType{};
    dicBanner[1] = BannerType{};
    // Comes last so that an override of InitAds finds the ids and both banner slots ready; Attach,
    // for one, passes appId to the network.
    InitAds();
}

void AdsBase::InitAds() {}

AdsBase::~AdsBase() {
    if (network) network->Initialize(appId, nullptr);
}

void AdsBase::TraceLine(const std::string& tail) {
    engine::Trace(getname() + tail);
}

// Without a dispatcher the action runs before Queue returns, so a caller must finish its own state
// changes first, as SettleGift does.
void AdsBase::Queue(std::function<void()> action) {
    if (MainThreadDispatcher::Exists()) {
        try {
            MainThreadDispatcher::Enqueue(std::move(action));
            return;
        } catch (const std::exception&) {
            // The dispatcher went away between the check and the call: run it here.
        }
    }
    action();
}

void AdsBase::CallLoad(AdCallBack& pending, AD_State state) {
    AdCallBack cb = std::move(pending);
    // Cleared before the call so that a callback which starts another load can store a new
    // callback in the same slot without losing it.
    pending = nullptr;
    if (cb) cb(state);
}

void AdsBase::Attach(std::shared_ptr<engine::AdNetwork> net, engine::RewardedLoading) {
    network = std::move(net);
    if (!network) return;
    engine::Weak<AdsBase> self(this);
    network->Initialize(appId, [self](const engine::AdEvent& e) {
        // Network thread: nothing of the adapter is touched here.
        try {
            // The event is copied because the queued action can run after this listener call has
            // returned. The weak handle is resolved on the main thread, where a destroyed adapter
            // shows up as null.
            MainThreadDispatcher::Enqueue([self, e] {
                if (AdsBase* a = self.Get()) a->OnNetworkEvent(e);
            });
        } catch (const std::exception&) {
            // No dispatcher (the scene is going away): the event has no one to reach.
        }
    });
}

// ---- defaults for what the game does not use ---------------------------------------------------

bool AdsBase::showBanner(int, BannerRect, AdCallBack cb) {
    // Answers at once, so a caller that goes through several networks can move on to the next.
    if (cb) cb(AD_LOAD_FAIL);
    return false;
}
void AdsBase::tryLoadNative() {}
void AdsBase::loadNative(AdCallBack cb) {
    if (cb) cb(AD_LOAD_FAIL);
}
bool AdsBase::showNative(int, AdCallBack cb) {
    if (cb) cb(AD_LOAD_FAIL);
    return false;
}
void AdsBase::hideNative() {}

// ---- load cycle ------------------------------------------------------------------------------

void AdsBase::loadFull(bool isOpenAds, AdCallBack cb) {
    // Replaces the callback of an earlier request. If a load is already running, no second one
    // starts and the new callback takes over its result.
    cbFullLoad = std::move(cb);
    if (isFullLoading || getFullLoaded(isOpenAds)) {
        TraceLine(" loadFull isloading or isloaded");
        return;
    }
    fullOpenAdsLoad = isOpenAds;
    // The first try sees 0. FullLoadFailed adds one before it calls tryLoadFull again, so the
    // second try sees 1 and the third 2.
    FullTryLoad = 0;
    tryLoadFull(isOpenAds);
}

void AdsBase::loadGift(AdCallBack cb) {
    cbGiftLoad = std::move(cb);
    if (isGiftLoading || getGiftLoaded()) {
        TraceLine(" loadGift isloading or isloaded");
        return;
    }
    GiftTryLoad = 0;
    tryloadGift();
}

bool AdsBase::getFullLoaded(bool isOpenads) {
    return isOpenads ? isOpenAdsLoaded : isFullLoaded;
}

bool AdsBase::getGiftLoaded() {
    return isGiftLoaded;
}

void AdsBase::FullLoaded(bool open) {
    FullTryLoad = 0;
    isFullLoading = false;
    (open ? isOpenAdsLoaded : isFullLoaded) = true;
    // The flags are set before this call because the callback may show the ad at once, and
    // showFull checks them.
    CallLoad(cbFullLoad, AD_LOAD_OK);
}

void AdsBase::FullLoadFailed(bool open) {
    isFullLoading = false;
    (open ? isOpenAdsLoaded : isFullLoaded) = false;
    // The load callback stays pending here; the subclass's tryLoadFull sees the raised count and
    // carries the cycle on. With a dispatcher the retry runs from the queue, so a series of quick
    // failures does not nest calls.
    engine::Weak<AdsBase> self(this);
    Queue([self, open] {
        if (AdsBase* a = self.Get()) {
            a->FullTryLoad++;
            a->tryLoadFull(open);
        }
    });
}

void AdsBase::GiftLoaded() {
    GiftTryLoad = 0;
    isGiftLoading = false;
    isGiftLoaded = true;
    CallLoad(cbGiftLoad, AD_LOAD_OK);
}

void AdsBase::GiftLoadFailed() {
    isGiftLoading = false;
    isGiftLoaded = false;
    engine::Weak<AdsBase> self(this);
    Queue([self] {
        if (AdsBase* a = self.Get()) {
            a->GiftTryLoad++;
            a->tryloadGift();
        }
    });
}

// ---- shows -----------------------------------------------------------------------------------

bool AdsBase::showFull(bool isOpenAds, AdCallBack cb) {
    // The callback of an earlier show is dropped even if this call then returns false. On false,
    // cb is not stored or called, and the return value is the caller's only answer.
    cbFullShow = nullptr;
    if (!getFullLoaded(isOpenAds) || !network) return false;
    (isOpenAds ? isOpenAdsLoaded : isFullLoaded) = false;
    FullTryLoad = 0;
    cbFullShow = std::move(cb);
    fullOpenAdsShow = isOpenAds;
    // Network events go through the main-thread queue, so the id is stored before an event of this
    // show is handled.
    fullShow = network->Show(FullHandle(isOpenAds));
    return true;
}

bool AdsBase::showGift(AdCallBack cb) {
    cbGiftShow = nullptr;
    if (!getGiftLoaded() || !network) return false;
    const engine::AdHandle ad = GiftHandle();
    isGiftLoaded = false;
    GiftTryLoad = 0;
    // An earlier rewarded show may have set this and then been replaced before its close; left
    // true, it would pay out for the new show.
    isRewardCom = false;
    cbGiftShow = std::move(cb);
    giftShow = {.id = network->Show(ad), .closed = false, .settled = false};
    return true;
}

void AdsBase::FullClosed(uint64_t show) {
    AdCallBack cb = show == fullShow ? std::move(cbFullShow) : nullptr;
    cbFullShow = nullptr;
    isFullLoading = false;
    (fullOpenAdsShow ? isOpenAdsLoaded : isFullLoaded) = false;
    FullTryLoad = 0;
    if (cb) cb(AD_CLOSE);
    onFullClose();
}

void AdsBase::FullShowFailed(uint64_t show, const std::string& error) {
    TraceLine(" InterstitialAdShowFailedEvent err=" + error);
    if (show != fullShow || !cbFullShow) return;  // no pending show: ignored
    // Taken out and cleared first, because the callback may start another show that stores its own
    // callback here.
    AdCallBack cb = std::move(cbFullShow);
    cbFullShow = nullptr;
    isFullLoading = false;
    (fullOpenAdsShow ? isOpenAdsLoaded : isFullLoaded) = false;
    cb(AD_SHOW_FAIL);
    onFullClose();
}

void AdsBase::GiftStarted(uint64_t show) {
    GiftTryLoad = 0;
    if (show != giftShow.id || giftShow.settled || !cbGiftShow) return;
    // Called in place and kept, since the reward and close states of the same show still have to
    // go through it.
    cbGiftShow(AD_SHOW);
}

// A reward before the close is just remembered, and GiftClosed settles the show. A reward after
// the close settles it here, and the waiting grace timer then finds nothing left to do.
void AdsBase::GiftRewarded(uint64_t show) {
    if (show != giftShow.id || giftShow.settled) {
        TraceLine(" rw reward event for a settled show, ignored");
        return;
    }
    isRewardCom = true;
    // The reward came after the close, within the grace wait: it still counts.
    if (giftShow.closed) SettleGift(AD_REWARD_OK, AD_CLOSE);
}

void AdsBase::GiftClosed(uint64_t show) {
    if (show != giftShow.id || giftShow.settled || giftShow.closed) {
        // A close for a replaced show cannot settle the current one but still lets the next load
        // start. A repeated close of the current show does nothing.
        if (show != giftShow.id) onGiftClose();
        return;
    }
    giftShow.closed = true;
    if (isRewardCom) {
        TraceLine(" rw _cbAD reward");
        SettleGift(AD_REWARD_OK, AD_CLOSE);
        return;
    }
    engine::Weak<AdsBase> self(this);
    // Checks the id and the settlement again because both can change during the wait. With the
    // default 0.4 s, a close at 10.0 s and a reward at 10.2 s settle as AD_REWARD_OK; at 10.4 s
    // this finds the show settled and returns.
    auto settle = [self, show] {
        AdsBase* a = self.Get();
        if (!a || a->giftShow.id != show || a->giftShow.settled) return;
        a->TraceLine(" rw _cbAD fail");
        a->SettleGift(AD_REWARD_FAIL, AD_CLOSE);
    };
    if (rewardGraceSeconds <= 0)
        settle();
    else
        Invoke(settle, rewardGraceSeconds);
}

void AdsBase::GiftShowFailed(uint64_t show, bool report) {
    if (show != giftShow.id || giftShow.settled) return;
    // Without a report the show stays unsettled, so a later reward or close for it is still
    // accepted.
    if (!report) {
        GiftTryLoad = 0;
        return;
    }
    SettleGift(AD_REWARD_FAIL, AD_SHOW_FAIL);
}

void AdsBase::SettleGift(AD_State first, AD_State last) {
    // All show state is finished before the first Queue call, which may run the caller's callback
    // immediately.
    giftShow.settled = true;
    AdCallBack cb = std::move(cbGiftShow);
    cbGiftShow = nullptr;
    isGiftLoading = false;
    isGiftLoaded = false;
    isRewardCom = false;
    // Two actions, so the reward state always reaches the caller before the close.
    Queue([cb, first] {
        if (cb) cb(first);
    });
    // The action holds its own copy of the callback, so the caller hears the last state even if
    // the adapter is gone; the reload alone needs a live adapter.
    engine::Weak<AdsBase> self(this);
    Queue([self, cb, last] {
        if (cb) cb(last);
        if (AdsBase* a = self.Get()) a->onGiftClose();
    });
}

void AdsBase::onFullClose() {
    // advhelper is null until the helper takes the adapter in, and then there is no reload.
    if (advhelper && advhelper->reloadFullAfterClose)
        advhelper->loadFull4ThisTurn(false, 100, false, nullptr);
}

void AdsBase::onGiftClose() {
    if (advhelper && advhelper->reloadGiftAfterClose) advhelper->loadGift4ThisTurn(nullptr);
}

}  // namespace decant
