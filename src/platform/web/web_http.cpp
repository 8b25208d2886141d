// HTTP in the browser: the page's fetch. Answers arrive on the main thread between frames (the
// browser has no worker to wait on), so `done` runs there; a time-out aborts the request.
#include <emscripten.h>

#include <map>
#include <memory>
#include <string>

#include "platform/http.h"
#include "platform/log.h"

extern "C" void decant_http_done(uint32_t id, int status, int networkError, const char* body, int bodySize,
                                 const char* error);

// clang-format off
EM_JS(void, decant_http_send, (uint32_t id, int method, const char* url, const char* body, int bodySize,
                               double timeoutSeconds, double maxBytes), {
    const u = UTF8ToString(url);
    const bytes = HEAPU8.slice(body, body + bodySize);
    const ctl = new AbortController();
    Module.decantHttp = Module.decantHttp || {};
    Module.decantHttp[id] = ctl;
    const timer = setTimeout(() => ctl.abort(), timeoutSeconds * 1000);
    const init = { method: method == 0 ? "GET" : "POST", signal: ctl.signal, redirect: "follow" };
    if (method != 0) {
        // fetch refuses a body on a GET, so only the POST kinds get one. `bytes` is a copy taken
        // out of the heap, because the request's own string is gone once Send returns.
        init.body = bytes;
        init.headers = { "Content-Type": method == 1 ? "application/x-www-form-urlencoded" : "application/json" };
    }
    const finish = (status, netErr, data, err) => {
        clearTimeout(timer);
        if (!Module.decantHttp[id]) return;  // cancelled
        delete Module.decantHttp[id];
        const p = _malloc(data.length + 1);
        HEAPU8.set(data, p);
        const e = stringToNewUTF8(err);
        _decant_http_done(id, status, netErr, p, data.length, e);
        _free(p);
        _free(e);
    };
    if (!u.startsWith("http:" + "//") && !u.startsWith("https:" + "//")) {  // never guessed into a host name; answered after this call
        // Put on a timer of 0 so that Send has returned the id before its completion runs.
        setTimeout(() => finish(0, 1, new Uint8Array(0), "not an http(s) address: " + u), 0);
        return;
    }
    fetch(u, init).then(async (r) => {
        const data = new Uint8Array(await r.arrayBuffer());
        if (data.length > maxBytes) { finish(r.status, 1, new Uint8Array(0), "answer longer than " + maxBytes + " bytes"); return; }
        finish(r.status, 0, data, r.ok ? "" : "HTTP " + r.status + " " + r.statusText);
    }).catch((e) => finish(0, 1, new Uint8Array(0), ctl.signal.aborted ? "timed out" : String(e)));
});
// The entry is removed before the abort: the rejected fetch then reaches finish, finds no entry
// and reports nothing. A time-out aborts with the entry still in place, so it is reported as
// "timed out".
EM_JS(void, decant_http_cancel, (uint32_t id), {
    const ctl = Module.decantHttp && Module.decantHttp[id];
    if (!ctl) return;
    delete Module.decantHttp[id];
    ctl.abort();
});
// clang-format on

namespace engine {
namespace {

class FetchHttpClient;
// The C callback carries no object, so answers go to the client made last.
FetchHttpClient* gClient = nullptr;

class FetchHttpClient final : public HttpClient {
  public:
    FetchHttpClient() { gClient = this; }
    ~FetchHttpClient() override {
        // The completions of these requests are dropped without being run.
        for (auto& [id, done] : pending_) decant_http_cancel(uint32_t(id));
        // A client made later keeps its place here.
        if (gClient == this) gClient = nullptr;
    }
    HttpRequestId Send(HttpRequest request, HttpDone done) override {
        const HttpRequestId id = ++lastId_;
        pending_[id] = std::move(done);
        // 0 sends no body, 1 a form and 2 JSON, as decant_http_send reads them.
        const int method = request.method == HttpMethod::Get        ? 0
                           : request.method == HttpMethod::PostForm ? 1
                                                                    : 2;
        decant_http_send(uint32_t(id), method, request.url.c_str(), request.body.data(),
                         int(request.body.size()), request.timeoutSeconds, double(request.maxBodyBytes));
        return id;
    }
    void Cancel(HttpRequestId id) override {
        // An id already answered or cancelled erases nothing, so the script is not asked again.
        if (pending_.erase(id)) decant_http_cancel(uint32_t(id));
    }
    size_t InFlight() const override { return pending_.size(); }
    uint64_t Answered() const override { return answered_; }
    // Nothing can be waited for on the page's thread: answers come as the browser delivers them.
    void Settle() override {}

    void Finish(HttpRequestId id, HttpResponse r) {
        auto it = pending_.find(id);
        if (it == pending_.end()) return;
        // The completion is moved out and its entry erased before it runs, so it may call Send or
        // Cancel, and InFlight no longer counts this request. Answered counts it only after the
        // completion returns.
        HttpDone done = std::move(it->second);
        pending_.erase(it);
        if (done) done(std::move(r));
        ++answered_;
    }

  private:
    std::map<HttpRequestId, HttpDone> pending_;
    HttpRequestId lastId_ = 0;
    uint64_t answered_ = 0;
};

}  // namespace

std::unique_ptr<HttpClient> MakeDefaultHttpClient() {
    return std::make_unique<FetchHttpClient>();
}

}  // namespace engine

// The export keeps the linker from removing a function that only the script calls.
extern "C" EMSCRIPTEN_KEEPALIVE void decant_http_done(uint32_t id, int status, int networkError,
                                                      const char* body, int bodySize, const char* error) {
    if (!engine::gClient) return;
    engine::HttpResponse r;
    // A 404 arrives with its status, its body and an error text but networkError false; a time-out
    // has status 0, networkError true and an empty body.
    r.status = status;
    r.networkError = networkError != 0;
    // Copied by length, as the body may hold zero bytes and the script frees it after this call.
    r.body.assign(body, size_t(bodySize));
    r.error = error ? error : "";
    engine::gClient->Finish(id, std::move(r));
}
