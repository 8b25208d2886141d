#include "app/script_runner.h"

#include <charconv>
#include <cmath>
#include <sstream>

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

constexpr float kFrame = 1.f / 60.f;

std::optional<engine::Key> KeyNamed(const std::string& name) {
    static const std::pair<const char*, engine::Key> keys[] = {
        {"escape", engine::Key::Escape}, {"space", engine::Key::Space},
        {"enter", engine::Key::Enter},   {"backspace", engine::Key::Backspace},
        {"left", engine::Key::Left},     {"right", engine::Key::Right},
        {"up", engine::Key::Up},         {"down", engine::Key::Down},
    };
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& [n, k] : keys)
        if (lower == n) return k;
    return std::nullopt;
}

bool Number(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// How many arguments each verb takes.
int Arity(const std::string& verb) {
    if (verb == "press" || verb == "tube" || verb == "key" || verb == "wait" || verb == "shot") return 1;
    if (verb == "tap") return 2;
    if (verb == "solve" || verb == "hint" || verb == "undo") return 0;
    return -1;
}

}  // namespace

std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptAction> out;
    std::istringstream in(text);
    std::string raw;
    for (int n = 1; std::getline(in, raw); ++n) {
        std::string body = raw.substr(0, raw.find('#'));
        std::istringstream words(body);
        ScriptAction a;
        a.line = n;
        if (!(words >> a.verb)) continue;
        for (std::string w; words >> w;) a.args.push_back(w);
        const int arity = Arity(a.verb);
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(n) + ": " + why + " (" + body + ")";
            return std::nullopt;
        };
        if (arity < 0) return fail("unknown action " + a.verb);
        if (static_cast<int>(a.args.size()) != arity)
            return fail(a.verb + " takes " + std::to_string(arity) + " argument" + (arity == 1 ? "" : "s"));
        double v = 0;
        if (a.verb == "tap" && (!Number(a.args[0], v) || !Number(a.args[1], v)))
            return fail("tap takes two numbers");
        if (a.verb == "wait" && (!Number(a.args[0], v) || v < 0 || v > 24 * 3600))
            return fail("wait takes a number of seconds");
        if (a.verb == "tube" && (!Number(a.args[0], v) || v < 0 || v != std::floor(v)))
            return fail("tube takes a tube index");
        if (a.verb == "key" && !KeyNamed(a.args[0])) return fail("unknown key " + a.args[0]);
        a.text = a.verb;
        for (auto& w : a.args) a.text += " " + w;
        out.push_back(std::move(a));
    }
    return out;
}

struct ScriptRunner::Impl {
    engine::Scene& scene;
    GameSceneRefs& refs;
    std::vector<ScriptAction> actions;
    size_t next = 0;
    Finger finger;
    long waitFrames = 0;
    std::unique_ptr<Autoplay> solver;
    int missing = 0;
    // A `hint` in progress: waits for the hint, taps its two tubes, waits for the pour to end.
    struct HintFollow {
        const ScriptAction* action = nullptr;
        int stage = 0;  // 0 waiting for the hint, 1 source tapped, 2 target tapped
        long frames = 0;
        glm::vec2 to{0.f};
    };
    std::optional<HintFollow> hint;

    Impl(engine::Scene& s, GameSceneRefs& r, std::vector<ScriptAction> a)
        : scene(s), refs(r), actions(std::move(a)), finger(s) {}

    void Report(const ScriptAction& a, PressCheck c) {
        static const char* words[] = {"ok", "refused", "missing"};
        if (c == PressCheck::Missing) ++missing;
        Trace::Line(a.text + " " + words[static_cast<int>(c)]);
    }

    // One frame of a `hint`: true while it still runs.
    bool StepHint() {
        BoardAssist* assist = BoardAssist::Instance;
        GameManager* gm = GameManager::Instance;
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
            auto p = TubeScreenPoint(shown->from);
            auto q = TubeScreenPoint(shown->to);
            if (!p || !q) {
                Report(*h.action, PressCheck::Missing);
                hint.reset();
                return false;
            }
            Report(*h.action, PressCheck::Ok);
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
        if (gm &&
            (gm->isMove() || (!gm->IsWin() && LevelManager::Instance && LevelManager::Instance->selectTube)))
            return true;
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
            finger.Tap({std::stof(a.args[0]), std::stof(a.args[1])});
            Report(a, PressCheck::Ok);
        } else if (a.verb == "tube") {
            const int k = std::stoi(a.args[0]);
            auto p = TubeScreenPoint(k);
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
            scene.input().QueueKeyDown(*KeyNamed(a.args[0]));
            Report(a, PressCheck::Ok);
        } else if (a.verb == "wait") {
            Report(a, PressCheck::Ok);
            waitFrames = std::lround(std::stod(a.args[0]) / kFrame);
        } else if (a.verb == "solve") {
            // The board may still be loading or flying in: the solver waits for it itself.
            solver =
                std::make_unique<Autoplay>(scene, refs, AutoplayOptions{.levels = 1, .currentOnly = true});
        } else if (a.verb == "undo" || a.verb == "hint") {
            const bool undo = a.verb == "undo";
            ButtonTarget b = FindButton(scene, undo ? "Btn_Undo" : "Btn_Hint");
            BoardAssist* assist = BoardAssist::Instance;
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
            hint = HintFollow{&a};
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
    if (m.hint && m.StepHint()) return true;
    if (m.waitFrames > 0) {
        --m.waitFrames;
        return true;
    }
    if (m.next >= m.actions.size()) return false;
    m.Run(m.actions[m.next++], *this);
    return true;
}

}  // namespace decant
