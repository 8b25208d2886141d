// The house stage, the local settings and the registry of ad networks.
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads_sdk.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/time.h"

namespace engine {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "?";
}

const char* ToString(AdEventKind kind) {
    switch (kind) {
        case AdEventKind::Loaded:
            return "loaded";
        case AdEventKind::LoadFailed:
            return "load failed";
        case AdEventKind::Opened:
            return "opened";
        case AdEventKind::ShowFailed:
            return "show failed";
        case AdEventKind::RewardEarned:
            return "reward earned";
        case AdEventKind::Completed:
            return "completed";
        case AdEventKind::Closed:
            return "closed";
        case AdEventKind::Availability:
            return "availability";
        case AdEventKind::BannerClicked:
            return "banner clicked";
    }
    return "?";
}

// ---- stage ------------------------------------------------------------------------------------

namespace {

// m guards every other field here. The card's contents mean something only while open is true, and
// openedAt is a reading of Time::clock(), the same clock the countdown is computed from.
struct Stage {
    std::mutex m;
    bool open = false;
    AdStage::CardDef card{};
    double openedAt = 0;
    AdStage::Banner banner;
};

struct Registry {
    std::mutex m;
    LocalAdSettings settings;
    std::map<std::string, std::shared_ptr<AdNetwork>> networks;
};

// One static for both, the stage first: at exit the networks go first, and they still find the
// stage to take their card and banner off.
struct AdsWorld {
    Stage stage;
    Registry registry;
};

AdsWorld& world() {
    static AdsWorld w;
    return w;
}

Stage& stage() {
    return world().stage;
}

}  // namespace

AdStage::Card AdStage::CurrentCard() {
    Stage& s = stage();
    std::lock_guard lock(s.m);
    Card c;
    if (!s.open) return c;
    c.open = true;
    c.format = s.card.format;
    c.network = s.card.network;
    c.totalSeconds = s.card.format == AdFormat::Rewarded ? s.card.rewardSeconds : 0;
    // Worked out on each read, with no timer behind it: a 5 second rewarded card opened at 10.0
    // reads 2.5 at 12.5 and 0 at 16.0. Other formats have a total of 0, so the clamp leaves them
    // at 0.
    c.secondsLeft = std::max(0.0, c.totalSeconds - (Time::clock().Now() - s.openedAt));
    c.canClose = true;
    return c;
}

AdStage::Banner AdStage::CurrentBanner() {
    Stage& s = stage();
    std::lock_guard lock(s.m);
    return s.banner;
}

// Checking and clearing open under one lock means that of two presses only the first gets the
// callback; the second finds the card closed and returns.
void AdStage::PressClose() {
    Stage& s = stage();
    std::function<void()> onClose;
    {
        std::lock_guard lock(s.m);
        if (!s.open) return;
        s.open = false;
        onClose = std::move(s.card.onClose);
        s.card = {};
    }
    // Outside the lock: the network takes its own lock and may open the next card.
    if (onClose) onClose();
}

// A card already open is kept and the new def is dropped without its onClose being called, so the
// caller learns of the refusal only from the false returned.
bool AdStage::OpenCard(CardDef def) {
    Stage& s = stage();
    std::lock_guard lock(s.m);
    if (s.open) return false;
    s.open = true;
    s.card = std::move(def);
    s.openedAt = Time::clock().Now();
    return true;
}

// Takes no name and closes whichever card is open, so the caller has to know that the card is its
// own.
void AdStage::CloseCard() {
    Stage& s = stage();
    std::lock_guard lock(s.m);
    s.open = false;
    s.card = {};
}

void AdStage::SetBanner(const Banner& banner) {
    Stage& s = stage();
    std::lock_guard lock(s.m);
    s.banner = banner;
}

void AdStage::ClearBanner(std::string_view network) {
    Stage& s = stage();
    std::lock_guard lock(s.m);
    // The name check keeps one network from taking down a strip that another has since put up.
    if (s.banner.network == network) s.banner = {};
}

void AdStage::ResetForTests() {
    Stage& s = stage();
    std::lock_guard lock(s.m);
    s.open = false;
    s.card = {};
    s.banner = {};
}

// ---- settings ---------------------------------------------------------------------------------

std::optional<LocalAdSettings> LocalAdPreset(std::string_view name) {
    LocalAdSettings s;
    if (name == "fill") return s;
    if (name == "none") {
        s.fillRate = 0;
        return s;
    }
    if (name == "flaky") {
        s.fillRate = 0.6;
        s.loadLatencyMs = 900;
        s.showFailRate = 0.15;
        s.duplicateReward = 0.2;
        return s;
    }
    return std::nullopt;
}

