/*
 * Turns load and show requests into calls on the network's ad handles, and the network's events
 * back into the loading flags and callbacks of AdsBase. Each load first destroys the unit's
 * previous object and stores the new handle in the same member. Results arrive later through
 * OnNetworkEvent, which compares load events with the stored handles so that those of a replaced
 * object are dropped. Try counters limit repeated loads: once one reaches toTryLoad, the waiting
 * callback hears AD_LOAD_FAIL instead.
 */
#include "ads/ads_admod.h"

#include <string_view>

namespace decant {
namespace {

std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    size_t a = s.find_first_not_of(ws);
    // Only blanks, or nothing, gives an empty id; without this exit the substring would start at
    // npos and throw.
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(ws);
    return std::string(s.substr(a, b - a + 1));
}

}  // namespace

void AdsAdmod::InitAds() {
    Attach(engine::Ads::Network(getname(), engine::RewardedLoading::OnRequest),
           engine::RewardedLoading::OnRequest);
}

// ---- interstitial: ordinary and app-open units -----------------------------------------------

bool AdsAdmod::getFullLoaded(bool isOpenads) {
    const engine::AdHandle h = isOpenads ? openAds : full;
    // Either the flag or the network's own answer is enough. A zero handle means no object was
    // requested, so the network is not asked about it.
    return (isOpenads ? isOpenAdsLoaded : isFullLoaded) || (network && h && network->IsLoaded(h));
}

void AdsAdmod::tryLoadFull(bool isOpenAds) {
    // One counter covers the ordinary and the app-open unit, so tries of either use up the same
    // limit.
    if (FullTryLoad >= toTryLoad) {
        TraceLine(std::to_string(adsType) + " tryLoadFull over try");
        CallLoad(cbFullLoad, AD_LOAD_FAIL);
        return;
    }
    isFullLoading = true;
    (isOpenAds ? isOpenAdsLoaded : isFullLoaded) = false;
    fullOpenAdsLoad = isOpenAds;
    if (!network) return;
    // A reference, so the handle from Load lands in the member that OnNetworkEvent compares with;
    // a copy would make the Loaded event look stale.
    engine::AdHandle& unit = isOpenAds ? openAds : full;
    if (unit) network->Destroy(unit);
    network->RegisterTestDevice(testDeviceId);
    unit = network->Load(
        {.format = engine::AdFormat::Interstitial, .unitId = Trim(isOpenAds ? splashId : fullId)});
}

// ---- rewarded --------------------------------------------------------------------------------

bool AdsAdmod::getGiftLoaded() {
    return isGiftLoaded || (network && gift && network->IsLoaded(gift));
}

void AdsAdmod::tryloadGift() {
    if (GiftTryLoad >= toTryLoad) {
        TraceLine(std::to_string(adsType) + " tryloadGift over try");
        CallLoad(cbGiftLoad, AD_LOAD_FAIL);
        return;
    }
    isGiftLoading = true;
    // Cleared before the new request because getGiftLoaded trusts this flag alone, and would
    // otherwise report a video ready while its replacement is still loading.
    isGiftLoaded = false;
    if (!network) return;
    if (gift) network->Destroy(gift);
    network->RegisterTestDevice(testDeviceId);
    gift = network->Load({.format = engine::AdFormat::Rewarded, .unitId = Trim(giftId)});
}

// ---- banners ---------------------------------------------------------------------------------

void AdsAdmod::loadBanner(int type, AdCallBack cb) {
    // Replaced even when a load is already running, so the newest caller hears its result. There
    // is one callback slot for both banner types.
    cbBanner = std::move(cb);
    if (dicBanner[type].isBNLoading) {
        TraceLine(std::to_string(adsType) + " loadBanner isloading");
        return;
    }
    // Reset here and not in tryLoadBanner, which the failure event calls again: a reset there
    // would make the retries endless.
    BNTryLoad = 0;
    tryLoadBanner(type);
}

void AdsAdmod::tryLoadBanner(int type) {
    BannerType& b = dicBanner[type];
    // With toTryLoad at 2, the first failure raises the counter to 1 and loads again, and the
    // second raises it to 2 and ends here with AD_LOAD_FAIL.
    if (BNTryLoad >= toTryLoad) {
        TraceLine(std::to_string(adsType) + " tryLoadBanner over trycount");
        CallLoad(cbBanner, AD_LOAD_FAIL);
        return;
    }
    if (!network) return;
    engine::AdHandle& object = BannerObject(type);
    if (object) {
        network->HideBanner(object);
        network->Destroy(object);
    }
    b.isBNLoading = true;
    b.isBNloaded = false;
    object = network->Load({.format = engine::AdFormat::Banner,
                            .unitId = Trim(bannerId),
                            .bannerType = type == 1 ? 1 : 0,
                            .edge = b.posBanner == 0 ? engine::BannerEdge::Top : engine::BannerEdge::Bottom});
    b.banner = object;
}

