/*
 * Turns YYYY-MM-DD text into a count of days since 1970-01-01 and back, and tells the current day.
 * IsDate and DayNumber both go through Parse, so they agree on what counts as a date. Today
 * returns the string kept by TodayOverride if it is not empty; otherwise it cuts wall-clock
 * seconds into days for DateOfDay.
 */
#include "save/calendar.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "platform/time.h"

namespace decant {
namespace {

std::string todayOverride_;  // set by --date

bool Leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysIn(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}
bool Number(std::string_view s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
struct Ymd {
    int y, m, d;
};
std::optional<Ymd> Parse(std::string_view date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (date[i] < '0' || date[i] > '9') return std::nullopt;
    Ymd v{};
    if (!Number(date.substr(0, 4), v.y) || !Number(date.substr(5, 2), v.m) || !Number(date.substr(8, 2), v.d))
        return std::nullopt;
    // The month is checked before DaysIn runs, because DaysIn indexes its table with m - 1.
    if (v.y < 1970 || v.m < 1 || v.m > 12 || v.d < 1 || v.d > DaysIn(v.y, v.m)) return std::nullopt;
    return v;
}

}  // namespace

bool IsDate(std::string_view date) {
    return Parse(date).has_value();
}

// Howard Hinnant's days_from_civil and civil_from_days.
int64_t DayNumber(std::string_view date) {
    const auto v = Parse(date);
    if (!v) return 0;
    // Years run from March here, so a leap day comes last. For 1970-01-01, y is 1969, era 4, yoe
    // 369, doy 306 and doe 135080; 584388 + 135080 - 719468 gives 0.
    const int y = v->m <= 2 ? v->y - 1 : v->y;
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (v->m + (v->m > 2 ? -3 : 9)) + 2) / 5 + v->d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<int64_t>(era) * 146097 + doe - 719468;
}

std::string DateOfDay(int64_t day) {
    const int64_t z = day + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char out[48];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", static_cast<int>(y % 10000), static_cast<int>(m),
                  static_cast<int>(d));
    return out;
}

std::string Today() {
    if (!todayOverride_.empty()) return todayOverride_;
    const int64_t seconds = engine::Time::WallSeconds();
    // Division truncates towards zero, so negative seconds are shifted first: -1 gives -86400 /
    // 86400 = -1, the day before 1970-01-01, not day 0.
    return DateOfDay(seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400);
}

void TodayOverride(std::string_view date) {
    todayOverride_ = std::string(date);
}

}  // namespace decant
