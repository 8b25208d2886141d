/*
 * Turns a level into plain boards, rules out one that is already solved, and lets the solver look
 * for any win within a budget. The solver's status then becomes an empty reason or a sentence
 * saying why not.
 */
#include "puzzle/level_check.h"

#include "puzzle/solver.h"

namespace decant {

WinCheck CheckWinnable(const LevelData& level, rules::RuleSet rules, size_t budget) {
    WinCheck out;
    // ToBoard copies the slots, so the search works apart from the arrays the level shares with
    // its tubes.
    const Board board = ToBoard(level.data);
    const Board require = ToBoard(level.requireData);
    if (IsSolved(board, rules.Mode, require)) {
        out.why = "it is won before the first pour";
        return out;
    }
    SolverOptions options;
    options.rules = rules;
    options.require = require;
    // Any way to win will do: skip the proof of the fewest pours and search greedily at once.
    options.nodeBudget = 0;
    options.fallbackBudget = budget;
    const SolveResult r = Solve(board, options);
    out.nodes = r.nodes;
    switch (r.status) {
        case SolveStatus::Optimal:
        case SolveStatus::Feasible:
            // The empty reason is the pass; a win not proven shortest counts too.
            return out;
        case SolveStatus::Unsolvable:
            out.why = "it can never be won under rule variant " + std::to_string(rules.Mode);
            break;
        case SolveStatus::BudgetExhausted:
            out.why = "the solver found no way to win it within " + std::to_string(budget) + " boards";
            break;
        case SolveStatus::InvalidInput:
            out.why = "the solver cannot read it: " + r.error;
            break;
    }
    return out;
}

}  // namespace decant
