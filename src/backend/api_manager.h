#pragma once
// The maker's backend client: one scene object runs every HTTP request and reports its outcome to a
// callback on the main thread. Requests go out on the HTTP worker (platform/http.h); each answer is
// handed back through MainThreadDispatcher, so callbacks run in the frame step.
//
// The base addresses and endpoint paths are settings, all empty by default: then an endpoint's
// address is its bare query string, which is refused before anything is sent, and the endpoint's
// error path runs. They come from backend.json in the data folder (LoadSettings) and --backend URL.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/single_instance.h"

namespace decant {

class BaseApi;

class ApiManager : public engine::SingleInstance<ApiManager> {
  public:
    using Result = std::function<void(bool ok, const std::string& text)>;

    // URL settings. Log install, log event: baseCommonUrl + path; the others: baseAppUrl + path.
    static inline std::string baseCommonUrl;
    static inline std::string baseAppUrl;
    static inline std::string API_LOG_INSTALL;
    static inline std::string API_LOG_EVENT;
    static inline std::string Login;
    static inline std::string UpdateGcmId;
    static inline std::string UpdatePlayerInfo;
    static inline std::string GetTowerInfo;
    static inline std::string GetTower4Attack;
    static inline std::string UpdateBattleInfo;
    static inline std::string GetTowerRevenge;
    // Seconds a request may take before it fails as a network error.
    static inline double timeoutSeconds = 15.0;

    // Reads the settings from a JSON object of strings (the names above) and a number
    // "timeoutSeconds"; a missing file leaves them as they are. False (and why) when it is broken.
    static bool LoadSettings(const std::filesystem::path& file, std::string& error);
    // --backend URL: one address for both bases.
    static void SetBaseAddress(const std::string& url);
    // Every setting back to empty (tests).
    static void ResetSettings();

    bool isLoading = false;
    std::vector<BaseApi*> listApi;  // looked up by SingleTonApi before making an instance

    ApiManager();
    // A second copy destroys its own object; the first keeps the place.
    void Awake() override;

    void getRequest(const std::string& url, Result result);
    void postRequest(const std::string& url, Result result);
    void postRequest(const std::string& url, const std::string& data, Result result);
    void postRequest(const std::string& url, const std::vector<uint8_t>& bytes, Result result);

    // Requests sent and not yet reported to their callback.
    size_t Pending() const { return pending_; }

  private:
    enum class Kind { Get, Post };
    void Send(Kind kind, int method, const std::string& url, std::string body, Result result);

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // completions check it before running
    size_t pending_ = 0;
};

// The address as the debug log may show it: the push token ("gcm=" values) replaced by "<hidden>".
std::string RedactForLog(const std::string& url);

// Percent-encodes everything but letters, digits and "-_.~".
std::string UrlEscape(const std::string& text);

}  // namespace decant
