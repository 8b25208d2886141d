// The game binary's bot through ten new-mode levels on a fresh data folder: it visits the
// key-chest room twice, its coin book adds up to the stored money, and the icons it printed are
// owned in the save.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ads_helper.h"
#include "app/autoplay.h"
#include "app/game_scene.h"
#include "common/test_env.h"
#include "platform/prefs.h"
#include "save/prefs_utils.h"

namespace {

// Checks the bot's key-chest visits twice: once by running the built game through a shell and
// parsing what it prints, once in-process with ads available. The helper here collects the
// command's standard output, and returns an empty string if the pipe cannot be opened, which the
// first case then reports as a missing start line. That case also opens the save the finished
// process left behind and compares it with the printed figures.
std::string Capture(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

TEST(AutoplayBinary, TenNewModeLevelsVisitTheRoomTwiceAndTheCoinBookAddsUp) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("decant_chests_" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would bring old coins along and break
    // the start at 0.
    std::filesystem::remove_all(dir);
    // Without ads: three keys per visit (a player's networks fill, and the bot would take more).
    const std::string out = Capture(std::string(DECANT_BINARY_DIR) +
                                    "/src/decant --headless --autoplay 10 --mode new --ads none " +
                                    "--data-dir '" + dir.string() + "' 2>/dev/null");
    int start = -1, end = -1, sum = 0, visits = 0, chestLines = 0, chestSum = 0, visitCoins = 0;
    std::vector<int> icons;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        int v = 0;
        char reason[32] = {};
        if (std::sscanf(line.c_str(), "start money %d", &v) == 1) start = v;
        if (std::sscanf(line.c_str(), "end money %d", &v) == 1) end = v;
        // Both fields must convert, so "coins 50 chest" counts and the "key chests" summary does
        // not. The width 31 leaves room for the terminator.
        if (std::sscanf(line.c_str(), "coins %d %31s", &v, reason) == 2) {
            sum += v;
            if (std::string(reason) == "chest") ++chestLines, chestSum += v;
        }
        int n = 0, opened = 0, coins = 0;
        char list[64] = {};
        // "key chests visit 1 opened 3 coins 50 icons 4,7" yields icons 4 and 7. %63s stops at a
        // space, so the list must be joined by commas alone.
        if (std::sscanf(line.c_str(), "key chests visit %d opened %d coins %d icons %63s", &n, &opened,
                        &coins, list) == 4) {
            ++visits;
            visitCoins += coins;
            EXPECT_EQ(opened, 3) << line;
            std::stringstream ids(list);
            for (std::string id; std::getline(ids, id, ',');)
                if (id != "none") icons.push_back(std::stoi(id));
        }
    }
    ASSERT_EQ(start, 0) << out;
    EXPECT_EQ(visits, 2) << out;
    EXPECT_EQ(end - start, sum);
    EXPECT_EQ(chestSum, visitCoins);
    // Two visits of three chests make six, each giving either a coin line or an icon.
    EXPECT_EQ(chestLines + static_cast<int>(icons.size()), 6);

    auto store = engine::OpenPrefStore(dir.string());
    EXPECT_EQ(store->GetInt("Money", -1), end);
    for (int d : icons) EXPECT_EQ(store->GetInt("Deco_" + std::to_string(d), 0), 1) << d;
    // The store is closed before its folder is deleted.
    store.reset();
    std::filesystem::remove_all(dir);
}

TEST(BotChests, WithAVideoReadyTheBotTakesThreeMoreKeys) {
    testenv::TestEnv env;
    // The run is one level long and must still reach a chest visit, hence the head start in Exp.
    decant::PrefsUtils::Exp(96);
    engine::Scene scene;
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    testenv::TestEnv::AdsNow(true);
    ::testing::internal::CaptureStdout();
    {
        decant::Autoplay bot(scene, refs, {.levels = 1, .classic = false});
        for (int frame = 0; frame < 60 * 60 * 5 && bot.Step(); ++frame) scene.Tick();
        EXPECT_TRUE(bot.Succeeded());
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The space after 6 keeps a number such as 60 from matching.
    EXPECT_NE(out.find("key chests visit 1 opened 6 "), std::string::npos) << out;
    // After the visit the bot must have left the chest room and be back in the game view.
    EXPECT_TRUE(scene.Find("Ingame")->activeSelf());
    EXPECT_FALSE(scene.Find("KeyChests")->activeSelf());
}

}  // namespace
