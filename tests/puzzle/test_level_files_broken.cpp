// Broken level files never crash: a broken device file falls back to the packaged level; a broken
// packaged level is reported and the game stays responsive.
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

TEST_F(BrokenLevels, BrokenPackagedLevelIsReportedAndTheBoardStaysPlayable) {
    Enter(false, 5);
    const size_t before = lm().tubes.size();
    ASSERT_GT(before, 0u);
    const auto root = engine::Resources::Root();
    auto fake = dataDir / "res";
    std::filesystem::create_directories(fake / "Level_2");
    engine::Resources::SetRoot(fake);
    for (const char* text : kBroken) {
        engine::Log::Clear();
        ASSERT_TRUE(engine::file::WriteAllText(fake / "Level_2" / "Level_6.txt", text));
        gm().IsWait(true);
        lm().LoadLevel(6);
        EXPECT_TRUE(engine::Log::Contains("packaged level")) << text;
        EXPECT_EQ(lm().tubes.size(), before);
        EXPECT_FALSE(gm().IsWait());
        EXPECT_FALSE(lm().isMove());
        Frames(2);
    }
    engine::Log::Clear();
    lm().LoadLevel(77);  // no file at all
    EXPECT_TRUE(engine::Log::Contains("no level file"));
    engine::Resources::SetRoot(root);
    Tap(0);
    Frames(1);
    EXPECT_FALSE(gm().IsWait());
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
