#include "backend/log_install_api.h"

#include "backend/game_helper.h"
#include "platform/prefs.h"

namespace decant {
namespace {
constexpr const char* kStateKey = "key_is_check_install";
constexpr int kReported = 10;
}  // namespace

void LogInstallApi::check() {
    // From 2 on nothing is sent: a third refusal is never asked for.
    if (engine::Prefs::GetInt(kStateKey, 0) >= 2 || isRequesting ||
        !engine::Device::Plugin().NetworkReachable())
        return;
    // Not configured: nothing to report to, and nothing written to the log at every start.
    if ((ApiManager::baseCommonUrl + ApiManager::API_LOG_INSTALL).empty()) return;
    const std::string adid = GameHelper::advertisingId();
    if (adid.size() <= 3) return;
    isRequesting = true;
    GetRequest(ApiManager::baseCommonUrl + ApiManager::API_LOG_INSTALL +
               "package_name=" + UrlEscape(packageName) + "&idfa=" + UrlEscape(adid) +
               "&country=" + UrlEscape(GameHelper::countryCode()));
}

void LogInstallApi::Process(const LogInstallOb& data) {
    if (data.status == 1) {
        engine::Log::Info("mysdk: api check install ok");
        engine::Prefs::SetInt(kStateKey, kReported);
        return;
    }
    engine::Log::Warning("mysdk: api check install status err");
    const int state = engine::Prefs::GetInt(kStateKey, 0) + 1;
    engine::Prefs::SetInt(kStateKey, state);
    if (state <= 2) {
        engine::Log::Info("mysdk: api check install re check ischeck=" + std::to_string(state));
        isRequesting = false;
        check();
    }
}

void LogInstallApi::OnError(const std::string& error) {
    // isRequesting stays set: no further report this run.
    engine::Log::Warning("mysdk: api check install err=" + error);
}

}  // namespace decant
