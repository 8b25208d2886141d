/*
 * Checks the solver against evidence that does not come from it: a plain breadth-first search on
 * small boards, pour counts worked out by hand, and a replay of returned pours through the rules.
 * Random deals use fixed seeds, so a failing board comes back on the next run with the same
 * library, and failure messages print it. Other tests cover positions without a solution, runs
 * that exhaust their budget and boards the solver refuses. The last one tries single pours
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <unordered_set>

#include "puzzle/solver.h"

using namespace decant;

namespace {

// Breadth-first search over exact boards (no canonical form, no bound): slow but obviously right.
// Returns the fewest pours, or -1 when no solved board is reachable.
int ExhaustiveFewestPours(const Board& start, rules::RuleSet rules, const Board& require = {}) {
    // One letter per slot, with 'a' for empty: {1,2,0,0} becomes "bcaa". Tube order counts, so
    // boards that differ only in the order of their tubes are searched separately.
    auto key = [](const Board& b) {
        std::string k;
        for (const auto& t : b)
            for (int32_t v : t) k += static_cast<char>('a' + v);
        return k;
    };
    std::unordered_set<std::string> seen{key(start)};
    std::deque<std::pair<Board, int>> queue{{start, 0}};
    while (!queue.empty()) {
        // Moved into a new pair before pop_front destroys the element; a reference to it would
        // dangle.
        auto [b, d] = std::move(queue.front());
        queue.pop_front();
        // Boards leave the queue in order of their pour count, so the first solved one has the
        // fewest. A start that is already solved gives 0.
        if (IsSolved(b, rules.Mode, require)) return d;
        for (size_t i = 0; i < b.size(); ++i) {
            for (size_t j = 0; j < b.size(); ++j) {
                if (i == j || !rules::CanPour(b[i], b[j], rules)) continue;
                Board next = b;
                // SendColor changes both tubes and returns how many layers moved, so it needs the
                // copy made above. A pour that moves nothing is no step.
                if (rules::SendColor(next[i], next[j], rules.Mode) == 0) continue;
                // Marking a board when it is queued, not when it is taken out, keeps it from being
                // queued twice. The key is built before the board is moved away.
                if (seen.insert(key(next)).second) queue.emplace_back(std::move(next), d + 1);
            }
        }
    }
    // The queue ran dry, so every reachable board was looked at and none was solved.
    return -1;
}

// Deals four layers of each colour into full tubes. Two colours and one spare make 8 shuffled
// layers: tube 0 takes layers 0 to 3, tube 1 takes 4 to 7, and the third is {0,0,0,0}.
Board RandomDeal(std::mt19937_64& rng, int colours, int empties) {
    std::vector<int32_t> layers;
    for (int c = 1; c <= colours; ++c)
        for (int k = 0; k < 4; ++k) layers.push_back(c);
    std::shuffle(layers.begin(), layers.end(), rng);
    Board b;
    for (int t = 0; t < colours; ++t) b.emplace_back(layers.begin() + 4 * t, layers.begin() + 4 * t + 4);
    for (int e = 0; e < empties; ++e) b.emplace_back(4, 0);
    // Shuffle tube order too, so empty and equal tubes are not always last or side by side.
    std::shuffle(b.begin(), b.end(), rng);
    return b;
}

SolverOptions Rules(bool checkmode, int mode) {
    SolverOptions o;
    o.rules = rules::RuleSet{checkmode, mode};
    return o;
}

// Every returned solution must replay, pour by pour, under the same rules to a solved board.
void ExpectReplaysToSolved(const Board& start, const SolveResult& r, const SolverOptions& o) {
    // Replay changes its board, so the caller's start is copied. A failed ASSERT leaves only this
    // helper, not the test that called it.
    Board b = start;
    ASSERT_TRUE(Replay(b, r.moves, o.rules)) << "a returned pour is refused by the rules";
    EXPECT_TRUE(IsSolved(b, o.rules.Mode, o.require));
}

std::string Describe(const Board& b) {
    std::string s;
    for (const auto& t : b) {
        s += '[';
        for (int32_t v : t) s += std::to_string(v);
        s += ']';
    }
    return s;
}

}  // namespace

TEST(Solver, MatchesExhaustiveSearchOnSmallBoards) {
    std::mt19937_64 rng(2024);
    struct Shape {
        int colours, empties;
    };
    for (bool checkmode : {true, false}) {
        for (int mode : {1, 2, 3}) {
            for (Shape shape : {Shape{2, 1}, Shape{2, 2}, Shape{3, 1}}) {
                // Exhaustive search grows quickly with the colours, so three-colour boards get 4
                // trials instead of 8. That makes 20 boards for each rule set and 120 over the
                // six.
                for (int trial = 0; trial < (shape.colours == 3 ? 4 : 8); ++trial) {
                    const Board b = RandomDeal(rng, shape.colours, shape.empties);
                    const SolverOptions o = Rules(checkmode, mode);
                    const int expected = ExhaustiveFewestPours(b, o.rules);
                    const SolveResult r = Solve(b, o);
                    SCOPED_TRACE(Describe(b) + " checkmode " + std::to_string(checkmode) + " mode " +
                                 std::to_string(mode));
                    if (expected < 0) {
                        // The solver has to prove that there is no solution; running out of budget
                        // would be another status and fail.
                        EXPECT_EQ(r.status, SolveStatus::Unsolvable);
                        EXPECT_TRUE(r.moves.empty());
                    } else {
                        ASSERT_EQ(r.status, SolveStatus::Optimal);
                        EXPECT_EQ(static_cast<int>(r.moves.size()), expected);
                        ExpectReplaysToSolved(b, r, o);
                    }
                }
            }
        }
    }
}

TEST(Solver, VariantZeroReachesTheRequiredArrangementOneLayerAtATime) {
    std::mt19937_64 rng(77);
    for (int trial = 0; trial < 10; ++trial) {
        const Board b = RandomDeal(rng, 2, 2);
        // Ask for the arrangement a variant-2 solution ends in: a real target, tube by tube.
        const SolveResult any = Solve(b, Rules(true, 2));
        ASSERT_EQ(any.status, SolveStatus::Optimal) << Describe(b);
        Board target = b;
        ASSERT_TRUE(Replay(target, any.moves, rules::RuleSet{true, 2}));
        SolverOptions o = Rules(true, 0);
        // Variant 0 is solved only when the board matches this arrangement. Taking it from a
        // replayed solution of the same deal gives a target with the right liquid in every tube.
        o.require = target;
        const SolveResult r = Solve(b, o);
        ASSERT_EQ(r.status, SolveStatus::Optimal) << Describe(b);
        // The reference search gets the same target, since both must agree on what counts as
        // solved.
        EXPECT_EQ(static_cast<int>(r.moves.size()), ExhaustiveFewestPours(b, o.rules, target)) << Describe(b);
        ExpectReplaysToSolved(b, r, o);
    }
}

TEST(Solver, KnownFewestPours) {
    struct Case {
        Board board;
        bool checkmode;
        int pours;
    };
    // In the first case both pairs of 1s go into the empty tube, then one pair of 2s onto the
    // other: three pours. The last two cases are solved from the start, which must give an optimal
    // result with no pours, not an error.
    const Case cases[] = {
        {{{2, 2, 1, 1}, {2, 2, 1, 1}, {0, 0, 0, 0}}, false, 3},
        {{{1, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}, true, 2},
        {{{1, 2, 2, 1}, {2, 2, 1, 0}, {1, 0, 0, 0}}, true, 4},
        {{{1, 2, 2, 1}, {1, 2, 2, 1}, {0, 0, 0, 0}}, false, 8},
        {{{3, 3, 3, 3}, {0, 0, 0, 0}}, true, 0},
        {{{0, 0, 0, 0}}, false, 0},
    };
    for (const auto& c : cases) {
        const SolverOptions o = Rules(c.checkmode, 2);
        const SolveResult r = Solve(c.board, o);
        ASSERT_EQ(r.status, SolveStatus::Optimal) << Describe(c.board);
        EXPECT_EQ(static_cast<int>(r.moves.size()), c.pours) << Describe(c.board);
        // For a proven result the lower bound meets the length of the solution.
        EXPECT_EQ(r.lowerBound, c.pours);
        ExpectReplaysToSolved(c.board, r, o);
    }
}

TEST(Solver, ReportsUnsolvablePositions) {
    // New mode cannot undo this one; classic's any-colour pours can.
    const Board stuck{{1, 2, 2, 1}, {1, 2, 2, 1}, {0, 0, 0, 0}};
    EXPECT_EQ(Solve(stuck, Rules(true, 2)).status, SolveStatus::Unsolvable);
    EXPECT_EQ(Solve(stuck, Rules(false, 2)).status, SolveStatus::Optimal);
    // No room to move at all.
    EXPECT_EQ(Solve({{1, 2, 1, 2}, {2, 1, 2, 1}}, Rules(false, 2)).status, SolveStatus::Unsolvable);
    // A colour that cannot fill whole tubes can never finish.
    EXPECT_EQ(Solve({{1, 1, 1, 0}, {0, 0, 0, 0}}, Rules(false, 2)).status, SolveStatus::Unsolvable);
    // Variant 3 never pours into an empty tube, so two mismatched tops are stuck for good.
    const Board mismatched{{1, 2, 1, 2}, {2, 1, 2, 1}, {0, 0, 0, 0}};
    // The same board under two variants: only the ban on empty targets makes it unsolvable, so
    // variant 2 must still solve it.
    EXPECT_EQ(Solve(mismatched, Rules(true, 3)).status, SolveStatus::Unsolvable);
    EXPECT_EQ(Solve(mismatched, Rules(true, 2)).status, SolveStatus::Optimal);
}

TEST(Solver, KeepsTheCallersTubeOrderWithEqualTubes) {
    // Equal tubes are one class inside the search; the pours must still name real, distinct tubes.
    const Board b{{0, 0, 0, 0}, {1, 2, 1, 2}, {0, 0, 0, 0}, {1, 2, 1, 2}, {2, 1, 2, 1}, {2, 1, 2, 1}};
    for (bool checkmode : {true, false}) {
        const SolverOptions o = Rules(checkmode, 2);
        const SolveResult r = Solve(b, o);
        ASSERT_EQ(r.status, SolveStatus::Optimal);
        // With equal tubes treated as one class, a pour between two of them could come back naming
        // the same tube twice.
        for (const Pour& p : r.moves) EXPECT_NE(p.from, p.to);
        ExpectReplaysToSolved(b, r, o);
    }
}

TEST(Solver, FullSizeDealsSolveOptimallyAndClassicNeverNeedsMore) {
    std::mt19937_64 rng(99);
    for (int trial = 0; trial < 6; ++trial) {
        // Twelve colours and two spares make 14 tubes, the size of the last level in each pack.
        const Board b = RandomDeal(rng, 12, 2);
        const SolverOptions fresh = Rules(true, 2), classic = Rules(false, 2);
        const SolveResult rn = Solve(b, fresh), rc = Solve(b, classic);
        // Only classic has to be solvable for each of these deals. In new mode a deal may have no
        // solution, so its result is checked only when it is optimal.
        ASSERT_EQ(rc.status, SolveStatus::Optimal) << Describe(b);
        ExpectReplaysToSolved(b, rc, classic);
        if (rn.status == SolveStatus::Optimal) {
            ExpectReplaysToSolved(b, rn, fresh);
            // Every new-mode pour is a classic pour.
            EXPECT_LE(rc.moves.size(), rn.moves.size()) << Describe(b);
        }
    }
}

TEST(Solver, OutOfBudgetGivesAFlaggedSolutionOrNone) {
    std::mt19937_64 rng(5);
    const Board b = RandomDeal(rng, 12, 2);
    SolverOptions o = Rules(false, 2);
    // Five nodes are too few to prove anything on a board this size, so the answer has to come
    // from the fallback search and is marked Feasible.
    o.nodeBudget = 5;
    const SolveResult feasible = Solve(b, o);
    ASSERT_EQ(feasible.status, SolveStatus::Feasible);
    ExpectReplaysToSolved(b, feasible, o);
    EXPECT_LE(feasible.lowerBound, static_cast<int>(feasible.moves.size()));
    const SolveResult optimal = Solve(b, Rules(false, 2));
    ASSERT_EQ(optimal.status, SolveStatus::Optimal);
    EXPECT_LE(optimal.moves.size(), feasible.moves.size());
    // The true minimum lies between the lower bound reported on the small budget and the length of
    // the solution found with it.
    EXPECT_GE(static_cast<int>(optimal.moves.size()), feasible.lowerBound);

    // With no fallback budget either, the solver must say so and return no pours, not a partial
    // list.
    o.fallbackBudget = 0;
    const SolveResult none = Solve(b, o);
    EXPECT_EQ(none.status, SolveStatus::BudgetExhausted);
    EXPECT_TRUE(none.moves.empty());
}

TEST(Solver, RefusesBoardsItCannotRepresent) {
    struct Case {
        Board board;
        const char* reason;
    };
    // Each row breaks one limit: a tube has four slots, no empty slot lies under a layer, colours
    // stop at 15 and are not negative, and a board has at most 16 tubes.
    const Case cases[] = {
        {{{1, 1, 1}}, "slots"},
        {{{1, 0, 1, 0}}, "gap"},
        {{{16, 0, 0, 0}}, "colour 16"},
        {{{-2, 0, 0, 0}}, "colour -2"},
        {Board(17, std::vector<int32_t>(4, 0)), "more than 16"},
    };
    for (const auto& c : cases) {
        const SolveResult r = Solve(c.board, Rules(true, 2));
        EXPECT_EQ(r.status, SolveStatus::InvalidInput);
        // Only a part of the message is compared, so its wording can change as long as the reason
        // stays in it.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
    SolverOptions o = Rules(true, 0);  // variant 0 without a required arrangement
    EXPECT_EQ(Solve({{1, 1, 1, 1}}, o).status, SolveStatus::InvalidInput);
}

TEST(ApplyPour, RefusesWhatTheRulesRefuseAndLeavesTheBoard) {
    Board b{{1, 2, 0, 0}, {1, 0, 0, 0}, {3, 3, 3, 3}};
    const Board before = b;
    EXPECT_FALSE(ApplyPour(b, {0, 1}, rules::RuleSet{true, 2}));   // 2 onto 1 in new mode
    EXPECT_FALSE(ApplyPour(b, {0, 2}, rules::RuleSet{false, 2}));  // full target
    EXPECT_FALSE(ApplyPour(b, {0, 0}, rules::RuleSet{false, 2}));
    // Index 7 is outside the three tubes and must be refused before any tube is read.
    EXPECT_FALSE(ApplyPour(b, {0, 7}, rules::RuleSet{false, 2}));
    // Checked after all four refusals: a refused pour must not leave the board half changed.
    EXPECT_EQ(b, before);
    // The first pour of this test again, now without the colour check: 2 may go onto 1, and only
    // the top layer moves, because the 1 below it ends the run.
    EXPECT_TRUE(ApplyPour(b, {0, 1}, rules::RuleSet{false, 2}));
    EXPECT_EQ(b, (Board{{1, 0, 0, 0}, {1, 2, 0, 0}, {3, 3, 3, 3}}));
}
