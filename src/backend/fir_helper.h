#pragma once
// The analytics facade over the analytics service (platform/analytics_sdk.h). logEvent never fails
// and returns at once; events made before the service has started are held and delivered when it
// starts, each also written to the debug log. At start it applies the remote configuration the
// service received.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/signal.h"

namespace decant {

class FIRhelper {
  public:
    static void logEvent(std::string_view name);
    // Told of each event as the game logs it (the trace prints it).
    static inline engine::Signal<std::string_view> onEvent;
    // Starts the service: applies the remote configuration and delivers the held events.
    static void Start();
    static bool Started();
    // Events logged while not started (tests).
    static size_t HeldCount();
    // Waits until the service has written every delivered event.
    static void Flush();
    static void ResetForTests();

    // The remote configuration text as an object of string values; nothing (and why) when broken.
    static std::optional<std::map<std::string, std::string>> ParseRemoteConfig(std::string_view text,
                                                                               std::string& error);
    // Writes the values into the store: "config_mode", "level_data" through PrefsUtils, "cf_" keys as
    // strings or integers for the ad facade.
    static void ApplyRemoteConfig(const std::map<std::string, std::string>& values);

    // The push service's token (any thread). Kept under "get_gcm_id" and, until the backend once
    // confirmed it, registered 5 s later on the main thread. The token itself is never logged.
    static void OnTokenReceived(std::string_view token);
    static std::string pushToken();
};

}  // namespace decant

#include "platform/object.h"

namespace decant {

// Starts the analytics service with the first frame of the scene, then the backend's event log
// (load the queue, send its oldest entry) and the install report.
class FIRhelperService : public engine::Behaviour {
  public:
    void Start() override;
    // Watches for the advertising id until it is known (GameHelper::AdvertisingIdPoll).
    void Update() override;

  private:
    float sinceLook_ = 0.f;
};

}  // namespace decant
