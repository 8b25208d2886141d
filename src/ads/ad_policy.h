#pragma once
// Whether an interstitial ("full") or a rewarded video ("gift") may be shown or loaded now: the
// daily caps, the least time between two shows, the lowest level and the chances between two
// interstitials. Plain values in, a verdict out: the facade reads the counters and the clock and
// asks; nothing here touches the scene or the preference store.
#include <optional>
#include <string>

#include "ads/ads_config.h"

namespace decant {

// Why a request is refused; None is allowed.
enum class AdDenial {
    None,
    RewardedOnScreen,  // no interstitial over an open rewarded video
    Chances,           // too few occasions since the last interstitial for this level
    BelowLevelStart,   // the level is below the lowest one that gets interstitials
    DailyCap,          // none of the format left today
    TooEarly,          // the least time since the format's last show has not passed
};
const char* ToString(AdDenial denial);

struct AdVerdict {
    AdDenial denial = AdDenial::None;
    bool allowed() const { return denial == AdDenial::None; }
};

// What the facade has counted, as it stands before the request.
struct AdCounters {
    int fullLeftToday = 0;
    int giftLeftToday = 0;
    int chancesSinceFull = 100;  // deltaloverCountFull
    double lastFullMs = -1;      // clock ms of the last show of the format; -1 never
    double lastGiftMs = -1;
    bool giftOpen = false;  // a rewarded video started and has not closed or failed yet
};

// The arguments of an interstitial request.
struct FullRequest {
    bool isSplash = false;
    int level = 0;
    bool ischecknumover = false;
};

struct AdPolicy {
    ObjectAdsCf settings;

    // A network that never reports the close does not block interstitials for longer than this.
    static constexpr double kLongestVideoMs = 10.0 * 60.0 * 1000.0;

    // The request is an occasion that counts towards the next interstitial's chances (a refusal
    // for RewardedOnScreen counts nothing).
    static bool CountsChance(const FullRequest& r) { return !r.isSplash && r.ischecknumover; }

    AdVerdict ShowFull(const FullRequest& r, const AdCounters& c, double nowMs) const;
    AdVerdict LoadFull(const FullRequest& r, const AdCounters& c) const;
    AdVerdict ShowGift(const AdCounters& c, double nowMs) const;
    AdVerdict LoadGift(const AdCounters& c) const;
};

// A local calendar date, as the daily reset stores it.
struct AdDate {
    int year = 0, month = 0, day = 0;
};
// Due when the stored date of the last reset is earlier than today (year, then month, then day).
bool DailyResetDue(AdDate lastReset, AdDate today);

// The ad value of the shows so far (3 per rewarded video, 2 per interstitial) above `lowPoint`,
// rounded down to a multiple of `stepPoint`: the step to report, or none when it is the one
// reported last (or the value is not above `lowPoint`).
std::optional<int> AdValueStep(int giftsShown, int fullsShown, int lowPoint, int stepPoint, int lastStep);
// The analytics event of a step: "SR_" and at least three digits ("SR_020").
std::string AdValueEventName(int step);

}  // namespace decant
