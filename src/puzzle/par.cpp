#include "puzzle/par.h"

#include "puzzle/solver.h"

namespace decant {

int ProvePar(const LevelData& level, rules::RuleSet rules, size_t budget) {
    SolverOptions options;
    options.rules = rules;
    options.require = ToBoard(level.requireData);
    options.nodeBudget = budget;
    options.fallbackBudget = 0;  // a solution that is not proven the fewest is no par
    const SolveResult r = Solve(ToBoard(level.data), options);
    if (r.status != SolveStatus::Optimal || r.moves.empty()) return 0;
    return static_cast<int>(r.moves.size());
}

int StarsFor(int pours, int par) {
    if (par <= 0 || pours <= par) return 3;
    if (pours <= par + 3) return 2;
    return 1;
}

}  // namespace decant
