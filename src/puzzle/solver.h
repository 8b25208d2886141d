#pragma once
// Fewest-pours solver on colour arrays (no scene objects). A* over canonical boards: tubes with equal
// contents are interchangeable, so a board is stored with its tubes sorted. The bound counts colour
// blocks above the goal's (a pour merges at most one block) plus colours that no tube holds at its
// bottom yet (each needs a pour into an empty tube, which merges nothing); it never overestimates and
// falls by at most one per pour, so the first solved board taken from the queue is optimal.
// Under rule variant 0 the goal is the required arrangement tube by tube, and tubes keep their places.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/board_rules.h"

namespace decant {

using Board = std::vector<std::vector<int32_t>>;

struct Pour {
    int from;
    int to;
    bool operator==(const Pour&) const = default;
};

enum class SolveStatus {
    Optimal,          // fewest pours, proven
    Feasible,         // a solution, not proven the fewest (the optimal search ran out of budget)
    Unsolvable,       // every reachable board was searched: no solution
    BudgetExhausted,  // out of budget without any solution
    InvalidInput,     // not a board the solver handles (see error)
};

struct SolverOptions {
    rules::RuleSet rules{};
    // Boards expanded by the optimal search before it gives up proving.
    size_t nodeBudget = 4'000'000;
    // Boards expanded by the greedy search that looks for any solution after that.
    size_t fallbackBudget = 4'000'000;
    // Rule variant 0 only: the required arrangement, one entry per tube.
    Board require;
};

struct SolveResult {
    SolveStatus status = SolveStatus::InvalidInput;
    std::vector<Pour> moves;
    size_t nodes = 0;    // boards expanded, both searches together
    int lowerBound = 0;  // proven fewest pours is at least this
    std::string error;
};

SolveResult Solve(const Board& board, const SolverOptions& options);

const char* ToString(SolveStatus status);

// The pour rule above the free-pour limit on a whole board; false (board unchanged) when refused.
bool ApplyPour(Board& board, Pour pour, rules::RuleSet rules);
// Every tube complete under the rule variant (variant 0 compares with `require`).
bool IsSolved(const Board& board, int mode, const Board& require = {});
// Applies the pours in order; false at the first refused one.
bool Replay(Board& board, const std::vector<Pour>& moves, rules::RuleSet rules);

}  // namespace decant
