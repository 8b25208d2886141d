// Saved progress: keys, defaults, boolean encoding, the level-advance rule, ownership keys and the
// remote configuration values.
#include "save/prefs_utils.h"

#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/remote_config.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "save/level_files.h"

namespace fs = std::filesystem;
using decant::LevelFiles;
using decant::PrefsUtils;
using decant::RemoteConfig;
using engine::Prefs;
using Mode = decant::PrefsUtils::PlayMode;

namespace {

// A fresh install per test: empty data folder, a resource folder holding only what the test puts
// there, and an empty memory store.
class PrefsUtilsTest : public ::testing::Test {
  protected:
    // The resource root is process-wide, so the old one is noted before it is replaced. Each test
    // then works only inside its own temporary folder.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "decant-progress-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, which is why pattern is a
        // modifiable string and root_ is set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "res" / "Level_2");
        fs::create_directories(root_ / "res" / "Level_2_T");
        packaged_ = engine::Resources::Root();
        engine::Resources::SetRoot(root_ / "res");
        engine::Resources::SetPersistentDataPath(root_ / "data");
        Prefs::Install(engine::MakeMemoryPrefStore());
        engine::Log::Clear();
    }
    // The store goes first, since a test may have opened a file store inside the folder that is
    // deleted below.
    void TearDown() override {
        Prefs::Install(nullptr);
        // Later suites of this binary play the packaged levels.
        engine::Resources::SetRoot(packaged_);
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Writes a small level with no content; the tests need the file to exist, not to be playable.
    // Parent folders are created here because some cases delete the whole tree first.
    void Touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "{\"requireData\":[],\"data\":[]}";
    }
    // A level in the persistent data folder, as opposed to one packaged with the resources.
    void DeviceLevel(const char* folder, int n) {
        Touch(root_ / "data" / folder / ("Level_" + std::to_string(n) + ".txt"));
    }
    void PackagedLevel(const char* folder, int n) {
        Touch(root_ / "res" / folder / ("Level_" + std::to_string(n) + ".txt"));
    }
    fs::path root_;
    fs::path packaged_;
};

// One saved property behind plain int accessors, so that a single loop can test bools and ints
// alike.
struct IntProperty {
    const char* name;
    std::function<int()> get;
    std::function<void(int)> set;
    const char* key;
    // Expected when the key is absent; for a bool, 1 means true.
    int def;
    // Needed because a bool does not give back what its key holds: a stored 7 reads as 0.
    bool isBool;
};

// P names both the getter and the setter overload, and #P gives the name for failure messages.
#define INT_PROP(P, key, def)                                                                \
    IntProperty {                                                                            \
#P, [] { return PrefsUtils::P(); }, [](int v) { PrefsUtils::P(v); }, key, def, false \
    }
// Converts at both ends, and sets the default to 1: each of these flags reads true on a fresh
// install.
#define BOOL_PROP(P, key)                                                                              \
    IntProperty {                                                                                      \
#P, [] { return PrefsUtils::P() ? 1 : 0; }, [](int v) { PrefsUtils::P(v != 0); }, key, 1, true \
    }

