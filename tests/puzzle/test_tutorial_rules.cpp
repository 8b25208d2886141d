// The tutorial rules as values: which tutorial a level runs, and the answers of a scripted walk,
// without a scene.
#include <gtest/gtest.h>

#include <vector>

#include "puzzle/tutorial_rules.h"

namespace {

using namespace decant::tutorial;

// Plain functions are given a tutorial, a step number and tube indices, and return an Answer:
// whether the tap counts, the next step and what the hand does. They keep no state, so the caller
// carries the step from one answer to the next, and a refused tap can be tried without disturbing
// the walk.
TEST(TutorialRules, ALevelRunsTheTutorialOfItsModeLevelAndRuleVariant) {
    struct Case {
        bool newMode;
        int level, variant;
        Tutorial expected;
    };
    for (const Case& c : {Case{false, 1, 0, Tutorial::Classic1}, Case{false, 2, 2, Tutorial::Classic2},
                          Case{false, 2, 1, Tutorial::None}, Case{false, 3, 2, Tutorial::None},
                          Case{true, 1, 3, Tutorial::New1}, Case{true, 2, 2, Tutorial::New2},
                          Case{true, 2, 0, Tutorial::None}, Case{true, 0, 2, Tutorial::None}})
        EXPECT_EQ(For(c.newMode, c.level, c.variant), c.expected)
            << (c.newMode ? "new" : "classic") << " level " << c.level << " variant " << c.variant;
    EXPECT_EQ(HandAtLoad(false, 1), 1);
    EXPECT_EQ(HandAtLoad(true, 2), 0);
    // -1 stands for no tube: this level gives the hand no place at load, although it has a
    // tutorial under variant 2.
    EXPECT_EQ(HandAtLoad(false, 2), -1);
}

TEST(TutorialRules, WithoutATutorialEveryTapIsAcceptedAndTheHandStays) {
    for (int step : {0, 3, 9}) {
        for (const Answer& a : {FirstTap(Tutorial::None, step, 0), SecondTap(Tutorial::None, step, 1, 0),
                                PourFinished(Tutorial::None, step, 2)}) {
            EXPECT_TRUE(a.accept);
            EXPECT_EQ(a.step, step);
            EXPECT_EQ(a.handTo, -1);
            // An empty value leaves the hand's visibility alone, unlike true or false.
            EXPECT_FALSE(a.showHand.has_value());
        }
    }
}

// The classic first level: T1 -> T2, T0 -> T2, T0 -> T1, with wrong taps refused on the way.
TEST(TutorialRules, ClassicLevelOneWalksItsScript) {
    const Tutorial t = Tutorial::Classic1;
    int step = 0;
    EXPECT_FALSE(FirstTap(t, step, 0).accept);
    Answer a = FirstTap(t, step, 1);
    EXPECT_TRUE(a.accept);
    EXPECT_EQ(a.handTo, 2);
    EXPECT_TRUE(a.prime);
    step = a.step;
    EXPECT_FALSE(SecondTap(t, step, 0, 1).accept);
    a = SecondTap(t, step, 2, 1);
    EXPECT_TRUE(a.accept);
    // An empty optional does not equal false, so this demands an explicit order to hide the hand.
    EXPECT_EQ(a.showHand, false);
    EXPECT_EQ(PourFinished(t, step, 1).step, step) << "only a pour into T2 moves on";
    a = PourFinished(t, step, 2);
    EXPECT_EQ(a.handTo, 0);
    EXPECT_EQ(a.showHand, true);
    step = a.step;
    EXPECT_EQ(step, 2);
    EXPECT_FALSE(FirstTap(t, step, 1).accept);
    step = FirstTap(t, step, 0).step;
    step = PourFinished(t, SecondTap(t, step, 2, 0).step, 2).step;
    a = FirstTap(t, step, 0);
    EXPECT_EQ(a.handTo, 1);
    step = a.step;
    // The first pour took the step from 0 to 2; the second pour and this first tap bring it to 5.
    EXPECT_EQ(step, 5);
    EXPECT_FALSE(SecondTap(t, step, 2, 0).accept);
    EXPECT_TRUE(SecondTap(t, step, 1, 0).accept);
}

}  // namespace
