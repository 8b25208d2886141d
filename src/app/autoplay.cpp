// The autoplay bot. Per level: enter the mode (its home-view button, or the entry's own steps when
// there is no home view), then pour by tapping source and target at their projected screen points,
// following the tutorial hand while it shows and the solver's moves otherwise; after the win press
// the win panel's Next (or step to the next level as the reward screens would).
#include "app/autoplay.h"

#include <array>
#include <cstdio>
#include <optional>

#include "app/bot_ads.h"
#include "app/bot_room.h"
#include "app/bot_chests.h"
#include "app/bot_shop.h"
#include "app/ui_driver.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "progress/complete_ui.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/solver.h"
#include "puzzle/tube.h"
#include "save/level_files.h"
#include "save/prefs_utils.h"
#include "shell/camera_transition.h"

namespace decant {
namespace {

// A level that takes longer than this (10 simulated minutes) counts as lost.
constexpr int kFrameBudget = 60 * 600;

enum class Phase { Enter, WaitLoaded, TapSource, CheckLifted, CheckPour, WaitOpen, WaitWin, Done };

}  // namespace

struct Autoplay::Impl {
    // The coin book's printer, for as long as this run keeps the book.
    engine::ScopedConnection<int, std::string_view> coinBook;
    engine::Scene& scene;
    GameSceneRefs& refs;
    AutoplayOptions options;
    int target = 0;  // levels to play
    int played = 0;
    bool failed = false;
    Phase phase = Phase::Enter;
    int frames = 0;  // in the current level
    uint64_t waitLoad = 0;
    std::optional<glm::vec2> pendingUp;
    BotShop shop;  // spends the coins between levels once the room is full

    // The current level.
    int shownLevel = 0;
    int pours = 0;
    int source = -1, dest = -1;
    Board expected;
    std::vector<Pour> plan;
    size_t next = 0;
    std::array<bool, 64> refused{};  // sources a gate refused on the current board

    // Visits to the room between levels (bot_room.cpp); at most one per won level.
    std::unique_ptr<RoomVisit> room;
    bool roomTried = false;

    Impl(engine::Scene& s, GameSceneRefs& r, AutoplayOptions o)
        : scene(s), refs(r), options(o), shop(s, r), room(std::make_unique<RoomVisit>(s, r)) {
        target = options.levels;
        if (target < 0) {
            const auto mode = options.classic ? PrefsUtils::PlayMode::Classic : PrefsUtils::PlayMode::New;
            target = 0;
            while (engine::Resources::TextExists(LevelFiles::ResourceName(mode, target + 1))) ++target;
            if (target == 0) {
                // Playing nothing is not a success.
                std::printf("%s: no packaged levels found under %s\n", options.classic ? "classic" : "new",
                            engine::Resources::Root().c_str());
                std::fflush(stdout);
                failed = true;
                phase = Phase::Done;
            }
        }
        if (options.currentOnly) {
            target = 1;
            phase = Phase::WaitLoaded;
            return;
        }
        // The coin book: the start, every change with its reason, the end. The lines add up to
        // the saved money, which is how a run is checked from outside.
        std::printf("start money %d\n", PrefsUtils::Money());
        std::fflush(stdout);
        coinBook = {PrefsUtils::onMoneyChanged, [](int delta, std::string_view reason) {
                        std::printf("coins %+d %.*s\n", delta, static_cast<int>(reason.size()),
                                    reason.data());
                        std::fflush(stdout);
                    }};
    }
    ~Impl() {
        if (options.currentOnly) return;
        coinBook.reset();
        std::printf("end money %d\n", PrefsUtils::Money());
        std::fflush(stdout);
    }

    LevelManager* lm() const { return LevelManager::Instance; }
    GameManager* gm() const { return GameManager::Instance; }

    bool InputOpen() const { return BoardTakesTaps().open; }

    Board CurrentBoard() const {
        Board b;
        for (Tube* t : lm()->tubes) b.push_back(*t->tubeColors);
        return b;
    }

    std::optional<glm::vec2> TubePoint(int i) const { return TubeScreenPoint(i); }

    // The tube the tutorial hand points at, if it shows.
    int HandTube() const {
        engine::GameObject* hand = lm()->tutTap;
        if (!hand || !hand->activeInHierarchy()) return -1;
        glm::vec3 h = hand->transform().Position() + glm::vec3(0.15f, 0.f, 0.f);
        int best = -1;
        float bestD = 1e9f;
        for (size_t i = 0; i < lm()->tubes.size(); ++i) {
            glm::vec3 p = lm()->tubes[i]->transform().Position();
            float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(h.x, h.z)) + std::abs(p.y - h.y) * 0.1f;
            if (d < bestD) bestD = d, best = static_cast<int>(i);
        }
        return best;
    }

    rules::RuleSet Rules() const { return {PrefsUtils::checkmode(), PrefsUtils::Mode()}; }

