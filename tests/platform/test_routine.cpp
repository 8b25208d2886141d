// Frame-stepped routines in the simulated clock at 1/60 s: when each kind of wait resumes, whether
// a routine was started from an Update or between frames; routines that stop their own object;
// routines started from routines.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/routine.h"
#include "scene_fixture.h"

using engine::GameObject;
using engine::Routine;
using enginetest::SceneTest;
using ::testing::ElementsAre;

namespace {

// Routines note this number when they start and resume; the tests compare the two, and equal
// numbers mean the same frame.
int64_t Frame() {
    return engine::Time::frameCount();
}

enum class Await { Wait, NextFrame };

// Records the frames in which its routine starts and resumes, with -1 for not yet. The routine can
// be started from outside or, through onUpdate, from within the frame.
class Timed : public engine::Behaviour {
  public:
    int64_t startedAt = -1;
    int64_t resumedAt = -1;
    // The arguments are taken by value because the coroutine keeps its own copies, which stay
    // valid after the caller's expression has ended.
    Routine Run(Await kind, float seconds) {
        startedAt = Frame();
        if (kind == Await::Wait)
            co_await engine::Wait(seconds);
        else
            co_await engine::NextFrame();
        resumedAt = Frame();
    }
    // Set to start the routine from this behaviour's Update.
    std::function<void()> onUpdate;
    void Update() override {
        // Emptied before it is called, so the function runs in one Update only, and it stays alive
        // in fn while it runs.
        if (auto fn = std::exchange(onUpdate, nullptr)) fn();
    }
};

// Where StartCoroutine is called from. The number of frames waited must not depend on it, which is
// why the case list pairs the two.
enum class From { Update, BetweenFrames };

// One row of the table below. NextFrame takes no time, so its rows leave seconds at 0.
struct WaitCase {
    const char* name;
    Await kind;
    float seconds;
    From from;
    int framesLater;  // the routine resumes in the frame this many frames after its start
};

class RoutineWait : public SceneTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWait, ResumesInTheFirstFrameAtLeastThatMuchSceneTimeLater) {
    const WaitCase& c = GetParam();
    GameObject& g = scene.CreateObject("timed");
    auto& t = g.AddComponent<Timed>();
    Frames(2);
    if (c.from == From::Update) {
        // Captures by reference are fine here, as the function runs inside the Frames(1) that
        // follows and is dropped by then.
        t.onUpdate = [&] { engine::StartCoroutine(t, t.Run(c.kind, c.seconds)); };
        Frames(1);
    } else {
        engine::StartCoroutine(t, t.Run(c.kind, c.seconds));
    }
    ASSERT_GE(t.startedAt, 0);
    // No frame has passed since the routine started, so this is still the scene time of its
    // starting frame.
    float startTime = engine::Time::time();
    // The limit of 200 frames only keeps a routine that never resumes from hanging the test; the
    // longest case needs 120.
    scene.TickUntil([&] { return t.resumedAt >= 0; }, 200);
    ASSERT_GE(t.resumedAt, 0) << "never resumed";
    EXPECT_EQ(t.resumedAt - t.startedAt, c.framesLater);
    if (c.seconds > 0.f) {
        // The small allowance covers rounding in a clock that is a sum of many 1/60 s steps.
        EXPECT_GE(engine::Time::time() - startTime, c.seconds - 1e-4f);
    }
}

