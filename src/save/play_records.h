#pragma once
// What the player did beyond the level counters: the best stars and pours of each level of each
// mode, totals for the menu's stats, the daily puzzle's streak and which rules card was seen. New
// keys only; the level counters and every other saved value stay as they are.
//
// Keys: "Stars_<mode>_<level>" and "Pours_<mode>_<level>" (mode "classic" or "new", the level file
// number), "StarsTotal" (sum of the best stars), "PoursTotal" (pours of every won board),
// "DailyStreak", "DailyLast" (the last day a daily puzzle was won), "DailyWins",
// "RulesSeen_<mode>".
#include <string>
#include <string_view>

#include "save/prefs_utils.h"

namespace decant {

class PlayRecords {
  public:
    using PlayMode = PrefsUtils::PlayMode;

    static std::string StarsKey(PlayMode mode, int level);
    static std::string PoursKey(PlayMode mode, int level);
    // 0 when the level was never won (with stars), else 1 to 3.
    static int BestStars(PlayMode mode, int level);
    // Fewest pours of a win, 0 when none is saved.
    static int BestPours(PlayMode mode, int level);
    // Saves a win of the level; true when its stars beat the saved best (a first win always does).
    static bool RecordWin(PlayMode mode, int level, int stars, int pours);

    static int StarsTotal();
    static int PoursTotal();
    static void AddPours(int pours);

    // A won daily puzzle on `today`: the streak grows when the last one was yesterday, stays on a
    // second win the same day, else starts again at 1. True on the day's first win (it pays).
    static bool RecordDailyWin(std::string_view today);
    // The streak as the player sees it: 0 once a whole day passed without a daily win.
    static int DailyStreak(std::string_view today);
    static std::string DailyLast();
    static int DailyWins();

    static bool RulesSeen(PlayMode mode);
    static void RulesSeen(PlayMode mode, bool seen);
};

}  // namespace decant
