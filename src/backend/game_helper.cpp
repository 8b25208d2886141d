/*
 * Forwards vibration, review and store requests to the device plugin and decides from stored prefs
 * whether a launch shows an app-open ad.
 */
#include "backend/game_helper.h"

#include <string>

#include "platform/log.h"
#include "platform/prefs.h"

namespace decant {

void GameHelper::Vibrate(engine::VibrationKind kind) {
    engine::Device::Plugin().Vibrate(kind);
}

void GameHelper::showAppOpenAd() {
    using engine::Prefs;
    const int launches = Prefs::GetInt("count_open_show_ads_open", 0);
    const int needed = Prefs::GetInt("cf_count_open_show_ads_open", -1);
    const int lowest = Prefs::GetInt("cf_open_ad_level_show", 3);
    const int level = Prefs::GetInt("play_level", 1);
    engine::Log::Info("mysdk: showAppOpenAd cfcountopenshow=" + std::to_string(needed) +
                      ", countopenshow=" + std::to_string(launches) + ", cflv=" + std::to_string(lowest) +
                      ", lv=" + std::to_string(level));
    // With the default of -1 no ad is shown. With 3 launches needed and lowest level 3, launch 3
    // at level 2 shows none, at level 3 it does.
    if (needed <= 0 || launches < needed || level < lowest) return;
    // Type 0 uses the plugin's ad; other values, and a missing key, go to showFull.
    if (Prefs::GetInt("cf_open_ad_type", 1) == 0) {
        engine::Device::Plugin().ShowAppOpenAd();
    } else {
        showFull();
    }
}

void GameHelper::appReview() {
    engine::Device::Plugin().RequestReview();
}

void GameHelper::rate() {
    engine::Device::Plugin().OpenStorePage();
}

}  // namespace decant