// Names and keys do not always match, and saved games depend on the keys. Level is stored under
// "Level2" and Level1 under "Level"; the shown numbers CurrentLevel1 and CurrentLevel2 are crossed
// in the same way. IsLongChair and lastplayMode share one key but differ in default, 1 and 0.
const std::vector<IntProperty>& Properties() {
    static const std::vector<IntProperty> props = {
        BOOL_PROP(IsShowRate, "IsShowRate"),
        INT_PROP(Money, "Money", 0),
        INT_PROP(Free, "free", 0),
        INT_PROP(Exp, "Exp", 0),
        INT_PROP(Mode, "config_mode", 2),
        BOOL_PROP(IsLongChair, "IsLongChair"),
        INT_PROP(lastplayMode, "IsLongChair", 0),
        INT_PROP(LastDecoration, "Decoration", -1),
        INT_PROP(LevelDecoration, "LevelDecoration", 1),
        BOOL_PROP(checkmode, "checkmode"),
        INT_PROP(Price, "Price", 50),
        INT_PROP(CurrentPrice, "CurrentPrice", 50),
        INT_PROP(CurrenselectDeco, "CurrenselectDeco", -1),
        INT_PROP(currentGround, "currentGround", -1),
        INT_PROP(currentWall, "currentWall", -1),
        INT_PROP(currentInTable, "currentInTable", -1),
        INT_PROP(CurrentTubeId, "CurrentTubeId", 1),
        INT_PROP(CountGetTubeRandom, "CountGetTubeRandom", 0),
        INT_PROP(CountGetDecoRandom, "CountGetDecoRandom", 0),
        INT_PROP(Level, "Level2", 1),
        INT_PROP(CurrentLevel1, "CurrentLevel2", 1),
        INT_PROP(Level1, "Level", 1),
        INT_PROP(CurrentLevel2, "CurrentLevel", 1),
        INT_PROP(PreLevel, "PreLevel", 1),
        INT_PROP(VersionLevel, "VersionLevel", 0),
        INT_PROP(CurrentVersionLevel, "CurrentVersionLevel", 0),
        BOOL_PROP(SoundOn, "Sound"),
        BOOL_PROP(VibrateOn, "Vibrate"),
    };
    return props;
}

// Adds nothing to the fixture; it only groups the level tests under a suite name of their own.
class LevelAdvance : public PrefsUtilsTest {};

}  // namespace

// Defaults come from the getters, not from values written at install: the one absent key
// "IsLongChair" reads as 1 through one property and 0 through the other.
TEST_F(PrefsUtilsTest, FreshInstallReadsTheDefaults) {
    for (const IntProperty& p : Properties()) EXPECT_EQ(p.get(), p.def) << p.name;
    EXPECT_EQ(PrefsUtils::LevelUrl(), "");
    EXPECT_TRUE(PrefsUtils::checkmode()) << "a fresh install starts in new mode";
}

// Each property reads and writes its own key of the saved format (bools as 1 and 0).
TEST_F(PrefsUtilsTest, EachPropertyIsBackedByItsKey) {
    for (const IntProperty& p : Properties()) {
        // A new store for each property, because two of them share a key and the level setters
        // also write other keys. Leftovers would hide a setter that writes to the wrong place.
        Prefs::Install(engine::MakeMemoryPrefStore());
        // Small values: the level setters store them unchanged.
        const int value = p.def == 1 ? 0 : 1;
        // The value chosen differs from the default in each row, so a setter that stored nothing
        // would be noticed.
        p.set(value);
        EXPECT_EQ(Prefs::GetInt(p.key, -99), value) << p.name << " under \"" << p.key << "\"";
        EXPECT_EQ(p.get(), value) << p.name;
        // Written past the property, to show that the getter keeps no copy of its own.
        Prefs::SetInt(p.key, 7);
        EXPECT_EQ(p.get(), p.isBool ? 0 : 7) << p.name << " reads its key afresh";
    }
    PrefsUtils::LevelUrl("http://127.0.0.1/pack.txt");
    EXPECT_EQ(Prefs::GetString("CurrentLevelUrl"), "http://127.0.0.1/pack.txt");
}

// Only a stored 1 is true, not any non-zero number. A string under the key, even "1", is not read
// as a number and gives the same answer as an absent key.
TEST_F(PrefsUtilsTest, BooleanReadsTrueOnlyForOne) {
    struct Case {
        const char* what;
        std::function<void()> store;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"absent", [] {}, true},
        {"1", [] { Prefs::SetInt("Sound", 1); }, true},
        {"0", [] { Prefs::SetInt("Sound", 0); }, false},
        {"2", [] { Prefs::SetInt("Sound", 2); }, false},
        {"-1", [] { Prefs::SetInt("Sound", -1); }, false},
        {"a string", [] { Prefs::SetString("Sound", "1"); }, true},
    };
    for (const Case& c : cases) {
        Prefs::Install(engine::MakeMemoryPrefStore());
        c.store();
        EXPECT_EQ(PrefsUtils::SoundOn(), c.expected) << c.what;
    }
}

