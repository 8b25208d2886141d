/*
 * Plays parsed actions one after another, driven by one Step call per frame. Starting an action
 * either finishes it at once or leaves something pending: a finger gesture, a solver, a hint being
 * followed or a count of frames to wait. Step works through whatever is pending, in that order,
 * before it starts the next action, so actions don't overlap. Results go to the trace, and missing
 * targets are also counted.
 */
#include "app/script_runner.h"

#include <cmath>

#include "app/autoplay.h"
#include "app/trace.h"
#include "app/ui_driver.h"
#include "platform/input.h"
#include "platform/log.h"
#include "puzzle/board_assist.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"

namespace decant {
namespace {

// Turns the seconds of `wait` into Step calls, so it has to match the length of a simulated frame.
constexpr float kFrame = 1.f / 60.f;

}  // namespace

struct ScriptRunner::Impl {
    engine::Scene& scene;
    GameSceneRefs& refs;
    std::vector<ScriptAction> actions;
    // Index of the next action to start; the one in progress is at next - 1.
    size_t next = 0;
    Finger finger;
    long waitFrames = 0;
    std::unique_ptr<Autoplay> solver;
    int missing = 0;
    // A `hint` in progress: waits for the hint, taps its two tubes, waits for the pour to end.
    struct HintFollow {
        // Points into `actions`, which must therefore not grow or shrink while a hint runs.
        const ScriptAction* action = nullptr;
        int stage = 0;  // 0 waiting for the hint, 1 source tapped, 2 target tapped
        long frames = 0;
        glm::vec2 to{0.f};
    };
    std::optional<HintFollow> hint;

    Impl(engine::Scene& s, GameSceneRefs& r, std::vector<ScriptAction> a)
        : scene(s), refs(r), actions(std::move(a)), finger(s) {}

    void Report(const ScriptAction& a, PressCheck c) {
        // Indexed by the value of PressCheck, so the words must keep the enum's order.
        static const char* words[] = {"ok", "refused", "missing"};
        if (c == PressCheck::Missing) ++missing;
        Trace::Line(a.text + " " + words[static_cast<int>(c)]);
    }

    // One frame of a `hint`: true while it still runs.
    bool StepHint() {
        BoardAssist* assist = refs.assist;
        GameManager* gm = refs.gameManager;
        // Refers into `hint`, so each Report that reads h.action comes before the reset.
        HintFollow& h = *hint;
        // A pour and the solver take seconds, not minutes.
        if (++h.frames > 60 * 60 || !assist) {
            Report(*h.action, PressCheck::Refused);
            hint.reset();
            return false;
        }
        if (h.stage == 0) {
            if (assist->HintPending()) return true;
            auto shown = assist->ShownHint();
            if (!shown) {
                Report(*h.action, PressCheck::Refused);  // "No hint for this board"
                hint.reset();
                return false;
            }
            // Both points are found before the first tap, so a missing target doesn't leave the
            // source tube picked up on its own.
            const BoardView board(refs);
            auto p = board.TubePoint(shown->from);
            auto q = board.TubePoint(shown->to);
            if (!p || !q) {
                Report(*h.action, PressCheck::Missing);
                hint.reset();
                return false;
            }
            Report(*h.action, PressCheck::Ok);
            // Step finishes this gesture before it calls StepHint again, so the target's tap can't
            // run into the source's.
            finger.Tap(*p);
            h.to = *q;
            h.stage = 1;
            return true;
        }
        if (h.stage == 1) {
            finger.Tap(h.to);
            h.stage = 2;
            return true;
        }
        // Until the pour it started has ended.
        if (gm && (gm->isMove() || (!gm->IsWin() && refs.levelManager && refs.levelManager->selectTube)))
            return true;
        // Reached once nothing moves and no tube is selected. A selected tube keeps the wait
        // going, since its pour may not have begun; after a win the selection no longer counts.
        hint.reset();
        return false;
    }

