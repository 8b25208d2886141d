#include "app/script_runner.h"

#include <cmath>

#include "app/autoplay.h"
#include "app/trace.h"
#include "app/ui_driver.h"
#include "platform/input.h"
#include "platform/log.h"

namespace decant {
namespace {

constexpr float kFrame = 1.f / 60.f;

}  // namespace

struct ScriptRunner::Impl {
    engine::Scene& scene;
    GameSceneRefs& refs;
    std::vector<ScriptAction> actions;
    size_t next = 0;
    Finger finger;
    long waitFrames = 0;
    std::unique_ptr<Autoplay> solver;
    int missing = 0;

    Impl(engine::Scene& s, GameSceneRefs& r, std::vector<ScriptAction> a)
        : scene(s), refs(r), actions(std::move(a)), finger(s) {}

    void Report(const ScriptAction& a, PressCheck c) {
        static const char* words[] = {"ok", "refused", "missing"};
        if (c == PressCheck::Missing) ++missing;
        Trace::Line(a.text + " " + words[static_cast<int>(c)]);
    }

    // Starts one action; its report line says how it was taken.
    void Run(const ScriptAction& a, ScriptRunner& owner) {
        if (a.verb == "press") {
            ButtonTarget b = FindButton(scene, a.args[0]);
            Report(a, b.check);
            if (b.check == PressCheck::Ok) finger.Tap(b.point);
        } else if (a.verb == "tap") {
            finger.Tap({a.x, a.y});
            Report(a, PressCheck::Ok);
        } else if (a.verb == "tube") {
            auto p = TubeScreenPoint(a.tube);
            BoardGate gate = BoardTakesTaps();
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
            waitFrames = std::lround(a.seconds / kFrame);
        } else if (a.verb == "solve") {
            // The board may still be loading or flying in: the solver waits for it itself.
            solver =
                std::make_unique<Autoplay>(scene, refs, AutoplayOptions{.levels = 1, .currentOnly = true});
        } else if (a.verb == "shot") {
            const bool ok = owner.screenshot && owner.screenshot(a.args[0]);
            Report(a, ok ? PressCheck::Ok : PressCheck::Missing);
        }
    }
};

ScriptRunner::ScriptRunner(engine::Scene& scene, GameSceneRefs& refs, std::vector<ScriptAction> actions)
    : impl_(std::make_unique<Impl>(scene, refs, std::move(actions))) {}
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
        const ScriptAction& a = m.actions[m.next - 1];
        m.Report(a, m.solver->Succeeded() ? PressCheck::Ok : PressCheck::Refused);
        m.solver.reset();
    }
    if (m.waitFrames > 0) {
        --m.waitFrames;
        return true;
    }
    if (m.next >= m.actions.size()) return false;
    m.Run(m.actions[m.next++], *this);
    return true;
}

}  // namespace decant
