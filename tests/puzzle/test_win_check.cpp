// The win check: required entries, completed-tube ticks and records, who is celebrated, and the
// isInGame gate; the Tube queries it rests on.
#include "game_fixture.h"

#include "puzzle/character.h"
#include "puzzle/decorate.h"

namespace puzzletest {
namespace {

// Boards are written as level files, entered and played by taps, or edited directly in a tube's
// colours, to see when CheckWin declares a win. Under rule 2 a full tube of one colour or an empty
// one is complete; under rule 0 a tube is compared with a required pattern. Further tests follow
// what hangs on the check: ticks, the celebration, the win sequence and the pour queries.
class WinCheck : public GameTest {
  protected:
    // Writes the level before entering it, because Enter loads what was written. A failed ASSERT
    // in here ends only this helper, not the test that called it.
    void Load(const Board& data, const Board& require, int n = 5) {
        WriteLevel(dataDir, false, n, data, require);
        Enter(false, n);
        ASSERT_EQ(lm().tubes.size(), data.size());
    }
    bool TickShown(int i) { return T(i).tick->gameObject().activeSelf(); }
    // Counts over the whole trigger history, so a celebration that has already ended still shows.
    int Celebrations() {
        int n = 0;
        for (auto& t : lm().character->anim->TriggerHistory()) n += t == "celebrate";
        return n;
    }
};

const Board kEmpty3 = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};

TEST_F(WinCheck, ThreeRequiredEntriesWinAndTwoDoNot) {
    Load({{1, 1, 1, 1}, {2, 2, 2, 2}, {0, 0, 0, 0}}, kEmpty3);
    // The board itself is complete; only the missing third entry stops the win. Entering the level
    // again restores it.
    lm().require.pop_back();
    EXPECT_FALSE(lm().CheckWin(&T(0)));
    EXPECT_FALSE(gm().IsWin());
    Enter(false, 5);
    EXPECT_TRUE(lm().CheckWin(&T(0)));
    EXPECT_TRUE(gm().IsWin());
    EXPECT_TRUE(engine::Log::Contains("win"));
}

TEST_F(WinCheck, APartlyFilledTubeBlocksTheWin) {
    Load({{1, 1, 1, 0}, {2, 2, 2, 2}, {1, 0, 0, 0}}, kEmpty3);
    (*T(2).tubeColors) = {0, 0, 0, 0};
    // T1 is full and T2 was just emptied, so T0, with three of its four slots filled, is the only
    // tube in the way.
    EXPECT_FALSE(lm().CheckWin(&T(1)));
}

TEST_F(WinCheck, OnlyThePourTargetIsCelebrated) {
    Load({{1, 1, 1, 1}, {2, 2, 2, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    Pour(2, 1);
    EXPECT_EQ(Celebrations(), 1);
    EXPECT_EQ(Sounds("Eat"), 1);
    EXPECT_EQ(std::count(device->requests.begin(), device->requests.end(), "vibrate:2"), 1);
    EXPECT_TRUE(TickShown(0));  // already complete: a tick, no celebration
    EXPECT_TRUE(TickShown(1));
    EXPECT_FALSE(TickShown(2));  // empty tubes get no tick
    EXPECT_TRUE(gm().IsWin());
}

TEST_F(WinCheck, PouringOutOfACompletedTubeHidesItsTickAtOnce) {
    // The two half-filled tubes of colour 3 keep the level from being won by the first pour, so T1
    // can still be poured out.
    Load({{1, 1, 1, 0}, {2, 2, 2, 2}, {1, 0, 0, 0}, {0, 0, 0, 0}, {3, 3, 0, 0}, {3, 3, 0, 0}},
         Board(6, std::vector<int32_t>(4, 0)));
    Pour(2, 0);  // T0 complete; T1 ticked with it
    ASSERT_TRUE(TickShown(1));
    Tap(1);
    Tap(3);
    ASSERT_TRUE(lm().isMove());
    EXPECT_FALSE(TickShown(1));
    Settle();
    EXPECT_FALSE(TickShown(1));  // empty now: complete, but no tick
    EXPECT_TRUE(TickShown(3));
}

TEST_F(WinCheck, NoWinWhileTheCameraIsNotAtThePlayView) {
    Load({{1, 1, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}, kEmpty3);
    Tap(1);
    Tap(0);
    ASSERT_TRUE(lm().isMove());
    gm().isInGame(false);  // the camera leaves while the last pour runs
    Frames(120);
    EXPECT_EQ(Colours(0), (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_FALSE(gm().IsWin());
    gm().isInGame(true);
    // The same board wins once the gate is open, so nothing but the gate held it back.
    EXPECT_TRUE(lm().CheckWin(&T(0)));
}

TEST_F(WinCheck, WinSequenceSetsWaitThenApplauseThenWinScreen) {
    Load({{1, 1, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}, kEmpty3);
    WriteLevel(dataDir, false, 6, {{1, 1, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}, kEmpty3);  // the next one
    const int level = PrefsUtils::Level1();
    Pour(1, 0);
    ASSERT_TRUE(gm().IsWin());
    EXPECT_EQ(PrefsUtils::Level1(), level + 1);
    EXPECT_FALSE(lm().gameObject().Find("QuestPanel")->activeSelf());
    // Long enough for the wait flag to be set, too short for the applause, which needs the longer
    // run below.
    Frames(7);
    EXPECT_TRUE(gm().IsWait());
    EXPECT_EQ(Sounds("FinishWinApplause"), 0);
    Frames(60);
    EXPECT_EQ(Sounds("FinishWinApplause"), 1);
    EXPECT_TRUE(refs.fxWin->activeSelf());
    gm().NextLevel();
    EXPECT_FALSE(gm().IsWin());
    EXPECT_FALSE(gm().IsWait());
    EXPECT_FALSE(refs.fxWin->activeSelf());
}

TEST_F(WinCheck, RuleZeroComparesWithTheRequiredPatternAndTicksBoth) {
    WriteLevel(dataDir, true, 7, {{1, 1, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}},
               {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    Frames(70);  // past the start-up step that puts the rule variant back to 2
    Enter(true, 7, 0);
    // Two of the three required rows are empty; only the filled one gets a tube.
    ASSERT_EQ(lm().requireTubes.size(), 1u);
    EXPECT_TRUE(lm().gameObject().Find("QuestPanel")->activeSelf());  // the quest panel shows under rule 0
    Pour(1, 0);
    EXPECT_TRUE(lm().requireTubes[0]->tick->gameObject().activeSelf());
    EXPECT_TRUE(gm().IsWin());
}

// The Tube queries under the rule variants.
TEST_F(WinCheck, TubeQueriesTable) {
    Load({{0, 0, 0, 0}, {0, 0, 0, 0}}, {{0, 0, 0, 0}, {0, 0, 0, 0}});
    struct Row {
        std::vector<int32_t> tube;
        int mode;
        int index, count;
        bool complete;
    };
    // Slot 0 is the bottom. In mode 2 the top run counts: {2, 1, 1, 0} gives index 1 and count 2.
    // In modes 0 and 1 only the top unit counts, so the same tube in mode 0 gives index 2 and
    // count 1.
    const Row rows[] = {
        {{2, 1, 1, 0}, 2, 1, 2, false}, {{1, 1, 1, 1}, 2, 0, 4, true}, {{1, 1, 0, 0}, 2, 0, 2, false},
        {{0, 0, 0, 0}, 2, 0, 0, true},  {{3, 3, 3, 3}, 1, 3, 1, true}, {{2, 1, 1, 0}, 0, 2, 1, false},
    };
    for (const Row& r : rows) {
        PrefsUtils::Mode(r.mode);
        *T(0).tubeColors = r.tube;
        auto fc = T(0).GetFillCount();
        EXPECT_EQ(fc.index, r.index) << r.mode;
        EXPECT_EQ(fc.count, r.count) << r.mode;
        EXPECT_EQ(T(0).CheckComplete({0, 0, 0, 0}), r.complete) << r.mode;
    }
    PrefsUtils::Mode(0);
    *T(0).tubeColors = {1, 1, 0, 0};
    // In mode 0 a half-filled tube is complete if it equals the pattern; in mode 2 above, {1, 1,
    // 1, 1} was complete against a pattern of zeros.
    EXPECT_TRUE(T(0).CheckComplete({1, 1, 0, 0}));
    EXPECT_FALSE(T(0).CheckComplete({1, 1, 1, 0}));

    PrefsUtils::Mode(2);
    struct Fill {
        bool newMode;
        std::vector<int32_t> src, dst;
        bool ok;
    };
    // All sources but the last have a top run of two 2s, and the whole run must fit: two free
    // slots are needed.
    const Fill fills[] = {
        {false, {1, 2, 2, 0}, {3, 3, 3, 0}, false},  // run of 2, one free slot
        {false, {1, 2, 2, 0}, {3, 3, 0, 0}, true},   // classic: any colour on any colour
        {true, {1, 2, 2, 0}, {3, 3, 0, 0}, false},   // new mode: tops must match
        {true, {1, 2, 2, 0}, {2, 0, 0, 0}, true},   {true, {1, 2, 2, 0}, {0, 0, 0, 0}, true},
        {true, {0, 0, 0, 0}, {0, 0, 0, 0}, false},  // nothing to pour
    };
    for (const Fill& f : fills) {
        PrefsUtils::checkmode(f.newMode);
        *T(0).tubeColors = f.src;
        *T(1).tubeColors = f.dst;
        EXPECT_EQ(T(0).CheckFill(T(1)), f.ok) << f.newMode << " " << f.dst[0];
    }
}

TEST_F(WinCheck, DrainedTubeAnimatesToMinusHalfAndSnapsBackBeforeFilling) {
    Load({{1, 1, 0, 0}, {0, 0, 0, 0}, {2, 2, 2, 2}}, kEmpty3);
    Pour(0, 1);
    EXPECT_FLOAT_EQ(T(0).grassFill->material().GetFloat("_FillAmount"), -0.5f);
    // Pours the same two units back. T1 is only half full, so the level is not won and still takes
    // taps.
    Tap(1);
    Tap(0);
    ASSERT_TRUE(lm().isMove());
    ASSERT_TRUE(scene->TickUntil([&] { return Colours(0)[0] == 1; }, 600));
    // When the first unit arrives the fill has already left -0.5, so the liquid does not have to
    // climb from below the tube's zero level.
    EXPECT_GE(T(0).grassFill->material().GetFloat("_FillAmount"), 0.f);
    EXPECT_GE(T(0).grassFill->material().renderQueue, 4000);  // drawn above the others while pouring
    Settle();
    EXPECT_LT(T(0).grassFill->material().renderQueue, 4000);
}

}  // namespace
}  // namespace puzzletest
