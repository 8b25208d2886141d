// The ad keys are saved on players' devices: each keeps its string, and no two names share one.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "save/ad_keys.h"

namespace {

namespace k = decant::adkeys;

// Compares each constant with a literal written out here, so editing a string in the header fails
// the test instead of quietly leaving saved values under the old key.
TEST(AdKeys, EveryKeyKeepsItsSavedString) {
    const std::pair<std::string_view, std::string_view> pinned[] = {
        {k::kCountryCode, "cf_countrycode"},
        {k::kWaitSplash, "cf_wait_splash"},
        {k::kTypeBanner, "cf_typeBanner"},
        {k::kStepBanner, "cf_step_banner"},
        {k::kStepNative, "cf_step_native"},
        {k::kFullTotalOfDay, "cf_fullTotalOfday"},
        {k::kFullLevelStart, "cf_fullLevelStart"},
        {k::kFullDefaultNumover, "cf_fulldefaultnumover"},
        {k::kFullNumover, "cf_fullNumover"},
        {k::kFullDeltatime, "cf_fullDeltatime"},
        {k::kTypeFullStart, "cf_type_full_start"},
        {k::kStepFull, "cf_step_full"},
        {k::kGiftTotalOfDay, "cf_giftTotalOfday"},
        {k::kGiftDeltatime, "cf_giftDeltatime"},
        {k::kStepGift, "cf_step_gift"},
        {k::kBannerBuildVersion, "android_build_ver_show_bn"},
        {k::kFullLeftToday, "mem_ads_count_showFull"},
        {k::kGiftLeftToday, "mem_ads_count_showGift"},
        {k::kResetDay, "mem_ads_day_showGift"},
        {k::kResetMonth, "mem_ads_month_showGift"},
        {k::kResetYear, "mem_ads_year_showGift"},
        {k::kFullShownEver, "count_full_4_point"},
        {k::kGiftShownEver, "count_gift_4_point"},
        {k::kLastVipAdsStep, "point_last_log_vipads"},
        {k::kDayReturn, "analy_pr_dayReturn"},
    };
    // EXPECT rather than ASSERT, so one run lists every key that changed.
    for (const auto& [name, saved] : pinned) EXPECT_EQ(name, saved);
    // Compares only the counts: with 25 rows here, a 26th entry in kAll fails until it gets its
    // own row.
    EXPECT_EQ(std::size(pinned), k::kAll.size()) << "a key in the table is not pinned here";
    // A set drops duplicates. If two of 25 entries were equal it would hold 24, and the sizes
    // would differ.
    const std::set<std::string_view> distinct(k::kAll.begin(), k::kAll.end());
    EXPECT_EQ(distinct.size(), k::kAll.size()) << "two names share one saved key";
}

}  // namespace
