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
std::mutex& Mutex() {
    static NoDestructor<std::mutex> m;
    return m.get();
}
std::deque<std::string>& History() {
    static NoDestructor<std::deque<std::string>> h;
    return h.get();
}
std::atomic<Log::Echo> gEcho{Log::Echo::Stderr};
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::string text = std::string(prefix) + std::string(line);
    std::lock_guard lock(Mutex());
    if (gEcho.load() == Echo::Stderr) std::fprintf(stderr, "%s\n", text.c_str());
    auto& h = History();
    h.push_back(std::move(text));
    if (h.size() > kMaxLines) h.pop_front();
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
}

}  // namespace engine
