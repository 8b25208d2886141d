// The move controller through real taps: lift, switch, refuse, gates, the pour and its pose, the
// free pour that keeps what does not fit; the layout and pose tables.
#include "game_fixture.h"

#include <cmath>

#include "platform/tween.h"
#include "puzzle/decorate.h"
#include "puzzle/level_data.h"

namespace puzzletest {
namespace {

// Each test writes its own board as a level file, enters it and acts through taps, then reads the
// result back from the level manager and the tubes.
class MoveController : public GameTest {
  protected:
    void Load(bool classic, int n, const Board& data, int rule = 2) {
        // The required arrangement is as many empty tubes as the board has; these tests look at
        // single pours and not at reaching a target.
        Board require(data.size(), std::vector<int32_t>(4, 0));
        WriteLevel(dataDir, classic, n, data, require);
        Enter(classic, n, rule);
        // A failed ASSERT returns from Load only, and the calling test carries on after it.
        ASSERT_EQ(lm().tubes.size(), data.size());
    }
};

TEST_F(MoveController, EmptyFirstTapLiftsNothingAndPlaysNothing) {
    Load(true, 5, {{1, 2, 0, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}});
    Tap(2);
    EXPECT_EQ(lm().selectTube, nullptr);
    EXPECT_EQ(Sounds("ConnectingPeople"), 0);
    EXPECT_EQ(Sounds("merge_failed"), 0);
}

TEST_F(MoveController, LiftThenTapAgainPutsDownWithRefusalSound) {
    Load(true, 5, {{1, 2, 0, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}});
    // The resting height is read before the first tap, so the check on the lift does not depend on
    // where the layout puts the tube.
    const float y = T(0).transform().LocalPosition().y;
    Tap(0);
    EXPECT_TRUE(Lifted(0));
    EXPECT_FLOAT_EQ(T(0).transform().LocalPosition().y, y + 0.35f);
    EXPECT_EQ(Sounds("ConnectingPeople"), 1);
    Tap(0);
    EXPECT_EQ(lm().selectTube, nullptr);
    EXPECT_FLOAT_EQ(T(0).transform().LocalPosition().y, y);
    EXPECT_EQ(Sounds("merge_failed"), 1);
}

TEST_F(MoveController, InvalidTargetBecomesTheLiftedTubeSilently) {
    // Tubes are listed bottom first, so the tops here are 2 and 1. In classic mode, where colours
    // need not match, the same two taps would start a pour.
    Load(false, 5, {{1, 2, 0, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}});
    Tap(0);
    Tap(1);  // new mode: top 1 onto top 2 is not allowed
    EXPECT_TRUE(Lifted(1));
    EXPECT_EQ(Sounds("merge_failed"), 0);
    EXPECT_EQ(Colours(0), (std::vector<int32_t>{1, 2, 0, 0}));
}

TEST_F(MoveController, ValidTargetReceivesTheWholeRun) {
    // The top run is the two 2s above the 1. Tube 1 has three free slots, so both move: {1,2,2,0}
    // becomes {1,0,0,0} and {2,0,0,0} becomes {2,2,2,0}.
    Load(false, 5, {{1, 2, 2, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}});
    Pour(0, 1);
    EXPECT_EQ(Colours(0), (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(Colours(1), (std::vector<int32_t>{2, 2, 2, 0}));
    EXPECT_EQ(lm().selectTube, nullptr);
    EXPECT_FALSE(lm().isMove());
}

// A fast player need not wait for a pour: one tap made during it is taken when it ends (a later
// one replaces it); while a panel holds the board taps are ignored.
TEST_F(MoveController, ATapDuringAPourIsTakenWhenItEndsAndTapsWhileWaitingAreIgnored) {
    Load(false, 5, {{1, 2, 2, 0}, {2, 0, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}});
    Tap(0);
    Tap(1);
    ASSERT_TRUE(lm().isMove());
    // Both taps fall within the pour from 0 to 1. The second replaces the first, so tube 3 is
    // lifted afterwards and tube 2 never is.
    Tap(2);
    Tap(3);
    // The remembered tap has no effect yet: the pouring tube is still the selected one.
    EXPECT_EQ(lm().selectTube, &T(0));
    EXPECT_EQ(Colours(3), (std::vector<int32_t>{1, 0, 0, 0}));
    Settle();
    EXPECT_TRUE(Lifted(3));
    Tap(0);  // 1 onto 1
    Settle();
    EXPECT_EQ(Colours(0), (std::vector<int32_t>{1, 1, 0, 0}));
    gm().IsWait(true);
    Tap(3);
    EXPECT_EQ(lm().selectTube, nullptr);
    gm().IsWait(false);
    // A tap made during the wait is dropped, not kept like one made during a pour; the extra
    // frames give a kept tap the chance to show itself.
    Frames(2);
    EXPECT_EQ(lm().selectTube, nullptr);
    Tap(0);
    EXPECT_TRUE(Lifted(0));
}

// Rule 3 refuses an empty target even in classic mode. An empty tube cannot become the lifted one
// either, so the selection ends and the refusal sound plays once.
TEST_F(MoveController, RuleThreeRefusesADifferentOrEmptyTarget) {
    Load(true, 5, {{1, 2, 0, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}}, 3);
    Tap(0);
    Tap(2);
    EXPECT_EQ(lm().selectTube, nullptr);
    EXPECT_EQ(Sounds("merge_failed"), 1);
    EXPECT_EQ(Colours(2), (std::vector<int32_t>{0, 0, 0, 0}));
}

// Free pours (level 1 in new mode, whose tutorial only refuses T0 as a source).
TEST_F(MoveController, FreePourMovesWhatFitsAndKeepsTheRest) {
    // Tube 2 has one free slot for a run of two layers, so one 2 moves and one stays. The colours
    // differ, which a free pour does not mind.
    Load(false, 1, {{1, 0, 0, 0}, {2, 2, 0, 0}, {3, 3, 3, 0}});
    Tap(1);
    Tap(2);
    ASSERT_TRUE(lm().isMove());
    Settle();
    EXPECT_EQ(Colours(1), (std::vector<int32_t>{2, 0, 0, 0}));
    EXPECT_EQ(Colours(2), (std::vector<int32_t>{3, 3, 3, 2}));
    // The liquid follows the layers that stayed.
    EXPECT_FLOAT_EQ(T(1).grassFill->material().GetFloat("_FillAmount"),
                    T(1).grassFill->material().GetFloat("_ColorFill1"));
    // Tube 2 is now full, and 1.25 is the fill amount of a full tube.
    EXPECT_FLOAT_EQ(T(2).grassFill->material().GetFloat("_FillAmount"), 1.25f);
}

TEST_F(MoveController, FreePourMoveTakesHalfASecondPerLayerMoved) {
    Load(false, 1, {{1, 0, 0, 0}, {2, 2, 0, 0}, {3, 3, 3, 0}});
    Tap(1);
    Tap(2);
    // The source stays tilted while its liquid leaves: one layer moves, so 0.5 s.
    ASSERT_TRUE(scene->TickUntil([&] { return Colours(2)[3] == 2; }, 600));
    int frames = 0;
    scene->TickUntil(
        [&] {
            ++frames;
            // 65 degrees lies below the 90 and 70 degree poses used for slots 0 and 1, so falling
            // under it means the tube has begun to turn back.
            return std::abs(T(1).transform().LocalEulerAngles().z) < 65.f;
        },
        600);
    // Half a second is 30 frames at 60 a second, and the 15 on top leave room for the start of the
    // turn back. Charging for both layers of the run would take 60 frames and break the upper
    // limit.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 45);
}

TEST_F(MoveController, FreePourOntoAFullTubeIsRefusedAndMovesNothing) {
    // Tube 2 holds liquid but does not become the lifted tube, unlike an invalid target under new
    // mode's matching rule: a refused free pour just ends the selection.
    Load(false, 1, {{1, 0, 0, 0}, {2, 2, 0, 0}, {3, 3, 3, 3}});
    Tap(1);
    Tap(2);
    EXPECT_FALSE(lm().isMove());
    EXPECT_EQ(lm().selectTube, nullptr);
    EXPECT_EQ(Colours(1), (std::vector<int32_t>{2, 2, 0, 0}));
    EXPECT_EQ(Sounds("merge_failed"), 1);
}

TEST_F(MoveController, FreePourOntoItselfPutsTheTubeDown) {
    // Rule variant 0 makes classic level 2 a free-pour level without a tutorial.
    Load(true, 2, {{1, 2, 0, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}}, 0);
    const float y = T(0).transform().LocalPosition().y;
    Tap(0);
    Tap(0);
    EXPECT_FALSE(lm().isMove());
    EXPECT_EQ(lm().selectTube, nullptr);
    EXPECT_FLOAT_EQ(T(0).transform().LocalPosition().y, y);
    EXPECT_EQ(Colours(0), (std::vector<int32_t>{1, 2, 0, 0}));
}

TEST_F(MoveController, PourTiltsBySlotOfTheRunsLowestLayerAndDirection) {
    struct Case {
        Board data;
        int from, to;
        float tilt;  // signed local z at the pouring pose
    };
    // The lower the run begins, the further the tube must tip. In {1,2,2,0} the run of 2s begins
    // at slot 1, which gives 70 degrees; pouring right makes the angle negative, pouring left
    // positive.
    const Case cases[] = {
        {{{2, 2, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}}, 0, 1, -90.f},  // slot 0, rightwards
        {{{0, 0, 0, 0}, {1, 2, 2, 0}, {2, 0, 0, 0}}, 1, 0, 70.f},   // slot 1, leftwards
        {{{1, 1, 2, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}}, 0, 1, -50.f},  // slot 2
        {{{1, 1, 1, 2}, {0, 0, 0, 0}, {1, 0, 0, 0}}, 0, 1, -36.f},  // slot 3
    };
    int n = 5;
    for (const Case& c : cases) {
        // Each case gets its own level number, 5 to 8, away from the tutorial levels.
        Load(false, n++, c.data);
        Tap(c.from);
        Tap(c.to);
        ASSERT_TRUE(lm().isMove()) << "tilt " << c.tilt;
        const auto before = Colours(c.from);
        // The layers leave the source's data while it stands in the pouring pose, so the tick of
        // that change is the moment to measure angle, scale and depth.
        ASSERT_TRUE(scene->TickUntil([&] { return Colours(c.from) != before; }, 600));
        EXPECT_NEAR(T(c.from).transform().LocalEulerAngles().z, c.tilt, 0.5f) << "tilt " << c.tilt;
        EXPECT_NEAR(T(c.from).transform().LocalScale().x, 0.65f, 1e-3f);
        EXPECT_NEAR(T(c.from).transform().Position().z, -0.76f, 1e-3f);
        Settle();
        // Scale and angle have to return to their resting values, or the next pour would start
        // from a wrong pose.
        EXPECT_NEAR(T(c.from).transform().LocalScale().x, 0.7f, 1e-3f);
        EXPECT_NEAR(T(c.from).transform().LocalEulerAngles().z, 0.f, 1e-3f);
    }
}

TEST(PourPose, TiltAndOffsetByIndex) {
    struct Row {
        int index;
        float angle, ox, oy;
    };
    // The angles are plain sizes; the sign for the direction is not part of the table. Index 7
    // lies past the last slot and gets the values of slot 3.
    const Row rows[] = {{0, 90, 1.35f, 3.125f},
                        {1, 70, 1.45f, 2.675f},
                        {2, 50, 1.25f, 2.225f},
                        {3, 36, 1.1f, 1.9f},
                        {7, 36, 1.1f, 1.9f}};
    for (const Row& r : rows) {
        auto p = LevelManager::PourPoseFor(r.index);
        EXPECT_FLOAT_EQ(p.angle, r.angle) << r.index;
        EXPECT_FLOAT_EQ(p.offset.x, r.ox) << r.index;
        EXPECT_FLOAT_EQ(p.offset.y, r.oy) << r.index;
    }
}

TEST(BoardLayout, PositionsForThreeFourSevenEightNineAndFourteenTubes) {
    struct Row {
        int m;
        std::vector<glm::vec3> at;
    };
    // Rows hold four tubes 1.75 apart, and z is the row number. A short last row is moved inwards,
    // and with seven tubes it is not filled from left to right: tubes 4, 5 and 6 stand at x 2.4,
    // 4.15 and 0.65. From nine tubes on the bottom row drops from 1.2625 to 0.5 to make room for a
    // third.
    const Row rows[] = {
        {3, {{0.65f, 2.45f, 0}, {2.4f, 2.45f, 0}, {4.15f, 2.45f, 0}}},
        {4, {{0, 2.45f, 0}, {1.75f, 2.45f, 0}, {3.5f, 2.45f, 0}, {5.25f, 2.45f, 0}}},
        {7,
         {{0, 1.2625f, 0},
          {1.75f, 1.2625f, 0},
          {3.5f, 1.2625f, 0},
          {5.25f, 1.2625f, 0},
          {2.4f, 3.2125f, 1},
          {4.15f, 3.2125f, 1},
          {0.65f, 3.2125f, 1}}},
        {8,
         {{0, 1.2625f, 0},
          {1.75f, 1.2625f, 0},
          {3.5f, 1.2625f, 0},
          {5.25f, 1.2625f, 0},
          {0, 3.2125f, 1},
          {1.75f, 3.2125f, 1},
          {3.5f, 3.2125f, 1},
          {5.25f, 3.2125f, 1}}},
        {9,
         {{0, 0.5f, 0},
          {1.75f, 0.5f, 0},
          {3.5f, 0.5f, 0},
          {5.25f, 0.5f, 0},
          {0, 2.35f, 1},
          {1.75f, 2.35f, 1},
          {3.5f, 2.35f, 1},
          {5.25f, 2.35f, 1},
          {2.65f, 3.9f, 2}}},
        {14,
         {{0, 0.5f, 0},
          {1.75f, 0.5f, 0},
          {3.5f, 0.5f, 0},
          {5.25f, 0.5f, 0},
          {0, 2.35f, 1},
          {1.75f, 2.35f, 1},
          {3.5f, 2.35f, 1},
          {5.25f, 2.35f, 1},
          {0, 3.9f, 2},
          {1.75f, 3.9f, 2},
          {3.5f, 3.9f, 2},
          {5.25f, 3.9f, 2},
          {1.65f, 6.05f, 3},
          {3.4f, 6.05f, 3}}},
    };
    for (const Row& r : rows) {
        for (int k = 0; k < r.m; ++k) {
            glm::vec3 p = LevelManager::BoardPosition(k, r.m);
            EXPECT_NEAR(p.x, r.at[k].x, 1e-4f) << r.m << " tubes, tube " << k;
            EXPECT_NEAR(p.y, r.at[k].y, 1e-4f) << r.m << " tubes, tube " << k;
            EXPECT_NEAR(p.z, r.at[k].z, 1e-4f) << r.m << " tubes, tube " << k;
        }
    }
}

TEST(RequiredLayout, RowsAndPlateHeights) {
    EXPECT_NEAR(LevelManager::RequirePosition(2, 3).x, 4.15f, 1e-4f);
    EXPECT_NEAR(LevelManager::RequirePosition(1, 3).y, 2.45f, 1e-4f);
    // Arguments are the tube's index and the number of tubes. Of six tubes, index 3 is the last in
    // the lower row and index 4 the first in the next, so the two heights differ by a whole row.
    EXPECT_NEAR(LevelManager::RequirePosition(3, 6).y, 1.475f, 1e-4f);
    EXPECT_NEAR(LevelManager::RequirePosition(4, 6).y, 3.425f, 1e-4f);
    EXPECT_NEAR(LevelManager::RequirePosition(5, 10).y, 3.0f, 1e-4f);
    EXPECT_NEAR(LevelManager::RequirePosition(9, 10).y, 5.05f, 1e-4f);
    EXPECT_NEAR(LevelManager::RequirePosition(13, 14).y, 7.5f, 1e-4f);
    // The pairs sit on both sides of each step: the plate grows at the fifth and the ninth tube,
    // then keeps its height up to fourteen.
    const std::pair<int, float> plates[] = {{1, 1.9f}, {4, 1.9f}, {5, 3.4f}, {8, 3.4f}, {9, 4.f}, {14, 4.f}};
    for (auto [n, h] : plates) EXPECT_FLOAT_EQ(LevelManager::RequireBgHeight(n), h) << n;
}

TEST_F(MoveController, EveryTubeOfTheBiggestBoardIsTappable) {
    // One layer in every tube, because a tap on an empty tube lifts nothing.
    Board big(16, std::vector<int32_t>{1, 0, 0, 0});
    Load(true, 5, big);
    for (int i = 0; i < 16; ++i) {
        glm::vec2 p = PointOf(i);
        EXPECT_GT(p.x, 0.f);
        EXPECT_LT(p.x, scene->ScreenWidth());
        EXPECT_GT(p.y, 0.f);
        EXPECT_LT(p.y, scene->ScreenHeight());
        Tap(i);
        EXPECT_TRUE(Lifted(i)) << "tube " << i;
        // Puts the tube down again. Left up, it would take the next tap as a pour of 1 onto 1, and
        // the next tube would not lift.
        Tap(i);
    }
}

}  // namespace
}  // namespace puzzletest
