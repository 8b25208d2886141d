// The level-pack download against a server that misbehaves: a big pack installs beside the frames
// and stores its version only once every file is in place; lines the level load would refuse are
// never written, and such a file already on the device is never made the current level; a cut or
// empty answer is not taken for an installed pack.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/script_runner.h"
#include "common/test_server.h"
#include "platform/log.h"
#include "puzzle/level_manager.h"
#include "save/prefs_utils.h"
#include "shell/load_level.h"
#include "shell_fixture.h"

namespace fs = std::filesystem;
using decant::PrefsUtils;
using testserver::Reply;
using testserver::Rule;

namespace {

const std::string kFourTubes =
    "{\"requireData\":[{\"_items\":[2,2,2,2]},{\"_items\":[5,5,5,5]},{\"_items\":[0,0,0,0]},{\"_items\":[0,0,"
    "0,0]}],"
    "\"data\":[{\"_items\":[2,2,5,5]},{\"_items\":[5,5,2,2]},{\"_items\":[0,0,0,0]},{\"_items\":[0,0,0,0]}]}";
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

class HostilePack : public shelltest::GameSceneTest {
  protected:
    void BeforeBuild() override {
        PrefsUtils::VersionLevel(version);
        PrefsUtils::LevelUrl(server.Url("/pack.txt"));
        server.On("/pack.txt", pack);
    }
    size_t Count(const std::string& ext) const {
        size_t n = 0;
        const fs::path folder = g.dataDir / "Level_2";
        if (!fs::exists(folder)) return 0;
        for (auto& e : fs::directory_iterator(folder)) n += e.path().extension() == ext;
        return n;
    }
    bool Installed() const { return PrefsUtils::CurrentVersionLevel() == version; }
    void Restart() {
        scene.reset();
        scene = std::make_unique<engine::Scene>();
        decant::BuildGameScene(*scene, refs);
        Frames(1);
    }

    testserver::TestServer server;
    int version = 2;
    Rule pack{.body = Lines(1, 600, kFourTubes)};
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
class UnplayableNextLevel : public shelltest::GameSceneTest {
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
    std::string Run(const std::string& text) {
        std::string error;
        auto actions = decant::ParseScript(text, error);
        EXPECT_TRUE(actions) << error;
        if (!actions) return {};
        testing::internal::CaptureStdout();
        decant::ScriptRunner runner(*scene, refs, *actions);
        for (int frame = 0; frame < 60 * 120 && runner.Step(); ++frame) Frames(1);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(UnplayableNextLevel, AWinPastTheLastLevelNeverPicksIt) {
    const std::string out = Run("press Btn_NewMode\nsolve\nwait 4\n");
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

struct NotAPack {
    const char* name;
    Rule rule;
};

class NotInstalled : public HostilePack, public ::testing::WithParamInterface<NotAPack> {
  protected:
    void BeforeBuild() override {
        pack = GetParam().rule;
        HostilePack::BeforeBuild();
    }
};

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
        NotAPack{"ClosedHalfway", {.reply = Reply::CloseCut, .body = Lines(1, 7, kFourTubes) + "\n"}},
        NotAPack{"CaptivePortal", {.body = "<html><body>Sign in to the network</body></html>\n"}},
        NotAPack{"Empty", {.body = ""}},
        NotAPack{"OnlyRefusedLines", {.body = "Level_1|" + kUnwinnable + "\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