    // Starts one action; its report line says how it was taken.
    void Run(const ScriptAction& a, ScriptRunner& owner) {
        if (a.verb == "press") {
            ButtonTarget b = FindButton(scene, a.args[0]);
            Report(a, b.check);
            if (b.check == PressCheck::Ok) finger.Tap(b.point);
        } else if (a.verb == "tap") {
            // Reported ok wherever it lands; no target is looked up.
            finger.Tap({a.x, a.y});
            Report(a, PressCheck::Ok);
        } else if (a.verb == "tube") {
            // The tube is looked up before the gate is judged, so an index the board lacks is
            // reported missing even while the board is closed.
            const BoardView board(refs);
            auto p = board.TubePoint(a.tube);
            BoardGate gate = board.Gate();
            if (!p) {
                Report(a, PressCheck::Missing);
            } else if (!gate.open) {
                engine::Log::Info("script: the board refused the tap: " + gate.why);
                Report(a, PressCheck::Refused);
            } else {
                Report(a, PressCheck::Ok);
                finger.Tap(*p);
            }
        } else if (a.verb == "key") {
            scene.input().QueueKeyDown(a.key);
            Report(a, PressCheck::Ok);
        } else if (a.verb == "wait") {
            Report(a, PressCheck::Ok);
            // Rounded to the nearest frame: 0.5 s gives 30, and less than half a frame gives no
            // wait.
            waitFrames = std::lround(a.seconds / kFrame);
        } else if (a.verb == "solve") {
            // The board may still be loading or flying in: the solver waits for it itself.
            solver =
                std::make_unique<Autoplay>(scene, refs, AutoplayOptions{.levels = 1, .currentOnly = true});
        } else if (a.verb == "undo" || a.verb == "hint") {
            const bool undo = a.verb == "undo";
            ButtonTarget b = FindButton(scene, undo ? "Btn_Undo" : "Btn_Hint");
            BoardAssist* assist = refs.assist;
            // A button can be on screen while the board would still refuse it, so both are asked.
            // A button that isn't found stays missing, whatever the reason here.
            const std::string why = !assist ? std::string("no board")
                                    : undo  ? assist->UndoRefusal()
                                            : assist->HintRefusal();
            if (b.check == PressCheck::Ok && !why.empty()) {
                engine::Log::Info("script: " + a.verb + " refused: " + why);
                b.check = PressCheck::Refused;
            }
            if (undo || b.check != PressCheck::Ok) {
                Report(a, b.check);
                if (b.check == PressCheck::Ok) finger.Tap(b.point);
                return;
            }
            finger.Tap(b.point);
            // No report yet: StepHint gives it once the outcome is known. Keeping the address
            // works because Step passes an element of `actions`, not a copy.
            hint = HintFollow{&a};
        } else if (a.verb == "shot") {
            // With no screenshot callback set, the shot counts as missing.
            const bool ok = owner.screenshot && owner.screenshot(a.args[0]);
            Report(a, ok ? PressCheck::Ok : PressCheck::Missing);
        }
    }
};

ScriptRunner::ScriptRunner(engine::Scene& scene, GameSceneRefs& refs, std::vector<ScriptAction> actions)
    : impl_(std::make_unique<Impl>(scene, refs, std::move(actions))) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::Missing() const {
    return impl_->missing;
}

bool ScriptRunner::Step() {
    Impl& m = *impl_;
    if (m.finger.Busy()) {
        m.finger.Step();
        return true;
    }
    if (m.solver) {
        if (m.solver->Step()) return true;
        // `next` moved on when the solve began, so its action is one back. The report waits until
        // now because only the finished solver knows whether it won.
        const ScriptAction& a = m.actions[m.next - 1];
        m.Report(a, m.solver->Succeeded() ? PressCheck::Ok : PressCheck::Refused);
        m.solver.reset();
    }
    // When the hint ends, control falls through and the next action can start in the same frame.
    if (m.hint && m.StepHint()) return true;
    if (m.waitFrames > 0) {
        --m.waitFrames;
        return true;
    }
    // Reached only with nothing pending, so the last action's gesture, wait or pour is over before
    // the script ends.
    if (m.next >= m.actions.size()) return false;
    m.Run(m.actions[m.next++], *this);
    return true;
}

}  // namespace decant
