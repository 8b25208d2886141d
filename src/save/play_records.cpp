/*
 * Keeps best results per level, running totals and the daily streak in the preference store.
 * Getters clamp what they read, so the recording methods build on values already in range.
 * RecordWin and RecordDailyWin open a batch before they read the old values and write the new
 * ones.
 */
#include "save/play_records.h"

#include <algorithm>

#include "platform/prefs.h"
#include "save/calendar.h"

namespace decant {
namespace {
const char* Name(PrefsUtils::PlayMode mode) {
    return mode == PrefsUtils::PlayMode::New ? "new" : "classic";
}
}  // namespace

std::string PlayRecords::StarsKey(PlayMode mode, int level) {
    return std::string("Stars_") + Name(mode) + "_" + std::to_string(level);
}

std::string PlayRecords::PoursKey(PlayMode mode, int level) {
    return std::string("Pours_") + Name(mode) + "_" + std::to_string(level);
}

int PlayRecords::BestStars(PlayMode mode, int level) {
    // A hand-edited or corrupt value reads as what it can mean.
    return std::clamp(engine::Prefs::GetInt(StarsKey(mode, level), 0), 0, 3);
}

int PlayRecords::BestPours(PlayMode mode, int level) {
    return std::max(0, engine::Prefs::GetInt(PoursKey(mode, level), 0));
}

bool PlayRecords::RecordWin(PlayMode mode, int level, int stars, int pours) {
    stars = std::clamp(stars, 1, 3);
    engine::Prefs::Batch together;
    const int best = BestStars(mode, level);
    const int fewest = BestPours(mode, level);
    // A saved 0 means no record yet, so the first win with pours is stored whatever its count.
    if (pours > 0 && (fewest == 0 || pours < fewest)) engine::Prefs::SetInt(PoursKey(mode, level), pours);
    AddPours(pours);
    // Pours are already saved by now; false only says that the stars did not improve.
    if (stars <= best) return false;
    engine::Prefs::SetInt(StarsKey(mode, level), stars);
    // Adds just the improvement: going from 1 star to 3 adds 2, so replays never count a star
    // twice.
    engine::Prefs::SetInt("StarsTotal", SaturatingAdd(StarsTotal(), stars - best));
    return true;
}

int PlayRecords::StarsTotal() {
    return std::max(0, engine::Prefs::GetInt("StarsTotal", 0));
}

int PlayRecords::PoursTotal() {
    return std::max(0, engine::Prefs::GetInt("PoursTotal", 0));
}

void PlayRecords::AddPours(int pours) {
    if (pours > 0) engine::Prefs::SetInt("PoursTotal", SaturatingAdd(PoursTotal(), pours));
}

bool PlayRecords::RecordDailyWin(std::string_view today) {
    if (!IsDate(today)) return false;
    engine::Prefs::Batch together;
    const std::string last = DailyLast();
    engine::Prefs::SetInt("DailyWins", SaturatingAdd(DailyWins(), 1));
    // A repeat win on the same day has raised DailyWins but leaves the streak alone.
    if (last == today) return false;
    // DayNumber gives 0 for text that is no date, so IsDate must rule that out first. If the last
    // win was on day 100 and today is 101, a streak of 4 becomes 5; a longer gap restarts it at 1.
    const bool yesterday = IsDate(last) && DayNumber(last) + 1 == DayNumber(today);
    const int streak = yesterday ? SaturatingAdd(std::max(0, engine::Prefs::GetInt("DailyStreak", 0)), 1) : 1;
    engine::Prefs::SetInt("DailyStreak", streak);
    engine::Prefs::SetString("DailyLast", today);
    return true;
}

int PlayRecords::DailyStreak(std::string_view today) {
    const std::string last = DailyLast();
    if (!IsDate(last) || !IsDate(today)) return 0;
    const int64_t gap = DayNumber(today) - DayNumber(last);
    // A gap of 1 keeps the streak showing while today's puzzle is still open. Otherwise 0 is
    // returned and the saved streak stays unchanged.
    if (gap < 0 || gap > 1) return 0;
    return std::max(0, engine::Prefs::GetInt("DailyStreak", 0));
}

std::string PlayRecords::DailyLast() {
    return engine::Prefs::GetString("DailyLast", "");
}

int PlayRecords::DailyWins() {
    return std::max(0, engine::Prefs::GetInt("DailyWins", 0));
}

bool PlayRecords::RulesSeen(PlayMode mode) {
    return engine::Prefs::GetInt(std::string("RulesSeen_") + Name(mode), 0) == 1;
}

void PlayRecords::RulesSeen(PlayMode mode, bool seen) {
    engine::Prefs::SetInt(std::string("RulesSeen_") + Name(mode), seen ? 1 : 0);
}

}  // namespace decant
