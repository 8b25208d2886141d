#pragma once
// Builds the packaged level pack: random deals of whole tubes' worth of each colour, each solved for its
// fewest pours, picked so that difficulty rises with the level number. Deterministic for a seed (its own
// generator, not the engine's, so the game's random stream is untouched).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/level_data.h"
#include "puzzle/solver.h"

namespace decant {

enum class PlayMode { Classic, New };

// Classic is `checkmode` false ("Level_2_T"), new mode `checkmode` true ("Level_2").
inline constexpr bool CheckMode(PlayMode mode) {
    return mode == PlayMode::New;
}
inline constexpr int PackLevelCount(PlayMode mode) {
    return mode == PlayMode::Classic ? 150 : 100;
}
inline const char* PackFolder(PlayMode mode) {
    return mode == PlayMode::Classic ? "Level_2_T" : "Level_2";
}
inline const char* ModeName(PlayMode mode) {
    return mode == PlayMode::Classic ? "classic" : "new";
}
// The rules the pack is built and verified under: the default rule variant 2.
inline rules::RuleSet PackRules(PlayMode mode) {
    return rules::RuleSet{.checkmode = CheckMode(mode), .Mode = 2};
}

// A tutorial level: its board and the pours its scripted hand shows, which must solve it.
struct TutorialDesign {
    PlayMode mode;
    int level;
    Board board;
    std::vector<Pour> pours;
};
const std::vector<TutorialDesign>& Tutorials();

// What the curve asks of one level.
struct LevelShape {
    int colours;
    int empties;
    double hardness;  // 0 picks the easiest of the candidate deals, 1 the hardest
    bool breather;
};
LevelShape ShapeOf(PlayMode mode, int level);

struct GeneratedLevel {
    PlayMode mode;
    int number;
    LevelData level;
    std::vector<Pour> solution;
    int colours = 0;
    size_t nodes = 0;
};

// Every level of both modes, classic first, each mode in order; no two levels alike across the pack.
// `progress` (may be empty) hears each finished level.
std::vector<GeneratedLevel> GeneratePack(uint64_t seed,
                                         const std::function<void(const GeneratedLevel&)>& progress = {});

// A board for the daily puzzle from `seed` (the day and the mode): a middling deal of the mode whose
// fewest pours the solver proved (its par is set). Nothing after kDailyAttempts deals that fail.
inline constexpr int kDailyAttempts = 64;
std::optional<GeneratedLevel> GenerateDaily(PlayMode mode, uint64_t seed);

// Tubes with their colours renamed in order of first appearance and sorted: two levels with the same key
// play alike.
std::string LevelKey(const Board& board);

}  // namespace decant
