/*
 * Turns the platform's app-open request into an interstitial, provided GameHelper finds one due.
 */
#include "ads/my_ads_helper_bridge.h"

#include "ads/ads_helper.h"
#include "backend/game_helper.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace decant {

void MyAdsHelperBridge::Awake() {
    if (!TakeInstance()) scene().Destroy(gameObject());
}

void MyAdsHelperBridge::showOpenAds(const std::string& description) {
    engine::Log::Info("mysdk: call here=" + description);
    if (!GameHelper::AppOpenAdDue("mysdk: cfcountopenshow=")) return;
    // A request that arrives while there is no AdsHelper is dropped, and no callback follows the
    // show.
    if (AdsHelper::Instance) AdsHelper::Instance->showFull(true, 99, false, nullptr);
}

}  // namespace decant
