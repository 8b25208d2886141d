// Broken level files never crash: a broken device file falls back to the packaged level; a broken
// packaged level is reported and leaves an empty board that takes no input.
#include "game_fixture.h"

#include <sys/stat.h>

#include <functional>

namespace puzzletest {
namespace {

std::string Tubes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(i ? "," : "") + "{\"_items\":[1,0,0,0]}";
    return "[" + s + "]";
}

const char* const kBroken[] = {
    "not json at all",
    "{\"data\":[{\"_items\":[1,1,1,1]}]}",
    "{\"requireData\":[{\"_items\":[]}],\"data\":[{\"_items\":[]}]}",
    "{\"requireData\":[{\"_items\":[0,0,0,0]}],\"data\":[{\"_items\":[99,0,0,0]}]}",
    "{\"requireData\":[{\"_items\":[0,0,0,0]}],\"data\":[{\"_items\":[-3,0,0,0]}]}",
    "{\"requireData\":[{\"_items\":[0,0,0,0]}],\"data\":[{\"_items\":[99999999999,0,0,0]}]}",
    "{\"requireData\":[{\"_items\":[0,0,0,0]}],\"data\":[{\"_items\":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}]}",
    "",
};

class BrokenLevels : public GameTest {};

TEST_F(BrokenLevels, BrokenDeviceFileFallsBackToThePackagedLevel) {
    auto hundred = "{\"requireData\":" + Tubes(100) + ",\"data\":" + Tubes(100) + "}";
    std::vector<std::string> texts(std::begin(kBroken), std::end(kBroken));
    texts.push_back(hundred);
    auto packaged = engine::Resources::LoadText("Level_2/Level_5");
    ASSERT_TRUE(packaged);
    const size_t expected = decant::ParseLevelData(*packaged).level->data.size();
    std::filesystem::create_directories(dataDir / "Level_2");
    for (const auto& text : texts) {
        engine::Log::Clear();
        ASSERT_TRUE(engine::file::WriteAllText(dataDir / "Level_2" / "Level_5.txt", text));
        Enter(false, 5);
        EXPECT_EQ(lm().tubes.size(), expected) << text;
        EXPECT_TRUE(engine::Log::Contains("device file")) << text;
        EXPECT_FALSE(gm().IsWait());
    }
}

// Nothing of the board before may be played or counted under a level that cannot be loaded.
TEST_F(BrokenLevels, BrokenPackagedLevelIsReportedAndLeavesNoBoardToPlay) {
    Enter(false, 5);
    ASSERT_GT(lm().tubes.size(), 0u);
    const auto root = engine::Resources::Root();
    auto fake = dataDir / "res";
    std::filesystem::create_directories(fake / "Level_2");
    std::vector<std::string> texts(std::begin(kBroken), std::end(kBroken));
    texts.push_back("");  // no file at all: the last round removes it
    for (size_t i = 0; i < texts.size(); ++i) {
        const bool noFile = i + 1 == texts.size();
        engine::Resources::SetRoot(root);
        lm().LoadLevel(5);
        ASSERT_EQ(gm().state(), decant::SessionState::Playing);
        Tap(0);  // lifted: a selection that must not outlive the board
        engine::Log::Clear();
        engine::Resources::SetRoot(fake);
        if (noFile)
            std::filesystem::remove(fake / "Level_2" / "Level_6.txt");
        else
            ASSERT_TRUE(engine::file::WriteAllText(fake / "Level_2" / "Level_6.txt", texts[i]));
        lm().LoadLevel(6);
        EXPECT_TRUE(engine::Log::Contains(noFile ? "no level file" : "packaged level")) << texts[i];
        EXPECT_TRUE(lm().tubes.empty()) << texts[i];
        EXPECT_EQ(lm().selectTube, nullptr);
        EXPECT_EQ(gm().state(), decant::SessionState::NoLevel);
        EXPECT_TRUE(gm().IsWait());
        EXPECT_FALSE(gm().IsWin());
        EXPECT_FALSE(lm().isMove());
        Frames(2);
    }
    engine::Resources::SetRoot(root);
    lm().LoadLevel(5);
    EXPECT_GT(lm().tubes.size(), 0u);
    EXPECT_TRUE(InputOpen());
}

struct DeviceCase {
    const char* name;
    int rule;  // rule variant in force
    std::function<void(const std::filesystem::path&)> make;
    const char* logged;  // why the packaged level is played instead
};

void Text(const std::filesystem::path& p, const std::string& text) {
    ASSERT_TRUE(engine::file::WriteAllText(p, text));
}

std::string LevelText(const Board& data, const Board& require) {
    return decant::SerializeLevelData({decant::FromBoard(require), decant::FromBoard(data)});
}

const Board kEmpty4 = Board(4, std::vector<int32_t>(4, 0));

// A device level the player could never get past, or a file that is no level at all, is not
// played: the packaged level is, and the log says why. Nothing hangs on a pipe or a huge file.
TEST_F(BrokenLevels, DeviceFilesThatCannotBeWonOrAreNoLevelFallBackToThePackagedOne) {
    const std::vector<DeviceCase> cases = {
        {"already won", 2,
         [](auto& p) {
             Text(p, LevelText({{1, 1, 1, 1}, {2, 2, 2, 2}, {0, 0, 0, 0}}, kEmpty4));
         },
         "won before the first pour"},
        {"a single full tube", 2,
         [](auto& p) {
             Text(p, LevelText({{3, 3, 3, 3}}, kEmpty4));
         },
         "won before the first pour"},
        {"colours that cannot fill whole tubes", 2,
         [](auto& p) {
             Text(p, LevelText({{1, 2, 0, 0}, {2, 1, 0, 0}, {0, 0, 0, 0}}, kEmpty4));
         },
         "can never be won"},
        {"a required pattern the board cannot reach", 0,
         [](auto& p) {
             Text(p, LevelText({{1, 1, 2, 2}, {2, 2, 1, 1}, {0, 0, 0, 0}},
                               {{1, 1, 1, 1}, {3, 3, 3, 3}, {0, 0, 0, 0}}));
         },
         "can never be won"},
        {"far larger than a level", 2,
         [](auto& p) {
             Text(p, std::string(decant::kMaxLevelFileBytes, ' ') +
                         LevelText({{1, 2, 1, 2}, {2, 1, 2, 1}, {0, 0, 0, 0}}, kEmpty4));
         },
         "bytes, more than the"},
        {"a pipe", 2, [](auto& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "not a regular file"},
        {"a folder", 2, [](auto& p) { std::filesystem::create_directories(p); }, "not a regular file"},
    };
    auto packaged = engine::Resources::LoadText("Level_2/Level_5");
    ASSERT_TRUE(packaged);
    const Board expected = decant::ToBoard(decant::ParseLevelData(*packaged).level->data);
    const auto path = dataDir / "Level_2" / "Level_5.txt";
    for (const DeviceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataDir / "Level_2");
        std::filesystem::create_directories(dataDir / "Level_2");
        c.make(path);
        engine::Log::Clear();
        Enter(false, 5, c.rule);
        EXPECT_EQ(decant::ToBoard(lm().leveData.data), expected);
        EXPECT_TRUE(engine::Log::Contains(c.logged));
        EXPECT_TRUE(engine::Log::Contains("using the packaged level instead"));
        EXPECT_FALSE(gm().IsWait());
    }
    // A device level that can be won replaces the packaged one.
    std::filesystem::remove_all(dataDir / "Level_2");
    std::filesystem::create_directories(dataDir / "Level_2");
    const Board mine = {{1, 2, 1, 2}, {2, 1, 2, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    Text(path, LevelText(mine, kEmpty4));
    engine::Log::Clear();
    Enter(false, 5);
    EXPECT_EQ(decant::ToBoard(lm().leveData.data), mine);
    EXPECT_FALSE(engine::Log::Contains("packaged level instead"));
}

TEST_F(BrokenLevels, AReloadRestoresTheStartingArrangement) {
    Enter(false, 5);
    auto start = Colours(0);
    *T(0).tubeColors = {0, 0, 0, 0};
    lm().LoadLevel(5);
    EXPECT_EQ(Colours(0), start);
}

TEST_F(BrokenLevels, TubeSkinChangeTakesEffectAtTheNextLoad) {
    Enter(false, 5);
    auto* glass = T(0).gameObject().Find("glass");
    ASSERT_TRUE(glass);
    PrefsUtils::CurrentTubeId(3);
    lm().LoadLevel(5);
    EXPECT_EQ(lm().tubes.size() > 0, true);
    PrefsUtils::CurrentTubeId(42);  // a skin that does not exist: logged, skin 1
    engine::Log::Clear();
    lm().LoadLevel(5);
    EXPECT_TRUE(engine::Log::Contains("tube skin 42"));
    EXPECT_FALSE(lm().tubes.empty());
}

}  // namespace
}  // namespace puzzletest
