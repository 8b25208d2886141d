#include "puzzle/daily_puzzle.h"

namespace decant {
uint64_t DailySeed(std::string_view date, PlayMode mode) {
    // FNV-1a over the text: the same on every platform and standard library.
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : std::string(date) + (mode == PlayMode::New ? "|new" : "|classic")) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

std::optional<LevelData> DailyLevel(std::string_view date, PlayMode mode) {
    if (!IsDate(date)) return std::nullopt;
    auto g = GenerateDaily(mode, DailySeed(date, mode));
    if (!g) return std::nullopt;
    return std::move(g->level);
}

}  // namespace decant
