#include "shell/menu_stats.h"

#include <algorithm>

#include "save/calendar.h"
#include "save/play_records.h"
#include "save/prefs_utils.h"

namespace decant {

std::string MenuStats::Text() {
    using Mode = PrefsUtils::PlayMode;
    // The shown counter names the level to play next: one less have been won (or skipped).
    const int classic = std::max(0, PrefsUtils::ShownLevelOf(Mode::Classic) - 1);
    const int fresh = std::max(0, PrefsUtils::ShownLevelOf(Mode::New) - 1);
    return "Won: " + std::to_string(fresh) + " new, " + std::to_string(classic) + " classic\n" + "Pours " +
           std::to_string(PlayRecords::PoursTotal()) + " \xc2\xb7 stars " +
           std::to_string(PlayRecords::StarsTotal()) + " \xc2\xb7 daily streak " +
           std::to_string(PlayRecords::DailyStreak(Today()));
}

void MenuStats::OnEnable() {
    Update();
}

void MenuStats::Update() {
    if (label) label->text = Text();
}

}  // namespace decant