// A change to either property changes the other. Mode 1 makes the flag true, mode 2 makes it
// false, and clearing the flag leaves a mode of 0.
TEST_F(PrefsUtilsTest, LastPlayModeSharesTheKeyOfIsLongChair) {
    PrefsUtils::lastplayMode(2);
    EXPECT_FALSE(PrefsUtils::IsLongChair()) << "new mode stores 2, which reads false";
    PrefsUtils::lastplayMode(1);
    EXPECT_TRUE(PrefsUtils::IsLongChair());
    PrefsUtils::IsLongChair(false);
    EXPECT_EQ(PrefsUtils::lastplayMode(), 0);
}

namespace {
// One step to the next level. The file number picks the level that is loaded and may jump back;
// the shown number is the one that keeps counting up.
struct AdvanceCase {
    const char* name;
    bool checkmode;
    int file;    // file number before the call
    int shown;   // shown number before the call
    // Equal bounds mean an exact result; a wider range means a random draw.
    int lo, hi;  // expected stored range, inclusive
};
}  // namespace

// Without level files past the authored range, beyond the threshold a random earlier level is drawn.
TEST_F(LevelAdvance, StoresWithinThresholdAndJumpsBackPastIt) {
    // The last authored level is 150 in classic and 100 in new mode. Asking for exactly that is
    // fine: 149 + 1 is stored as 150. Asking for 151 draws from 50..149. The rule looks at the
    // file number, so a file number of 77 with 151 shown still goes to 78.
    const std::vector<AdvanceCase> cases = {
        {"classic within range", false, 5, 5, 6, 6},
        {"classic at threshold is stored unchanged", false, 149, 149, 150, 150},
        {"classic past 150 jumps back", false, 150, 150, 50, 149},
        {"classic after the jump follows one by one", false, 77, 151, 78, 78},
        {"new within range", true, 9, 9, 10, 10},
        {"new at threshold is stored unchanged", true, 99, 99, 100, 100},
        {"new past 100 jumps back", true, 100, 100, 50, 99},
        {"new shown number far ahead of the file number", true, 40, 300, 41, 41},
    };
    for (const AdvanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::Install(engine::MakeMemoryPrefStore());
        PrefsUtils::checkmode(c.checkmode);
        // True for checkmode means new mode, whose keys are the ones without the 2.
        const char* fileKey = c.checkmode ? "Level" : "Level2";
        const char* shownKey = c.checkmode ? "CurrentLevel" : "CurrentLevel2";
        const char* otherShownKey = c.checkmode ? "CurrentLevel2" : "CurrentLevel";
        Prefs::SetInt(fileKey, c.file);
        Prefs::SetInt(shownKey, c.shown);
        // The state a real game would be in, with the previous level equal to the current one.
        Prefs::SetInt("PreLevel", c.file);
        // The setter itself applies the rule, so the value read back may differ from the one
        // passed in.
        if (c.checkmode)
            PrefsUtils::Level1(PrefsUtils::Level1() + 1);
        else
            PrefsUtils::Level(PrefsUtils::Level() + 1);
        const int stored = Prefs::GetInt(fileKey, -1);
        EXPECT_GE(stored, c.lo);
        EXPECT_LE(stored, c.hi);
        // PreLevel records what was really stored, after a jump as well; the next draw is compared
        // with it.
        EXPECT_EQ(PrefsUtils::PreLevel(), stored);
        EXPECT_EQ(Prefs::GetInt(shownKey, -1), c.shown + 1) << "the shown number advances on every call";
        EXPECT_FALSE(Prefs::HasKey(otherShownKey)) << "the other mode's shown number is untouched";
    }
}

