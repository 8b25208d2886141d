// The scripted tutorials of the first levels, replayed through real taps on the packaged levels.
#include "game_fixture.h"

namespace puzzletest {
namespace {

class TutorialPlay : public GameTest {};

glm::vec3 HandPos(LevelManager& lm) {
    return lm.tutTap->transform().Position();
}

TEST_F(TutorialPlay, ClassicLevelOneAcceptsOnlyTheScriptedPoursAndWins) {
    Enter(/*classic=*/true, 1);
    ASSERT_EQ(lm().tubes.size(), 3u);
    EXPECT_TRUE(lm().tutTap->activeSelf());
    EXPECT_EQ(HandPos(lm()), T(1).transform().Position());

    Tap(0);  // only T1 may go first
    EXPECT_EQ(lm().selectTube, nullptr);
    Tap(1);
    EXPECT_TRUE(Lifted(1));
    EXPECT_FLOAT_EQ(HandPos(lm()).x, T(2).transform().Position().x - 0.15f);
    Tap(0);  // the second tap must be T2: ignored, T1 stays lifted
    EXPECT_TRUE(Lifted(1));
    Tap(2);
    EXPECT_FALSE(lm().tutTap->activeSelf());
    Settle();
    EXPECT_TRUE(lm().tutTap->activeSelf());
    EXPECT_EQ(HandPos(lm()), T(0).transform().Position());
    Pour(0, 2);
    Pour(0, 1);
    EXPECT_TRUE(gm().IsWin());
    EXPECT_EQ(PrefsUtils::Level(), 2);
}

TEST_F(TutorialPlay, NewLevelOneRefusesT0AsSourceAtEvenSteps) {
    Enter(/*classic=*/false, 1);
    EXPECT_EQ(HandPos(lm()), T(1).transform().Position());
    Tap(0);
    EXPECT_EQ(lm().selectTube, nullptr);
    Tap(1);
    EXPECT_TRUE(Lifted(1));
    EXPECT_EQ(HandPos(lm()), T(0).transform().Position());
    Tap(1);  // a tap on the lifted tube itself is ignored
    EXPECT_TRUE(Lifted(1));
    Tap(0);
    EXPECT_FALSE(lm().tutTap->activeSelf()) << "the hand hides during the pour";
    Settle();
    EXPECT_EQ(lm().stepTut, 2);
    // The hand comes back for the second pour, at its source, then moves to T0.
    EXPECT_TRUE(lm().tutTap->activeSelf());
    EXPECT_EQ(HandPos(lm()), T(2).transform().Position());
    Tap(0);  // step 2: T0 refused again
    EXPECT_EQ(lm().selectTube, nullptr);
    Tap(2);
    EXPECT_TRUE(Lifted(2));
    EXPECT_EQ(HandPos(lm()), T(0).transform().Position());
    Tap(0);
    Settle();
    EXPECT_TRUE(gm().IsWin());
}

// Pours in another order than the file's (T1 onto T2 first): the hand still shows each next source.
TEST_F(TutorialPlay, NewLevelOneGuidesEveryPourWhateverTheOrder) {
    Enter(/*classic=*/false, 1);
    Pour(1, 2);
    EXPECT_TRUE(lm().tutTap->activeSelf());
    EXPECT_EQ(HandPos(lm()), T(2).transform().Position()) << "T1 is empty now: T2 goes next";
    EXPECT_FALSE(gm().IsWin());
    Pour(2, 0);
    EXPECT_TRUE(gm().IsWin());
}

TEST_F(TutorialPlay, NewLevelTwoRunsItsFourScriptedPours) {
    Enter(/*classic=*/false, 2);
    EXPECT_EQ(HandPos(lm()), T(0).transform().Position());
    const int expectedHand[] = {1, 0, 0};
    const int pours[4][2] = {{0, 2}, {1, 2}, {0, 1}, {0, 2}};
    for (int p = 0; p < 4; ++p) {
        const int from = pours[p][0], to = pours[p][1];
        for (int other = 0; other < 3; ++other) {
            if (other == from) continue;
            Tap(other);  // refused as a source
            EXPECT_EQ(lm().selectTube, nullptr) << "pour " << p << " source " << other;
        }
        Tap(from);
        ASSERT_TRUE(Lifted(from));
        for (int other = 0; other < 3; ++other) {
            if (other == to || other == from) continue;
            Tap(other);  // ignored as a target
            EXPECT_TRUE(Lifted(from)) << "pour " << p << " target " << other;
        }
        Tap(to);
        Settle();
        if (p < 3) {
            EXPECT_TRUE(lm().tutTap->activeSelf());
            EXPECT_EQ(HandPos(lm()), T(expectedHand[p]).transform().Position());
        }
    }
    EXPECT_TRUE(gm().IsWin());
}

TEST_F(TutorialPlay, HandStaysHiddenWhenTheCameraIsNotAtThePlayView) {
    Frames(1);
    refs.transition->isPlay = false;
    PrefsUtils::checkmode(true);
    lm().LoadLevel(1);
    EXPECT_FALSE(lm().tutTap->activeSelf());
}

}  // namespace
}  // namespace puzzletest
