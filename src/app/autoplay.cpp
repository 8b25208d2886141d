// The autoplay bot. Per level: enter the mode (its home-view button, or the entry's instant flight
// when the button is not drawn), then pour by tapping source and target at their projected screen
// points, following the tutorial hand while it shows and the solver's moves otherwise; after the
// win press the win panel's Next. It acts only through the UI driver and reads the board through
// its read-only view.
#include "app/autoplay.h"

#include <array>
#include <cstdio>
#include <optional>

#include "app/bot_ads.h"
#include "app/bot_chests.h"
#include "app/bot_room.h"
#include "app/bot_shop.h"
#include "app/ui_driver.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "progress/complete_ui.h"
#include "puzzle/solver.h"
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
    BoardView board;
    Finger finger;
    AutoplayOptions options;
    int target = 0;  // levels to play
    int played = 0;
    bool failed = false;
    Phase phase = Phase::Enter;
    int frames = 0;  // in the current level
    uint64_t waitLoad = 0;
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
    std::unique_ptr<BotRoom> room;
    bool roomTried = false;

    Impl(engine::Scene& s, GameSceneRefs& r, AutoplayOptions o)
        : scene(s),
          refs(r),
          board(r),
          finger(s),
          options(o),
          shop(s, r),
          room(std::make_unique<BotRoom>(s, r)) {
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

    bool InputOpen() const { return board.Gate().open; }

    bool Replan() {
        SolverOptions so;
        so.rules = board.Rules();
        if (so.rules.Mode == 0) so.require = board.Require();
        Board now = board.Colours();
        SolveResult r = Solve(now, so);
        if (r.status != SolveStatus::Optimal && r.status != SolveStatus::Feasible) {
            engine::Log::Error(std::string("autoplay: no solution for the board: ") + ToString(r.status) +
                               " " + r.error);
            return false;
        }
        plan = std::move(r.moves);
        next = 0;
        expected = std::move(now);
        return true;
    }

    void Enter() {
        waitLoad = board.Loads();
        if (!finger.Press(options.classic ? "Btn_Classic" : "Btn_NewMode")) {
            // The home view's button is not drawn: the same entry, with the camera there at once.
            if (!refs.transition) return Fail("no way into the level");
            refs.transition->EnterBoard(options.classic ? 0 : 1, {}, cameraTransition::Flight::Instant);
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
        source = board.HandTube();
        dest = -1;
        if (source < 0) {
            if (plan.empty() || next >= plan.size() || board.Colours() != expected) {
                if (!Replan()) return Fail("no plan");
            }
            if (next >= plan.size()) return Fail("the plan ran out before the win");
            if (refused[plan[next].from] && !AvoidRefused()) return Fail("every source is refused");
            source = plan[next].from;
            dest = plan[next].to;
        }
        if (!finger.TapTube(board, source)) return Fail("tube off screen");
        phase = Phase::CheckLifted;
    }

    void CheckLifted() {
        if (!board.Lifted(source)) {
            // Refused by a tutorial gate: another pour of the same length starts elsewhere.
            refused[source] = true;
            phase = Phase::WaitOpen;
            return;
        }
        int hand = board.HandTube();
        if (hand >= 0) dest = hand;
        if (dest < 0) {
            if (!Replan() || next >= plan.size() || plan[next].from != source) {
                dest = source;  // put it down and think again
                plan.clear();
            } else {
                dest = plan[next].to;
            }
        }
        // After this frame's release of the source.
        if (!finger.TapTube(board, dest)) return Fail("tube off screen");
        phase = Phase::CheckPour;
    }

    // Replaces the next pour by one of the same worth whose source no gate refused.
    bool AvoidRefused() {
        const Board now = board.Colours();
        const size_t left = plan.size() - next;
        SolverOptions so;
        so.rules = board.Rules();
        if (so.rules.Mode == 0) so.require = board.Require();
        const int n = static_cast<int>(now.size());
        for (int a = 0; a < n; ++a) {
            if (refused[a]) continue;
            for (int b = 0; b < n; ++b) {
                if (a == b) continue;
                Board after = now;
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
                expected = now;
                return true;
            }
        }
        return false;
    }

    void CheckPour() {
        if (board.Pouring()) {
            refused.fill(false);
            ++pours;
            if (!plan.empty() && next < plan.size() && plan[next].from == source && plan[next].to == dest) {
                ApplyPour(expected, plan[next], board.Rules());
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
        // The line waits for the win panel, so it can carry the coins the panel paid.
        phase = Phase::WaitWin;
    }

    void Report() {
        std::printf("%s level %d pours %d won%s\n", options.classic ? "classic" : "new", shownLevel, pours,
                    coinsNote.c_str());
        std::fflush(stdout);
        if (onWon) onWon(shownLevel, pours);
    }

    // After the win: the win panel's Next, as a player goes on.
    void AfterWin() {
        if (!board.Held()) return;
        if (!scene.Find("Btn_Next")) return Fail("no win panel in the scene");
        if (!scene.ui().ButtonPoint("Btn_Next")) return;
        if (ads.WatchOnWinPanel(played)) return;
        coinsNote = refs.winPanel ? " coins " + std::to_string(refs.winPanel->getMoney) : "";
        Report();
        // After the last level the bot still goes through the chest screens, then stops.
        finishing = played >= target;
        waitLoad = board.Loads();
        finger.Press("Btn_Next");
        phase = Phase::WaitLoaded;
        frames = 0;
    }

    bool Step() {
        finger.Step();
        room->ReleasePointer();
        if (phase == Phase::Done) return false;
        if (ads.Step()) return true;  // an ad card holds the screen
        if (!board.Present()) {
            Fail("no board in the scene");
            return false;
        }
        if (room->Busy()) {
            switch (room->Step()) {
                case BotRoom::Result::Running:
                    return true;
                case BotRoom::Result::Enter:
                    phase = Phase::Enter;
                    return true;
                case BotRoom::Result::Reloaded:
                    // A gift claimed after the last level's Next brings a board the run does not
                    // play.
                    if (finishing) {
                        phase = Phase::Done;
                        return finger.Busy();
                    }
                    StartLevel();
                    return true;
            }
        }
        if (++frames > kFrameBudget) {
            Fail("frame budget spent");
            return false;
        }
        if (chests.Step(finger)) return true;
        if (finishing && phase == Phase::WaitLoaded && !finger.Busy() &&
            !scene.ui().ButtonPoint("Btn_Next")) {
            phase = Phase::Done;
            return false;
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
                if ((options.currentOnly || board.Loads() != waitLoad) && InputOpen() &&
                    board.TubeCount() > 0) {
                    if (!roomTried && !options.currentOnly && room->Wanted()) {
                        roomTried = true;
                        room->Start();
                    } else {
                        StartLevel();
                    }
                }
                break;
            case Phase::WaitOpen:
                if (board.Won()) {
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
        return phase != Phase::Done || finger.Busy();
    }

    BotAds ads{scene, refs};
    BotChests chests{scene, refs};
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
