#include "platform/log.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <new>

namespace engine {
namespace {
// Never destroyed: worker threads (timers, the analytics writer) may still log while the process
// runs its exit handlers.
template <class T>
class NoDestructor {
  public:
    NoDestructor() { new (storage_) T(); }
    T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }

  private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

constexpr size_t kMaxLines = 4096;
// A server's answer goes to the log whole: without a byte cap, a few answers of megabytes each
// would keep hundreds of megabytes alive in the history.
constexpr size_t kMaxHistoryBytes = 1u << 20;
std::mutex& Mutex() {
    static NoDestructor<std::mutex> m;
    return m.get();
}
std::deque<std::string>& History() {
    static NoDestructor<std::deque<std::string>> h;
    return h.get();
}
size_t gHistoryBytes = 0;  // guarded by Mutex()
std::atomic<Log::Echo> gEcho{Log::Echo::Stderr};

// The line `head` + `tail` as kept: at most Log::kMaxLineBytes of it, cut before a UTF-8
// continuation byte, with the full length noted. The pieces are never joined whole: the tail may
// be a server's answer of megabytes.
std::string Bounded(const char* prefix, std::string_view head, std::string_view tail) {
    std::string text(prefix);
    const size_t total = head.size() + tail.size();
    if (total <= Log::kMaxLineBytes) return text.append(head).append(tail);
    size_t keep = Log::kMaxLineBytes;
    auto at = [&](size_t i) {
        return static_cast<unsigned char>(i < head.size() ? head[i] : tail[i - head.size()]);
    };
    while (keep > 0 && (at(keep) & 0xC0) == 0x80) --keep;
    text.append(head.substr(0, keep));
    if (keep > head.size()) text.append(tail.substr(0, keep - head.size()));
    text += "... (cut, " + std::to_string(total) + " bytes)";
    return text;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    Write(level, line, {});
}

void Log::Write(LogLevel level, std::string_view head, std::string_view tail) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::string text = Bounded(prefix, head, tail);
    std::lock_guard lock(Mutex());
    if (gEcho.load() == Echo::Stderr) std::fprintf(stderr, "%s\n", text.c_str());
    auto& h = History();
    gHistoryBytes += text.size();
    h.push_back(std::move(text));
    while (h.size() > kMaxLines || (gHistoryBytes > kMaxHistoryBytes && h.size() > 1)) {
        gHistoryBytes -= h.front().size();
        h.pop_front();
    }
}

size_t Log::HistoryBytes() {
    std::lock_guard lock(Mutex());
    return gHistoryBytes;
}

void Log::SetEcho(Echo echo) {
    gEcho = echo;
}

std::vector<std::string> Log::Lines() {
    std::lock_guard lock(Mutex());
    return {History().begin(), History().end()};
}

bool Log::Contains(std::string_view fragment) {
    std::lock_guard lock(Mutex());
    for (const auto& l : History())
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    std::lock_guard lock(Mutex());
    History().clear();
    gHistoryBytes = 0;
}

}  // namespace engine
