#pragma once
// The debug log (what a player's device log would show) and the silent trace output.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
  public:
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);
    // One line made of two pieces, as if joined (the tail may be megabytes: it is cut, not copied).
    static void Info(std::string_view head, std::string_view tail) { Write(LogLevel::Info, head, tail); }
    static void Write(LogLevel level, std::string_view head, std::string_view tail);

    // Where lines go besides the in-memory history; stderr by default.
    enum class Echo { Stderr, Silent };
    static void SetEcho(Echo echo);

    // A longer line is kept (and echoed) cut to this many bytes, its full length noted.
    static constexpr size_t kMaxLineBytes = 4096;
    // Recent lines, for tests and the debug overlay: at most 4096 lines and about 1 MiB.
    static std::vector<std::string> Lines();
    static size_t HistoryBytes();
    static bool Contains(std::string_view fragment);
    static void Clear();
};

// The ad facade's trace output: accepted and dropped, as on a release build.
inline void Trace(std::string_view) {}

// Silences the stderr echo for the scope of a test that expects error output.
class ScopedLogSilence {
  public:
    ScopedLogSilence() { Log::SetEcho(Log::Echo::Silent); }
    ~ScopedLogSilence() { Log::SetEcho(Log::Echo::Stderr); }
};

}  // namespace engine
