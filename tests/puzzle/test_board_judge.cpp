// The live-board judge and the undo history as plain values: stuck only when proven, hints that
// replay to a win in the fewest pours, and the board hash the trace prints.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>

#include "platform/time.h"
#include "puzzle/board_history.h"
#include "puzzle/board_judge.h"

namespace {
using namespace decant;

SolverOptions NewMode(size_t budget = kLiveNodeBudget) {
    SolverOptions o;
    o.rules = {true, 2};
    o.nodeBudget = budget;
    o.fallbackBudget = budget;
    return o;
}

// Independent of the solver: every board reachable by legal pours, breadth first.
bool AnyWinReachable(const Board& start, rules::RuleSet rules) {
    std::set<Board> seen{start};
    std::deque<Board> open{start};
    while (!open.empty()) {
        Board b = open.front();
        open.pop_front();
        if (IsSolved(b, rules.Mode)) return true;
        for (int f = 0; f < static_cast<int>(b.size()); ++f)
            for (int t = 0; t < static_cast<int>(b.size()); ++t) {
                Board c = b;
                if (ApplyPour(c, {f, t}, rules) && seen.insert(c).second) open.push_back(c);
            }
    }
    return false;
}

// One good pour from stuck: 2 -> 3 leaves no way to win.
const Board kOneFromStuck{{2, 1, 3, 1}, {1, 3, 2, 1}, {3, 2, 2, 3}, {0, 0, 0, 0}};

TEST(BoardJudge, KnownBoardsGetTheirKnownAnswers) {
    Board afterBadPour = kOneFromStuck;
    ASSERT_TRUE(ApplyPour(afterBadPour, {2, 3}, {true, 2}));
    struct Case {
        const char* what;
        Board board;
        Verdict verdict;
        int poursLeft;
    } cases[] = {
        {"one bad pour from stuck", kOneFromStuck, Verdict::Winnable, 9},
        {"after the bad pour", afterBadPour, Verdict::Stuck, -1},
        {"no pour at all", {{1, 2, 1, 2}, {2, 1, 2, 1}}, Verdict::Stuck, -1},
        {"already won", {{1, 1, 1, 1}, {0, 0, 0, 0}}, Verdict::Winnable, 0},
        {"one pour", {{1, 1, 1, 0}, {1, 0, 0, 0}}, Verdict::Winnable, 1},
        {"a colour that cannot fill a tube", {{1, 1, 1, 0}, {0, 0, 0, 0}}, Verdict::Stuck, -1},
        {"not a board", {{1, 1}}, Verdict::Unknown, -1},
    };
    for (const Case& c : cases) {
        const Judgement j = JudgeBoard(c.board, NewMode());
        EXPECT_EQ(j.verdict, c.verdict) << c.what;
        EXPECT_EQ(j.poursLeft, c.poursLeft) << c.what;
        EXPECT_EQ(j.hint.has_value(), c.poursLeft > 0) << c.what;
        EXPECT_EQ(j.hash, BoardHash(c.board)) << c.what;
        if (c.verdict == Verdict::Stuck) {
            EXPECT_FALSE(AnyWinReachable(c.board, {true, 2})) << c.what;
        }
    }
}

TEST(BoardJudge, OutOfBudgetSaysNothingRatherThanStuck) {
    const Judgement j = JudgeBoard(kOneFromStuck, NewMode(2));
    EXPECT_EQ(j.verdict, Verdict::Unknown);
    EXPECT_FALSE(j.hint);
}

// Random small boards and random walks from them: every "stuck" is confirmed by a search of its
// own, and following the hints from any winnable board wins in exactly the proven pours.
TEST(BoardJudge, NeverAFalseStuckAndHintsWinInTheFewestPours) {
    std::mt19937 rng(7);
    int stuck = 0, followed = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<int32_t> layers;
        for (int c = 1; c <= 3; ++c)
            for (int k = 0; k < 4; ++k) layers.push_back(c);
        std::shuffle(layers.begin(), layers.end(), rng);
        Board b(4, std::vector<int32_t>(4, 0));
        for (int i = 0; i < 12; ++i) b[i / 4][i % 4] = layers[i];
        for (int step = 0; step < 8; ++step) {
            Board c = b;
            if (ApplyPour(c, {static_cast<int>(rng() % 4), static_cast<int>(rng() % 4)}, {true, 2})) b = c;
        }
        const Judgement j = JudgeBoard(b, NewMode());
        ASSERT_NE(j.verdict, Verdict::Unknown);
        if (j.verdict == Verdict::Stuck) {
            ++stuck;
            EXPECT_FALSE(AnyWinReachable(b, {true, 2}));
            continue;
        }
        ASSERT_GE(j.poursLeft, 0);
        Board play = b;
        int pours = 0;
        for (auto h = j; h.hint; h = JudgeBoard(play, NewMode())) {
            ASSERT_TRUE(ApplyPour(play, *h.hint, {true, 2}));
            ++pours;
            ASSERT_LE(pours, j.poursLeft);
        }
        EXPECT_TRUE(IsSolved(play, 2));
        EXPECT_EQ(pours, j.poursLeft);
        ++followed;
    }
    // Both kinds were met.
    EXPECT_GT(stuck, 5);
    EXPECT_GT(followed, 100);
}

