/*
 * Posts every event at once and touches the queue only for events whose post failed. The small log
 * methods pick an event kind and its parameters and hand them to LogEvent; startLog later works
 * through what was queued. initLog has to run before events are logged, because Save rewrites the
 * stored text from the list in memory and would replace entries not loaded yet. listLogEvent and
 * serials_ run side by side, so an insert or erase in one must be made at the same place in the
 * other.
 */
#include "backend/log_event_api.h"

#include <algorithm>

#include "backend/game_helper.h"
#include "backend/sdk_counters.h"
#include "platform/prefs.h"

namespace decant {
namespace {
constexpr const char* kQueueKey = "mem_data_log";
}

// The text is kept in LogOb::data, so an event sent again later still reports the counters as they
// stood when it happened. dump() adds the quotes and escapes to the country, so an empty one gives
// "".
std::string LogEventApi::CommonParams() {
    using namespace sdk_counters;
    // Written by hand: the members keep this order, and only the first is a string.
    std::string s = "{\"country\":" + nlohmann::json(GameHelper::countryCode()).dump();
    // A level of 3 appends ,"powerlevel":3 to the text; the leading comma is right because the
    // country always stands first.
    auto add = [&](const char* name, int value) {
        s += ",\"" + std::string(name) + "\":" + std::to_string(value);
    };
    add("powerlevel", ATKLevel());
    add("moneylevel", CoinHavestLevel());
    add("armorlevel", DEFLevel());
    add("c_coin", CurrentCoinPlayer());
    add("u_coin", totalSpendMoney());
    add("g_coin", Counter("totalEarnMoney"));
    add("total_ads_full", Counter("countShowAdsFull"));
    add("total_ads_gift", Counter("countShowAdsGift"));
    add("count_level_lose", Counter("levelLose"));
    add("count_battle_lose", Counter("battleLose"));
    add("count_gift_get_money_endgame", Counter("countGiftGetMoneyEndgame"));
    add("count_gift_get_key", Counter("countGiftGetMoreKey"));
    add("count_gift_get_box", Counter("countGiftGetMoreBox"));
    add("count_gift_get_money_inskin", Counter("countGiftGetMoneyInSkin"));
    add("count_gift_upgrade", Counter("countGiftUpgrade"));
    return s + "}";
}

// Built anew for each post, so a queued event goes out with the device id known at sending time.
std::string LogEventApi::Url(const LogOb& log) const {
    std::string url = ApiManager::baseCommonUrl + ApiManager::API_LOG_EVENT +
                      "deviceid=" + GameHelper::deviceId() + "&eventname=" + EventName(log.eventLog);
    for (const auto& [k, v] : log.param) url += "&" + k + "=" + v;
    return url;
}

void LogEventApi::Save() const {
    engine::Prefs::SetString(kQueueKey, FormatLogQueue(listLogEvent));
}

void LogEventApi::initLog() {
    ParsedLogQueue parsed = ParseLogQueue(engine::Prefs::GetString(kQueueKey, ""));
    if (parsed.dropped > 0)
        engine::Log::Warning("mysdk: log queue: " + std::to_string(parsed.dropped) +
                             " stored entries unreadable, dropped");
    listLogEvent.clear();
    serials_.clear();
    sending_ = 0;
    for (LogOb& log : parsed.entries) {
        // countTry is 1 after the first failure, so an entry stored with 4 is loaded once more and
        // one stored with 5 is skipped. The stored text keeps the skipped entry until the next
        // Save.
        if (log.countTry > kMaxTries) continue;
        listLogEvent.push_back(std::move(log));
        // serial_ is not reset with the list, so the answer to a post from before a reload matches
        // none of the new entries.
        serials_.push_back(++serial_);
    }
    countLog = static_cast<int>(listLogEvent.size());
}

void LogEventApi::startLog() {
    if (listLogEvent.empty() || sending_ != 0) return;
    // The answer finds its entry by serial and not by position, since LogEvent may erase entries
    // at the front meanwhile. Serials start at 1, which leaves 0 free to mean none.
    const uint64_t serial = sending_ = serials_.front();
    const LogOb& head = listLogEvent.front();
    PostRequest(Url(head), head.data, [this, serial](bool ok) {
        // Must come before the startLog call below, which returns at once while this is not 0.
        sending_ = 0;
        auto it = std::find(serials_.begin(), serials_.end(), serial);
        const bool present = it != serials_.end();
        const auto index = it - serials_.begin();
        if (ok) {
            if (present) {
                listLogEvent.erase(listLogEvent.begin() + index);
                serials_.erase(it);
            }
            countLog = static_cast<int>(listLogEvent.size());
            Save();
            // One success thus sends the whole queue, entry after entry, until it is empty or a
            // post fails.
            startLog();
        } else if (present) {
            // Stays first; tried again at the next start or after the next success.
            ++listLogEvent[static_cast<size_t>(index)].countTry;
            Save();
        }
    });
}

void LogEventApi::LogEvent(MyEventLog eventLog, std::vector<std::pair<std::string, std::string>> param) {
    LogOb log{
        .idlog = 1, .eventLog = eventLog, .param = std::move(param), .data = CommonParams(), .countTry = 1};
    // Both are made before the call: the lambda moves log away, and C++ does not fix the order in
    // which arguments are evaluated.
    const std::string url = Url(log);
    const std::string body = log.data;
    PostRequest(url, body, [this, log = std::move(log)](bool ok) mutable {
        if (ok) {
            // The backend is answering, so older failed events get their turn now.
            startLog();
            return;
        }
        listLogEvent.push_back(std::move(log));
        serials_.push_back(++serial_);
        // With 100 entries waiting, a new failure makes 101 and the oldest one goes.
        while (listLogEvent.size() > kMaxQueue) {
            if (serials_.front() == sending_) sending_ = 0;  // its answer finds nothing to update
            listLogEvent.erase(listLogEvent.begin());
            serials_.erase(serials_.begin());
        }
        countLog = static_cast<int>(listLogEvent.size());
        Save();
    });
}

void LogEventApi::logPlayLevel(int level, int typelv) {
    LogEvent(MyEventLog::play_level,
             {{"level", std::to_string(level)}, {"typelevel", std::to_string(typelv)}});
}
void LogEventApi::logWinLevel(int level, int typelv) {
    LogEvent(MyEventLog::win_level,
             {{"level", std::to_string(level)}, {"typelevel", std::to_string(typelv)}});
}
void LogEventApi::logLoseLevel(int level, int typelv) {
    (void)typelv;  // the backend always receives type 0 for a lost level
    LogEvent(MyEventLog::lose_level, {{"level", std::to_string(level)}, {"typelevel", "0"}});
}
void LogEventApi::logDeathLevel(int level) {
    LogEvent(MyEventLog::death_level, {{"level", std::to_string(level)}});
}
void LogEventApi::logAttack(bool iswin) {
    LogEvent(iswin ? MyEventLog::attack_win : MyEventLog::attack_lose, {});
}
// The sku is sent only when longer than three characters: "abc" is left out, "abcd" is sent. Type
// 0 reports a skin, any other value a gun.
void LogEventApi::logBuyItem(int itemId, int type, const std::string& skuItem) {
    std::vector<std::pair<std::string, std::string>> p{{"{nameitemid}", std::to_string(itemId)}};
    if (skuItem.size() > 3) p.emplace_back("gunsku", skuItem);
    LogEvent(type != 0 ? MyEventLog::buy_gun : MyEventLog::buy_skin, std::move(p));
}
void LogEventApi::logBuildTower(int itemId, int lv) {
    LogEvent(MyEventLog::build_tower,
             {{"towerid", std::to_string(itemId)}, {"towerlevel", std::to_string(lv)}});
}
void LogEventApi::logRepairTower(int itemId, int lv) {
    LogEvent(MyEventLog::repair_tower,
             {{"towerid", std::to_string(itemId)}, {"towerlevel", std::to_string(lv)}});
}
// Type 0 is attack and 1 is defence; every other value counts as money.
void LogEventApi::logUpgrade(int type, int lv) {
    MyEventLog e = type == 0   ? MyEventLog::upgrade_atk
                   : type == 1 ? MyEventLog::upgrade_def
                               : MyEventLog::upgrade_money;
    LogEvent(e, {{"level", std::to_string(lv)}});
}

void LogEventApi::OnError(const std::string& error) {
    engine::Log::Warning("mysdk: log err=" + error);
}

}  // namespace decant
