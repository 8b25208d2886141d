// The ad rules as values, without a scene: which interstitial and rewarded requests are allowed
// and why the others are refused, the daily reset's date rule and the ad-value steps.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_policy.h"

namespace {

using decant::AdCounters;
using decant::AdDenial;
using decant::AdPolicy;
using decant::FullRequest;

// Large enough that the earlier stamps in the tables stay positive: thirty seconds before it is
// 970,000.
constexpr double kNow = 1'000'000.0;  // ms of the clock

// One row feeds the same request and counters to both the show rule and the load rule, since the
// two differ in what they let through. Rows that leave out intervals run with an empty list.
struct FullCase {
    const char* name;
    FullRequest request;
    AdCounters counters;
    AdDenial show;  // what showFull hears
    AdDenial load;  // what loadFull4ThisTurn hears
    std::vector<decant::IntervalLevelShowfull> intervals = {};
};

// Counters as right after start: every chance passed, nothing shown yet today.
AdCounters Fresh() {
    // Fields not named here keep the defaults of AdCounters. The first row below relies on them: a
    // new player's first request must not wait for chances or for an interval.
    return AdCounters{.fullLeftToday = 200, .giftLeftToday = 200};
}
// Takes the counters by value and returns the changed copy, so each row starts from its own fresh
// set.
AdCounters With(AdCounters c, auto&& change) {
    change(c);
    return c;
}

constexpr FullRequest Level(int level) {
    return FullRequest{.isSplash = false, .level = level, .ischecknumover = true};
}
constexpr FullRequest kAppOpen{.isSplash = true, .level = 99, .ischecknumover = false};

TEST(AdPolicy, InterstitialRequests) {
    // Rows leave the other settings at their defaults, which they pin from both sides: level 2 is
    // refused and 3 allowed, 29,999 ms is too early and 30,000 is enough. chancesSinceFull holds
    // the chances before this request, which counts as one more: with two needed, a stored 0 is
    // refused and a stored 1 shows. The INT_MAX row guards that extra one, since adding it to a
    // full int would be undefined.
    const std::vector<FullCase> cases = {
        {"the first occasion after start", Level(5), Fresh(), AdDenial::None, AdDenial::None},
        {"the lowest level itself", Level(3), Fresh(), AdDenial::None, AdDenial::None},
        {"first levels get none", Level(2), Fresh(), AdDenial::BelowLevelStart, AdDenial::BelowLevelStart},
        {"one chance of two after a show", Level(5), With(Fresh(), [](auto& c) { c.chancesSinceFull = 0; }),
         AdDenial::Chances, AdDenial::Chances},
        {"the second chance after a show", Level(5), With(Fresh(), [](auto& c) { c.chancesSinceFull = 1; }),
         AdDenial::None, AdDenial::None},
        {"a request that does not count chances skips them",
         FullRequest{.isSplash = false, .level = 5, .ischecknumover = false},
         With(Fresh(), [](auto& c) { c.chancesSinceFull = 0; }), AdDenial::None, AdDenial::None},
        {"the chances come before the level", Level(1),
         With(Fresh(), [](auto& c) { c.chancesSinceFull = 0; }), AdDenial::Chances, AdDenial::Chances},
        {"the daily cap reached", Level(5), With(Fresh(), [](auto& c) { c.fullLeftToday = 0; }),
         AdDenial::DailyCap, AdDenial::DailyCap},
        {"a corrupt negative count is a reached cap", Level(5),
         With(Fresh(), [](auto& c) { c.fullLeftToday = -7; }), AdDenial::DailyCap, AdDenial::DailyCap},
        {"the interval not passed (a load is still allowed)", Level(5),
         With(Fresh(), [](auto& c) { c.lastFullMs = kNow - 29'999; }), AdDenial::TooEarly, AdDenial::None},
        {"the interval just passed", Level(5), With(Fresh(), [](auto& c) { c.lastFullMs = kNow - 30'000; }),
         AdDenial::None, AdDenial::None},
        {"the app-open ad passes level, cap and interval; its load stops at the cap", kAppOpen,
         With(Fresh(),
              [](auto& c) {
                  // Cap and interval are both against the request, so the show passes only if the
                  // app-open ad skips each of them.
                  c.fullLeftToday = 0;
                  c.lastFullMs = kNow - 1;
              }),
         AdDenial::None, AdDenial::DailyCap},
        {"no interstitial over an open rewarded video (a load is allowed)", Level(5),
         With(Fresh(),
              [](auto& c) {
                  c.giftOpen = true;
                  c.lastGiftMs = kNow - 5'000;
              }),
         AdDenial::RewardedOnScreen, AdDenial::None},
        {"a rewarded video that never reported its close blocks ten minutes at most", Level(5),
         With(Fresh(),
              [](auto& c) {
                  c.giftOpen = true;
                  // Exactly at the limit the block is already over. Without a limit, one lost
                  // close event would stop interstitials for as long as giftOpen stayed set.
                  c.lastGiftMs = kNow - AdPolicy::kLongestVideoMs;
              }),
         AdDenial::None, AdDenial::None},
        {"levels 1 to 10 need three chances: two are short",
         Level(10),
         With(Fresh(), [](auto& c) { c.chancesSinceFull = 1; }),
         AdDenial::Chances,
         AdDenial::Chances,
         {{1, 10, 3}}},
        {"levels 1 to 10 need three chances: the third shows",
         Level(10),
         With(Fresh(), [](auto& c) { c.chancesSinceFull = 2; }),
         AdDenial::None,
         AdDenial::None,
         {{1, 10, 3}}},
        {"past the range the default two apply",
         Level(11),
         With(Fresh(), [](auto& c) { c.chancesSinceFull = 1; }),
         AdDenial::None,
         AdDenial::None,
         {{1, 10, 3}}},
        {"a counter at the int limit does not overflow", Level(5),
         With(Fresh(), [](auto& c) { c.chancesSinceFull = INT_MAX; }), AdDenial::None, AdDenial::None},
    };
    for (const FullCase& k : cases) {
        AdPolicy policy;
        // An entry gives the first level, the last level and the chances needed, both ends
        // included. With {1, 10, 3}, level 10 needs three chances while level 11 falls back to the
        // default two.
        policy.settings.listIntervalShow = k.intervals;
        const AdDenial show = policy.ShowFull(k.request, k.counters, kNow).denial;
        // Loading takes no clock value, so it cannot be refused as too early: an ad may be fetched
        // while the interval still runs.
        const AdDenial load = policy.LoadFull(k.request, k.counters).denial;
        EXPECT_EQ(show, k.show) << k.name << ": show refused for " << decant::ToString(show);
        EXPECT_EQ(load, k.load) << k.name << ": load refused for " << decant::ToString(load);
    }
}

// Videos have a daily cap and an interval but no level or chance rule, so a row needs only
// counters and the interval in milliseconds.
TEST(AdPolicy, RewardedRequests) {
    struct GiftCase {
        const char* name;
        AdCounters counters;
        int giftDeltatime;
        AdDenial show, load;
    };
    const std::vector<GiftCase> cases = {
        {"the first video", Fresh(), 30'000, AdDenial::None, AdDenial::None},
        {"the daily cap reached", With(Fresh(), [](auto& c) { c.giftLeftToday = 0; }), 30'000,
         AdDenial::DailyCap, AdDenial::DailyCap},
        {"the interval not passed (a load is still allowed)",
         With(Fresh(), [](auto& c) { c.lastGiftMs = kNow - 1; }), 30'000, AdDenial::TooEarly, AdDenial::None},
        {"the interval just passed", With(Fresh(), [](auto& c) { c.lastGiftMs = kNow - 30'000; }), 30'000,
         AdDenial::None, AdDenial::None},
        {"no interval configured", With(Fresh(), [](auto& c) { c.lastGiftMs = kNow; }), 0, AdDenial::None,
         AdDenial::None},
        {"interstitial counters do not stop videos",
         With(Fresh(),
              [](auto& c) {
                  // Cap, chances and interval of the interstitials are all against a show here,
                  // and the video must still pass: the two formats keep separate limits.
                  c.fullLeftToday = 0;
                  c.chancesSinceFull = 0;
                  c.lastFullMs = kNow;
              }),
         30'000, AdDenial::None, AdDenial::None},
    };
    for (const GiftCase& k : cases) {
        AdPolicy policy;
        // An interval of 0 switches the wait off, so even a video at the very same millisecond is
        // allowed.
        policy.settings.giftDeltatime = k.giftDeltatime;
        EXPECT_EQ(policy.ShowGift(k.counters, kNow).denial, k.show) << k.name;
        EXPECT_EQ(policy.LoadGift(k.counters).denial, k.load) << k.name;
    }
}

// The year decides first, then the month, then the day. Comparing days alone would miss 30
// November to 1 December, since 1 is less than 30. A clock set back gives no reset.
TEST(AdPolicy, DailyResetIsDueOnlyOnALaterDate) {
    struct Case {
        decant::AdDate last, today;
        bool due;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {2026, 12, 26}, true},        // never reset
        {{2026, 12, 26}, {2026, 12, 26}, false},  // the same day
        {{2026, 12, 25}, {2026, 12, 26}, true},   // the next day
        {{2026, 11, 30}, {2026, 12, 1}, true},    // a later month with a smaller day
        {{2025, 12, 31}, {2026, 1, 1}, true},     // a later year with a smaller month
        {{2026, 12, 27}, {2026, 12, 26}, false},  // the clock went back a day
        {{2027, 1, 1}, {2026, 12, 31}, false},    // the clock went back a year
    };
    for (const Case& k : cases)
        EXPECT_EQ(decant::DailyResetDue(k.last, k.today), k.due)
            << k.last.year << "-" << k.last.month << "-" << k.last.day << " then " << k.today.year << "-"
            << k.today.month << "-" << k.today.day;
}

// The value must be strictly above the threshold, is rounded down to a multiple of the step, and
// is reported only when that differs from the last step. Four videos and four interstitials give
// 12 + 8 = 20, a new step after 15. In the INT_MAX row the sum does not fit an int, so it is held
// at INT_MAX and rounded down to 2,147,483,645.
TEST(AdPolicy, AdValueStepsAreReportedOncePerStep) {
    struct Case {
        int gifts, fulls, lastStep;
        std::optional<int> step;
    };
    // Threshold 15, step 5; a video is worth 3, an interstitial 2.
    const std::vector<Case> cases = {
        {5, 0, 0, std::nullopt},   // 15: not above the threshold
        {4, 2, 0, 15},             // 16 rounds down to 15
        {4, 2, 15, std::nullopt},  // the same step again
        {4, 4, 15, 20},
        {INT_MAX, INT_MAX, 0, INT_MAX / 5 * 5},  // corrupt counts: held at the limit, no overflow
    };
    for (const Case& k : cases)
        EXPECT_EQ(decant::AdValueStep(k.gifts, k.fulls, 15, 5, k.lastStep), k.step)
            << k.gifts << " videos, " << k.fulls << " interstitials";
    // The value is 500, far above the threshold, so only the zero step can stop the report;
    // rounding by it would divide by zero.
    EXPECT_EQ(decant::AdValueStep(100, 100, 15, 0, 0), std::nullopt) << "a step of 0 reports nothing";
    // Numbers are padded to three digits, and longer ones keep all their digits.
    EXPECT_EQ(decant::AdValueEventName(20), "SR_020");
    EXPECT_EQ(decant::AdValueEventName(5), "SR_005");
    EXPECT_EQ(decant::AdValueEventName(1234), "SR_1234");
}

}  // namespace
