/*
 * Checks the pour rules on plain vectors, without a scene or a board object. A tube lists its
 * layers from the bottom up, and 0 marks an empty slot. The tests start with reading a tube, go on
 * to whether a pour is allowed and end with SendColor, which changes both vectors in place. The
 * rule variant is an argument wherever it matters, so one test can set variants side by side.
 * Variants 2 and 3 count the whole top run as one unit, while 0 and 1 count a single layer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "puzzle/board_rules.h"

using namespace decant::rules;
using Tube = std::vector<int32_t>;

TEST(GetFillCount, TopRunByRuleVariant) {
    struct Case {
        Tube tube;
        int mode;
        int index;
        int count;
    };
    // The index is the lowest slot of the counted run, not the top: {2, 1, 1, 0} under variant 2
    // gives index 1 and count 2. Under variant 1 a full tube gives index 3 and count 1. An empty
    // tube also reports index 0, so only the count tells it from {4, 0, 0, 0}.
    const Case cases[] = {
        {{2, 1, 1, 0}, 2, 1, 2}, {{1, 1, 1, 1}, 2, 0, 4}, {{1, 1, 1, 1}, 3, 0, 4}, {{1, 1, 1, 1}, 1, 3, 1},
        {{1, 1, 1, 1}, 0, 3, 1}, {{3, 2, 2, 2}, 2, 1, 3}, {{0, 0, 0, 0}, 2, 0, 0}, {{4, 0, 0, 0}, 2, 0, 1},
    };
    for (const auto& c : cases) {
        const FillCount run = GetFillCount(c.tube, c.mode);
        EXPECT_EQ(run.index, c.index)
            << "mode " << c.mode << " tube " << c.tube[0] << c.tube[1] << c.tube[2] << c.tube[3];
        EXPECT_EQ(run.count, c.count)
            << "mode " << c.mode << " tube " << c.tube[0] << c.tube[1] << c.tube[2] << c.tube[3];
    }
}

TEST(TubeQueries, LengthTopEmptyAndRoom) {
    EXPECT_EQ(GetLength(Tube{2, 1, 0, 0}), 2);
    EXPECT_EQ(GetLength(Tube{0, 0, 0, 0}), 0);
    EXPECT_EQ(GetLastItem(Tube{2, 1, 0, 0}), 1);
    EXPECT_EQ(GetLastItem(Tube{0, 0, 0, 0}), 0);
    EXPECT_TRUE(IsNone(Tube{0, 0, 0, 0}));
    // A lone layer in the last slot still counts, so testing the bottom slot alone would not be
    // enough.
    EXPECT_FALSE(IsNone(Tube{0, 0, 0, 5}));
    EXPECT_EQ(FreeSlots(Tube{3, 0, 0, 0}), 3);
}

TEST(CheckFill, WholeRunMustFitAndNewModeNeedsMatchingTop) {
    struct Case {
        Tube src, dst;
        bool checkmode;
        int mode;
        bool allowed;
    };
    const Case cases[] = {
        // A run of 2 into exactly 1 free slot is refused in both modes; 2 free slots suffice.
        {{3, 1, 1, 0}, {1, 1, 1, 0}, true, 2, false},
        {{3, 1, 1, 0}, {2, 2, 2, 0}, false, 2, false},
        {{3, 1, 1, 0}, {1, 1, 0, 0}, true, 2, true},
        {{3, 1, 1, 0}, {2, 2, 0, 0}, false, 2, true},
        // New mode: different top refused, empty target accepted; classic takes any colour.
        {{3, 1, 0, 0}, {2, 0, 0, 0}, true, 2, false},
        {{3, 1, 0, 0}, {0, 0, 0, 0}, true, 2, true},
        {{3, 1, 0, 0}, {2, 0, 0, 0}, false, 2, true},
        // An empty source pours nothing: refused in new mode, trivially fits in classic.
        {{0, 0, 0, 0}, {2, 0, 0, 0}, true, 2, false},
        {{0, 0, 0, 0}, {2, 2, 2, 2}, false, 2, true},
        // Below variant 2 only one layer has to fit.
        {{3, 1, 1, 0}, {1, 1, 1, 0}, true, 1, true},
        {{3, 1, 1, 0}, {2, 2, 2, 0}, false, 0, true},
        {{1, 0, 0, 0}, {1, 1, 1, 1}, true, 1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckFill(c.src, c.dst, RuleSet{c.checkmode, c.mode}), c.allowed)
            << "checkmode " << c.checkmode << " mode " << c.mode << " src top " << GetLastItem(c.src)
            << " dst top " << GetLastItem(c.dst);
    }
}

TEST(CheckFill, VariantThreeAlsoRefusesEmptyAndForeignTargets) {
    const Tube src{2, 1, 0, 0};
    EXPECT_TRUE(Mode3Refuses(src, Tube{0, 0, 0, 0}));
    EXPECT_TRUE(Mode3Refuses(src, Tube{2, 0, 0, 0}));
    EXPECT_FALSE(Mode3Refuses(src, Tube{1, 0, 0, 0}));
    // False only means that this extra check has no objection. An empty source still has nothing
    // to pour.
    EXPECT_FALSE(Mode3Refuses(Tube{0, 0, 0, 0}, Tube{2, 0, 0, 0}));
    // Classic would accept these; variant 3 does not.
    EXPECT_TRUE(CanPour(src, Tube{2, 0, 0, 0}, RuleSet{false, 2}));
    EXPECT_FALSE(CanPour(src, Tube{2, 0, 0, 0}, RuleSet{false, 3}));
    EXPECT_FALSE(CanPour(src, Tube{0, 0, 0, 0}, RuleSet{true, 3}));
    EXPECT_TRUE(CanPour(src, Tube{1, 0, 0, 0}, RuleSet{true, 3}));
}

TEST(CheckComplete, OneColourOrEmptyUnlessVariantZeroComparesWithRequired) {
    const Tube none;
    EXPECT_FALSE(CheckComplete(Tube{1, 1, 0, 0}, none, 2));
    EXPECT_TRUE(CheckComplete(Tube{0, 0, 0, 0}, none, 2));
    EXPECT_TRUE(CheckComplete(Tube{3, 3, 3, 3}, none, 1));
    EXPECT_FALSE(CheckComplete(Tube{3, 3, 3, 2}, none, 3));
    // Variant 0 asks for equality, not for a full tube: two 1s and two gaps are complete here
    // because the pattern is the same, though variant 2 refuses that tube above. In turn, four 3s
    // fail below against a pattern of 2s.
    EXPECT_TRUE(CheckComplete(Tube{1, 1, 0, 0}, Tube{1, 1, 0, 0}, 0));
    EXPECT_FALSE(CheckComplete(Tube{3, 3, 3, 3}, Tube{2, 2, 2, 2}, 0));
    EXPECT_FALSE(CheckComplete(Tube{1, 1, 0, 0}, Tube{1, 1}, 0)) << "a shorter required entry never matches";
}

TEST(SendColor, MovesTheWholeRunOntoTheTarget) {
    Tube src{2, 1, 1, 0}, dst{1, 0, 0, 0};
    // The result is the number of layers moved. Two leave the source and two land on the target,
    // so the pair holds four layers before and after.
    EXPECT_EQ(SendColor(src, dst, 2), 2);
    EXPECT_EQ(src, (Tube{2, 0, 0, 0}));
    EXPECT_EQ(dst, (Tube{1, 1, 1, 0}));
}

TEST(SendColor, BelowVariantTwoMovesOneLayer) {
    Tube src{2, 1, 1, 0}, dst{0, 0, 0, 0};
    EXPECT_EQ(SendColor(src, dst, 1), 1);
    EXPECT_EQ(src, (Tube{2, 1, 0, 0}));
    EXPECT_EQ(dst, (Tube{1, 0, 0, 0}));
}

TEST(SendColor, PartialPourKeepsWhatDoesNotFitInTheSource) {
    // A free pour onto a tube with one free slot: no liquid vanishes.
    Tube src{2, 1, 1, 1}, dst{3, 3, 3, 0};
    // SendColor does not apply CheckFill's rules: it puts a 1 on top of a 3 and splits the run. It
    // moves the smaller of run and room, here min(3, 1) = 1, so a caller that wants whole runs
    // must ask first.
    EXPECT_EQ(SendColor(src, dst, 2), 1);
    EXPECT_EQ(src, (Tube{2, 1, 1, 0}));
    EXPECT_EQ(dst, (Tube{3, 3, 3, 1}));
}

TEST(SendColor, NothingMovesOntoItselfFromEmptyOrIntoFull) {
    Tube a{2, 1, 0, 0};
    // Both arguments are the same vector. Its two free slots would leave room for the run, so room
    // alone cannot rule this pour out.
    EXPECT_EQ(SendColor(a, a, 2), 0);
    EXPECT_EQ(a, (Tube{2, 1, 0, 0}));
    Tube empty{0, 0, 0, 0}, b{1, 0, 0, 0};
    EXPECT_EQ(SendColor(empty, b, 2), 0);
    EXPECT_EQ(b, (Tube{1, 0, 0, 0}));
    Tube full{4, 4, 4, 4};
    EXPECT_EQ(SendColor(a, full, 2), 0);
    EXPECT_EQ(a, (Tube{2, 1, 0, 0}));
}

TEST(FreePourLimit, TwoUnderVariantZeroElseOne) {
    EXPECT_EQ(FreePourLimit(0), 2);
    EXPECT_EQ(FreePourLimit(1), 1);
    EXPECT_EQ(FreePourLimit(2), 1);
    EXPECT_EQ(FreePourLimit(3), 1);
}
