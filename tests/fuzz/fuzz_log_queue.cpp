// libFuzzer target: whatever the stored event queue holds, reading it never crashes, and what it
// reads survives being stored and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backend/log_queue.h"

namespace {
bool Same(const decant::LogOb& a, const decant::LogOb& b) {
    return a.idlog == b.idlog && a.eventLog == b.eventLog && a.param == b.param && a.data == b.data &&
           a.countTry == b.countTry;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const decant::ParsedLogQueue first = decant::ParseLogQueue(text);
    const decant::ParsedLogQueue again = decant::ParseLogQueue(decant::FormatLogQueue(first.entries));
    if (again.dropped != 0 || again.entries.size() != first.entries.size()) __builtin_trap();
    for (size_t i = 0; i < first.entries.size(); ++i)
        if (!Same(first.entries[i], again.entries[i])) __builtin_trap();
    return 0;
}
