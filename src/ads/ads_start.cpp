/*
 * Answers each load with AD_LOAD_FAIL before the call returns, so a load walk that reaches this
 * slot moves on to the next network at once.
 */
#include "ads/ads_start.h"

#include "platform/log.h"

namespace decant {

void AdsStart::tryLoadFull(bool) {
    engine::Trace("start tryLoadFull not enable");
    CallLoad(cbFullLoad, AD_LOAD_FAIL);
}

void AdsStart::loadFull(bool isOpenAds, AdCallBack cb) {
    // Stored first, because tryLoadFull takes the callback to answer from this member.
    cbFullLoad = std::move(cb);
    tryLoadFull(isOpenAds);
}

void AdsStart::tryloadGift() {
    engine::Trace("start tryloadGift not enbale");
    CallLoad(cbGiftLoad, AD_LOAD_FAIL);
}

void AdsStart::loadGift(AdCallBack cb) {
    cbGiftLoad = std::move(cb);
    tryloadGift();
}

void AdsStart::tryLoadBanner(int) {
    engine::Trace("start RequestBanner not enable");
    CallLoad(cbBanner, AD_LOAD_FAIL);
}

void AdsStart::loadBanner(int type, AdCallBack cb) {
    cbBanner = std::move(cb);
    tryLoadBanner(type);
}

bool AdsStart::showBanner(int, int, AdCallBack cb) {
    // Answers the caller's callback directly and leaves a stored cbBanner alone.
    if (cb) cb(AD_LOAD_FAIL);
    return false;
}

}  // namespace decant
