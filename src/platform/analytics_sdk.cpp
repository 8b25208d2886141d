/*
 * Queues analytics events in memory as JSON lines and lets one background thread append them to
 * disk, while the remote configuration is read directly in the caller's thread. Start launches the
 * thread, LogEvent adds to the queue and wakes it, and Flush waits until the queue is empty and no
 * write is under way. Before Start, events stay queued until Flush writes them itself. One mutex
 * guards the queue and both flags.
 */
#include "platform/analytics_sdk.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"

namespace engine {

// All or nothing: {"a": "1", "b": 2} gives no configuration, with an error naming b. An empty
// object is valid and gives an empty map.
std::optional<RemoteConfig> ParseRemoteConfig(std::string_view text, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    RemoteConfig out;
    for (auto& [key, value] : j.items()) {
        if (!value.is_string()) {
            error = "the value of \"" + key + "\" is not a string";
            return std::nullopt;
        }
        out[key] = value.get<std::string>();
    }
    return out;
}

namespace {

class LocalAnalyticsService final : public AnalyticsService {
  public:
    LocalAnalyticsService() = default;
    ~LocalAnalyticsService() override {
        {
            std::lock_guard lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        if (writer_.joinable()) writer_.join();
    }

    void Start() override {
        std::lock_guard lock(m_);
        // A second Start keeps the running thread; assigning over a joinable std::thread would end
        // the program.
        if (!writer_.joinable()) writer_ = std::thread([this] { Run(); });
    }

    void LogEvent(std::string_view name, int64_t wall) override {
        nlohmann::json line = {{"name", std::string(name)}, {"time", wall}};
        // The folder is read here, on the main thread; the writer only gets the path.
        std::string dir = Resources::persistentDataPath();
        if (dir.empty()) return;
        {
            std::lock_guard lock(m_);
            queue_.push_back({dir + "/analytics.jsonl", line.dump()});
        }
        cv_.notify_all();
    }

    // Nothing with error untouched means there is no folder or file; a file that is unreadable or
    // malformed also fills error.
    std::optional<RemoteConfig> FetchRemoteConfig(std::string& error) override {
        const std::string& dir = Resources::persistentDataPath();
        if (dir.empty()) return std::nullopt;
        const std::string path = dir + "/remote_config.json";
        if (!file::Exists(path)) return std::nullopt;
        auto text = file::ReadAllText(path);
        if (!text) {
            error = path + " could not be read";
            return std::nullopt;
        }
        auto values = ParseRemoteConfig(*text, error);
        if (!values) error = path + ": " + error;
        return values;
    }

    void Flush() override {
        std::unique_lock lock(m_);
        if (!writer_.joinable()) {
            WriteLocked(lock);
            return;
        }
        cv_.notify_all();
        // An empty queue is not enough, because the writer empties it before it touches the disk.
        idle_.wait(lock, [&] { return queue_.empty() && !writing_; });
    }

  private:
    void Run() {
        std::unique_lock lock(m_);
        while (true) {
            cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            WriteLocked(lock);
            // Tested after the write, so lines queued before the destructor set the flag still get
            // their write.
            if (stop_) return;
        }
    }

    // Writes what is queued with the lock released; returns with it held.
    void WriteLocked(std::unique_lock<std::mutex>& lock) {
        std::deque<Line> batch;
        batch.swap(queue_);
        if (batch.empty()) return;
        writing_ = true;
        lock.unlock();
        // One append per run of lines for the same file (the folder changes only between tests).
        int failed = 0;
        // Lines for paths A, A, B take two passes: the first joins two lines into one append and
        // counts both if it fails, the second writes B.
        for (size_t i = 0; i < batch.size();) {
            size_t j = i;
            std::string text = batch[i].json;
            while (++j < batch.size() && batch[j].path == batch[i].path) text += "\n" + batch[j].json;
            if (!file::AppendLine(batch[i].path, text)) failed += static_cast<int>(j - i);
            i = j;
        }
        if (failed)
            Log::Warning("mysdk: " + std::to_string(failed) + " analytics event(s) could not be written");
        lock.lock();
        writing_ = false;
        idle_.notify_all();
    }

    struct Line {
        std::string path, json;
    };
    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<Line> queue_;
    bool stop_ = false;
    bool writing_ = false;
    std::thread writer_;
};

std::unique_ptr<AnalyticsService>& Installed() {
    static std::unique_ptr<AnalyticsService> s;
    return s;
}

}  // namespace

std::unique_ptr<AnalyticsService> MakeLocalAnalyticsService() {
    return std::make_unique<LocalAnalyticsService>();
}

// Replacing destroys the old service, so a reference taken from Service() must not be used after
// this.
void Analytics::Install(std::unique_ptr<AnalyticsService> service) {
    Installed() = std::move(service);
}

AnalyticsService& Analytics::Service() {
    auto& s = Installed();
    if (!s) s = MakeLocalAnalyticsService();
    return *s;
}

}  // namespace engine
