// The HTTP client over libcurl: one worker thread drives every transfer with the multi interface
// and wakes at once when the main thread sends or cancels (curl_multi_wakeup).
#include <curl/curl.h>

#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/http.h"
#include "platform/log.h"
#include "platform/time.h"

namespace engine {
namespace {

bool IsWebAddress(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    // Bytes are read as unsigned: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // fail the test below.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// One request from Send to its end. curl holds raw pointers to this object, its errbuf and its
// request body, so it stays behind a unique_ptr: moving that from incoming_ through Begin to
// active_ leaves the address unchanged.
struct Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    HttpDone done;
    bool deferred = false;  // sent under the simulated clock: Settle calls done
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string statusLine;
    bool tooLarge = false;
    char errbuf[CURL_ERROR_SIZE] = {};
};

// curl may call this many times for one answer. The limit is tested before appending: with a limit
// of 100 and 90 bytes held, a piece of 10 fits and a piece of 20 aborts.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->request.maxBodyBytes) {
        // The abort reaches Finish as a plain write error; this flag lets it report the length
        // instead.
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Copied because curl does not end the header data with a zero, which strtoull below relies
    // on.
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        t->statusLine = line;  // the last one wins after a redirect
    }
    // The body's room at once: grown by doubling, a body of megabytes would briefly need twice
    // its size. Only within the limit; a longer answer fails anyway.
    if (line.size() > 15 && (line[0] == 'C' || line[0] == 'c')) {
        // "content-length:" is exactly 15 characters, so the number is parsed from index 15:
        // "Content-Length: 2048" followed by CR LF gives 2048. A value that is no number gives 0
        // and reserves nothing.
        std::string lower = line.substr(0, 15);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == "content-length:") {
            const unsigned long long length = std::strtoull(line.c_str() + 15, nullptr, 10);
            if (length > 0 && length <= t->request.maxBodyBytes) t->body.reserve(static_cast<size_t>(length));
        }
    }
    return n;
}

