#pragma once
// The event log: one POST per event with the common player counters as body. Events that fail go
// into a persisted queue ("mem_data_log", at most 100, oldest dropped first) and are sent again one
// at a time: at the next start, or after a later event succeeds. An entry that has failed five
// times is not loaded again.
#include <map>
#include <string>
#include <vector>

#include "backend/api_records.h"
#include "backend/base_api.h"
#include "backend/log_queue.h"

namespace decant {

class LogEventApi : public SingleTonApi<LogEventApi, ApiResultOb> {
  public:
    static constexpr size_t kMaxQueue = 100;
    static constexpr int kMaxTries = 4;  // entries loaded with more failed tries are dropped

    std::string platform = "ANDROID";
    std::vector<LogOb> listLogEvent;  // oldest first
    int countLog = 0;

    // Loads the persisted queue.
    void initLog();
    // Sends the oldest queued event, if any and none is on its way already.
    void startLog();
    void LogEvent(MyEventLog eventLog, std::vector<std::pair<std::string, std::string>> param);

    void logPlayLevel(int level, int typelv);
    void logWinLevel(int level, int typelv);
    void logLoseLevel(int level, int typelv);
    void logDeathLevel(int level);
    void logAttack(bool iswin);
    void logBuyItem(int itemId, int type, const std::string& skuItem);
    void logBuildTower(int itemId, int lv);
    void logRepairTower(int itemId, int lv);
    void logUpgrade(int type, int lv);

    // The body of a new event: the common counters as one JSON object, in their fixed order.
    static std::string CommonParams();

  protected:
    void OnError(const std::string& error) override;

  private:
    std::string Url(const LogOb& log) const;
    void Save() const;

    uint64_t serial_ = 0;
    std::vector<uint64_t> serials_;  // beside listLogEvent: which entry a queued answer belongs to
    uint64_t sending_ = 0;           // the queued entry on its way, 0 when none
};

}  // namespace decant