    bool Replan() {
        SolverOptions so;
        so.rules = Rules();
        if (so.rules.Mode == 0) so.require = ToBoard(lm()->require);
        Board board = CurrentBoard();
        SolveResult r = Solve(board, so);
        if (r.status != SolveStatus::Optimal && r.status != SolveStatus::Feasible) {
            engine::Log::Error(std::string("autoplay: no solution for the board: ") + ToString(r.status) +
                               " " + r.error);
            return false;
        }
        plan = std::move(r.moves);
        next = 0;
        expected = std::move(board);
        return true;
    }

    void Down(glm::vec2 p) { scene.input().QueuePointerDown(p); }
    void Tap(glm::vec2 p) {
        Down(p);
        pendingUp = p;
    }

    void Enter() {
        const char* button = options.classic ? "Btn_Classic" : "Btn_NewMode";
        waitLoad = lm() ? lm()->LoadCount() : 0;
        if (auto p = scene.ui().ButtonPoint(button)) {
            Tap(*p);
        } else {
            // No home view: do what the mode entry does.
            if (refs.cameraObject && refs.puzzlePose) {
                refs.cameraObject->transform().Position(refs.puzzlePose->transform().Position());
                refs.cameraObject->transform().Rotation(refs.puzzlePose->transform().Rotation());
            }
            if (refs.board) refs.board->SetActive(true);
            if (gm()) gm()->isInGame(true);
            if (cameraTransition::Instance) cameraTransition::Instance->isPlay = true;
            PrefsUtils::checkmode(!options.classic);
            PrefsUtils::Mode(2);
            if (lm())
                lm()->LoadLevel(PrefsUtils::LevelOf(options.classic ? PrefsUtils::PlayMode::Classic
                                                                    : PrefsUtils::PlayMode::New));
        }
        phase = Phase::WaitLoaded;
    }

    void StartLevel() {
        frames = 0;
        pours = 0;
        plan.clear();
        next = 0;
        expected.clear();
        refused.fill(false);
        shownLevel = PrefsUtils::CurrentShownLevel();
        phase = Phase::TapSource;
    }

    void TapSource() {
        source = HandTube();
        dest = -1;
        if (source < 0) {
            if (plan.empty() || next >= plan.size() || CurrentBoard() != expected) {
                if (!Replan()) return Fail("no plan");
            }
            if (next >= plan.size()) return Fail("the plan ran out before the win");
            if (refused[plan[next].from] && !AvoidRefused()) return Fail("every source is refused");
            source = plan[next].from;
            dest = plan[next].to;
        }
        auto p = TubePoint(source);
        if (!p) return Fail("tube off screen");
        Down(*p);
        pendingUp = p;
        phase = Phase::CheckLifted;
    }

    void CheckLifted() {
        if (lm()->selectTube != lm()->tubes[source]) {
            // Refused by a tutorial gate: another pour of the same length starts elsewhere.
            refused[source] = true;
            phase = Phase::WaitOpen;
            return;
        }
        int hand = HandTube();
        if (hand >= 0) dest = hand;
        if (dest < 0) {
            if (!Replan() || next >= plan.size() || plan[next].from != source) {
                dest = source;  // put it down and think again
                plan.clear();
            } else {
                dest = plan[next].to;
            }
        }
        auto p = TubePoint(dest);
        if (!p) return Fail("tube off screen");
        Down(*p);  // after this frame's release of the source
        pendingUp = p;
        phase = Phase::CheckPour;
    }

    // Replaces the next pour by one of the same worth whose source no gate refused.
    bool AvoidRefused() {
        const Board board = CurrentBoard();
        const size_t left = plan.size() - next;
        SolverOptions so;
        so.rules = Rules();
        if (so.rules.Mode == 0) so.require = ToBoard(lm()->require);
        const int n = static_cast<int>(board.size());
        for (int a = 0; a < n; ++a) {
            if (refused[a]) continue;
            for (int b = 0; b < n; ++b) {
                if (a == b) continue;
                Board after = board;
                if (!ApplyPour(after, {a, b}, so.rules)) continue;
                std::vector<Pour> rest;
                if (!IsSolved(after, so.rules.Mode, so.require)) {
                    SolveResult r = Solve(after, so);
                    if (r.status != SolveStatus::Optimal) continue;
                    rest = std::move(r.moves);
                }
                if (rest.size() + 1 != left) continue;
                plan.assign(1, Pour{a, b});
                plan.insert(plan.end(), rest.begin(), rest.end());
                next = 0;
                expected = board;
                return true;
            }
        }
        return false;
    }

    void CheckPour() {
        if (lm()->isMove()) {
            refused.fill(false);
            ++pours;
            if (!plan.empty() && next < plan.size() && plan[next].from == source && plan[next].to == dest) {
                ApplyPour(expected, plan[next], Rules());
                ++next;
            } else {
                plan.clear();
            }
        } else {
            plan.clear();
        }
        phase = Phase::WaitOpen;
    }

