#pragma once
// A real HTTP server on 127.0.0.1 (a free port) for the client's tests: it records every request it
// receives and answers by path prefix with a fixed status and body, a body cut short, or no answer
// at all (it holds the connection until the server stops).
#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testserver {

struct Hit {
    std::string method;
    std::string path;
    std::string target;  // path and query as sent
    std::string body;
    std::string contentType;
};

// Cut: promises the whole body and drops the connection after half of it (the client sees an
// error). CloseCut: sends half the body with neither length nor chunks and closes, which the
// client cannot tell from a whole answer.
enum class Reply { Answer, Cut, Hang, CloseCut };

struct Rule {
    Reply reply = Reply::Answer;
    int status = 200;
    std::string body = "{\"status\":1,\"message\":\"ok\"}";
    std::string location{};  // with a 3xx status: where the answer redirects to
};

class TestServer {
  public:
    TestServer() {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            Rule rule = Record(req);
            if (rule.reply == Reply::Hang) {
                std::unique_lock lock(m_);
                released_.wait(lock, [&] { return stopping_; });
                return;
            }
            res.status = rule.status;
            if (!rule.location.empty()) {
                res.set_redirect(rule.location, rule.status);
            } else if (rule.reply == Reply::CloseCut) {
                // No length, no chunks: the body ends where the connection does, after half of it.
                std::string half = rule.body.substr(0, rule.body.size() / 2);
                res.set_header("Connection", "close");
                res.set_content_provider("text/plain", [half](size_t offset, httplib::DataSink& sink) {
                    if (offset == 0) sink.write(half.data(), half.size());
                    sink.done();
                    return true;
                });
            } else if (rule.reply == Reply::Cut) {
                // Promises the whole body, sends half of it, then drops the connection.
                std::string half = rule.body.substr(0, rule.body.size() / 2);
                res.set_content_provider(rule.body.size(), "text/plain",
                                         [half](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset == 0) sink.write(half.data(), half.size());
                                             return offset == 0;
                                         });
            } else {
                res.set_content(rule.body, "text/plain");
            }
        };
        // One request per connection: a stop never waits for an idle kept-alive connection.
        server_.set_keep_alive_max_count(1);
        server_.set_read_timeout(1, 0);
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("test server: no free port on 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and the loop would never end.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~TestServer() {
        {
            std::lock_guard lock(m_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Requests whose path starts with `prefix` get this reply; the longest prefix wins.
    void On(const std::string& prefix, Rule rule) {
        std::lock_guard lock(m_);
        rules_[prefix] = std::move(rule);
    }
    std::vector<Hit> Hits() const {
        std::lock_guard lock(m_);
        return hits_;
    }

  private:
    Rule Record(const httplib::Request& req) {
        std::lock_guard lock(m_);
        hits_.push_back({req.method, req.path, req.target, req.body, req.get_header_value("Content-Type")});
        Rule rule;
        size_t best = 0;
        for (auto& [prefix, r] : rules_)
            if (req.path.rfind(prefix, 0) == 0 && prefix.size() >= best) {
                best = prefix.size();
                rule = r;
            }
        return rule;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex m_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::map<std::string, Rule> rules_;
    std::vector<Hit> hits_;
};

}  // namespace testserver
