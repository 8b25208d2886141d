// The level-pack download against a server that misbehaves: a big pack installs beside the frames
// and stores its version only once every file is in place; lines the level load would refuse are
// never written, and such a file already on the device is never made the current level; a cut or
// empty answer is not taken for an installed pack.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "puzzle/level_manager.h"
#include "save/prefs_utils.h"
#include "shell/load_level.h"
#include "pack_server.h"
#include "script_fixture.h"

namespace fs = std::filesystem;
using decant::PrefsUtils;
using shelltest::kFourTubes;
using shelltest::PackAnswer;
using testserver::Reply;

namespace {

// Parses and passes validation, but three of colour 1 and five of colour 2 never fill whole tubes.
const std::string kUnwinnable =
    "{\"requireData\":[{\"_items\":[1,1,1,1]},{\"_items\":[2,2,2,2]},{\"_items\":[0,0,0,0]}],"
    "\"data\":[{\"_items\":[1,2,1,2]},{\"_items\":[2,1,2,2]},{\"_items\":[0,0,0,0]}]}";
// A winnable level padded past the load's size limit.
const std::string kPadded = std::string(decant::kMaxLevelFileBytes, ' ') + kFourTubes;

std::string Lines(int from, int count, const std::string& level) {
    std::string out;
    for (int i = from; i < from + count; ++i) out += "Level_" + std::to_string(i) + "|" + level + "\n";
    return out;
}

class HostilePack : public shelltest::PackServerTest {
  protected:
    HostilePack() { pack.body = Lines(1, 600, kFourTubes); }
    size_t Count(const std::string& ext) const {
        size_t n = 0;
        const fs::path folder = g.dataDir / "Level_2";
        if (!fs::exists(folder)) return 0;
        for (auto& e : fs::directory_iterator(folder)) n += e.path().extension() == ext;
        return n;
    }
};

TEST_F(HostilePack, ABigPackInstallsBesideTheFramesAndStoresItsVersionLast) {
    ASSERT_TRUE(Until([&] { return refs.levelPack->Installing() || Installed(); }, 2.f));
    // The frame that received the answer has returned; the install is still under way.
    EXPECT_TRUE(refs.levelPack->Installing());
    EXPECT_FALSE(Installed());
    ASSERT_TRUE(Until([&] { return Installed(); }, 2.f));
    EXPECT_EQ(Count(".txt"), 600u);
    EXPECT_EQ(Count(".tmp"), 0u);
    EXPECT_FALSE(refs.levelPack->Installing());
}

TEST_F(HostilePack, AGameClosedDuringTheInstallLeavesNoHalfPackAndTriesAgain) {
    ASSERT_TRUE(Until([&] { return refs.levelPack->Installing(); }, 2.f));
    scene.reset();  // the player quits while the worker writes
    EXPECT_FALSE(Installed());
    EXPECT_EQ(Count(".tmp"), 0u);
    Restart();
    ASSERT_TRUE(Until([&] { return Installed(); }, 4.f));
    EXPECT_EQ(server.Hits().size(), 2u);
    EXPECT_EQ(Count(".txt"), 600u);
}

class RefusedLines : public HostilePack {
  protected:
    void BeforeBuild() override {
        pack.body =
            "Level_101|" + kUnwinnable + "\nLevel_102|" + kPadded + "\nLevel_103|" + kFourTubes + "\n";
        HostilePack::BeforeBuild();
    }
};

TEST_F(RefusedLines, OnlyLevelsTheLoadWouldPlayAreWritten) {
    ASSERT_TRUE(Until([&] { return Installed(); }, 2.f));
    EXPECT_FALSE(fs::exists(g.dataDir / "Level_2/Level_101.txt"));
    EXPECT_FALSE(fs::exists(g.dataDir / "Level_2/Level_102.txt"));
    EXPECT_TRUE(fs::exists(g.dataDir / "Level_2/Level_103.txt"));
    EXPECT_TRUE(engine::Log::Contains("Level_101 is not a playable level: cannot be won"));
    EXPECT_TRUE(engine::Log::Contains("Level_102 is not a playable level: is not read"));
}

// An unwinnable level past the packaged ones, as an older install left it on the device.
class UnplayableNextLevel : public shelltest::ScriptTest {
  protected:
    void BeforeBuild() override {
        fs::create_directories(g.dataDir / "Level_2");
        std::ofstream(g.dataDir / "Level_2/Level_101.txt") << kUnwinnable;
        BeforeStart();
    }
    virtual void BeforeStart() {
        engine::Prefs::SetInt("Level", 100);
        engine::Prefs::SetInt("CurrentLevel", 100);
    }
};

TEST_F(UnplayableNextLevel, AWinPastTheLastLevelNeverPicksIt) {
    const std::string out = Run("press Btn_NewMode\nsolve\nwait 4\n", 120);
    ASSERT_NE(out.find("solve ok"), std::string::npos) << out;
    EXPECT_EQ(PrefsUtils::CurrentLevel2(), 101);
    EXPECT_GE(PrefsUtils::Level1(), 50);
    EXPECT_LE(PrefsUtils::Level1(), 99);
}

class SavedOnUnplayableLevel : public UnplayableNextLevel {
  protected:
    void BeforeStart() override {
        engine::Prefs::SetInt("Level", 101);
        engine::Prefs::SetInt("CurrentLevel", 101);
    }
};

TEST_F(SavedOnUnplayableLevel, TheRepairAtStartMovesOffItAndTheBoardPlays) {
    EXPECT_NE(PrefsUtils::Level1(), 101);
    ASSERT_TRUE(Press("Btn_NewMode"));
    ASSERT_TRUE(Until([&] { return !refs.levelManager->tubes.empty(); }, 5.f));
    EXPECT_FALSE(engine::Log::Contains("This level could not be loaded"));
}

class NotInstalled : public shelltest::PackAnswerTest<HostilePack> {};

TEST_P(NotInstalled, WritesNothingAndIsTriedAgainAtTheNextStart) {
    Seconds(1.f);
    ASSERT_EQ(server.Hits().size(), 1u);
    EXPECT_EQ(PrefsUtils::CurrentVersionLevel(), 0);
    EXPECT_EQ(Count(".txt"), 0u);
    EXPECT_TRUE(engine::Log::Contains("not installed"));

    server.On("/pack.txt", {.body = Lines(1, 3, kFourTubes)});
    Restart();
    ASSERT_TRUE(Until([&] { return Installed(); }, 2.f));
    EXPECT_EQ(server.Hits().size(), 2u);
    EXPECT_EQ(Count(".txt"), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NotInstalled,
    ::testing::Values(
        // Connection: close and no length: half the body looks like a whole answer to the client.
        PackAnswer{"ClosedHalfway", {.reply = Reply::CloseCut, .body = Lines(1, 7, kFourTubes) + "\n"}},
        PackAnswer{"CaptivePortal", {.body = "<html><body>Sign in to the network</body></html>\n"}},
        PackAnswer{"Empty", {.body = ""}},
        PackAnswer{"OnlyRefusedLines", {.body = "Level_1|" + kUnwinnable + "\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
