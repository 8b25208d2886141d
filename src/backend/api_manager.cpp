/*
 * Holds the backend's addresses and sends its HTTP requests. Settings come from an optional JSON
 * file and are static, so they are shared by all callers and should be loaded before the first
 * request. The get and post methods all end in Send, which logs the address with its token hidden,
 * starts the transfer and brings the answer back through MainThreadDispatcher. The caller's Result
 * therefore runs when the dispatcher runs its queue, and gets either true with the body or false
 * with the error text.
 */
#include "backend/api_manager.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "platform/http.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "backend/main_thread_dispatcher.h"

namespace decant {
namespace {

// Ties a key of the JSON file to the static string it fills.
struct Setting {
    const char* name;
    std::string* value;
};

// Both LoadSettings and ResetSettings walk this table, so an address added here is loaded and
// cleared without further code.
std::vector<Setting> Settings() {
    return {{"baseCommonUrl", &ApiManager::baseCommonUrl},
            {"baseAppUrl", &ApiManager::baseAppUrl},
            {"API_LOG_INSTALL", &ApiManager::API_LOG_INSTALL},
            {"API_LOG_EVENT", &ApiManager::API_LOG_EVENT},
            {"Login", &ApiManager::Login},
            {"UpdateGcmId", &ApiManager::UpdateGcmId},
            {"UpdatePlayerInfo", &ApiManager::UpdatePlayerInfo},
            {"GetTowerInfo", &ApiManager::GetTowerInfo},
            {"GetTower4Attack", &ApiManager::GetTower4Attack},
            {"UpdateBattleInfo", &ApiManager::UpdateBattleInfo},
            {"GetTowerRevenge", &ApiManager::GetTowerRevenge}};
}

}  // namespace

// A file that can't be read is no error: the current values stay. Values are written as they are
// checked, so after a false return the keys handled before the bad one have already changed.
bool ApiManager::LoadSettings(const std::filesystem::path& file, std::string& error) {
    auto text = engine::file::ReadAllText(file);
    if (!text) return true;
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // takes the same error path.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        error = file.string() + " is not a JSON object";
        return false;
    }
    for (const Setting& s : Settings()) {
        auto it = j.find(s.name);
        if (it == j.end()) continue;
        if (!it->is_string()) {
            error = std::string(s.name) + " must be a string";
            return false;
        }
        *s.value = it->get<std::string>();
    }
    if (auto it = j.find("timeoutSeconds"); it != j.end()) {
        // Zero is refused and exactly 600 is accepted.
        if (!it->is_number() || it->get<double>() <= 0 || it->get<double>() > 600) {
            error = "timeoutSeconds must be a number of seconds between 0 and 600";
            return false;
        }
        timeoutSeconds = it->get<double>();
    }
    return true;
}

void ApiManager::SetBaseAddress(const std::string& url) {
    baseCommonUrl = url;
    baseAppUrl = url;
}

void ApiManager::ResetSettings() {
    for (const Setting& s : Settings()) s.value->clear();
    timeoutSeconds = 15.0;
}

ApiManager::ApiManager() : SingleInstance(this, engine::Keep::First) {
    isLoading = false;
}

// The first manager keeps the instance; a later one removes its whole game object, along with any
// other components on it.
void ApiManager::Awake() {
    if (!TakeInstance()) {
        engine::Log::Warning("mysdk: a second ApiManager destroys its own object");
        scene().Destroy(gameObject());
    }
}

void ApiManager::getRequest(const std::string& url, Result result) {
    Send(Kind::Get, static_cast<int>(engine::HttpMethod::Get), url, "", std::move(result));
}
void ApiManager::postRequest(const std::string& url, Result result) {
    Send(Kind::Post, static_cast<int>(engine::HttpMethod::PostForm), url, "", std::move(result));
}
void ApiManager::postRequest(const std::string& url, const std::string& data, Result result) {
    Send(Kind::Post, static_cast<int>(engine::HttpMethod::PostForm), url, data, std::move(result));
}
// The bytes are sent as a JSON body, unlike the string overloads, which post a form.
void ApiManager::postRequest(const std::string& url, const std::vector<uint8_t>& bytes, Result result) {
    Send(Kind::Post, static_cast<int>(engine::HttpMethod::PostJson), url,
         std::string(bytes.begin(), bytes.end()), std::move(result));
}

void ApiManager::Send(Kind kind, int method, const std::string& url, std::string body, Result result) {
    engine::Log::Info((kind == Kind::Get ? "mysdk: api get request=" : "mysdk: api postRequest=") +
                      RedactForLog(url));
    ++pending_;
    // Lets the callback find out whether the manager still exists before it touches any member;
    // the captured this pointer alone can't tell.
    std::weak_ptr<int> alive = alive_;
    engine::HttpRequest req;
    req.method = static_cast<engine::HttpMethod>(method);
    req.url = url;
    req.body = std::move(body);
    req.timeoutSeconds = timeoutSeconds;
    // Connecting gets at most 5 seconds and never more than the whole request: a timeout of 15
    // gives 5, a timeout of 3 gives 3.
    req.connectSeconds = std::min(timeoutSeconds, 5.0);
    auto onMain = [this, alive, kind, result = std::move(result)](engine::HttpResponse r) {
        if (alive.expired()) return;  // the manager went away with its scene
        --pending_;
        if (!r.Ok()) {
            engine::Log::Warning(r.error + "=" + r.error);
            if (result) result(false, r.error);
            return;
        }
        engine::Log::Info(kind == Kind::Get ? "mysdk: api get complete!"
                                            : "mysdk: api Form upload complete!");
        if (result) result(true, r.body);
    };
    // The HTTP callback only queues the work, so pending_ and the caller's Result are touched from
    // the dispatcher, not from wherever the transfer finishes.
    engine::Http::Send(std::move(req), [onMain = std::move(onMain)](engine::HttpResponse r) mutable {
        MainThreadDispatcher::Enqueue([onMain, r = std::move(r)]() mutable { onMain(std::move(r)); });
    });
}

// Replaces the value of each gcm field: "?gcm=abc&x=1" becomes "?gcm=<hidden>&x=1".
std::string RedactForLog(const std::string& url) {
    std::string out = url;
    for (size_t at = 0; (at = out.find("gcm=", at)) != std::string::npos;) {
        // Only a whole field name counts, so "mygcm=1" is stepped over and left readable.
        if (at > 0 && out[at - 1] != '&' && out[at - 1] != '?') {
            at += 4;
            continue;
        }
        size_t start = at + 4;
        size_t end = out.find('&', start);
        if (end == std::string::npos) end = out.size();
        if (end > start) out.replace(start, end - start, "<hidden>");
        // Continues from the value, past this "gcm=", so the same field is not found again and the
        // loop ends.
        at = start;
    }
    return out;
}

// Percent-encodes each byte outside the unreserved set, so "a b&" becomes "a%20b%26".
std::string UrlEscape(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes above 127 positive; as negative values they would index
    // outside kHex after the shift.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace decant