// The cases above would also pass if the draw gave one fixed level; this one asks that each level
// of the range turns up.
TEST_F(LevelAdvance, PastLastLevelDrawsOverTheWholeEarlierRange) {
    struct Case {
        bool checkmode;
        int threshold, lo, hi;
    };
    // The ranges end one below the threshold, so the last level itself is not drawn.
    for (Case c : {Case{false, 150, 50, 149}, Case{true, 100, 50, 99}}) {
        SCOPED_TRACE(c.checkmode ? "new mode" : "classic");
        std::vector<int> seen(c.hi + 1, 0);
        // About 30 draws per level for the 100 levels of classic and 60 for the 50 of new mode.
        // The seeds are fixed, so the result does not change from run to run.
        for (uint64_t seed = 1; seed <= 3000; ++seed) {
            Prefs::Install(engine::MakeMemoryPrefStore());
            engine::Random::Seed(seed);
            PrefsUtils::checkmode(c.checkmode);
            if (c.checkmode) {
                // Set before the level, because the level setter reads the shown number and moves
                // it on.
                PrefsUtils::CurrentLevel2(c.threshold);
                PrefsUtils::Level1(c.threshold + 1);
            } else {
                PrefsUtils::CurrentLevel1(c.threshold);
                PrefsUtils::Level(c.threshold + 1);
            }
            const int r = c.checkmode ? PrefsUtils::Level1() : PrefsUtils::Level();
            // Fatal, because r is the index into seen just below.
            ASSERT_GE(r, c.lo);
            ASSERT_LE(r, c.hi);
            ++seen[r];
        }
        for (int v = c.lo; v <= c.hi; ++v) EXPECT_GT(seen[v], 0) << "never drew " << v;
    }
}

// Follows one player over two steps: the jump, then the step after it.
TEST_F(LevelAdvance, PastLastClassicLevelJumpsToRandomEarlierLevelThenAdvancesByOne) {
    PrefsUtils::checkmode(false);
    // Written straight to the keys, since going through the setters would already run the advance
    // rule.
    Prefs::SetInt("Level2", 150);
    Prefs::SetInt("CurrentLevel2", 150);
    PrefsUtils::Level(PrefsUtils::Level() + 1);
    const int r = PrefsUtils::Level();
    EXPECT_GE(r, 50);
    EXPECT_LE(r, 149);
    EXPECT_EQ(PrefsUtils::PreLevel(), r);
    EXPECT_EQ(PrefsUtils::CurrentLevel1(), 151);
    PrefsUtils::Level(PrefsUtils::Level() + 1);
    // Holds for the highest draw too: 149 + 1 = 150 is still within the authored range, so no
    // second jump can happen here.
    EXPECT_EQ(PrefsUtils::Level(), r + 1);
    EXPECT_EQ(PrefsUtils::PreLevel(), r + 1);
    EXPECT_EQ(PrefsUtils::CurrentLevel1(), 152);
}

