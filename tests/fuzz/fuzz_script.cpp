// libFuzzer target: whatever a script file holds, parsing it never crashes, a refusal says why, and
// every accepted line carries values the runner can use as they are.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto actions = decant::ParseScript(text, error);
    if (!actions) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    for (const auto& a : *actions) {
        if (a.text.empty() || a.line < 1) __builtin_trap();
        if (a.verb == "tube" && a.tube < 0) __builtin_trap();
        if (a.verb == "tap" && (!std::isfinite(a.x) || !std::isfinite(a.y))) __builtin_trap();
        if (a.verb == "wait" && !(a.seconds >= 0 && a.seconds <= 24 * 3600)) __builtin_trap();
    }
    return 0;
}
