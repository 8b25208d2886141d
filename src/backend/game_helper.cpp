#include "backend/game_helper.h"

#include <string>

#include "backend/player_prefs_util.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace decant {

void GameHelper::Vibrate(engine::VibrationKind kind) {
    engine::Device::Plugin().Vibrate(kind);
}

bool GameHelper::AppOpenAdDue(const std::string& lead) {
    using engine::Prefs;
    const int launches = Prefs::GetInt("count_open_show_ads_open", 0);
    const int needed = Prefs::GetInt("cf_count_open_show_ads_open", -1);
    const int lowest = Prefs::GetInt("cf_open_ad_level_show", 3);
    const int level = PlayerPrefsUtil::Level();
    engine::Log::Info(lead + std::to_string(needed) + ", countopenshow=" + std::to_string(launches) +
                      ", cflv=" + std::to_string(lowest) + ", lv=" + std::to_string(level));
    return needed > 0 && launches >= needed && level >= lowest;
}

namespace {
int OpenAdType() {
    // The facade's show type setting is 1.
    return engine::Prefs::GetInt("cf_open_ad_type", 1);
}
}  // namespace

void GameHelper::showAppOpenAd() {
    if (!AppOpenAdDue("mysdk: showAppOpenAd cfcountopenshow=")) return;
    if (OpenAdType() == 0) {
        engine::Device::Plugin().ShowAppOpenAd();
    } else {
        showFull();
    }
}

void GameHelper::loadAppOpenAdFull() {
    if (!AppOpenAdDue("mysdk: loadAppOpenAdFull cfcountopenshow=")) return;
    if (OpenAdType() != 0) loadFull();
}

void GameHelper::appReview() {
    engine::Device::Plugin().RequestReview();
}

void GameHelper::rate() {
    engine::Device::Plugin().OpenStorePage();
}

}  // namespace decant