// A level file numbered like the shown counter is played instead of a random one.
TEST_F(LevelAdvance, LevelFileForTheShownNumberIsPickedUp) {
    struct Case {
        const char* name;
        bool checkmode;
        // The file looked for is numbered one above this: 240 shown before the call means level
        // 241.
        int shownBefore;  // the call requests the threshold + 1
        // Run inside the loop after the folders are emptied, not while the list is built.
        std::function<void()> install;
        int expected;  // 0: a random draw (no file was found)
    };
    // A file counts only if it is in the mode's own folder, on the device or packaged, and bears
    // the new shown number. With 240 shown, a file 101 matches the number requested but not 241,
    // so the level is drawn at random.
    const std::vector<Case> cases = {
        {"device file, new mode", true, 100, [&] { DeviceLevel("Level_2", 101); }, 101},
        {"packaged resource, new mode", true, 100, [&] { PackagedLevel("Level_2", 101); }, 101},
        {"device file, classic", false, 150, [&] { DeviceLevel("Level_2_T", 151); }, 151},
        {"packaged resource, classic", false, 150, [&] { PackagedLevel("Level_2_T", 151); }, 151},
        {"shown number ahead of the file number", true, 240, [&] { DeviceLevel("Level_2", 241); }, 241},
        {"file for the requested number only", true, 240, [&] { DeviceLevel("Level_2", 101); }, 0},
        {"other mode's folder", true, 100, [&] { DeviceLevel("Level_2_T", 101); }, 0},
        {"resource of the other mode", false, 150, [&] { PackagedLevel("Level_2", 151); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, or a file from an earlier one could be found where a random draw
        // is expected. The resource folder comes back only when a case puts a file there.
        fs::remove_all(root_ / "data");
        fs::remove_all(root_ / "res");
        fs::create_directories(root_ / "data");
        c.install();
        Prefs::Install(engine::MakeMemoryPrefStore());
        PrefsUtils::checkmode(c.checkmode);
        int stored = 0;
        if (c.checkmode) {
            // Must come before Level1(101), which looks for the file by this number plus one.
            PrefsUtils::CurrentLevel2(c.shownBefore);
            PrefsUtils::Level1(101);
            stored = PrefsUtils::Level1();
        } else {
            PrefsUtils::CurrentLevel1(c.shownBefore);
            PrefsUtils::Level(151);
            stored = PrefsUtils::Level();
        }
        if (c.expected != 0) {
            EXPECT_EQ(stored, c.expected);
        } else {
            // The same bounds as without any files: a file that does not match must not affect the
            // draw.
            EXPECT_GE(stored, 50);
            EXPECT_LE(stored, c.checkmode ? 99 : 149);
        }
        EXPECT_EQ(PrefsUtils::PreLevel(), stored);
    }
}

// Keeps the player from getting the same level twice in a row after a jump. The test works out the
// generator's sequence first, then plays it back through the setter.
TEST_F(LevelAdvance, RandomDrawEqualToPreviousLevelIsDrawnAgain) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        // What the generator will give from this seed: the first draw, and the first one after it
        // that differs.
        engine::Random::Seed(seed);
        // The upper bound is exclusive, so this covers 50..99, the new mode's range. The setter
        // has to draw in the same way for the prediction to hold.
        const int first = engine::Random::Range(50, 100);
        int next = first;
        while (next == first) next = engine::Random::Range(50, 100);

        Prefs::Install(engine::MakeMemoryPrefStore());
        PrefsUtils::CurrentLevel2(100);
        // Makes the first draw collide with the previous level, which forces a second one.
        PrefsUtils::PreLevel(first);
        // Starts the sequence again, so the setter sees the same numbers as the loop above: first,
        // then whatever follows.
        engine::Random::Seed(seed);
        PrefsUtils::Level1(101);
        ASSERT_EQ(PrefsUtils::Level1(), next) << "seed " << seed;
        ASSERT_EQ(PrefsUtils::PreLevel(), next);
    }
}

// The path on the device is absolute and has an extension; the resource name is relative to the
// root and has none.
TEST_F(PrefsUtilsTest, LevelFilesAreNamedByPlayMode) {
    EXPECT_EQ(LevelFiles::Folder(Mode::Classic), "Level_2_T");
    EXPECT_EQ(LevelFiles::Folder(Mode::New), "Level_2");
    EXPECT_EQ(LevelFiles::DevicePath(Mode::Classic, 151),
              (root_ / "data" / "Level_2_T/Level_151.txt").string());
    EXPECT_EQ(LevelFiles::ResourceName(Mode::New, 7), "Level_2/Level_7");
    PrefsUtils::checkmode(false);
    // Without an argument the folder follows the mode in force.
    EXPECT_EQ(LevelFiles::Folder(), "Level_2_T");
}