bool AdsAdmod::showBanner(int type, int pos, AdCallBack cb) {
    BannerType& b = dicBanner[type];
    b.isBNShow = true;
    engine::AdHandle object = BannerObject(type);
    if (object && b.isBNloaded && network) {
        b.isBNHide = false;
        network->ShowBanner(object);
        b.isShowing = true;
        if (cb) cb(AD_SHOW);
        return true;
    }
    // Must be stored before loadBanner, since tryLoadBanner reads it to choose the edge: 0 is the
    // top, anything else the bottom. isBNShow is already set, so the Loaded event shows the
    // banner.
    b.posBanner = pos;
    loadBanner(type, std::move(cb));
    return false;
}

void AdsAdmod::hideBanner(int type) {
    BannerType& b = dicBanner[type];
    // Cleared even when nothing is loaded yet, so that a banner still on its way is hidden on
    // arrival instead of shown.
    b.isBNShow = false;
    if (b.isBNloaded && network) {
        b.isBNHide = true;
        network->HideBanner(BannerObject(type));
        b.isShowing = false;
    }
}

void AdsAdmod::destroyBanner(int type) {
    BannerType& b = dicBanner[type];
    engine::AdHandle& object = BannerObject(type);
    if (object && network) {
        network->HideBanner(object);
        network->Destroy(object);
    }
    // With the handle zeroed, late events that carry the old one no longer match in OnBannerEvent,
    // and showBanner takes its loading path.
    object = 0;
    b.banner = 0;
    b.isBNloaded = false;
    b.isShowing = false;
}

void AdsAdmod::OnBannerEvent(const engine::AdEvent& e) {
    // The type is worked out from the handle. The zero test keeps an event without an object from
    // matching a rectangle that was never loaded.
    const int type = e.ad != 0 && e.ad == bannerRect ? 1 : 0;
    if (e.ad != BannerObject(type)) return;  // a destroyed object
    BannerType& b = dicBanner[type];
    if (e.kind == engine::AdEventKind::Loaded) {
        b.isBNloaded = true;
        b.isBNLoading = false;
        BNTryLoad = 0;
        if (b.isBNShow) {
            b.isBNHide = false;
            network->ShowBanner(e.ad);
            b.isShowing = true;
        } else {
            network->HideBanner(e.ad);
        }
        CallLoad(cbBanner, AD_LOAD_OK);
    } else if (e.kind == engine::AdEventKind::LoadFailed) {
        b.isBNLoading = false;
        BNTryLoad++;
        tryLoadBanner(type);
    } else if (e.kind == engine::AdEventKind::Closed) {
        BNTryLoad = 0;
    }
}

// ---- events ----------------------------------------------------------------------------------

void AdsAdmod::OnNetworkEvent(const engine::AdEvent& e) {
    using K = engine::AdEventKind;
    switch (e.format) {
        case engine::AdFormat::Banner:
            OnBannerEvent(e);
            break;
        case engine::AdFormat::Interstitial: {
            // openAds is zero until its first load, so a zero handle must not count as the
            // app-open unit.
            const bool open = e.ad != 0 && e.ad == openAds;
            switch (e.kind) {
                case K::Loaded:
                    if (e.ad == full || e.ad == openAds) FullLoaded(open);
                    break;
                case K::LoadFailed:
                    if (e.ad != full && e.ad != openAds) break;
                    TraceLine(std::to_string(adsType) + " HandleInterstitialFailedToLoad");
                    FullLoadFailed(open);
                    break;
                case K::Opened:
                    // An interstitial that opened gives later loads their full number of tries
                    // again.
                    FullTryLoad = 0;
                    break;
                case K::Closed:
                    // Closes and failed shows are matched by the show and not the handle, so they
                    // still get through when the unit has been loaded anew meanwhile.
                    FullClosed(e.show);
                    break;
                // The network's own mapping drops this, which leaves the caller waiting for a
                // close that never comes: report it as the mediation adapter does.
                case K::ShowFailed:
                    FullShowFailed(e.show, e.error);
                    break;
                default:
                    break;
            }
            break;
        }
        case engine::AdFormat::Rewarded:
            switch (e.kind) {
                case K::Loaded:
                    if (e.ad == gift) GiftLoaded();
                    break;
                case K::LoadFailed:
                    if (e.ad == gift) GiftLoadFailed();
                    break;
                case K::Opened:
                    GiftStarted(e.show);
                    break;
                case K::RewardEarned:
                    GiftRewarded(e.show);
                    break;
                case K::Closed:
                    GiftClosed(e.show);
                    break;
                // Likewise: AD_REWARD_FAIL then AD_SHOW_FAIL, so the caller stops waiting.
                case K::ShowFailed:
                    GiftShowFailed(e.show, true);
                    break;
                default:
                    break;
            }
            break;
    }
}

}  // namespace decant
