/*
 * Wraps each request's outcome in one closure that runs the endpoint's own handler first and the
 * caller's callback second, then hands it with the request to the ApiManager.
 */
#include "backend/base_api.h"

namespace decant {

// The weak reference is empty unless a shared_ptr owns this object; the closure then returns early
// and neither handler nor callback runs.
ApiManager::Result BaseApi::Completion(const char* prefix, Done result) {
    std::weak_ptr<BaseApi> self = weak_from_this();
    return [self, prefix, result = std::move(result)](bool ok, const std::string& text) {
        auto api = self.lock();
        if (!api) return;  // the instance was dropped while the request ran
        if (ok)
            api->onLoadOk(text);
        else
            api->onLoadErr(text);
        // ok tells only whether the request succeeded: SingleTonApi's onLoadOk catches a decoding
        // error itself, so the caller still gets true for a body that went to OnError.
        if (result) result(ok);
        if (api->isLogContent) engine::Log::Info(prefix, text);
    };
}

namespace {
// Without a manager nothing is sent and the call fails at once, through the same error path.
ApiManager* Manager(const ApiManager::Result& done) {
    if (!ApiManager::Instance) done(false, "no ApiManager in the scene; request not sent");
    return ApiManager::Instance;
}
}  // namespace

void BaseApi::GetRequest(const std::string& url, Done result) {
    // Manager borrows done to report a missing manager, so done is moved only afterwards.
    auto done = Completion("mysdk: api get content=", std::move(result));
    if (ApiManager* m = Manager(done)) m->getRequest(url, std::move(done));
}
void BaseApi::PostRequest(const std::string& url, Done result) {
    auto done = Completion("mysdk: api post content=", std::move(result));
    if (ApiManager* m = Manager(done)) m->postRequest(url, std::move(done));
}
void BaseApi::PostRequest(const std::string& url, const std::string& data, Done result) {
    auto done = Completion("mysdk: apicontent=", std::move(result));
    if (ApiManager* m = Manager(done)) m->postRequest(url, data, std::move(done));
}
void BaseApi::PostRequest(const std::string& url, const std::vector<uint8_t>& bytes, Done result) {
    auto done = Completion("mysdk: apicontent=", std::move(result));
    if (ApiManager* m = Manager(done)) m->postRequest(url, bytes, std::move(done));
}

}  // namespace decant
