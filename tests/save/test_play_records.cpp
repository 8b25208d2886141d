// The saved records beside the level counters: best stars and pours per level, the daily streak,
// and the calendar days they count in.
#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "save/calendar.h"
#include "save/play_records.h"

namespace {
using namespace decant;
using Mode = PrefsUtils::PlayMode;

class PlayRecordsTest : public testing::Test {
  protected:
    // A new memory store per test, so totals and streaks start from nothing.
    void SetUp() override { engine::Prefs::Install(engine::MakeMemoryPrefStore()); }
};

// The result says whether the win beat the level's best stars, which is what gets paid. Best pours
// are kept apart from that and may improve on a win that returns false.
TEST_F(PlayRecordsTest, AWinImprovesOnlyOnMoreStarsAndKeepsTheFewestPours) {
    EXPECT_TRUE(PlayRecords::RecordWin(Mode::New, 2, 2, 9));
    EXPECT_FALSE(PlayRecords::RecordWin(Mode::New, 2, 2, 7));  // same stars, fewer pours: no pay
    EXPECT_FALSE(PlayRecords::RecordWin(Mode::New, 2, 1, 12));
    EXPECT_TRUE(PlayRecords::RecordWin(Mode::New, 2, 3, 5));
    EXPECT_EQ(PlayRecords::BestStars(Mode::New, 2), 3);
    EXPECT_EQ(PlayRecords::BestPours(Mode::New, 2), 5);
    // Sums the best per level, not each win: 3, where the four wins earned 2 + 2 + 1 + 3 = 8.
    // Pours below do count each win.
    EXPECT_EQ(PlayRecords::StarsTotal(), 3);
    EXPECT_EQ(PlayRecords::PoursTotal(), 9 + 7 + 12 + 5);
    // One key per mode and level: classic's level 2 is another level.
    EXPECT_EQ(PlayRecords::BestStars(Mode::Classic, 2), 0);
    EXPECT_EQ(engine::Prefs::GetInt("Stars_new_2"), 3);
    // The level counters are not touched.
    for (const char* key : {"Level", "Level2", "CurrentLevel", "CurrentLevel2", "Money"})
        EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
}

// Out-of-range numbers are clamped to 0..3, and a value of the wrong type reads as 0.
TEST_F(PlayRecordsTest, ACorruptStarsValueReadsAsWhatItCanMean) {
    engine::Prefs::SetInt("Stars_classic_7", 99);
    EXPECT_EQ(PlayRecords::BestStars(Mode::Classic, 7), 3);
    engine::Prefs::SetInt("Stars_classic_7", -4);
    EXPECT_EQ(PlayRecords::BestStars(Mode::Classic, 7), 0);
    engine::Prefs::SetString("Stars_classic_8", "three");
    EXPECT_EQ(PlayRecords::BestStars(Mode::Classic, 8), 0);
}

TEST_F(PlayRecordsTest, TheStreakGrowsDayByDayPaysOnceADayAndBreaksAfterAGap) {
    struct Step {
        const char* day;
        bool pays;
        int streak;
    } steps[] = {{"2026-12-30", true, 1}, {"2026-12-30", false, 1}, {"2026-12-31", true, 2},
                 {"2027-01-01", true, 3}, {"2027-01-03", true, 1},  {"2027-01-04", true, 2}};
    // The steps share one store, so their order matters. A win on the day after the last one adds
    // to the streak, across the year's end too; 2027-01-03 follows 2027-01-01 with a day missed
    // and starts again at 1.
    for (const Step& s : steps) {
        EXPECT_EQ(PlayRecords::RecordDailyWin(s.day), s.pays) << s.day;
        EXPECT_EQ(PlayRecords::DailyStreak(s.day), s.streak) << s.day;
    }
    // Shown as broken once a whole day passed without a win.
    EXPECT_EQ(PlayRecords::DailyStreak("2027-01-05"), 2);
    // The last win was on the 4th. On the 5th the streak can still be continued; by the 6th it
    // reads 0, with no write needed to break it.
    EXPECT_EQ(PlayRecords::DailyStreak("2027-01-06"), 0);
    // Counts the second win of 2026-12-30 as well, though that one did not pay.
    EXPECT_EQ(PlayRecords::DailyWins(), 6);
    EXPECT_FALSE(PlayRecords::RecordDailyWin("someday"));
}

// 2000 is a leap year and 2100 is not, as a century must divide by 400. Days start at 1970-01-01,
// so 1969-12-31 is refused.
TEST(Calendar, ReadsOnlyRealDaysAndCountsThemAcrossMonthsAndLeapYears) {
    for (const char* bad : {"", "2026-13-01", "2026-02-29", "2026-2-01", "2026-02-01x", "1969-12-31",
                            "20a6-01-01", "2026/01/01", "2100-02-29"})
        EXPECT_FALSE(IsDate(bad)) << bad;
    for (const char* good : {"1970-01-01", "2024-02-29", "2000-02-29", "2026-12-31", "9999-12-31"}) {
        EXPECT_TRUE(IsDate(good)) << good;
        // The round trip checks both conversions at once, up to the last four-digit year.
        EXPECT_EQ(DateOfDay(DayNumber(good)), good);
    }
    EXPECT_EQ(DayNumber("1970-01-01"), 0);
    EXPECT_EQ(DayNumber("2027-01-01") - DayNumber("2026-12-31"), 1);
    // Two days apart because 2024 has a February 29.
    EXPECT_EQ(DayNumber("2024-03-01") - DayNumber("2024-02-28"), 2);
    TodayOverride("2026-12-26");
    EXPECT_EQ(Today(), "2026-12-26");
    TodayOverride("");
    EXPECT_TRUE(IsDate(Today()));
}

}  // namespace
