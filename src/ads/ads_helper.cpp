#include "ads/ads_helper.h"

#include "backend/main_thread_dispatcher.h"
#include "platform/log.h"
#include "platform/time.h"

namespace decant {

void AdsHelper::Later(int frames, const AdCallBack& cb, AD_State state) {
    if (!cb) return;
    pending_.push_back({engine::Time::frameCount() + frames, cb, state});
}

void AdsHelper::Update() {
    const int64_t now = engine::Time::frameCount();
    while (!pending_.empty() && pending_.front().frame <= now) {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        if (MainThreadDispatcher::Exists())
            MainThreadDispatcher::Enqueue([cb = std::move(p.cb), s = p.state] { cb(s); });
        else
            p.cb(p.state);
    }
}

void AdsHelper::showBanner(int, int) {
    engine::Trace("ads: banner requested, no network");
}

bool AdsHelper::isFull4Show(bool, bool) {
    return simulateFill_;
}

bool AdsHelper::showFull(bool, int, bool, AdCallBack cb) {
    if (!simulateFill_) {
        loadFull4ThisTurn(false, 0, false, nullptr);
        return false;
    }
    // The facade clears the start-up flag when an interstitial starts.
    showStartAds(false);
    Later(1, cb, AD_SHOW);
    Later(2, cb, AD_CLOSE);
    return true;
}

void AdsHelper::loadFull4ThisTurn(bool, int, bool, AdCallBack cb) {
    Later(1, cb, simulateFill_ ? AD_LOAD_OK : AD_LOAD_FAIL);
}

void AdsHelper::loadGift4ThisTurn(AdCallBack cb) {
    // A rewarded load never reports success to its caller.
    if (!simulateFill_) Later(1, cb, AD_LOAD_FAIL);
}

bool AdsHelper::isGift4Show(bool) {
    return simulateFill_;
}

int AdsHelper::showGift(AdCallBack cb) {
    if (!simulateFill_) {
        loadGift4ThisTurn(nullptr);
        return -2;
    }
    Later(1, cb, AD_SHOW);
    Later(2, cb, simulateRewardFail_ ? AD_REWARD_FAIL : AD_REWARD_OK);
    Later(3, cb, AD_CLOSE);
    return 0;
}

}  // namespace decant
