#pragma once
// Calendar days for the daily puzzle and its streak: dates written YYYY-MM-DD (Gregorian, UTC).
#include <cstdint>
#include <string>
#include <string_view>

namespace decant {

// A date written YYYY-MM-DD, years 1970 to 9999.
bool IsDate(std::string_view date);
// Days since 1970-01-01 of a date that passes IsDate (0 for anything else), and back.
int64_t DayNumber(std::string_view date);
std::string DateOfDay(int64_t day);

// The day it is (UTC, from the wall clock), or the day set by TodayOverride (--date); an empty
// override goes back to the clock.
std::string Today();
void TodayOverride(std::string_view date);

}  // namespace decant
