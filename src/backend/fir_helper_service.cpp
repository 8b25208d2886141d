// What starts with the analytics facade: the service itself, the event log and the install report,
// and the push-token registration when a token arrives.
#include <exception>
#include <mutex>

#include "backend/api_endpoints.h"
#include "backend/api_manager.h"
#include "backend/fir_helper.h"
#include "backend/game_helper.h"
#include "backend/log_event_api.h"
#include "backend/log_install_api.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "backend/main_thread_dispatcher.h"

namespace decant {
namespace {
constexpr float kRegisterDelay = 5.f;
// Guards Token(), which the push service may write from any thread.
std::mutex tokenLock;
std::string& Token() {
    static std::string token;
    return token;
}
}  // namespace

// The service starts first, so events logged by the steps after it are delivered directly instead
// of queued.
void FIRhelperService::Start() {
    FIRhelper::Start();
    LogEventApi::Instance().initLog();
    LogEventApi::Instance().startLog();
    GameHelper::Start();
}

namespace {
// The platform may learn the advertising id only after start; the report needs it.
bool awaitingAdvertisingId = false;
constexpr float kAdvertisingIdLookSeconds = 1.f;
// An id of up to 3 characters counts as unknown.
bool AdvertisingIdKnown() {
    return GameHelper::advertisingId().size() > 3;
}
}  // namespace

// The check runs even without an id; the flag makes the poll run it once more when the id appears.
void GameHelper::Start() {
    awaitingAdvertisingId = !AdvertisingIdKnown();
    LogInstallApi::Instance().check();
}

// True means the id is still awaited; false means there is nothing left to wait for.
bool GameHelper::AdvertisingIdPoll() {
    if (!awaitingAdvertisingId) return false;
    if (!AdvertisingIdKnown()) return true;
    awaitingAdvertisingId = false;
    engine::Log::Info("mysdk: advertising id known, install check again");
    LogInstallApi::Instance().check();
    return false;
}

void FIRhelperService::Update() {
    sinceLook_ += engine::Time::deltaTime();
    if (sinceLook_ < kAdvertisingIdLookSeconds) return;
    // The surplus is dropped: 0.98 s plus a 0.03 s frame triggers a look, and counting restarts at
    // 0.
    sinceLook_ = 0.f;
    GameHelper::AdvertisingIdPoll();
}

std::string FIRhelper::pushToken() {
    std::lock_guard lock(tokenLock);
    return Token();
}

void FIRhelper::OnTokenReceived(std::string_view token) {
    engine::Log::Info("mysdk: Token: ");
    if (token.empty()) return;
    {
        std::lock_guard lock(tokenLock);
        Token() = std::string(token);
    }
    try {
        // The view may not outlive this call, so the queued action owns a copy.
        MainThreadDispatcher::Enqueue([t = std::string(token)] {
            engine::Prefs::SetString("get_gcm_id", t);
            // The token was saved just above, so a new one is kept even when registration was
            // already confirmed.
            if (engine::Prefs::GetInt("mem_send_gcm_ok", 0) == 1) return;
            if (!ApiManager::Instance) {
                engine::Log::Warning("mysdk: no ApiManager; push token not registered this run");
                return;
            }
            ApiManager::Instance->Invoke([] { UpdateGcmApi::Instance().update(); }, kRegisterDelay);
        });
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("mysdk: push token not handed to the main thread: ") + e.what());
    }
}

}  // namespace decant
