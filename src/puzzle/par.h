#pragma once
// Par (the fewest pours that win a board) and the stars a win earns against it.
#include <cstddef>

#include "puzzle/board_rules.h"
#include "puzzle/level_data.h"

namespace decant {

// Boards the optimal search may expand while a board loads: the same budget as the load's win check,
// so a downloaded level costs at most about one more frame to load (bench_solver: BM_LoadCheck).
inline constexpr size_t kParBudget = 6'000;

// The proven fewest pours, or 0 when the search does not prove it within `budget` boards.
int ProvePar(const LevelData& level, rules::RuleSet rules, size_t budget = kParBudget);

// 3 at par or better, 2 up to par + 3, else 1. With no par known every win earns 3: there is
// nothing to measure it against.
int StarsFor(int pours, int par);

}  // namespace decant
