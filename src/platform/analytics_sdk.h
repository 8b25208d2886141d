#pragma once
// The analytics, remote-configuration and push service behind the game's analytics facade. The
// local service writes each event as one JSON line to analytics.jsonl in the data folder and reads
// the remote configuration from remote_config.json there (an object of string values by key).
// Events are written by a background writer, so no frame waits on the disk.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using RemoteConfig = std::map<std::string, std::string>;

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    // Called once by the facade when it starts; after that LogEvent may be called any time.
    virtual void Start() = 0;
    virtual void LogEvent(std::string_view name, int64_t wallSeconds) = 0;
    // The configuration received for this run; nothing (with the reason) when there is none or it is
    // broken.
    virtual std::optional<RemoteConfig> FetchRemoteConfig(std::string& error) = 0;
    // Blocks until every logged event is written (shutdown, tests).
    virtual void Flush() = 0;
};

// Parses {"key": "value", ...}; nothing (and why) when it is not such an object.
std::optional<RemoteConfig> ParseRemoteConfig(std::string_view text, std::string& error);

// Writes into the persistent data folder in use when each event is logged.
std::unique_ptr<AnalyticsService> MakeLocalAnalyticsService();

class Analytics {
  public:
    static void Install(std::unique_ptr<AnalyticsService> service);
    // The installed service; a local one when none was installed.
    static AnalyticsService& Service();
};

}  // namespace engine
