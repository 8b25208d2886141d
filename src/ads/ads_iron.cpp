/*
 * Serves one mediation network to the ad facade: requests become network calls on ad handles kept
 * here, and network events become state flags and callbacks. Awake attaches the network; a request
 * made while there is none never reaches it. Interstitial and banner loads are answered later in
 * OnNetworkEvent, which compares handles so that the events of a replaced ad are ignored. Rewarded
 * videos are not loaded from here: a request only polls until one is ready or the wait runs out.
 * The banner lives in dicBanner[0] whatever type the caller passes, and its failed loads are
 * retried until BNTryLoad reaches toTryLoad.
 */
#include "ads/ads_iron.h"

#include "platform/app_state.h"
#include "platform/scene.h"

namespace decant {

void AdsIron::Awake() {
    AdsBase::Awake();
    // The network with its app key and every event, before anything can ask for an ad.
    Attach(engine::Ads::Network(getname(), engine::RewardedLoading::ByItself),
           engine::RewardedLoading::ByItself);
    // The lambda captures this, so the connection is held in a member and does not outlive the
    // adapter.
    pauseLink_ = engine::ScopedConnection<bool>(engine::AppState::onPause,
                                                [this](bool paused) { OnApplicationPause(paused); });
}

void AdsIron::OnApplicationPause(bool paused) {
    if (network) network->SetPaused(paused);
}

// The network reports a ready video by its handle, and handle 0 means that none is ready.
bool AdsIron::RewardedAvailable() const {
    return network && network->ReadyRewarded() != 0;
}

// Asks the network anew on each call instead of storing a handle, because the network replaces its
// videos by itself. Gives 0 when there is no network or no ready video.
engine::AdHandle AdsIron::GiftHandle() {
    return network ? network->ReadyRewarded() : 0;
}

// ---- interstitial ----------------------------------------------------------------------------

bool AdsIron::getFullLoaded(bool) {
    return isFullLoaded;
}

void AdsIron::tryLoadFull(bool) {
    // With the tries used up, the waiting callback hears the failure inside this call and no load
    // starts.
    if (FullTryLoad >= toTryLoad) {
        TraceLine(" tryLoadFull over try");
        CallLoad(cbFullLoad, AD_LOAD_FAIL);
        return;
    }
    isFullLoading = true;
    isFullLoaded = false;
    if (!network) return;
    // The old interstitial must go before its handle is overwritten, since nothing else here keeps
    // that handle. A late load answer for it no longer matches fullAd and is ignored.
    if (fullAd) network->Destroy(fullAd);
    fullAd = network->Load({.format = engine::AdFormat::Interstitial, .unitId = fullId});
}

// ---- rewarded --------------------------------------------------------------------------------

bool AdsIron::getGiftLoaded() {
    // Either source is enough: the flag set by the last availability event or finished wait, or a
    // ready video found by asking the network now.
    return isGiftLoaded || RewardedAvailable();
}

void AdsIron::tryloadGift() {
    isGiftLoading = true;
    engine::StartCoroutine(*this, waitGiftReady());
}

// Checks at once, then up to six more times half a second apart, so a video that is ready after
// 1.2 s is found at the third wait, at 1.5 s. Without a waiting callback only the loading flag
// changes.
engine::Routine AdsIron::waitGiftReady() {
    TraceLine(" waitGiftReady");
    bool available = RewardedAvailable();
    for (int waits = 0; !available && waits < 6; ++waits) {
        co_await engine::Wait(0.5f);
        available = RewardedAvailable();
    }
    isGiftLoading = false;
    if (cbGiftLoad) {
        // Set before the callback runs, so that a callback asking getGiftLoaded sees the result of
        // this wait.
        isGiftLoaded = available;
        CallLoad(cbGiftLoad, available ? AD_LOAD_OK : AD_LOAD_FAIL);
    }
}

bool AdsIron::showGift(AdCallBack cb) {
    // Unlike the base, a refused show keeps the pending show callback.
    if (!getGiftLoaded()) return false;
    return AdsBase::showGift(std::move(cb));
}

// ---- banner: one, entry 0 --------------------------------------------------------------------

void AdsIron::loadBanner(int, AdCallBack cb) {
    // The callback is replaced even while a load is running, so the answer of that load goes to
    // the newest caller.
    cbBanner = std::move(cb);
    BannerType& b = dicBanner[0];
    if (b.isBNLoading) {
        TraceLine(" loadBanner isloading");
        return;
    }
    // Each new request gets the full number of tries; the retries go straight to tryLoadBanner and
    // keep the count.
    BNTryLoad = 0;
    tryLoadBanner(0);
}

void AdsIron::tryLoadBanner(int) {
    BannerType& b = dicBanner[0];
    // With toTryLoad at 3, the first load and two retries may fail; the third failure raises
    // BNTryLoad to 3 and the caller hears AD_LOAD_FAIL.
    if (BNTryLoad >= toTryLoad) {
        TraceLine(" tryLoadBanner over trycount");
        CallLoad(cbBanner, AD_LOAD_FAIL);
        return;
    }
    b.isBNLoading = true;
    b.isBNloaded = false;
    b.isShowing = false;
    if (!network) return;
    if (b.banner) network->Destroy(b.banner);
    b.banner =
        network->Load({.format = engine::AdFormat::Banner,
                       .unitId = bannerId,
                       .bannerType = 0,
                       .edge = b.posBanner == 0 ? engine::BannerEdge::Top : engine::BannerEdge::Bottom});
}

// Returns true only if a loaded banner is up when the call ends; the callback is then not used.
// Otherwise a load starts, or one already running is joined, and the banner appears on its Loaded
// event.
bool AdsIron::showBanner(int, int pos, AdCallBack cb) {
    BannerType& b = dicBanner[0];
    // Set before any load, because the Loaded event reads it to decide between showing and hiding
    // the banner.
    b.isBNShow = true;
    if (b.isBNloaded) {
        if (!b.isShowing && network) network->ShowBanner(b.banner);
        b.isShowing = true;
        return true;
    }
    // Must be stored before loadBanner, since tryLoadBanner picks the screen edge from it: 0 is
    // the top, any other value the bottom.
    b.posBanner = pos;
    loadBanner(0, std::move(cb));
    return false;
}

void AdsIron::hideBanner(int) {
    BannerType& b = dicBanner[0];
    // Also covers a load still running: when it finishes, the Loaded event finds the wish gone and
    // keeps the banner hidden.
    b.isBNShow = false;
    if (network && b.banner) network->HideBanner(b.banner);
    b.isShowing = false;
}

void AdsIron::destroyBanner(int) {
    // Only marks the banner as not loaded; the handle stays until tryLoadBanner destroys it before
    // the next load.
    dicBanner[0].isBNloaded = false;
}

// ---- events ----------------------------------------------------------------------------------

void AdsIron::OnNetworkEvent(const engine::AdEvent& e) {
    using K = engine::AdEventKind;
    switch (e.format) {
        case engine::AdFormat::Interstitial:
            // An Opened event counts only for the current show, so one from an earlier show cannot
            // report AD_SHOW to the newer callback.
            if (e.kind == K::Opened && e.show != fullShow) return;
            if ((e.kind == K::Loaded || e.kind == K::LoadFailed) && e.ad != fullAd) return;
            switch (e.kind) {
                case K::Loaded:
                    FullLoaded(false);
                    break;
                case K::LoadFailed:
                    TraceLine(" HandleInterstitialAdDidFailWithError");
                    FullLoadFailed(false);
                    break;
                case K::Opened:
                    if (cbFullShow) cbFullShow(AD_SHOW);
                    break;
                case K::Closed:
                    FullClosed(e.show);
                    break;
                case K::ShowFailed:
                    FullShowFailed(e.show, e.error);
                    break;
                default:
                    break;
            }
            break;
        case engine::AdFormat::Rewarded:
            switch (e.kind) {
                // Comes without a load request, whenever the network's own stock of videos
                // changes, so it overrides what the last wait found.
                case K::Availability:
                    isGiftLoaded = e.available;
                    isGiftLoading = false;
                    GiftTryLoad = 0;
                    break;
                // Both kinds lead to the same reward handler, which gets the show they belong to.
                case K::RewardEarned:
                case K::Completed:
                    GiftRewarded(e.show);
                    break;
                case K::Closed:
                    GiftClosed(e.show);
                    break;
                case K::ShowFailed:
                    TraceLine(" rw RewardedVideoAdShowFailedEvent err=" + e.error);
                    GiftShowFailed(e.show, true);
                    break;
                default:
                    break;
            }
            break;
        case engine::AdFormat::Banner: {
            BannerType& b = dicBanner[0];
            if (e.ad != b.banner) return;
            if (e.kind == K::Loaded) {
                b.isBNloaded = true;
                b.isBNLoading = false;
                BNTryLoad = 0;
                // Three cases: wanted but not up is shown, not wanted is hidden, and wanted and
                // already up is left alone.
                if (b.isBNShow && !b.isShowing) {
                    network->ShowBanner(b.banner);
                    b.isShowing = true;
                } else if (!b.isBNShow) {
                    network->HideBanner(b.banner);
                }
                CallLoad(cbBanner, AD_LOAD_OK);
            } else if (e.kind == K::LoadFailed && !b.isBNloaded) {
                b.isBNloaded = false;
                b.isBNLoading = false;
                // The retry is queued and may run after the adapter is gone, so it holds a weak
                // reference and does nothing in that case.
                engine::Weak<AdsIron> self(this);
                Queue([self] {
                    if (AdsIron* a = self.Get()) {
                        a->BNTryLoad++;
                        a->tryLoadBanner(0);
                    }
                });
            }
            break;
        }
    }
}

}  // namespace decant