    void Fail(const std::string& why) {
        std::printf("%s level %d pours %d lost (%s)\n", options.classic ? "classic" : "new", shownLevel,
                    pours, why.c_str());
        std::fflush(stdout);
        failed = true;
        phase = Phase::Done;
    }

    void Won() {
        ++played;
        roomTried = false;
        if (options.currentOnly) {
            phase = Phase::Done;
            return;
        }
        phase = Phase::WaitWin;
        // With a win panel the line waits for it, so it can carry the coins the panel paid.
        if (!scene.Find("Btn_Next")) Report();
    }

    void Report() {
        std::printf("%s level %d pours %d won%s\n", options.classic ? "classic" : "new", shownLevel, pours,
                    coinsNote.c_str());
        std::fflush(stdout);
        if (onWon) onWon(shownLevel, pours);
    }

    // After the win: the win panel's Next when the scene has one, else the reward screens' step.
    void AfterWin() {
        if (!gm()->IsWait()) return;
        if (scene.Find("Btn_Next")) {
            auto p = scene.ui().ButtonPoint("Btn_Next");
            if (!p) return;
            if (ads.WatchOnWinPanel(played)) return;
            coinsNote = refs.winPanel ? " coins " + std::to_string(refs.winPanel->getMoney) : "";
            Report();
            // After the last level the bot still goes through the chest screens, then stops.
            finishing = played >= target;
            waitLoad = lm()->LoadCount();
            Tap(*p);
        } else {
            if (played >= target) {
                phase = Phase::Done;
                return;
            }
            if (refs.fxWin && !refs.fxWin->activeSelf()) return;  // the applause has not come yet
            waitLoad = lm()->LoadCount();
            gm()->NextLevel();
        }
        phase = Phase::WaitLoaded;
        frames = 0;
    }

    bool Step() {
        if (pendingUp) {
            scene.input().QueuePointerUp(*pendingUp);
            pendingUp.reset();
        }
        room->ReleasePointer();
        if (phase == Phase::Done) return false;
        if (ads.Step()) return true;  // an ad card holds the screen
        if (!lm() || !gm()) {
            Fail("no board in the scene");
            return false;
        }
        if (room->Busy()) {
            switch (room->Step()) {
                case RoomVisit::Result::Running:
                    return true;
                case RoomVisit::Result::Enter:
                    phase = Phase::Enter;
                    return true;
                case RoomVisit::Result::Reloaded:
                    StartLevel();
                    return true;
            }
        }
        if (++frames > kFrameBudget) {
            Fail("frame budget spent");
            return false;
        }
        if (chests.Step([this](glm::vec2 p) { Tap(p); })) return true;
        if (finishing && phase == Phase::WaitLoaded && !pendingUp && !scene.ui().ButtonPoint("Btn_Next")) {
            phase = Phase::Done;
            return pendingUp.has_value();
        }
        switch (phase) {
            case Phase::Enter:
                if (target <= 0) {
                    phase = Phase::Done;
                    return false;
                }
                Enter();
                break;
            case Phase::WaitLoaded:
                if (!options.currentOnly && shop.Step()) break;
                if ((options.currentOnly || lm()->LoadCount() != waitLoad) && InputOpen() &&
                    !lm()->tubes.empty()) {
                    if (!roomTried && !options.currentOnly && room->Wanted()) {
                        roomTried = true;
                        room->Start();
                    } else {
                        StartLevel();
                    }
                }
                break;
            case Phase::WaitOpen:
                if (gm()->IsWin()) {
                    Won();
                } else if (InputOpen()) {
                    TapSource();
                }
                break;
            case Phase::TapSource:
                if (InputOpen()) TapSource();
                break;
            case Phase::CheckLifted:
                CheckLifted();
                break;
            case Phase::CheckPour:
                CheckPour();
                break;
            case Phase::WaitWin:
                AfterWin();
                break;
            case Phase::Done:
                break;
        }
        return phase != Phase::Done || pendingUp.has_value();
    }

    BotAds ads{scene};
    ChestBot chests{scene};
    bool finishing = false;  // the last level's Next was pressed
    std::string coinsNote;   // " coins <c>" when a win panel reports its coins
    std::function<void(int, int)> onWon;
};

Autoplay::Autoplay(engine::Scene& scene, GameSceneRefs& refs, AutoplayOptions options)
    : impl_(std::make_unique<Impl>(scene, refs, options)) {}
Autoplay::~Autoplay() = default;

bool Autoplay::Step() {
    impl_->onWon = onLevelWon;
    return impl_->Step();
}

bool Autoplay::Succeeded() const {
    return !impl_->failed && impl_->played >= impl_->target && impl_->target > 0;
}

}  // namespace decant
