// libFuzzer target: whatever bytes a level file holds, reading and checking it never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "puzzle/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = decant::ParseLevelData(text);
    if (parsed.level) {
        const std::string why = decant::ValidateLevel(*parsed.level);
        // A level that reads back must survive a round trip through the file format.
        const auto again = decant::ParseLevelData(decant::SerializeLevelData(*parsed.level));
        if (!again.level || decant::ValidateLevel(*again.level) != why) __builtin_trap();
    } else if (parsed.error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