// Send and Cancel only queue work under m_ and wake the worker; Run alone drives the curl handles
// until it is joined. An id stays in live_ from Send until its done has returned or it is
// cancelled, and Deliver checks live_ before calling anyone. Under the simulated clock the worker
// parks the answer in held_, and done runs on the thread that calls Settle instead.
class CurlHttpClient final : public HttpClient {
  public:
    CurlHttpClient() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        // Started last, since Run uses multi_ from its first pass.
        worker_ = std::thread([this] { Run(); });
    }

    ~CurlHttpClient() override {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        // After the join nothing else touches active_, so its handles can be released here; each
        // must leave the multi handle before that is cleaned up.
        worker_.join();
        for (auto& [id, t] : active_) Release(*t);
        curl_multi_cleanup(multi_);
    }

    HttpRequestId Send(HttpRequest request, HttpDone done) override {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        t->done = std::move(done);
        // Decided once, at sending: a later change of clock does not alter who calls done.
        t->deferred = Time::simulated() != nullptr;
        HttpRequestId id;
        {
            std::lock_guard lock(m_);
            // Ids start at 1, which leaves 0 free to mean "no call running" in calling_. The id
            // enters live_ under the same lock that queues the transfer, so the worker cannot
            // finish a request that is not yet live.
            id = t->id = ++nextId_;
            live_.insert(id);
            incoming_.push_back(std::move(t));
        }
        curl_multi_wakeup(multi_);
        return id;
    }

    // On return from another thread, done is neither running nor going to run, so what it captured
    // may be destroyed. Cancelling an unknown, answered or already cancelled id does nothing.
    void Cancel(HttpRequestId id) override {
        std::unique_lock lock(m_);
        // Its done may be running right now on the worker: wait for it, unless we are that worker.
        if (std::this_thread::get_id() != worker_.get_id())
            changed_.wait(lock, [&] { return calling_ != id; });
        if (live_.erase(id) == 0) return;
        held_.erase(id);
        // Added whatever stage the request is in; Run ignores an id it finds neither in active_
        // nor among the new ones.
        cancelled_.insert(id);
        // One live request less may be just what Settle waits for.
        changed_.notify_all();
        lock.unlock();
        curl_multi_wakeup(multi_);
    }

    // Counts queued, running and held requests, and one whose done is being called.
    size_t InFlight() const override {
        std::lock_guard lock(m_);
        return live_.size();
    }

    uint64_t Answered() const override {
        std::lock_guard lock(m_);
        return answered_;
    }

    // With three live requests and two held it blocks until the third is held, answered or
    // cancelled. Then it calls the held ones in order of id, which is the order of sending.
    void Settle() override {
        std::unique_lock lock(m_);
        // Every request still live is either finishing on the worker or held here.
        changed_.wait(lock, [&] { return live_.size() == held_.size(); });
        std::map<HttpRequestId, Held> held;
        // Taken out first, so that a done which sends a new request cannot disturb this loop; that
        // answer waits for the next Settle.
        held.swap(held_);
        for (auto& [id, h] : held) {
            // An earlier done in this loop may have cancelled this one, and Cancel can no longer
            // find it in held_.
            if (!live_.count(id)) continue;
            calling_ = id;
            // m_ is not recursive, and done may call Send or Cancel, which lock it.
            lock.unlock();
            Call(h.done, std::move(h.response));
            lock.lock();
            calling_ = 0;
            live_.erase(id);
            ++answered_;
        }
        changed_.notify_all();
    }

  private:
    // Each pass takes the queues over in one short lock, then works without it, so Send and Cancel
    // do not wait for network work.
    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> added;
            std::set<HttpRequestId> cancelled;
            {
                std::lock_guard lock(m_);
                if (stop_) break;
                added.swap(incoming_);
                cancelled.swap(cancelled_);
            }
            for (HttpRequestId id : cancelled) {
                auto it = active_.find(id);
                if (it == active_.end()) continue;
                Release(*it->second);
                active_.erase(it);
            }
            for (auto& t : added) {
                // Sent and cancelled within the same pass: it was never in active_, so it is
                // dropped before a handle is made.
                if (cancelled.count(t->id)) continue;
                Begin(std::move(t));
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* raw = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
                // Read before Finish, because removing the easy handle invalidates msg.
                CURLcode code = msg->data.result;
                auto it = active_.find(raw->id);
                std::unique_ptr<Transfer> t = std::move(it->second);
                active_.erase(it);
                Finish(*t, code);
            }
            // Sleeps until a socket is ready, a curl timeout is due, a wakeup comes or a second
            // passes. A wakeup sent before this call is not lost: the poll then returns at once,
            // so a request queued since the swap above starts without delay.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Shutting down: what never finished is dropped without calling anyone.
        std::lock_guard lock(m_);
        // Clearing live_ and held_ together also makes Settle's condition true. Transfers in
        // active_ are left to the destructor.
        incoming_.clear();
        held_.clear();
        live_.clear();
        changed_.notify_all();
    }

    void Begin(std::unique_ptr<Transfer> t) {
        if (!IsWebAddress(t->request.url)) {
            HttpResponse r;
            r.networkError = true;
            r.error = "malformed address (only http:// and https:// are sent)";
            Deliver(*t, std::move(r));
            return;
        }
        CURL* e = curl_easy_init();
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // IsWebAddress sees only the first address; this holds redirects to the same two
        // protocols.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        // curl takes whole milliseconds: 2.5 seconds becomes 2500, and fractions of a millisecond
        // are cut off.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t->request.timeoutSeconds * 1000.0));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t->request.connectSeconds * 1000.0));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
        if (t->request.method != HttpMethod::Get) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // By default curl turns a POST into a bodiless GET on 301, 302 and 303, and the caller
            // would count an event that never arrived as delivered.
            curl_easy_setopt(e, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
            // curl does not copy these bytes; they stay valid because the Transfer keeps the
            // request until it ends. The explicit size lets a body contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
            const char* type = t->request.method == HttpMethod::PostJson
                                   ? "Content-Type: application/json"
                                   : "Content-Type: application/x-www-form-urlencoded";
            t->headers = curl_slist_append(t->headers, type);
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        }
        curl_multi_add_handle(multi_, e);
        HttpRequestId id = t->id;
        active_[id] = std::move(t);
    }

    void Finish(Transfer& t, CURLcode code) {
        HttpResponse r;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        // The status is read before this, as it frees the easy handle. errbuf and body belong to
        // the Transfer and remain readable.
        Release(t);
        // Tested before code, which is an error here too and would give a less exact message.
        if (t.tooLarge) {
            r.networkError = true;
            r.error = "answer longer than " + std::to_string(t.request.maxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.networkError = true;
            r.error = curl_easy_strerror(code);
            if (t.errbuf[0]) r.error += std::string(": ") + t.errbuf;
        } else {
            // An HTTP failure such as 404 is a completed transfer for curl: it keeps its status
            // and body, and networkError is not set here.
            r.status = status;
            r.body = std::move(t.body);
            if (!r.Ok()) r.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
        }
        Deliver(t, std::move(r));
    }

    void Deliver(Transfer& t, HttpResponse r) {
        {
            std::lock_guard lock(m_);
            if (!live_.count(t.id)) return;  // cancelled meanwhile
            if (t.deferred) {
                held_[t.id] = Held{std::move(t.done), std::move(r)};
                changed_.notify_all();
                return;
            }
            // Set under the same lock as the live_ check, so a Cancel from another thread either
            // comes first and stops the call, or sees this id and waits for done to return.
            calling_ = t.id;
        }
        Call(t.done, std::move(r));
        std::lock_guard lock(m_);
        calling_ = 0;
        live_.erase(t.id);
        // Counts an answer even if done was empty or threw.
        ++answered_;
        changed_.notify_all();
    }

    // An exception leaving the worker's thread function would end the program, and one leaving
    // Settle would skip resetting calling_, so both stop here.
    static void Call(const HttpDone& done, HttpResponse r) {
        try {
            if (done) done(std::move(r));
        } catch (const std::exception& e) {
            Log::Error(std::string("http: a completion threw: ") + e.what());
        } catch (...) {
            Log::Error("http: a completion threw a non-standard exception");
        }
    }

    // May be called twice, as the pointers are cleared. The handle leaves the multi handle before
    // its cleanup, and the header list, which curl does not copy, is freed after the handle using
    // it.
    void Release(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi_, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.headers) {
            curl_slist_free_all(t.headers);
            t.headers = nullptr;
        }
    }

    CURLM* multi_ = nullptr;
    std::thread worker_;
    mutable std::mutex m_;
    std::condition_variable changed_;
    // Guarded by m_:
    bool stop_ = false;
    HttpRequestId nextId_ = 0;
    HttpRequestId calling_ = 0;
    uint64_t answered_ = 0;
    std::set<HttpRequestId> live_;
    std::set<HttpRequestId> cancelled_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    struct Held {
        HttpDone done;
        HttpResponse response;
    };
    std::map<HttpRequestId, Held> held_;  // finished, waiting for Settle
    // Worker only:
    std::map<HttpRequestId, std::unique_ptr<Transfer>> active_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeCurlHttpClient() {
    return std::make_unique<CurlHttpClient>();
}

}  // namespace engine
