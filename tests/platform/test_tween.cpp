// Tweens in the simulated clock: ease curves, delay and the start value read after it, loops,
// kill with and without completion, changes from inside a completion, rotation as plain numbers,
// integer steps, and tweens of destroyed objects.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cmath>
#include <stdexcept>

#include "platform/render.h"
#include "platform/tween.h"
#include "scene_fixture.h"

using engine::Complete;
using engine::Ease;
using engine::GameObject;
using engine::LoopType;
using engine::TweenDef;
using enginetest::SceneTest;
using ::testing::ElementsAre;

namespace {

// One row of the curve table; name becomes the test suffix, so it must be unique and made of
// letters, digits or underscores.
struct EaseCase {
    const char* name;
    Ease ease;
    // Expected output at t = 0.5. It may lie outside 0..1, since InBack dips to about -0.088 there
    // and OutBack overshoots to about 1.088.
    float atHalf;
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

// The ends are compared exactly because a finished tween has to sit on its start or target value,
// while the midpoint gets a small tolerance for float error. Only the input is clamped; the output
// of the Back and Elastic curves is free to leave 0..1.
TEST_P(EaseCurve, StartsAtZeroEndsAtOneAndPassesThePublishedMidpoint) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(engine::Evaluate(c.ease, 0.f), 0.f);
    EXPECT_EQ(engine::Evaluate(c.ease, 1.f), 1.f);
    EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.atHalf, 1e-4f);
    // Outside 0..1 the curve holds its ends.
    EXPECT_EQ(engine::Evaluate(c.ease, -0.5f), 0.f);
    EXPECT_EQ(engine::Evaluate(c.ease, 1.5f), 1.f);
}

