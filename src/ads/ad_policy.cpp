/*
 * Each verdict is a chain of early returns, so the first rule that fails names the denial and the
 * order of the checks decides which reason the caller sees. No function here changes a counter, so
 * the caller has to keep AdCounters current between requests.
 */
#include "ads/ad_policy.h"

#include <climits>
#include <cstdio>

namespace decant {
namespace {

// A negative last time means never and holds nothing back. The limit is exclusive: after 1000 with
// a least time of 500, 1499 is within and 1500 is not.
bool Within(double lastMs, double nowMs, double leastMs) {
    return lastMs >= 0 && nowMs - lastMs < leastMs;
}

// Fewer occasions (this one included) than the level needs. Computed wide: the counter only grows
// between interstitials.
bool ShortOfChances(const AdPolicy& p, const FullRequest& r, const AdCounters& c) {
    // The present occasion is added before comparing: a level that needs 3 is refused with 1
    // counted (2 < 3) and passes with 2.
    return AdPolicy::CountsChance(r) &&
           static_cast<long long>(c.chancesSinceFull) + 1 < p.settings.ChancesFor(r.level);
}

}  // namespace

const char* ToString(AdDenial denial) {
    switch (denial) {
        case AdDenial::None:
            return "allowed";
        case AdDenial::RewardedOnScreen:
            return "a rewarded video is on screen";
        case AdDenial::Chances:
            return "too few chances since the last interstitial";
        case AdDenial::BelowLevelStart:
            return "below the lowest level";
        case AdDenial::DailyCap:
            return "none left today";
        case AdDenial::TooEarly:
            return "too early after the last show";
    }
    return "unknown";
}

AdVerdict AdPolicy::ShowFull(const FullRequest& r, const AdCounters& c, double nowMs) const {
    // Comes before the app-open exit below, so an open rewarded video holds that ad back too,
    // until it closes or kLongestVideoMs has passed.
    if (c.giftOpen && Within(c.lastGiftMs, nowMs, kLongestVideoMs)) return {AdDenial::RewardedOnScreen};
    if (ShortOfChances(*this, r, c)) return {AdDenial::Chances};
    // The app-open ad passes every check.
    if (r.isSplash) return {};
    if (r.level < settings.fullLevelStart) return {AdDenial::BelowLevelStart};
    if (c.fullLeftToday <= 0) return {AdDenial::DailyCap};
    if (Within(c.lastFullMs, nowMs, settings.fullDeltatime)) return {AdDenial::TooEarly};
    return {};
}

AdVerdict AdPolicy::LoadFull(const FullRequest& r, const AdCounters& c) const {
    if (ShortOfChances(*this, r, c)) return {AdDenial::Chances};
    if (!r.isSplash && r.level < settings.fullLevelStart) return {AdDenial::BelowLevelStart};
    // Unlike a show, a load for the app-open ad stops at the daily cap too.
    if (c.fullLeftToday <= 0) return {AdDenial::DailyCap};
    return {};
}

AdVerdict AdPolicy::ShowGift(const AdCounters& c, double nowMs) const {
    if (c.giftLeftToday <= 0) return {AdDenial::DailyCap};
    if (Within(c.lastGiftMs, nowMs, settings.giftDeltatime)) return {AdDenial::TooEarly};
    return {};
}

AdVerdict AdPolicy::LoadGift(const AdCounters& c) const {
    if (c.giftLeftToday <= 0) return {AdDenial::DailyCap};
    return {};
}

bool DailyResetDue(AdDate last, AdDate today) {
    // The first part that differs decides. A stored date equal to or later than today gives false,
    // so a clock set back triggers no reset.
    if (last.year != today.year) return last.year < today.year;
    if (last.month != today.month) return last.month < today.month;
    return last.day < today.day;
}

std::optional<int> AdValueStep(int giftsShown, int fullsShown, int lowPoint, int stepPoint, int lastStep) {
    // Saved counts may be anything: the sum is taken wide and held at the int limit.
    const long long wide = 3LL * giftsShown + 2LL * fullsShown;
    const int value = wide > INT_MAX ? INT_MAX : wide < INT_MIN ? INT_MIN : static_cast<int>(wide);
    if (value <= lowPoint || stepPoint <= 0) return std::nullopt;
    // Integer division drops the remainder: 4 gifts and 5 interstitials give 22, which a step of
    // 10 turns into 20. The check above keeps the divisor positive.
    const int step = value / stepPoint * stepPoint;
    if (step == lastStep) return std::nullopt;
    return step;
}

std::string AdValueEventName(int step) {
    char name[32];
    std::snprintf(name, sizeof name, "SR_%03d", step);
    return name;
}

}  // namespace decant
