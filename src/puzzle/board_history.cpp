#include "puzzle/board_history.h"

#include <cstdio>

namespace decant {

uint64_t BoardHash(const Board& board) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](uint64_t v) {
        for (int b = 0; b < 4; ++b) {
            h ^= (v >> (8 * b)) & 0xff;
            h *= 0x100000001b3ull;
        }
    };
    mix(board.size());
    for (const auto& tube : board) {
        mix(tube.size());
        for (int32_t v : tube) mix(static_cast<uint32_t>(v));
    }
    return h;
}

std::string HashText(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void UndoHistory::Clear() {
    stack_.clear();
    used_ = 0;
    bought_ = 0;
}

std::optional<BoardSnapshot> UndoHistory::Pop() {
    if (stack_.empty()) return std::nullopt;
    BoardSnapshot s = std::move(stack_.back());
    stack_.pop_back();
    return s;
}

}  // namespace decant
