/*
 * Passes game events to the analytics service and writes the remote configuration into the prefs
 * store. Until Start has run, logEvent queues each event with its time; Start counts the launch,
 * starts the service, applies the fetched configuration and then delivers the queue. One mutex
 * guards the started flag and the queue, since both must change together. ApplyRemoteConfig picks
 * integer, text or float storage by key and value.
 */
#include "backend/fir_helper.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <vector>

#include "backend/player_prefs_util.h"
#include "backend/remote_config.h"
#include "platform/analytics_sdk.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "save/prefs_utils.h"

namespace decant {
namespace {

struct Service {
    std::mutex lock;
    bool started = false;
    std::vector<std::pair<std::string, int64_t>> held;  // name, wall-clock seconds when logged
};

Service& service() {
    static Service s;
    return s;
}

void Deliver(const std::string& name, int64_t wall) {
    engine::Analytics::Service().LogEvent(name, wall);
    engine::Log::Info("mysdk: logEvent " + name);
}

// The whole text must be one int: "12" gives 12, while "", "12a", "+5" and "3000000000" give
// nothing.
std::optional<int> ParseInt(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

}  // namespace

void FIRhelper::logEvent(std::string_view name) {
    // Listeners hear the event now, even when its delivery is held back.
    onEvent.emit(name);
    try {
        Service& s = service();
        std::string n(name);
        const int64_t wall = engine::Time::WallSeconds();
        {
            // Testing the flag and queuing happen under one lock, so an event cannot enter the
            // queue after Start has emptied it. Delivery runs outside the lock.
            std::lock_guard lock(s.lock);
            if (!s.started) {
                s.held.emplace_back(std::move(n), wall);
                return;
            }
        }
        Deliver(n, wall);
    } catch (const std::exception& e) {
        // The caller never hears of analytics trouble.
        engine::Log::Warning(std::string("mysdk: logEvent failed: ") + e.what());
    }
}

void FIRhelper::Start() {
    Service& s = service();
    {
        std::lock_guard lock(s.lock);
        // A repeated call must not count a second launch.
        if (s.started) return;
    }
    // GameHelper::showAppOpenAd compares this count with its threshold; the current launch is
    // included once this line has run.
    engine::Prefs::SetInt("count_open_show_ads_open",
                          SaturatingAdd(engine::Prefs::GetInt("count_open_show_ads_open", 0), 1));
    engine::AnalyticsService& analytics = engine::Analytics::Service();
    analytics.Start();
    std::string error;
    if (auto values = analytics.FetchRemoteConfig(error))
        ApplyRemoteConfig(*values);
    else if (!error.empty())
        engine::Log::Warning("mysdk: remote config ignored: " + error);
    std::vector<std::pair<std::string, int64_t>> held;
    {
        std::lock_guard lock(s.lock);
        // Events logged while the configuration was being applied are in the queue too. Setting
        // the flag and taking the queue in one step means each event is either taken here or
        // delivered by logEvent itself.
        s.started = true;
        held.swap(s.held);
    }
    // Each keeps the time it was logged, not the time of this delivery.
    for (auto& [name, wall] : held) Deliver(name, wall);
}

bool FIRhelper::Started() {
    std::lock_guard lock(service().lock);
    return service().started;
}

size_t FIRhelper::HeldCount() {
    std::lock_guard lock(service().lock);
    return service().held.size();
}

void FIRhelper::ResetForTests() {
    std::lock_guard lock(service().lock);
    service().started = false;
    service().held.clear();
    engine::Analytics::Service().Flush();
}

std::optional<std::map<std::string, std::string>> FIRhelper::ParseRemoteConfig(std::string_view text,
                                                                               std::string& error) {
    return engine::ParseRemoteConfig(text, error);
}

void FIRhelper::Flush() {
    engine::Analytics::Service().Flush();
}

void FIRhelper::ApplyRemoteConfig(const std::map<std::string, std::string>& values) {
    // One transaction; values that did not change are not written at all.
    engine::Prefs::Batch together;
    RemoteConfig::Apply(values);
    // The ad facade reads its "cf_" keys with int or string types; store each as what it reads as.
    for (const auto& [key, value] : values) {
        if (key.rfind("cf_", 0) != 0) continue;
        // These stay text even when they look like numbers: "cf_countrycode" with "84" is stored
        // as a string, "cf_open_ad_level_show" with "5" as the integer 5.
        const bool textKey =
            key == "cf_countrycode" || key == "cf_fullNumover" || key.rfind("cf_step_", 0) == 0;
        if (auto v = ParseInt(value); v && !textKey)
            engine::Prefs::SetInt(key, *v);
        else
            engine::Prefs::SetString(key, value);
    }
    // The SDK's own settings that the remote configuration carries besides the "cf_" ones; the
    // other five it writes are "cf_" keys and were stored above.
    using P = PlayerPrefsUtil;
    const std::pair<const char*, void (*)(int)> ints[] = {
        {"PerGetKeyAndGift", [](int v) { P::PerGetKeyAndGift(v); }},
        {"PerGetOnlyKeyOrGift", [](int v) { P::PerGetOnlyKeyOrGift(v); }},
        {"IsMoveFollowATouch", [](int v) { P::IsMoveFollowATouch(v); }},
        {"isShowBtnCloseRatePn", [](int v) { P::isShowBtnCloseRatePn(v); }},
        {"levelShowRating1", [](int v) { P::levelShowRating1(v); }},
        {"levelShowRating2", [](int v) { P::levelShowRating2(v); }},
    };
    for (const auto& [key, set] : ints) {
        auto it = values.find(key);
        // An absent or empty value keeps the stored setting silently; only malformed text gets a
        // warning.
        if (it == values.end() || it->second.empty()) continue;
        if (auto v = ParseInt(it->second))
            set(*v);
        else
            engine::Log::Warning(std::string("remote config: \"") + key + "\" value \"" + it->second +
                                 "\" is not an integer; kept " +
                                 std::to_string(engine::Prefs::GetInt(key, 0)));
    }
    if (auto it = values.find("maxMoveWhen1"); it != values.end() && !it->second.empty()) {
        float v = 0.f;
        auto [end, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
        // from_chars also accepts "inf" and "nan", hence the finite check; the end check turns
        // away "1.5x".
        if (ec == std::errc() && end == it->second.data() + it->second.size() && std::isfinite(v))
            P::maxMoveWhen1(v);
        else
            engine::Log::Warning("remote config: \"maxMoveWhen1\" value \"" + it->second +
                                 "\" is not a number; kept " + std::to_string(P::maxMoveWhen1()));
    }
}

}  // namespace decant