// The level of a mode reads that mode's keys whichever mode is in force; the step to the next
// level moves the mode in force only.
TEST_F(PrefsUtilsTest, TheLevelOfAModeUsesThatModesKeysOnly) {
    struct Case {
        Mode mode;
        const char* fileKey;
        const char* shownKey;
        const char* otherFileKey;
        const char* otherShownKey;
    };
    for (const Case& c : {Case{Mode::Classic, "Level2", "CurrentLevel2", "Level", "CurrentLevel"},
                          Case{Mode::New, "Level", "CurrentLevel", "Level2", "CurrentLevel2"}}) {
        Prefs::Install(engine::MakeMemoryPrefStore());
        // Four different numbers, so reading any wrong key shows up as a wrong value.
        Prefs::SetInt(c.fileKey, 5);
        Prefs::SetInt(c.shownKey, 9);
        Prefs::SetInt(c.otherFileKey, 40);
        Prefs::SetInt(c.otherShownKey, 41);
        // Deliberately the opposite mode, to tell "the level of this mode" from "the level of the
        // current mode": the first must give 5, the second 40.
        PrefsUtils::checkmode(c.mode == Mode::Classic);  // the other mode in force
        EXPECT_EQ(PrefsUtils::LevelKey(c.mode), c.fileKey);
        EXPECT_EQ(PrefsUtils::LevelOf(c.mode), 5);
        EXPECT_EQ(PrefsUtils::ShownLevelOf(c.mode), 9);
        EXPECT_EQ(PrefsUtils::CurrentModeLevel(), 40);
        EXPECT_EQ(PrefsUtils::CurrentShownLevel(), 41);

        PrefsUtils::checkmode(c.mode == Mode::New);  // this mode in force
        EXPECT_EQ(PrefsUtils::CurrentModeLevel(), 5);
        EXPECT_EQ(PrefsUtils::CurrentShownLevel(), 9);
        // Moves both numbers of the mode in force by one, from 5 and 9 to 6 and 10, and leaves 40
        // and 41 where they were.
        PrefsUtils::AdvanceCurrentLevel();
        EXPECT_EQ(Prefs::GetInt(c.fileKey), 6) << c.fileKey;
        EXPECT_EQ(Prefs::GetInt(c.shownKey), 10) << c.shownKey;
        EXPECT_EQ(Prefs::GetInt(c.otherFileKey), 40);
        EXPECT_EQ(Prefs::GetInt(c.otherShownKey), 41);
    }
}

// Tube states are 0 for not owned, 1 for owned and 2 for in use. The number in CurrentTubeId and
// the single state 2 must agree after each change.
TEST_F(PrefsUtilsTest, PuttingATubeInUseLeavesExactlyOneInUse) {
    PrefsUtils::SeedOwnershipKeys();
    EXPECT_EQ(PrefsUtils::TubeState(1), 2);
    EXPECT_EQ(PrefsUtils::DecoState(1), 1);
    EXPECT_EQ(Prefs::GetInt("Tube_1"), 2);
    EXPECT_EQ(Prefs::GetInt("Deco_1"), 1);
    Prefs::SetInt("Tube_4", 1);
    PrefsUtils::PutTubeInUse(4);
    // Tube 9 had no state before; putting it in use also makes it owned.
    PrefsUtils::PutTubeInUse(9);
    EXPECT_EQ(PrefsUtils::CurrentTubeId(), 9);
    for (int id = 1; id <= 9; ++id) {
        // Tubes 1 and 4 were each in use for a while and fall back to owned; the others were not
        // touched.
        const int expected = id == 9 ? 2 : (id == 1 || id == 4) ? 1 : 0;
        EXPECT_EQ(PrefsUtils::TubeState(id), expected) << PrefsUtils::TubeKey(id);
    }
    // Seeding again (every start-up) leaves a player's choice alone.
    PrefsUtils::SeedOwnershipKeys();
    EXPECT_EQ(PrefsUtils::TubeState(1), 1);
    EXPECT_EQ(PrefsUtils::DecoKey(12), "Deco_12");
}