// Waits are rounded up to whole frames: 0.01 s is 0.6 of a frame and takes 1, 0.02 s is 1.2 frames
// and takes 2. A wait of exactly one frame must not slip to 2 through rounding, and a wait of 0
// still gives way until the next frame.
INSTANTIATE_TEST_SUITE_P(
    SimulatedClock, RoutineWait,
    ::testing::Values(WaitCase{"HalfSecondFromUpdate", Await::Wait, 0.5f, From::Update, 30},
                      WaitCase{"HalfSecondBetweenFrames", Await::Wait, 0.5f, From::BetweenFrames, 30},
                      WaitCase{"OneFrameOfTime", Await::Wait, 1.f / 60.f, From::Update, 1},
                      WaitCase{"NotAWholeFrame", Await::Wait, 0.01f, From::Update, 1},
                      WaitCase{"JustOverAFrame", Await::Wait, 0.02f, From::Update, 2},
                      WaitCase{"TwoSeconds", Await::Wait, 2.f, From::BetweenFrames, 120},
                      WaitCase{"ZeroFromUpdate", Await::Wait, 0.f, From::Update, 1},
                      WaitCase{"ZeroBetweenFrames", Await::Wait, 0.f, From::BetweenFrames, 1},
                      WaitCase{"NextFrameFromUpdate", Await::NextFrame, 0.f, From::Update, 1},
                      WaitCase{"NextFrameBetweenFrames", Await::NextFrame, 0.f, From::BetweenFrames, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class Gate : public engine::Behaviour {
  public:
    bool open = false;
    int64_t passedAt = -1;
    Routine WaitForGate() {
        // The condition reads the member through this each time it is tested, so a change to open
        // made by the test is seen.
        co_await engine::WaitUntil([this] { return open; });
        passedAt = Frame();
    }
    bool startInUpdate = false;
    void Update() override {
        // The flag is cleared as it is read, so a single routine is started however many frames
        // follow.
        if (std::exchange(startInUpdate, false)) engine::StartCoroutine(*this, WaitForGate());
    }
};

class Routines : public SceneTest {};

TEST_F(Routines, WaitUntilResumesInTheFrameAfterItsConditionBecameTrue) {
    auto& gate = scene.CreateObject("gate").AddComponent<Gate>();
    Frames(1);
    gate.startInUpdate = true;  // a false condition must hold the routine even in its first frame
    Frames(5);
    EXPECT_EQ(gate.passedAt, -1);
    gate.open = true;
    // Set between frames, where Frame() still gives the number of the last one. The next frame
    // tests the condition again and lets the routine through.
    int64_t opened = Frame();
    Frames(1);
    EXPECT_EQ(gate.passedAt, opened + 1);
}

TEST_F(Routines, WaitUntilAlreadyTrueDoesNotSuspend) {
    auto& gate = scene.CreateObject("gate").AddComponent<Gate>();
    Frames(1);
    gate.open = true;
    // Starting runs the body at once up to its first real suspension. As the condition already
    // holds there is none, and the routine finishes inside this call.
    engine::StartCoroutine(gate, gate.WaitForGate());
    EXPECT_EQ(gate.passedAt, Frame());
}

// Counts the destruction of a routine's frame.
struct Tracked {
    // Points outside the routine's frame, because the count has to be read after the frame, and
    // this object with it, is gone.
    int* destroyed;
    ~Tracked() { ++*destroyed; }
};

class SelfStopper : public engine::Behaviour {
  public:
    enum class How { Deactivate, Destroy };
    How how = How::Deactivate;
    int framesDestroyed = 0;
    int afterStop = 0;
    int neverReached = 0;
    Routine Run() {
        // Lives in the coroutine's frame, so its destructor runs when that frame is released,
        // whether the body finished or was dropped while suspended. neverReached tells the two
        // apart.
        Tracked local{&framesDestroyed};
        co_await engine::NextFrame();
        // Either call stops the object's routines while this one is still executing. Its frame
        // cannot be freed at this point, since the running code still uses it.
        if (how == How::Deactivate)
            gameObject().SetActive(false);
        else
            scene().Destroy(gameObject());
        ++afterStop;  // the routine runs on to its next suspension, then its frame is released
        co_await engine::NextFrame();
        ++neverReached;
    }
};

TEST_F(Routines, RoutineThatDeactivatesOrDestroysItsOwnObjectEndsAtItsNextSuspension) {
    for (auto how : {SelfStopper::How::Deactivate, SelfStopper::How::Destroy}) {
        GameObject& g = scene.CreateObject("self");
        auto& s = g.AddComponent<SelfStopper>();
        s.how = how;
        // After a Destroy, s refers to an object that is gone, so the check at the end has to go
        // through a weak handle.
        engine::Weak<SelfStopper> weak(&s);
        engine::StartCoroutine(s, s.Run());
        Frames(1);
        EXPECT_EQ(scene.routines().RunningCount(), 0u);
        // Only the deactivated object may still be read through s; the destroyed one was removed
        // at the end of the frame above.
        if (how == SelfStopper::How::Deactivate) {
            EXPECT_EQ(s.afterStop, 1);
            EXPECT_EQ(s.framesDestroyed, 1) << "the routine's locals were not released";
            // Activating again must not bring back the stopped routine, so the line after its
            // second wait stays unreached.
            g.SetActive(true);
            Frames(3);
            EXPECT_EQ(s.neverReached, 0);
        }
        Frames(1);
        if (how == SelfStopper::How::Destroy) {
            EXPECT_FALSE(weak);
        }
    }
}

class Nested : public engine::Behaviour {
  public:
    std::vector<std::string> log;
    Routine Outer() {
        log.push_back("outer1");
        // Inner runs up to its own first wait inside this call, which puts "inner1" before
        // "outer2".
        engine::StartCoroutine(*this, Inner());
        log.push_back("outer2");
        co_await engine::NextFrame();
        log.push_back("outer3");
    }
    Routine Inner() {
        log.push_back("inner1");
        co_await engine::NextFrame();
        log.push_back("inner2");
        co_await engine::Wait(0.1f);
        log.push_back("inner3");
    }
    engine::RoutineId victim = 0;
    // Reads victim only after its first wait, so the test can start this routine before it knows
    // the id.
    Routine Stopper() {
        co_await engine::NextFrame();
        engine::StopCoroutine(victim);
    }
    int victimRuns = 0;
    // Has no end of its own and runs until it is stopped; victimRuns counts how often it was
    // resumed.
    Routine Victim() {
        for (;;) {
            co_await engine::NextFrame();
            ++victimRuns;
        }
    }
};

TEST_F(Routines, RoutineStartedFromARoutineRunsAtOnceAndThenInItsOwnFrames) {
    auto& n = scene.CreateObject("n").AddComponent<Nested>();
    engine::StartCoroutine(n, n.Outer());
    EXPECT_THAT(n.log, ElementsAre("outer1", "inner1", "outer2"));
    // Both are due in this frame and resume in the order they were started, Outer before Inner.
    Frames(1);
    EXPECT_THAT(n.log, ElementsAre("outer1", "inner1", "outer2", "outer3", "inner2"));
    // Inner now waits 0.1 s, which is 6 frames: after 5 nothing is added, and the next one logs
    // "inner3".
    Frames(5);
    EXPECT_EQ(n.log.size(), 5u);
    Frames(1);
    EXPECT_EQ(n.log.back(), "inner3");
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(Routines, RoutineStoppedByAnEarlierRoutineInTheSameFrameDoesNotResume) {
    auto& n = scene.CreateObject("n").AddComponent<Nested>();
    // Must be started before Victim. Both are due in the next frame, and Stopper has to resume
    // first to stop the other before its turn. A frame that resumed everything due without
    // checking again would leave victimRuns at 1.
    engine::StartCoroutine(n, n.Stopper());
    n.victim = engine::StartCoroutine(n, n.Victim());
    Frames(3);
    EXPECT_EQ(n.victimRuns, 0);
    EXPECT_FALSE(scene.routines().IsRunning(n.victim));
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    engine::ScopedLogSilence quiet;
    GameObject& g = scene.CreateObject("off");
    auto& n = g.AddComponent<Nested>();
    g.SetActive(false);
    // An id of 0 means that no routine was started. The empty log also shows that calling Outer()
    // merely creates the routine: its body does not run until it is started.
    EXPECT_EQ(engine::StartCoroutine(n, n.Outer()), 0u);
    EXPECT_TRUE(n.log.empty());
}

}  // namespace
