// Broken level files never crash: a broken device file falls back to the packaged level; a broken
// packaged level is reported and leaves an empty board that takes no input.
#include "game_fixture.h"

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