// Values from the server are text and may be malformed. Blanks around a number are accepted; a
// fraction or a number too large for an int is refused with a warning, while an empty value is
// ignored quietly. Level data needs exactly two pieces around one bar, and a bad one changes
// neither the version nor the address: "7|a|b" leaves 3 and "old".
TEST_F(PrefsUtilsTest, RemoteConfigCopiesValidValuesAndIgnoresTheRest) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> values;
        int mode, version;
        std::string url;
        bool warns;
    };
    // Before each case: Mode 1, VersionLevel 3, LevelUrl "old".
    const std::vector<Case> cases = {
        {"nothing received", {}, 1, 3, "old", false},
        {"mode", {{"config_mode", "3"}}, 3, 3, "old", false},
        {"mode with blanks", {{"config_mode", " 0\n"}}, 0, 3, "old", false},
        {"empty mode", {{"config_mode", ""}}, 1, 3, "old", false},
        {"mode not a number", {{"config_mode", "abc"}}, 1, 3, "old", true},
        {"mode with a fraction", {{"config_mode", "2.5"}}, 1, 3, "old", true},
        {"mode too large", {{"config_mode", "99999999999"}}, 1, 3, "old", true},
        {"level pack",
         {{"level_data", "7|http://127.0.0.1/pack.txt"}},
         1,
         7,
         "http://127.0.0.1/pack.txt",
         false},
        {"both", {{"config_mode", "0"}, {"level_data", "8|u"}}, 0, 8, "u", false},
        {"empty level data", {{"level_data", ""}}, 1, 3, "old", false},
        {"level data without bar", {{"level_data", "7"}}, 1, 3, "old", true},
        {"level data with three pieces", {{"level_data", "7|a|b"}}, 1, 3, "old", true},
        {"level data version not a number", {{"level_data", "v7|url"}}, 1, 3, "old", true},
    };
    // Keeps the expected warnings out of the test output; the log still records them, as the check
    // with Contains relies on.
    engine::ScopedLogSilence quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsUtils::Mode(1);
        PrefsUtils::VersionLevel(3);
        PrefsUtils::LevelUrl("old");
        // Cleared after the setup, so that a warning found below can come only from Apply.
        engine::Log::Clear();
        RemoteConfig::Apply(c.values);
        EXPECT_EQ(PrefsUtils::Mode(), c.mode);
        EXPECT_EQ(PrefsUtils::VersionLevel(), c.version);
        EXPECT_EQ(PrefsUtils::LevelUrl(), c.url);
        EXPECT_EQ(engine::Log::Contains("remote config: "), c.warns);
    }
}

// The other tests use a memory store; this one goes through a real file, closing and reopening it
// as a restart would.
TEST_F(PrefsUtilsTest, ProgressSurvivesARestartWithTheFileStore) {
    Prefs::Install(engine::OpenPrefStore((root_ / "data").string()));
    // Without this a fallback to a store in memory would show up only as lost values further down.
    ASSERT_TRUE(Prefs::Store().IsPersistent());
    PrefsUtils::Money(120);
    PrefsUtils::checkmode(false);
    PrefsUtils::Level(2);
    PrefsUtils::LevelUrl("http://127.0.0.1/p");
    // Lets go of the first store before the second opens the same folder, so the values below must
    // come from disk.
    Prefs::Install(nullptr);
    Prefs::Install(engine::OpenPrefStore((root_ / "data").string()));
    EXPECT_EQ(PrefsUtils::Money(), 120);
    EXPECT_FALSE(PrefsUtils::checkmode());
    EXPECT_EQ(PrefsUtils::Level(), 2);
    // Not set directly: moving the level from 1 to 2 took the shown number from its default 1 to
    // 2.
    EXPECT_EQ(PrefsUtils::CurrentLevel1(), 2);
    EXPECT_EQ(PrefsUtils::LevelUrl(), "http://127.0.0.1/p");
}

namespace {
// A broken pair of counters and what the start-up repair may turn it into. Being in an unnamed
// namespace, it does not clash with a type of the same name elsewhere in the tests.
struct RepairCase {
    const char* name;
    bool classic;
    int file;    // saved level file number
    int shown;   // saved shown number
    int lo, hi;  // where the file number must end, inclusive
    // The shown number is kept as it was unless it is itself below 1.
    int shownAfter;
};
}  // namespace

