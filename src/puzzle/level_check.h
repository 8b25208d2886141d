#pragma once
// Can a level be won as the board will play it? A level from the device (downloaded or put there)
// is played only when it can; the level tool holds the packaged ones to the same test.
#include <cstddef>
#include <string>

#include "puzzle/board_rules.h"
#include "puzzle/level_data.h"

namespace decant {

// Boards the solver may expand while a level loads. The hardest packaged level needs 2,630 and
// most a few dozen (bench_solver: BM_LoadCheck); spending the whole budget on a board that cannot
// be won costs about 7 ms (BM_LoadCheckSpendsItsBudget), still under a 60 Hz frame.
inline constexpr size_t kLoadCheckBudget = 6'000;

struct WinCheck {
    std::string why;   // "" when a way to win was found
    size_t nodes = 0;  // boards the solver expanded
};

// Refuses a board that is won before the first pour (a single full tube, say), one that can never
// be won under the rules (colours that cannot fill whole tubes, a required pattern it cannot
// reach), and one whose way to win the solver does not find within the budget.
WinCheck CheckWinnable(const LevelData& level, rules::RuleSet rules, size_t budget = kLoadCheckBudget);

}  // namespace decant
