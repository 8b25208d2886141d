// The bot plays the first levels of each mode through the real scene and input, each in the
// solver's fewest pours.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/trace.h"
#include "app/game_scene.h"
#include "backend/delayed_start_launcher.h"
#include "backend/fir_helper.h"
#include "common/test_env.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/timers.h"
#include "puzzle/level_manager.h"
#include "puzzle/level_data.h"
#include "puzzle/solver.h"
#include "save/level_files.h"
#include "save/prefs_utils.h"
#include "shell/camera_transition.h"

namespace {

// Drives the bot through scenes built in-process: each case builds a scene, hands it to an
// Autoplay, then alternates Step and Tick until Step returns false or a frame cap runs out.
// Results come from the win callback, the captured standard output and the stored prefs, and are
// compared with the solver or with each other. The parameter picks classic (true) or new mode and
// exists only for the TEST_P case; the TEST_F cases run once and must not call GetParam.
class AutoplayRun : public ::testing::TestWithParam<bool> {
  protected:
    // The environment is made before the test body builds its scene and dropped in TearDown, after
    // the body's locals are gone, so it outlives the scene and the bot.
    void SetUp() override { env_ = std::make_unique<testenv::TestEnv>(); }
    void TearDown() override { env_.reset(); }
    std::unique_ptr<testenv::TestEnv> env_;
};

TEST_P(AutoplayRun, WinsTheFirstLevelsInTheSolversPourCount) {
    const bool classic = GetParam();
    constexpr int kLevels = 12;
    engine::Scene scene;
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    decant::Autoplay bot(scene, refs, {.levels = kLevels, .classic = classic});
    std::vector<std::pair<int, int>> won;
    bot.onLevelWon = [&](int level, int pours) { won.emplace_back(level, pours); };
    // The cap of 108000 frames turns a stuck bot into a failed Succeeded check instead of a hang.
    for (int frame = 0; frame < 60 * 60 * 30 && bot.Step(); ++frame) scene.Tick();
    ASSERT_TRUE(bot.Succeeded());
    // The loop below only looks at recorded wins, so a short list would pass unnoticed without
    // this count.
    ASSERT_EQ(won.size(), static_cast<size_t>(kLevels));
    const auto mode = classic ? decant::PrefsUtils::PlayMode::Classic : decant::PrefsUtils::PlayMode::New;
    for (auto [level, pours] : won) {
        auto text = engine::Resources::LoadText(decant::LevelFiles::ResourceName(mode, level));
        ASSERT_TRUE(text);
        auto parsed = decant::ParseLevelData(*text);
        decant::SolverOptions so;
        // The solver has to play by the rules of the mode under test: the first flag is on for new
        // mode and off for classic.
        so.rules = {!classic, 2};
        auto best = decant::Solve(decant::ToBoard(parsed.level->data), so);
        EXPECT_EQ(pours, static_cast<int>(best.moves.size())) << "level " << level;
    }
}

// Between levels the bot furnishes the room with its coins; what it prints adds up to the save,
// and the trace beside it sees every change.
TEST_F(AutoplayRun, SpendsItsCoinsOnTheRoomAndItsCoinBookAddsUp) {
    engine::Scene scene;
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    ::testing::internal::CaptureStdout();
    {
        // Trace and bot live in an inner scope, so both are destroyed before the captured output
        // is read.
        decant::Trace trace(scene, refs);
        decant::Autoplay bot(scene, refs, {.levels = 12, .classic = false});
        for (int frame = 0; frame < 60 * 60 * 30 && bot.Step(); ++frame) scene.Tick();
        EXPECT_TRUE(bot.Succeeded());
    }
    std::istringstream out(::testing::internal::GetCapturedStdout());
    // The -1 values stand for a line that was not seen, so a missing start line fails the check
    // against 0.
    int start = -1, end = -1, sum = 0, spent = 0, coinLines = 0, moneyLines = 0, lastMoney = -1;
    for (std::string line; std::getline(out, line);) {
        std::istringstream in(line);
        std::string word, what;
        int n = 0;
        in >> word;
        // Reads such as "t=1.5 money 40". For other first words the test stops before reading
        // further, which leaves the stream intact for the checks below.
        if (word.rfind("t=", 0) == 0 && (in >> what) && what == "money" && (in >> n)) {
            ++moneyLines;
            lastMoney = n;
        }
        // "coins -360 deco" adds -360 to sum and 360 to spent.
        if (word == "coins" && (in >> n >> what)) {
            ++coinLines;
            sum += n;
            if (what == "deco") spent -= n;
        }
        if (word == "start" && (in >> what >> n)) start = n;
        if (word == "end" && (in >> what >> n)) end = n;
    }
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end - start, sum);
    EXPECT_EQ(end, decant::PrefsUtils::Money());
    EXPECT_EQ(moneyLines, coinLines) << "one trace line per change of the money";
    EXPECT_EQ(lastMoney, end);
    EXPECT_GT(spent, 0) << "the room got something";
    // A record counts when the item's key holds its own index; the default of -1 matches none.
    // With LastDecoration at 2, three records are expected.
    int records = 0;
    for (int i = 0; i < 16; ++i)
        records += engine::Prefs::GetInt("unlocked_deco_" + std::to_string(i), -1) == i;
    EXPECT_GE(decant::PrefsUtils::LastDecoration(), 0);
    EXPECT_EQ(records, decant::PrefsUtils::LastDecoration() + 1);
    // The default of -1 makes a key that was not written fail too.
    EXPECT_EQ(engine::Prefs::GetInt("deco_paid", -1), 0) << "every purchase was claimed";
}

// With the mode button not drawn the bot takes the same entry with the camera there at once: the
// level is loaded before a frame runs, and the levels after it come through the win panel.
TEST_F(AutoplayRun, WithoutTheModeButtonItEntersByTheInstantFlight) {
    engine::Scene scene;
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    scene.Find("Btn_NewMode")->SetActive(false);
    decant::Autoplay bot(scene, refs, {.levels = 2, .classic = false});
    std::vector<int> won;
    bot.onLevelWon = [&](int level, int) { won.push_back(level); };
    // No Tick has run yet, so the checks up to the loop see the work of this single Step.
    ASSERT_TRUE(bot.Step());
    EXPECT_FALSE(refs.levelManager->tubes.empty());
    EXPECT_LT(
        glm::distance(refs.cameraObject->transform().Position(), refs.puzzlePose->transform().Position()),
        1e-3f);
    EXPECT_TRUE(refs.transition->isPlay);
    EXPECT_TRUE(decant::PrefsUtils::checkmode());
    for (int frame = 0; frame < 60 * 60 * 10 && bot.Step(); ++frame) scene.Tick();
    EXPECT_TRUE(bot.Succeeded());
    EXPECT_EQ(won, (std::vector<int>{1, 2}));
}

// "Every level" of a build without packaged levels is nothing to play, and that is no success.
TEST_F(AutoplayRun, AllWithNoPackagedLevelsFails) {
    engine::Scene scene;
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    engine::Resources::SetRoot(env_->dataDir / "no-levels");
    decant::Autoplay bot(scene, refs, {.levels = -1, .classic = false});
    // The very first Step must already refuse, so no frame loop is needed.
    EXPECT_FALSE(bot.Step());
    EXPECT_FALSE(bot.Succeeded());
}

INSTANTIATE_TEST_SUITE_P(BothModes, AutoplayRun, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Classic" : "NewMode"; });

}  // namespace