// Starts from a copy of base and applies each key separately, so one bad value does not undo the
// others: {"fill_rate": 2, "view_seconds": 3} sets viewSeconds to 3, keeps the base fillRate and
// puts one message in error. Messages are appended, so error should be empty on entry.
LocalAdSettings ParseLocalAdSettings(std::string_view json, const LocalAdSettings& base, std::string& error) {
    LocalAdSettings s = base;
    // The false turns off exceptions; broken text comes back as a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return base;
    }
    auto chance = [&](const char* key, double& out) {
        if (!j.contains(key)) return;
        const auto& v = j[key];
        if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1)
            out = v.get<double>();
        else
            error += std::string(error.empty() ? "" : "; ") + key + " takes a number from 0 to 1";
    };
    chance("fill_rate", s.fillRate);
    chance("show_fail_rate", s.showFailRate);
    chance("early_close_rate", s.earlyCloseRate);
    chance("reward_after_close", s.rewardAfterClose);
    chance("duplicate_reward", s.duplicateReward);
    auto seconds = [&](const char* key, double& out) {
        if (!j.contains(key)) return;
        const auto& v = j[key];
        if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 600)
            out = v.get<double>();
        else
            error += std::string(error.empty() ? "" : "; ") + key + " takes seconds from 0 to 600";
    };
    seconds("rewarded_seconds", s.rewardedSeconds);
    seconds("view_seconds", s.viewSeconds);
    if (j.contains("load_latency_ms")) {
        const auto& v = j["load_latency_ms"];
        // The range is checked in 64 bits before the narrowing to int, so a huge number cannot
        // wrap round into it. A value written as 400.0 is a float and is rejected.
        if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 60000)
            s.loadLatencyMs = v.get<int>();
        else
            error += std::string(error.empty() ? "" : "; ") + "load_latency_ms takes 0 to 60000";
    }
    if (j.contains("auto_viewer")) {
        if (j["auto_viewer"].is_boolean())
            s.autoViewer = j["auto_viewer"].get<bool>();
        else
            error += std::string(error.empty() ? "" : "; ") + "auto_viewer takes true or false";
    }
    if (j.contains("seed")) {
        // The parser stores whole numbers from 0 up as unsigned, so -1 and 1.5 are both refused.
        if (j["seed"].is_number_unsigned())
            s.seed = j["seed"].get<uint64_t>();
        else
            error += std::string(error.empty() ? "" : "; ") + "seed takes a whole number";
    }
    return s;
}

// A missing folder or file is normal and gives base silently; a file that exists but cannot be
// read gives base with a warning.
LocalAdSettings ReadLocalAdSettings(const LocalAdSettings& base) {
    const std::string& dir = Resources::persistentDataPath();
    if (dir.empty()) return base;
    const std::string path = dir + "/ads.json";
    if (!file::Exists(path)) return base;
    auto text = file::ReadAllText(path);
    if (!text) {
        Log::Warning("ads: " + path + " could not be read; the default ad settings apply");
        return base;
    }
    std::string error;
    LocalAdSettings s = ParseLocalAdSettings(*text, base, error);
    if (!error.empty()) Log::Warning("ads: " + path + ": " + error + "; those values keep their defaults");
    return s;
}

// ---- registry ---------------------------------------------------------------------------------

namespace {
Registry& registry() {
    return world().registry;
}
}  // namespace

void Ads::UseLocalSettings(const LocalAdSettings& settings) {
    std::lock_guard lock(registry().m);
    registry().settings = settings;
}

LocalAdSettings Ads::LocalSettings() {
    std::lock_guard lock(registry().m);
    return registry().settings;
}

void Ads::UpdateLocalSettings(const LocalAdSettings& settings) {
    // The networks are copied out so that their updates run without the registry lock, which is
    // not recursive; the shared_ptr copies keep them alive if the registry is emptied meanwhile.
    std::vector<std::shared_ptr<AdNetwork>> nets;
    {
        std::lock_guard lock(registry().m);
        registry().settings = settings;
        for (auto& [name, n] : registry().networks) nets.push_back(n);
    }
    for (auto& n : nets) UpdateLocalAdNetwork(*n, settings);
}

void Ads::Install(std::string name, std::shared_ptr<AdNetwork> network) {
    std::lock_guard lock(registry().m);
    registry().networks[std::move(name)] = std::move(network);
}

std::shared_ptr<AdNetwork> Ads::Network(const std::string& name, RewardedLoading loading) {
    std::lock_guard lock(registry().m);
    // Indexing adds an empty slot for an unknown name, filled under the same lock so that two
    // threads asking at once get the same network. The loading argument counts only when the
    // network is made here; later calls get the existing one whatever they pass.
    auto& slot = registry().networks[name];
    if (!slot) slot = MakeLocalAdNetwork(name, registry().settings, loading);
    return slot;
}

void Ads::Shutdown() {
    ResetForTests();
}

void Ads::ResetForTests() {
    // Swapped out under the lock but released after it, so destructors run from here do not hold
    // up the registry. A network that a caller still holds lives on until that reference goes.
    std::map<std::string, std::shared_ptr<AdNetwork>> gone;
    {
        std::lock_guard lock(registry().m);
        gone.swap(registry().networks);
        registry().settings = {};
    }
    gone.clear();
    // Last, so that the stage ends empty whatever the networks left on it.
    AdStage::ResetForTests();
}

}  // namespace engine
