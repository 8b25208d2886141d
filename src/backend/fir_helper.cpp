#include "backend/fir_helper.h"

#include <charconv>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "progress/prefs_utils.h"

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
    const std::string& dir = engine::Resources::persistentDataPath();
    if (!dir.empty()) {
        nlohmann::json line = {{"name", name}, {"time", wall}};
        if (!engine::file::AppendLine(dir + "/analytics.jsonl", line.dump()))
            engine::Log::Warning("mysdk: analytics event " + name + " could not be written");
    }
    engine::Log::Info("mysdk: logEvent " + name);
}

std::optional<int> ParseInt(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

}  // namespace

void FIRhelper::logEvent(std::string_view name) {
    try {
        Service& s = service();
        std::string n(name);
        const int64_t wall = engine::Time::WallSeconds();
        {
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
        if (s.started) return;
    }
    engine::Prefs::SetInt("count_open_show_ads_open",
                          engine::Prefs::GetInt("count_open_show_ads_open", 0) + 1);
    const std::string& dir = engine::Resources::persistentDataPath();
    if (!dir.empty()) {
        const std::string path = dir + "/remote_config.json";
        if (engine::file::Exists(path)) {
            std::string error;
            auto text = engine::file::ReadAllText(path);
            auto values = text ? ParseRemoteConfig(*text, error) : std::nullopt;
            if (!text) error = "it could not be read";
            if (values)
                ApplyRemoteConfig(*values);
            else
                engine::Log::Warning("mysdk: remote config " + path + " ignored: " + error);
        }
    }
    std::vector<std::pair<std::string, int64_t>> held;
    {
        std::lock_guard lock(s.lock);
        s.started = true;
        held.swap(s.held);
    }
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
}

std::optional<std::map<std::string, std::string>> FIRhelper::ParseRemoteConfig(std::string_view text,
                                                                               std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    for (auto& [key, value] : j.items()) {
        if (!value.is_string()) {
            error = "the value of \"" + key + "\" is not a string";
            return std::nullopt;
        }
        out[key] = value.get<std::string>();
    }
    return out;
}

void FIRhelper::ApplyRemoteConfig(const std::map<std::string, std::string>& values) {
    PrefsUtils::ApplyRemoteConfig(values);
    // The ad facade reads its "cf_" keys with int or string types; store each as what it reads as.
    for (const auto& [key, value] : values) {
        if (key.rfind("cf_", 0) != 0) continue;
        const bool textKey =
            key == "cf_countrycode" || key == "cf_fullNumover" || key.rfind("cf_step_", 0) == 0;
        if (auto v = ParseInt(value); v && !textKey)
            engine::Prefs::SetInt(key, *v);
        else
            engine::Prefs::SetString(key, value);
    }
}

}  // namespace decant
