#pragma once
// The base of every endpoint call: turns a request's outcome into onLoadOk / onLoadErr, then tells
// the caller. SingleTonApi<T, R> gives endpoint T one lazily made instance and decodes each answer
// as JSON into its result record R (by field name; fields R lacks are ignored, missing ones keep
// their defaults) before handing it to Process; a body that does not decode goes to OnError.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/api_manager.h"
#include "platform/log.h"

namespace decant {

class BaseApi : public std::enable_shared_from_this<BaseApi> {
  public:
    using Done = std::function<void(bool ok)>;
    BaseApi() { isLogContent = true; }
    virtual ~BaseApi() = default;

    bool isLogContent = false;

    void GetRequest(const std::string& url, Done result = nullptr);
    void PostRequest(const std::string& url, Done result = nullptr);
    void PostRequest(const std::string& url, const std::string& data, Done result = nullptr);
    void PostRequest(const std::string& url, const std::vector<uint8_t>& bytes, Done result = nullptr);

  protected:
    virtual void onLoadOk(const std::string& data) { (void)data; }
    virtual void onLoadErr(const std::string& err) { (void)err; }

  private:
    // The closure every request reports to; `prefix` starts its content line in the log.
    ApiManager::Result Completion(const char* prefix, Done result);
};

template <class T, class R>
class SingleTonApi : public BaseApi {
  public:
    // The endpoint's single instance, made on first use.
    static T& Instance() {
        if (!_instance) {
            if (ApiManager::Instance)
                for (BaseApi* api : ApiManager::Instance->listApi)
                    if (auto* t = dynamic_cast<T*>(api)) {
                        _instance = std::static_pointer_cast<T>(t->shared_from_this());
                        break;
                    }
            if (!_instance) _instance = std::make_shared<T>();
        }
        return *_instance;
    }
    // Drops the instance and its state; answers still in flight for it are ignored (tests).
    static void ResetForTests() { _instance.reset(); }

    // The caller's result callback: the decoded record, or nothing on an error.
    std::function<void(std::optional<R>)> callBack;

  protected:
    virtual void OnError(const std::string& error) { (void)error; }
    virtual void Process(const R& data) { (void)data; }

    void onLoadOk(const std::string& data) override {
        R record;
        try {
            record = nlohmann::json::parse(data).template get<R>();
        } catch (const std::exception& e) {
            OnError(e.what());
            return;
        }
        Process(record);
    }
    void onLoadErr(const std::string& err) override { OnError(err); }

    // Every endpoint but the two reports: the caller hears "nothing", the log hears why.
    void FailCaller(const std::string& error) {
        if (callBack) callBack(std::nullopt);
        engine::Log::Warning("mysdk: api log err=" + error);
    }

    static inline std::shared_ptr<T> _instance;
};

}  // namespace decant