TEST(BoardJudge, AnswersOnceAndANewQuestionReplacesTheLast) {
    engine::Time::Install(std::make_shared<engine::SimulatedClock>());
    BoardJudge judge;
    EXPECT_FALSE(judge.Answer());
    judge.Ask(kOneFromStuck, NewMode());
    const Board won{{1, 1, 1, 1}, {0, 0, 0, 0}};
    judge.Ask(won, NewMode());
    auto a = judge.Answer();  // the simulated clock of the tests waits for it
    ASSERT_TRUE(a);
    EXPECT_EQ(a->hash, BoardHash(won));
    EXPECT_FALSE(judge.Answer());
}

// The question's storage is reused: each answer names the board last asked about, whatever the
// size of the one before, and a cancelled question leaves no answer behind.
TEST(BoardJudge, EachAnswerNamesTheNewestBoardAsTheStorageIsReused) {
    engine::Time::Install(std::make_shared<engine::SimulatedClock>());
    BoardJudge judge;
    const Board boards[] = {
        kOneFromStuck,
        {{1, 1, 1, 1}, {0, 0, 0, 0}},
        {{1, 2, 0, 0}, {2, 1, 0, 0}, {1, 2, 0, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}},
        {{2, 2, 2, 0}, {2, 0, 0, 0}},
    };
    for (int round = 0; round < 2; ++round)
        for (const Board& b : boards) {
            judge.Ask(b, NewMode());
            EXPECT_TRUE(judge.Busy());
            auto a = judge.Answer();
            ASSERT_TRUE(a);
            EXPECT_EQ(a->hash, BoardHash(b));
            EXPECT_EQ(a->verdict, JudgeBoard(b, NewMode()).verdict);
            EXPECT_FALSE(judge.Busy());
        }
    judge.Ask(kOneFromStuck, NewMode());
    judge.Cancel();
    EXPECT_FALSE(judge.Busy());
    EXPECT_FALSE(judge.Answer());
}

TEST(BoardHash, NamesTheLayersAndTheirTubes) {
    const Board a{{1, 2, 0, 0}, {2, 1, 0, 0}};
    const Board swapped{{2, 1, 0, 0}, {1, 2, 0, 0}};
    const Board more{{1, 2, 0, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(BoardHash(a), BoardHash(Board(a)));
    EXPECT_NE(BoardHash(a), BoardHash(swapped));
    EXPECT_NE(BoardHash(a), BoardHash(more));
    EXPECT_EQ(HashText(0x1a).size(), 16u);
    EXPECT_EQ(HashText(0x1a), "000000000000001a");
}

TEST(UndoHistory, FiveFreeThenOneForEachVideo) {
    UndoHistory h;
    for (int i = 0; i < 8; ++i) {
        BoardSnapshot snap;
        snap.board = {{i, 0, 0, 0}};
        h.Push(snap);
    }
    for (int i = 0; i < kFreeUndos; ++i) {
        ASSERT_TRUE(h.NextIsFree()) << i;
        h.Used();
    }
    EXPECT_FALSE(h.NextIsFree());
    EXPECT_EQ(h.FreeLeft(), 0);
    h.Bought();
    EXPECT_TRUE(h.NextIsFree());
    h.Used();
    EXPECT_FALSE(h.NextIsFree());
    // Last in, first out; the level's end forgets the counts too.
    EXPECT_EQ(h.Pop()->board[0][0], 7);
    EXPECT_EQ(h.Pop()->board[0][0], 6);
    h.Clear();
    EXPECT_TRUE(h.Empty());
    EXPECT_FALSE(h.Pop());
    EXPECT_EQ(h.FreeLeft(), kFreeUndos);
}

// Slots are reused after pops, across tube counts and past the prepared depth: each pop gives
// back exactly the snapshot pushed at that depth, never what a slot held before.
TEST(UndoHistory, ReusedSlotsGiveBackExactlyWhatWasPushed) {
    UndoHistory h;
    h.Prepare(2, 3, 4);
    auto snap = [](int tubes, int mark) {
        BoardSnapshot s;
        for (int k = 0; k < tubes; ++k) s.board.push_back({mark, k, 0, 0});
        s.complete.assign(static_cast<size_t>(mark % 3), std::to_string(mark));
        s.ticks.assign(static_cast<size_t>(tubes), mark);
        s.pours = mark;
        return s;
    };
    auto same = [](const BoardSnapshot* a, const BoardSnapshot& b) {
        return a && a->board == b.board && a->complete == b.complete && a->ticks == b.ticks &&
               a->pours == b.pours;
    };
    const BoardSnapshot deep = snap(5, 1), shallow = snap(2, 2), mid = snap(3, 3), wide = snap(4, 4);
    for (const auto* s : {&deep, &deep, &deep, &deep}) h.Push(*s);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(same(h.Pop(), deep)) << i;
    // Fewer tubes, then more, in slots that held five.
    h.Push(shallow);
    h.Push(mid);
    h.Push(wide);
    EXPECT_TRUE(same(h.Pop(), wide));
    h.Push(shallow);
    EXPECT_TRUE(same(h.Pop(), shallow));
    EXPECT_TRUE(same(h.Pop(), mid));
    // A slot filled in place, as the live board does.
    BoardSnapshot& slot = h.PushSlot(3);
    EXPECT_EQ(slot.board.size(), 3u);
    slot = mid;
    EXPECT_TRUE(same(h.Pop(), mid));
    EXPECT_TRUE(same(h.Pop(), shallow));
    EXPECT_FALSE(h.Pop());
    h.Clear();
    h.Prepare(8, 2, 4);
    h.Push(shallow);
    EXPECT_EQ(h.Size(), 1u);
    EXPECT_TRUE(same(h.Pop(), shallow));
}

}  // namespace
