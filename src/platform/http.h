#pragma once
// Asynchronous HTTP: GET, form POST and raw JSON POST with time-outs, run on one worker thread so no
// frame ever waits on the network. `done` runs on that worker: hand its work to the main thread.
//
// Under the simulated clock `done` is held back instead: the frame step calls SettleDue() before the
// frame runs, which waits until every request sent in earlier frames has finished (answered, failed
// or timed out) and then calls their `done` in the order they were sent, on the main thread. So an
// answer always reaches the game in the frame after its request, in a fixed order, and headless
// runs repeat exactly.
// Under the real clock nothing ever waits: a server that never answers only ends in a time-out.
//
// Only plain http:// and https:// addresses are sent; anything else fails at once (never guessed
// into a host name), and redirects stay on http(s).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class HttpMethod { Get, PostForm, PostJson };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string body;                // PostForm: the form text as is; PostJson: the JSON bytes
    double timeoutSeconds = 15.0;    // the whole exchange
    double connectSeconds = 5.0;     // the connection alone
    size_t maxBodyBytes = 8u << 20;  // a longer answer fails instead of filling memory
};

struct HttpResponse {
    bool networkError = false;  // no answer: refused, unreachable, timed out, cut, malformed address
    long status = 0;            // the HTTP status when an answer came
    std::string body;
    std::string error;  // empty on success; else what went wrong ("HTTP 404 Not Found", a network text)
    // An answer with a 2xx status; an error status is a failure, as a lost connection is.
    bool Ok() const { return !networkError && status >= 200 && status < 300; }
};

using HttpDone = std::function<void(HttpResponse)>;
using HttpRequestId = uint64_t;

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    // Main thread. `done` is called exactly once unless Cancel comes first: on the worker, or, when
    // sent under the simulated clock, by Settle.
    virtual HttpRequestId Send(HttpRequest request, HttpDone done) = 0;
    // After Cancel returns, `done` of that request is not running and will not run.
    virtual void Cancel(HttpRequestId id) = 0;
    // Requests sent whose `done` has not returned yet.
    virtual size_t InFlight() const = 0;
    // How many `done` calls have returned so far.
    virtual uint64_t Answered() const = 0;
    // Main thread. Blocks until InFlight() is 0 (each request ends at the latest with its time-out),
    // calling the held-back `done`s in send order.
    virtual void Settle() = 0;
};

// The client over libcurl (src/platform/curl/): one worker with curl's multi interface, HTTPS
// through the system's certificates.
std::unique_ptr<HttpClient> MakeCurlHttpClient();
// The platform's own client: the curl one on the desktop, the browser's fetch in the browser.
std::unique_ptr<HttpClient> MakeDefaultHttpClient();

class Http {
  public:
    // The installed client; a curl one is made on first use.
    static HttpClient& Client();
    static void Install(std::unique_ptr<HttpClient> client);
    static HttpRequestId Send(HttpRequest request, HttpDone done) {
        return Client().Send(std::move(request), std::move(done));
    }
    static void Cancel(HttpRequestId id) { Client().Cancel(id); }
    // 0 when no client was ever made.
    static size_t InFlight();
    static uint64_t Answered();
    // Frame step, main thread: under the simulated clock waits for every request in flight; under
    // the real clock returns at once.
    static void SettleDue();
};

}  // namespace engine