// Midpoints of the usual (Penner) curves, worked out by hand.
INSTANTIATE_TEST_SUITE_P(
    Penner, EaseCurve,
    ::testing::Values(
        EaseCase{"Linear", Ease::Linear, 0.5f}, EaseCase{"InQuad", Ease::InQuad, 0.25f},
        EaseCase{"OutQuad", Ease::OutQuad, 0.75f}, EaseCase{"InOutQuad", Ease::InOutQuad, 0.5f},
        EaseCase{"InCubic", Ease::InCubic, 0.125f}, EaseCase{"OutCubic", Ease::OutCubic, 0.875f},
        EaseCase{"InOutCubic", Ease::InOutCubic, 0.5f}, EaseCase{"InQuart", Ease::InQuart, 0.0625f},
        EaseCase{"OutQuart", Ease::OutQuart, 0.9375f}, EaseCase{"InOutQuart", Ease::InOutQuart, 0.5f},
        EaseCase{"InSine", Ease::InSine, 1.f - std::sqrt(0.5f)},
        EaseCase{"OutSine", Ease::OutSine, std::sqrt(0.5f)}, EaseCase{"InOutSine", Ease::InOutSine, 0.5f},
        EaseCase{"InExpo", Ease::InExpo, 0.03125f}, EaseCase{"OutExpo", Ease::OutExpo, 0.96875f},
        EaseCase{"InOutExpo", Ease::InOutExpo, 0.5f}, EaseCase{"InBack", Ease::InBack, -0.0876975f},
        EaseCase{"OutBack", Ease::OutBack, 1.0876975f}, EaseCase{"InOutBack", Ease::InOutBack, 0.5f},
        EaseCase{"InElastic", Ease::InElastic, -0.015625f},
        EaseCase{"OutElastic", Ease::OutElastic, 1.015625f},
        EaseCase{"InOutElastic", Ease::InOutElastic, 0.5f}, EaseCase{"InBounce", Ease::InBounce, 0.234375f},
        EaseCase{"OutBounce", Ease::OutBounce, 0.765625f}, EaseCase{"InOutBounce", Ease::InOutBounce, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Shared state for the tests below. The references are bound in declaration order, so obj has to
// stay above tr. The expectations count frames at 60 per second: a 0.5 s tween takes 30 calls of
// one frame.
class Tweens : public SceneTest {
  protected:
    GameObject& obj = scene.CreateObject("obj");
    engine::Transform& tr = obj.transform();
    engine::TweenRunner& tweens = scene.tweens();
    float X() const { return tr.LocalPosition().x; }
};

// After 29 frames the tween is at about 0.483 s and must still be short of the target; the 30th
// frame ends it. The exact comparison rejects a last step that lands merely close, and the five
// extra frames show that the completion runs once and that the runner has let go of the tween.
TEST_F(Tweens, CompletesOnTheFrameItsDurationEndsAndLandsExactlyOnTheTarget) {
    int done = 0;
    tweens.MoveLocal(tr, {1.f, 2.f, 3.f},
                     {.duration = 0.5f, .ease = Ease::InOutCubic, .onComplete = [&] { ++done; }});
    Frames(29);
    EXPECT_EQ(done, 0);
    EXPECT_LT(X(), 1.f);
    Frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tr.LocalPosition(), glm::vec3(1.f, 2.f, 3.f));
    Frames(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Delay and duration are 30 frames each. The object is moved to -1 at frame 10, so at frame 45 a
// linear tween is halfway from -1 to 1, which is 0. Had the start value been read when the tween
// was created, frame 45 would give 0.5 instead.
TEST_F(Tweens, StartValueIsReadWhenTheDelayEnds) {
    tweens.MoveLocal(tr, {1.f, 0.f, 0.f}, {.duration = 0.5f, .delay = 0.5f, .ease = Ease::Linear});
    Frames(10);
    EXPECT_EQ(X(), 0.f);
    tr.LocalPosition({-1.f, 0.f, 0.f});  // moved during the delay: the tween starts from here
    Frames(20);
    EXPECT_NEAR(X(), -1.f, 1e-4f);
    Frames(15);
    EXPECT_NEAR(X(), 0.f, 1e-4f);
    Frames(15);
    EXPECT_EQ(X(), 1.f);
}

// The call itself changes nothing and runs no callback, even with no time to wait. A caller can
// therefore finish its own setup before the completion runs in the next step.
TEST_F(Tweens, ZeroDurationSetsTheTargetAndCompletesInTheNextStep) {
    int done = 0;
    tweens.Scale(tr, glm::vec3(3.f), {.duration = 0.f, .onComplete = [&] { ++done; }});
    EXPECT_EQ(tr.LocalScale(), glm::vec3(1.f));
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(tr.LocalScale(), glm::vec3(3.f));
    EXPECT_EQ(done, 1);
}

// One loop setup with the positions expected along the way.
struct LoopCase {
    const char* name;
    // Number of passes, where -1 repeats without end.
    int loops;
    LoopType type;
    // Frames must be in ascending order, because the test only steps forward and would check an
    // earlier frame at the wrong time.
    std::vector<std::pair<int, float>> xAtFrame;  // linear 0 -> 1 over 30 frames per loop
    int completesAt;                              // frame of the completion, -1 never
};

class TweenLoops : public Tweens, public ::testing::WithParamInterface<LoopCase> {};

// The frame counter goes up before each step, so a completion that runs inside the step records
// the number of the frame it belongs to. A second completion would overwrite completedAt with a
// later frame and fail the final check.
TEST_P(TweenLoops, FollowTheLoopTypeAndCompleteAfterTheLastLoop) {
    const LoopCase& c = GetParam();
    int completedAt = -1, frame = 0;
    tweens.MoveLocal(
        tr, {1.f, 0.f, 0.f},
        {.duration = 0.5f, .ease = Ease::Linear, .loops = c.loops, .loopType = c.type, .onComplete = [&] {
             completedAt = frame;
         }});
    for (auto [at, x] : c.xAtFrame) {
        while (frame < at) {
            ++frame;
            Frames(1);
        }
        EXPECT_NEAR(X(), x, 1e-4f) << "at frame " << at;
    }
    // Runs on well past the latest expected completion at frame 90, so that a late or repeated one
    // is noticed, and so that the endless case has time to prove it stays silent.
    while (frame < 200) {
        ++frame;
        Frames(1);
    }
    EXPECT_EQ(completedAt, c.completesAt);
}

// Yoyo at frame 40 is 10 frames into its way back: 1 - 10/30 = 2/3. An even number of yoyo loops
// therefore ends at the start value, an odd number at the target. Incremental at frame 75 has two
// whole loops behind it plus half of the third: 2 + 15/30 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TweenLoops,
    ::testing::Values(
        LoopCase{"RestartThrice", 3, LoopType::Restart, {{15, 0.5f}, {45, 0.5f}, {90, 1.f}}, 90},
        LoopCase{"YoyoTwiceEndsAtTheStart", 2, LoopType::Yoyo, {{30, 1.f}, {40, 2.f / 3.f}, {60, 0.f}}, 60},
        LoopCase{"YoyoThriceEndsAtTheTarget", 3, LoopType::Yoyo, {{45, 0.5f}, {75, 0.5f}, {90, 1.f}}, 90},
        LoopCase{"IncrementalStacks", 3, LoopType::Incremental, {{45, 1.5f}, {75, 2.5f}, {90, 3.f}}, 90},
        LoopCase{"ForeverNeverCompletes", -1, LoopType::Restart, {{15, 0.5f}, {195, 0.5f}}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers both forms of Kill. The plain one leaves the value wherever the last step put it, and the
// id is dead as soon as the call returns.
TEST_F(Tweens, KillStopsWithoutCompletionUnlessAskedToComplete) {
    int done = 0;
    auto id = tweens.MoveLocal(tr, {1.f, 0.f, 0.f},
                               {.duration = 1.f, .ease = Ease::Linear, .onComplete = [&] { ++done; }});
    Frames(30);
    tweens.Kill(id);
    EXPECT_FALSE(tweens.IsActive(id));
    float x = X();
    Frames(60);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(X(), x);

    auto id2 = tweens.MoveLocal(tr, {5.f, 0.f, 0.f}, {.duration = 1.f, .onComplete = [&] { ++done; }});
    Frames(3);
    // No frame runs between this call and the checks, so Kill itself must set the target value and
    // call the completion before it returns.
    tweens.Kill(id2, Complete::Yes);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(X(), 5.f);
    tweens.Kill(id2, Complete::Yes);  // a dead id is ignored
    EXPECT_EQ(done, 1);
}

// The completion runs while the runner is stepping through its tweens, so killing and starting
// tweens there changes the very collection being walked. An iterator or reference held across the
// callback would not survive the growth.
TEST_F(Tweens, CompletionMayKillOtherTweensAndStartNewOnes) {
    std::vector<std::string> events;
    GameObject& other = scene.CreateObject("other");
    auto victim = tweens.MoveLocal(other.transform(), {9.f, 0.f, 0.f},
                                   {.duration = 1.f, .onComplete = [&] { events.push_back("victim"); }});
    // Declared outside the callback because the completion fills it in by reference and the test
    // reads it afterwards.
    engine::TweenId chained = 0;
    tweens.MoveLocal(tr, {1.f, 0.f, 0.f},
                     {.duration = 0.25f, .onComplete = [&] {
                          events.push_back("first");
                          tweens.Kill(victim);
                          // Several starts, so the runner's storage grows while it is being walked.
                          for (int i = 0; i < 20; ++i)
                              tweens.Float(obj, 0.f, 1.f, [](float) {}, {.duration = 0.1f});
                          chained = tweens.MoveLocal(
                              tr, {0.f, 0.f, 0.f},
                              {.duration = 0.25f, .onComplete = [&] { events.push_back("second"); }});
                      }});
    // 15 frames are exactly the 0.25 s of the first move. The chained tween is created inside that
    // last step but must not advance in it, so X is still exactly 1.
    Frames(15);
    EXPECT_THAT(events, ElementsAre("first"));
    EXPECT_FALSE(tweens.IsActive(victim));
    EXPECT_TRUE(tweens.IsActive(chained));
    EXPECT_EQ(X(), 1.f);  // the chained move starts from here in the next step
    Frames(1);
    EXPECT_LT(X(), 1.f);
    Frames(14);
    EXPECT_THAT(events, ElementsAre("first", "second"));
    EXPECT_EQ(X(), 0.f);
}

// The move ends at frame 6 and then asks to complete everything on its own transform. It must
// already count as finished by then, or its completion would run again from within itself. The sum
// shows who ran: 1 from the move plus 10 from the scale.
TEST_F(Tweens, CompletionThatKillsItsOwnTargetIsSafe) {
    int done = 0;
    tweens.MoveLocal(tr, {1.f, 0.f, 0.f}, {.duration = 0.1f, .onComplete = [&] {
                                               ++done;
                                               tweens.KillTarget(tr, Complete::Yes);
                                           }});
    tweens.Scale(tr, glm::vec3(2.f), {.duration = 1.f, .onComplete = [&] { done += 10; }});
    // Ten frames are far fewer than the 60 the scale tween needs, so a scale of exactly 2 can only
    // come from the kill.
    Frames(10);
    EXPECT_EQ(done, 11);  // the scale tween was completed by the kill
    EXPECT_EQ(tr.LocalScale(), glm::vec3(2.f));
}

// The return value is the number of tweens killed. The Float tween survives although it belongs to
// the same object, because it is tied to the object and not to its transform.
TEST_F(Tweens, KillTargetKillsOnlyThatTransformsMoveRotateAndScale) {
    GameObject& other = scene.CreateObject("other");
    tweens.MoveLocal(tr, {1.f, 0.f, 0.f}, {.duration = 1.f});
    tweens.RotateLocal(tr, {0.f, 90.f, 0.f}, {.duration = 1.f});
    tweens.Scale(tr, glm::vec3(2.f), {.duration = 1.f});
    auto value = tweens.Float(obj, 0.f, 1.f, [](float) {}, {.duration = 1.f});
    auto elsewhere = tweens.MoveLocal(other.transform(), {1.f, 0.f, 0.f}, {.duration = 1.f});
    EXPECT_EQ(tweens.KillTarget(tr), 3);
    EXPECT_TRUE(tweens.IsActive(value));
    EXPECT_TRUE(tweens.IsActive(elsewhere));
    EXPECT_EQ(tweens.ActiveCount(), 2u);
}

// One tween is already moving and the other is still in its 12-frame delay when the parent goes.
// Both callbacks add to done, so 0 at the end means that neither a value report nor a completion
// ran after the destruction.
TEST_F(Tweens, DestroyingTheObjectDropsItsTweensWithoutCompletion) {
    int done = 0;
    GameObject& child = obj.CreateChild("child");
    auto move = tweens.MoveLocal(child.transform(), {1.f, 0.f, 0.f},
                                 {.duration = 0.5f, .onComplete = [&] { ++done; }});
    auto count = tweens.Int(child, 0, 10, [&](int) { ++done; }, {.duration = 0.5f, .delay = 0.2f});
    Frames(3);
    scene.Destroy(obj);  // the parent: its subtree goes with it
    // Checked before another frame runs: the id has to be dead at once, not after the next step.
    EXPECT_FALSE(tweens.IsActive(move));
    Frames(60);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(tweens.IsActive(count));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Angles in degrees about z; atHalf is the plain average of from and to.
struct RotateCase {
    const char* name;
    float from, to, atHalf;
};

class TweenRotate : public Tweens, public ::testing::WithParamInterface<RotateCase> {};

// The object gets no parent here, so world and local rotation must give the same numbers. Each
// pass sets the start angle again and runs its tween to the end, which keeps the two passes apart.
TEST_P(TweenRotate, InterpolatesEulerAnglesAsPlainNumbers) {
    const RotateCase& c = GetParam();
    for (bool world : {false, true}) {
        tr.LocalEulerAngles({0.f, 0.f, c.from});
        TweenDef def{.duration = 0.5f, .ease = Ease::Linear};
        if (world)
            tweens.Rotate(tr, {0.f, 0.f, c.to}, def);
        else
            tweens.RotateLocal(tr, {0.f, 0.f, c.to}, def);
        Frames(15);
        EXPECT_NEAR(tr.LocalEulerAngles().z, c.atHalf, 1e-3f) << (world ? "world" : "local");
        Frames(15);
        EXPECT_NEAR(tr.LocalEulerAngles().z, c.to, 1e-3f);
        // The angles read back could be right while the real orientation is not, so the quaternion
        // is checked as well. The absolute value is needed because q and -q are the same rotation.
        glm::quat expected = engine::EulerToQuat({0.f, 0.f, c.to});
        EXPECT_GT(std::abs(glm::dot(tr.LocalRotation(), expected)), 1.f - 1e-5f);
    }
}

// From 350 to 10 passes through 180, where a shortest-path rotation would pass through 0. The 450
// case must also read back as 450 and not wrap to 90.
INSTANTIATE_TEST_SUITE_P(Angles, TweenRotate,
                         ::testing::Values(RotateCase{"DownToMinus90", 0.f, -90.f, -45.f},
                                           RotateCase{"BackFromMinus90", -90.f, 0.f, -45.f},
                                           RotateCase{"MoreThanATurn", 0.f, 450.f, 225.f},
                                           RotateCase{"From350To10", 350.f, 10.f, 180.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The way back starts from the angle the first tween left. If that were read from the quaternion
// as 270 instead of -90, the second tween would run from 270 to 0 and break the upper bound. The
// 32 frames cover 15 down, 15 back and two at rest.
TEST_F(Tweens, RotateBackAndForthNeverTakesTheLongWay) {
    std::vector<float> zs;
    tweens.RotateLocal(
        tr, {0.f, 0.f, -90.f},
        {.duration = 0.25f, .ease = Ease::Linear, .onComplete = [&] {
             tweens.RotateLocal(tr, {0.f, 0.f, 0.f}, {.duration = 0.25f, .ease = Ease::Linear});
         }});
    for (int i = 0; i < 32; ++i) {
        Frames(1);
        zs.push_back(tr.LocalEulerAngles().z);
    }
    for (float z : zs) {
        EXPECT_LE(z, 1e-4f);
        EXPECT_GE(z, -90.f - 1e-4f);
    }
    EXPECT_NEAR(zs.back(), 0.f, 1e-4f);
}

// Ten frames for ten units give one unit per step. The start value 0 is not reported, since the
// first report follows the first step, and the two spare frames show that nothing is reported
// after the end.
TEST_F(Tweens, IntegerTweenReportsRoundedValuesEveryStepAndTheExactEnd) {
    std::vector<int> seen;
    int done = 0;
    tweens.Int(obj, 0, 10, [&](int v) { seen.push_back(v); },
               {.duration = 10.f / 60.f, .ease = Ease::Linear, .onComplete = [&] { ++done; }});
    Frames(12);
    EXPECT_THAT(seen, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
    EXPECT_EQ(done, 1);

    // Counting down over more frames than values: every step reports, rounded, ending on the target.
    seen.clear();
    tweens.Int(obj, 3, 0, [&](int v) { seen.push_back(v); }, {.duration = 0.1f, .ease = Ease::OutQuad});
    Frames(10);
    // 0.1 s is six frames but there are only four values from 3 to 0, so repeats are expected and
    // must not be dropped.
    ASSERT_EQ(seen.size(), 6u);
    // Sorted when read backwards means the reports never rise, while equal neighbours are still
    // allowed.
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend()));
    EXPECT_EQ(seen.back(), 0);
    // The first step is at 1/6 of the duration, where the out-quad curve gives 1 - (5/6)² = 0.306,
    // so 3 - 0.917 = 2.083 rounds to 2.
    EXPECT_EQ(seen.front(),
              static_cast<int>(std::lround(3.f - 3.f * engine::Evaluate(Ease::OutQuad, 1.f / 6.f))));
}

// The test moves its own reference into the tween and watches through a weak pointer, which does
// not keep the material alive. From then on only the tween can do so. Halfway the value is (0.2 +
// 0.8) / 2 = 0.5.
TEST_F(Tweens, MaterialFloatKeepsItsMaterialAliveAndReachesTheTarget) {
    auto mat = std::make_shared<engine::Material>("liquid", "tube");
    mat->SetFloat("_FillAmount", 0.2f);
    std::weak_ptr<engine::Material> watch = mat;
    tweens.MaterialFloat(obj, std::move(mat), "_FillAmount", 0.8f, {.duration = 0.5f, .ease = Ease::Linear});
    Frames(15);
    ASSERT_FALSE(watch.expired());
    EXPECT_NEAR(watch.lock()->GetFloat("_FillAmount"), 0.5f, 1e-4f);
    // Holds the material over the last frames, because the tween drops its reference on finishing
    // and the end value could not be read otherwise. Once this one is released too, the weak
    // pointer must have expired.
    auto keep = watch.lock();
    Frames(15);
    EXPECT_EQ(keep->GetFloat("_FillAmount"), 0.8f);
    keep.reset();
    EXPECT_TRUE(watch.expired()) << "the finished tween still holds the material";
}

// The parent sits at x 10 with scale 2, so the world target (12, 4, 0) is local ((12 - 10) / 2, 4
// / 2, 0) = (1, 2, 0). A tween that wrote the world target into the local position would fail both
// checks.
TEST_F(Tweens, MoveUsesWorldPositionUnderAParent) {
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().LocalPosition({10.f, 0.f, 0.f});
    parent.transform().LocalScale(glm::vec3(2.f));
    obj.SetParent(&parent, engine::KeepWorld::No);
    tweens.Move(tr, {12.f, 4.f, 0.f}, {.duration = 0.2f});
    Frames(12);
    EXPECT_NEAR(glm::distance(tr.Position(), glm::vec3(12.f, 4.f, 0.f)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(tr.LocalPosition(), glm::vec3(1.f, 2.f, 0.f)), 0.f, 1e-4f);
}

}  // namespace

namespace {

// The throwing tween is due at 0.1 s and the other at 0.2 s, both within the half second ticked.
// An exception that escaped the runner or cut its walk short would leave b before x = 2. Clearing
// the log first makes sure that the message found comes from this test.
TEST(TweenFaults, AThrowingCompletionIsLoggedAndTheOtherTweensGoOn) {
    engine::Time::Install(std::make_shared<engine::SimulatedClock>());
    engine::ScopedLogSilence quiet;
    engine::Log::Clear();
    engine::Scene scene;
    auto& a = scene.CreateObject("a");
    auto& b = scene.CreateObject("b");
    bool otherDone = false;
    scene.tweens().Move(a.transform(), {1, 0, 0},
                        {.duration = 0.1f, .onComplete = [] { throw std::runtime_error("boom"); }});
    scene.tweens().Move(b.transform(), {2, 0, 0},
                        {.duration = 0.2f, .onComplete = [&] { otherDone = true; }});
    scene.TickSeconds(0.5f);
    EXPECT_TRUE(engine::Log::Contains("tween completion threw: boom"));
    EXPECT_TRUE(otherDone);
    EXPECT_FLOAT_EQ(b.transform().Position().x, 2.f);
}

}  // namespace
