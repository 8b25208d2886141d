// The bot's shop step: with the room full it spends its coins on random unlocks through the shop's
// buttons, each printed in the coin book as "coins -N shop", and goes on playing; before that it
// leaves the coins alone.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_scene.h"
#include "common/test_env.h"
#include "platform/prefs.h"
#include "save/economy.h"
#include "save/prefs_utils.h"

namespace {
using decant::PrefsUtils;

class BotShopRun : public ::testing::Test {
  protected:
    // Plays new-mode levels with the bot from the save as set; returns its printed lines.
    std::vector<std::string> Play(int levels) {
        testing::internal::CaptureStdout();
        {
            engine::Scene scene;
            decant::GameSceneRefs refs;
            decant::BuildGameScene(scene, refs);
            decant::Autoplay bot(scene, refs, {.levels = levels});
            for (int frame = 0; frame < 60 * 60 * 20 && bot.Step(); ++frame) scene.Tick();
            won = bot.Succeeded();
        }
        std::istringstream in(testing::internal::GetCapturedStdout());
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    static std::vector<std::string> Shop(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.ends_with(" shop")) out.push_back(l);
        return out;
    }
    // The room's records of the first n items, and its count.
    static void Place(int n) {
        for (int i = 0; i < n; ++i) engine::Prefs::SetInt(decant::economy::UnlockKey(i), i);
        PrefsUtils::LastDecoration(n - 1);
    }
    testenv::TestEnv env;
    bool won = false;
};

TEST_F(BotShopRun, WithTheRoomFullItBuysWhatTheCoinsPayForThenPlaysOn) {
    Place(16);
    engine::Prefs::SetInt("Money", 20000);
    auto lines = Play(2);
    ASSERT_TRUE(won);
    // The four tube skins the shop draws from (16500 in all), then one badge; 500 are left, less
    // than the next badge (3750) even with the two wins' coins.
    EXPECT_EQ(Shop(lines),
              (std::vector<std::string>{"coins -3000 shop", "coins -3750 shop", "coins -4500 shop",
                                        "coins -5250 shop", "coins -3000 shop"}));
    EXPECT_EQ(PrefsUtils::CountGetTubeRandom(), 4);
    EXPECT_EQ(PrefsUtils::CountGetDecoRandom(), 1);
    for (int id : {2, 4, 5, 6}) EXPECT_NE(PrefsUtils::TubeState(id), 0) << id;
    EXPECT_EQ(PrefsUtils::TubeState(PrefsUtils::CurrentTubeId()), 2);
    // The printed book adds up to the saved money.
    int sum = 0;
    for (auto& l : lines) {
        int n = 0;
        if (std::sscanf(l.c_str(), "start money %d", &n) == 1 || std::sscanf(l.c_str(), "coins %d", &n) == 1)
            sum += n;
    }
    EXPECT_EQ(lines.back(), "end money " + std::to_string(PrefsUtils::Money()));
    EXPECT_EQ(sum, PrefsUtils::Money());
}

TEST_F(BotShopRun, BeforeTheRoomIsFullTheCoinsStay) {
    Place(15);
    engine::Prefs::SetInt("Money", 20000);
    auto lines = Play(1);
    ASSERT_TRUE(won);
    EXPECT_TRUE(Shop(lines).empty());
    EXPECT_EQ(PrefsUtils::CountGetTubeRandom(), 0);
}

}  // namespace
