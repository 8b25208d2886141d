// What a win records and pays. The level's own first play advances the level counters and pays
// the win's coins; a replay from the level map and the daily puzzle leave the counters alone and
// pay only what they add: a replay when it beats the level's best stars, the daily puzzle on the
// day's first win.
#include "platform/log.h"
#include "platform/random.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/par.h"
#include "save/economy.h"
#include "save/play_records.h"
#include "save/prefs_utils.h"

namespace decant {

void GameManager::PayWin() {
    const LevelManager* lm = LevelManager::Instance;
    const BoardChoice board = lm ? lm->Choice() : BoardChoice{};
    WinRecord w;
    w.pours = lm ? lm->pours : 0;
    w.par = lm ? lm->par : 0;
    w.stars = StarsFor(w.pours, w.par);
    const auto mode = PrefsUtils::CurrentPlayMode();
    switch (board.kind) {
        case BoardKind::Progress: {
            const int level = board.level > 0 ? board.level : PrefsUtils::CurrentModeLevel();
            w.improved = PlayRecords::RecordWin(mode, level, w.stars, w.pours);
            PrefsUtils::AdvanceCurrentLevel();
            winCoins = engine::Random::Range(50, 90);
            economy::Apply(economy::Payout(economy::SavedValues::Store(), winCoins, "win"));
            break;
        }
        case BoardKind::Replay:
            w.improved = PlayRecords::RecordWin(mode, board.level, w.stars, w.pours);
            w.paysExperience = w.improved;
            winCoins = w.improved ? engine::Random::Range(50, 90) : 0;
            if (winCoins > 0)
                economy::Apply(economy::Payout(economy::SavedValues::Store(), winCoins, "replay"));
            break;
        case BoardKind::Daily:
            PlayRecords::AddPours(w.pours);
            w.improved = PlayRecords::RecordDailyWin(board.date);
            w.paysExperience = w.improved;
            winCoins = w.improved ? kDailyCoins : 0;
            if (winCoins > 0)
                economy::Apply(economy::Payout(economy::SavedValues::Store(), winCoins, "daily"));
            break;
    }
    winHeld = true;
    lastWin = w;
    if (board.kind != BoardKind::Progress && !w.improved)
        engine::Log::Info(board.kind == BoardKind::Replay
                              ? "GameManager: replay won without better stars; it pays nothing"
                              : "GameManager: the daily puzzle was already won today; it pays nothing");
}

}  // namespace decant