// A saved file number with no level behind it is brought back into what the advance rule allows;
// a sound one is left alone. The fixture's pack: levels 1..150 classic, 1..100 new mode.
TEST_F(LevelAdvance, OutOfRangeSavedCountersAreRepairedAtStart) {
    // Levels have to exist here, because a saved number counts as sound when there is a file
    // behind it.
    for (int n = 1; n <= 150; ++n) PackagedLevel("Level_2_T", n);
    for (int n = 1; n <= 100; ++n) PackagedLevel("Level_2", n);
    // The shown number is the first choice: file 5000 with 40 shown becomes 40. If the shown
    // number has no level either, as with 151 in classic or 900 in new mode, a level is drawn from
    // the usual range. With both below 1, both become 1.
    const std::vector<RepairCase> cases = {
        {"zero follows the shown number", true, 0, 7, 7, 7, 7},
        {"negative follows the shown number", false, -5, 12, 12, 12, 12},
        {"lowest int", true, INT_MIN, 3, 3, 3, 3},
        {"beyond the classic pack", false, 151, 151, 50, 149, 151},
        {"beyond the new pack", true, 5000, 40, 40, 40, 40},
        {"highest int with the shown number far past the pack", true, INT_MAX, 900, 50, 99, 900},
        {"shown number below 1 too", true, 0, -3, 1, 1, 1},
        {"a sound counter is left alone", false, 88, 200, 88, 88, 200},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::Install(engine::MakeMemoryPrefStore());
        engine::Log::Clear();
        const char* fileKey = c.classic ? "Level2" : "Level";
        const char* shownKey = c.classic ? "CurrentLevel2" : "CurrentLevel";
        // Written to the keys directly, since the setters would apply the advance rule to the
        // broken number.
        Prefs::SetInt(fileKey, c.file);
        Prefs::SetInt(shownKey, c.shown);
        PrefsUtils::RepairLevelCounters();
        const int file = Prefs::GetInt(fileKey, -1);
        EXPECT_GE(file, c.lo);
        EXPECT_LE(file, c.hi);
        // The range alone is not enough; the repaired number must lead to a level that can be
        // loaded.
        EXPECT_TRUE(LevelFiles::Exists(c.classic ? Mode::Classic : Mode::New, file));
        EXPECT_EQ(Prefs::GetInt(shownKey, -1), c.shownAfter);
        const bool repaired = c.file != file;
        // A warning is wanted exactly when the number changed, so the sound counter must also stay
        // silent.
        EXPECT_EQ(engine::Log::Contains("saved \"" + std::string(fileKey) + "\" was"), repaired);
    }
}

// Near the int limit money and counters stop there instead of overflowing.
TEST_F(LevelAdvance, MoneyAndCountersSaturateAtTheIntLimit) {
    // Gives the new shown-number rules a level to find at 5, the number asked for at the end.
    PackagedLevel("Level_2", 5);
    // Only 10 below the limit, so adding 89 would overflow; the balance stops at INT_MAX and the
    // rest is lost. The later -5 is taken from the limit, not from the sum that did not fit.
    Prefs::SetInt("Money", INT_MAX - 10);
    PrefsUtils::AddMoney(89, "win");
    EXPECT_EQ(PrefsUtils::Money(), INT_MAX);
    PrefsUtils::AddMoney(-5, "shop");
    EXPECT_EQ(PrefsUtils::Money(), INT_MAX - 5);
    // The same at the lower end: one above INT_MIN, minus 100, stops at INT_MIN.
    Prefs::SetInt("Money", INT_MIN + 1);
    PrefsUtils::AddMoney(-100, "shop");
    EXPECT_EQ(PrefsUtils::Money(), INT_MIN);

    PrefsUtils::checkmode(true);
    Prefs::SetInt("CurrentLevel", INT_MAX);
    Prefs::SetInt("Level", 4);
    // The setter adds one to the shown number as well, which is already at INT_MAX and has to stay
    // there, while the file number moves normally from 4 to 5.
    PrefsUtils::Level1(decant::SaturatingAdd(PrefsUtils::Level1(), 1));
    EXPECT_EQ(PrefsUtils::CurrentLevel2(), INT_MAX);
    EXPECT_EQ(PrefsUtils::Level1(), 5);
}
