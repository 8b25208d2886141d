// The bot with local networks that fill: it closes every card itself (no automatic viewer), asks
// for Coins x4 where a video is ready, and the coins it is paid add up to the stored money, with
// interstitials no more often than their caps allow.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_helper.h"
#include "app/autoplay.h"
#include "app/game_scene.h"
#include "common/test_env.h"
#include "platform/ads_sdk.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "save/prefs_utils.h"

namespace {

struct BotRun {
    int money = 0;
    int x4 = 0;
    std::vector<double> interstitials;  // scene seconds at each start
};

BotRun Play(bool fill) {
    testenv::TestEnv env;
    engine::LocalAdSettings s;  // a player's defaults: the cards wait for the close button
    s.fillRate = fill ? 1.0 : 0.0;
    engine::Ads::UseLocalSettings(s);
    engine::Prefs::SetInt("cf_fullDeltatime", 30000);
    engine::Prefs::SetInt("cf_giftDeltatime", 30000);
    engine::Scene scene;
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    BotRun run;
    engine::ScopedConnection<std::string_view, std::string_view> starts(
        refs.ads->onAdState, [&](std::string_view format, std::string_view state) {
            if (format == "full" && state == "start")
                run.interstitials.push_back(engine::Time::clock().Now());
        });
    decant::Autoplay bot(scene, refs, {.levels = 8, .classic = false});
    int paid = 0;
    engine::ScopedConnection<int, std::string_view> book(decant::PrefsUtils::onMoneyChanged,
                                                         [&](int delta, std::string_view reason) {
                                                             paid += delta;
                                                             run.x4 += reason == "x4";
                                                         });
    for (int frame = 0; frame < 60 * 60 * 30 && bot.Step(); ++frame) scene.Tick();
    EXPECT_TRUE(bot.Succeeded());
    run.money = decant::PrefsUtils::Money();
    EXPECT_EQ(paid, run.money) << "the coin lines add up to the stored money";
    return run;
}

TEST(BotAds, WithFillTheBotWatchesCoinsX4AndInterstitialsKeepTheirCaps) {
    const BotRun none = Play(false);
    const BotRun fill = Play(true);
    EXPECT_EQ(none.x4, 0);
    EXPECT_TRUE(none.interstitials.empty());
    EXPECT_GT(fill.x4, 0);
    EXPECT_GT(fill.money, none.money);
    ASSERT_FALSE(fill.interstitials.empty());
    for (size_t i = 1; i < fill.interstitials.size(); ++i)
        EXPECT_GE(fill.interstitials[i] - fill.interstitials[i - 1], 30.0 - 0.05) << "the least time";
    EXPECT_LE(fill.interstitials.size(), 8u / 2 + 1) << "every other chance at most";
}

// The process ends cleanly with a card on screen: the networks leave the stage before it goes.
TEST(BotAds, TheGameExitsCleanlyWhileACardIsOpen) {
    const auto dir = std::filesystem::temp_directory_path() / ("decant_adexit_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(
        engine::file::WriteAllText(dir / "s.txt", "press Btn_NewMode\nwait 3\npress Btn_Skip\nwait 1\n"));
    const std::string cmd =
        std::string(DECANT_BINARY_DIR) + "/src/decant --headless --seed 1 --ads fill --data-dir '" +
        (dir / "data").string() + "' --script '" + (dir / "s.txt").string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
