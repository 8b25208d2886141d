#pragma once
// Every preference key the ad facade reads or writes, named once. The strings are saved on
// players' devices (or written there by the remote configuration): they never change.
#include <array>
#include <string_view>

namespace decant::adkeys {

// ---- the ad configuration (remote values; read once when the facade is created) ----
inline constexpr std::string_view kCountryCode = "cf_countrycode";
inline constexpr std::string_view kWaitSplash = "cf_wait_splash";
inline constexpr std::string_view kTypeBanner = "cf_typeBanner";
inline constexpr std::string_view kStepBanner = "cf_step_banner";
inline constexpr std::string_view kStepNative = "cf_step_native";
inline constexpr std::string_view kFullTotalOfDay = "cf_fullTotalOfday";
inline constexpr std::string_view kFullLevelStart = "cf_fullLevelStart";
inline constexpr std::string_view kFullDefaultNumover = "cf_fulldefaultnumover";
inline constexpr std::string_view kFullNumover = "cf_fullNumover";
inline constexpr std::string_view kFullDeltatime = "cf_fullDeltatime";
inline constexpr std::string_view kTypeFullStart = "cf_type_full_start";
inline constexpr std::string_view kStepFull = "cf_step_full";
inline constexpr std::string_view kGiftTotalOfDay = "cf_giftTotalOfday";
inline constexpr std::string_view kGiftDeltatime = "cf_giftDeltatime";
inline constexpr std::string_view kStepGift = "cf_step_gift";
// Lowest OS build that gets banners.
inline constexpr std::string_view kBannerBuildVersion = "android_build_ver_show_bn";

// ---- the ad counters ----
// Shows left today, per format.
inline constexpr std::string_view kFullLeftToday = "mem_ads_count_showFull";
inline constexpr std::string_view kGiftLeftToday = "mem_ads_count_showGift";
// Local date of the last daily reset (one key for both formats).
inline constexpr std::string_view kResetDay = "mem_ads_day_showGift";
inline constexpr std::string_view kResetMonth = "mem_ads_month_showGift";
inline constexpr std::string_view kResetYear = "mem_ads_year_showGift";
// Shows ever, per format, and the last ad-value step reported.
inline constexpr std::string_view kFullShownEver = "count_full_4_point";
inline constexpr std::string_view kGiftShownEver = "count_gift_4_point";
inline constexpr std::string_view kLastVipAdsStep = "point_last_log_vipads";
// Days the player came back on (the daily reset counts them).
inline constexpr std::string_view kDayReturn = "analy_pr_dayReturn";

// The whole table, so that a test can hold every key to its saved string.
inline constexpr std::array kAll{
    kCountryCode,        kWaitSplash,     kTypeBanner,         kStepBanner,     kStepNative,
    kFullTotalOfDay,     kFullLevelStart, kFullDefaultNumover, kFullNumover,    kFullDeltatime,
    kTypeFullStart,      kStepFull,       kGiftTotalOfDay,     kGiftDeltatime,  kStepGift,
    kBannerBuildVersion, kFullLeftToday,  kGiftLeftToday,      kResetDay,       kResetMonth,
    kResetYear,          kFullShownEver,  kGiftShownEver,      kLastVipAdsStep, kDayReturn,
};

}  // namespace decant::adkeys
