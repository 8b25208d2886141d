// libFuzzer target: whatever text a level-pack download brings, splitting it never crashes, and
// only Level_<digits> names with playable levels come out, each refused line with a reason.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "puzzle/level_data.h"
#include "shell/level_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const decant::LevelPack pack = decant::ParseLevelPack(text);
    for (const auto& f : pack.files) {
        if (!decant::IsLevelFileName(f.name)) __builtin_trap();
        const auto parsed = decant::ParseLevelData(f.text);
        if (!parsed.level || !decant::ValidateLevel(*parsed.level).empty()) __builtin_trap();
    }
    for (const auto& why : pack.skipped)
        if (why.empty()) __builtin_trap();
    return 0;
}
