// The level-pack download in the real scene against a server on 127.0.0.1: installed levels are the
// ones played, names that would leave the data folder and malformed lines are refused, and a failed
// download changes nothing.
#include <filesystem>
#include <set>
#include <string>

#include "save/prefs_utils.h"
#include "puzzle/level_data.h"
#include "puzzle/level_manager.h"
#include "shell/level_pack.h"
#include "pack_server.h"

namespace fs = std::filesystem;
using shelltest::kFourTubes;
using shelltest::PackAnswer;
using testserver::Reply;

namespace {

class LevelPackDownload : public shelltest::PackServerTest {
  protected:
    // Runs before BeforeBuild, so a derived fixture can still replace this body there. Both names
    // are valid and the numbers leave a gap, so the pack need not be contiguous.
    LevelPackDownload() { pack.body = "Level_1|" + kFourTubes + "\nLevel_7|" + kFourTubes + "\n"; }
    // Files below the data folder, relative to it (the save and the analytics file aside).
    std::set<std::string> DataFiles() const {
        // A set makes the comparison independent of the order in which the directory is walked.
        // Only regular files enter it, so an empty level folder still counts as no data.
        std::set<std::string> out;
        for (auto& e : fs::recursive_directory_iterator(g.dataDir))
            if (e.is_regular_file()) out.insert(fs::relative(e.path(), g.dataDir).string());
        out.erase("analytics.jsonl");
        return out;
    }
};

TEST_F(LevelPackDownload, AnInstalledLevelIsTheOneThatLoads) {
    ASSERT_TRUE(Until([&] { return Installed(); }, 2.f));
    // The exact set also fails on leftovers such as a temporary file.
    EXPECT_EQ(DataFiles(), (std::set<std::string>{"Level_2/Level_1.txt", "Level_2/Level_7.txt"}));
    ASSERT_TRUE(Press("Btn_NewMode"));
    ASSERT_TRUE(Until([&] { return !refs.levelManager->tubes.empty(); }));
    // Compares boards, not text: the level in play must equal the one the server sent as Level_1.
    EXPECT_EQ(decant::ToBoard(refs.levelManager->leveData.data),
              decant::ToBoard(decant::ParseLevelData(kFourTubes).level->data));
    // Entering the mode must not ask the server again.
    EXPECT_EQ(server.Hits().size(), 1u);
}

class OddPack : public LevelPackDownload {
  protected:
    void BeforeBuild() override {
        version = 3;
        // Two good lines enclose the bad ones: Level_4 ends in a carriage return and Level_10 has
        // no final newline, yet both must install. One bad line must not stop those after it.
        pack.body = "Level_4|" + kFourTubes +
                    "\r\n"
                    "../../escaped|" +
                    kFourTubes +
                    "\n"
                    "Level_1/../../../escaped2|" +
                    kFourTubes +
                    "\n"
                    "/tmp/escaped3|" +
                    kFourTubes +
                    "\n"
                    "Level_12a|" +
                    kFourTubes +
                    "\n"
                    "level_5|" +
                    kFourTubes +
                    "\n"
                    "Level_6\n"
                    "Level_8|{not json\n"
                    "Level_9|{\"requireData\":[],\"data\":[{\"_items\":[1,2,3,4,5]}]}\n"
                    "\n"
                    "Level_10|" +
                    kFourTubes;
        LevelPackDownload::BeforeBuild();
    }
};

TEST_F(OddPack, OnlyLevelNamesAndPlayableLevelsAreWritten) {
    ASSERT_TRUE(Until([&] { return Installed(); }, 2.f));
    // An odd version goes to the folder the level lookup does not read.
    EXPECT_EQ(DataFiles(), (std::set<std::string>{"Level_1/Level_4.txt", "Level_1/Level_10.txt"}));
    // From the version folder Level_1, "../../escaped" climbs to the parent of the data folder.
    // The grandparent is checked too, in case a name is resolved one level higher.
    for (const char* outside : {"escaped.txt", "escaped2.txt"}) {
        EXPECT_FALSE(fs::exists(g.dataDir.parent_path() / outside)) << outside;
        EXPECT_FALSE(fs::exists(g.dataDir.parent_path().parent_path() / outside)) << outside;
    }
    // Joining an absolute path with std::filesystem drops the folder before it, so this name would
    // land in /tmp.
    EXPECT_FALSE(fs::exists("/tmp/escaped3.txt"));
    // Five bad names, Level_6 without a bar, and the unusable Level_8 and Level_9 make 8; the
    // blank line is not counted.
    EXPECT_TRUE(engine::Log::Contains("skipped 8 lines"));
    EXPECT_TRUE(engine::Log::Contains("file name is not Level_<digits>"));
    EXPECT_TRUE(engine::Log::Contains("no bar between file name and level"));
}

class FailedDownload : public shelltest::PackAnswerTest<LevelPackDownload> {};

TEST_P(FailedDownload, WritesNothingAndIsTriedAgainAtTheNextStart) {
    // A failure gives no installed state to wait for, so a fixed second passes instead.
    Seconds(1.f);
    EXPECT_EQ(server.Hits().size(), 1u);
    EXPECT_EQ(decant::PrefsUtils::CurrentVersionLevel(), 0);
    EXPECT_TRUE(DataFiles().empty());
    EXPECT_TRUE(engine::Log::Contains("level pack: download failed"));

    // The next start asks again.
    Restart();
    // The server still fails, so two hits mean one request per start, with no retry in between.
    Seconds(1.f);
    EXPECT_EQ(server.Hits().size(), 2u);
}

// The bodies hold valid levels, so a client that ignored the status or the cut would write files
// and fail the test.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedDownload,
    ::testing::Values(PackAnswer{"ServerError", {.status = 500, .body = "Level_1|" + kFourTubes}},
                      PackAnswer{"NotFound", {.status = 404, .body = "Level_1|" + kFourTubes}},
                      PackAnswer{"CutConnection",
                                 {.reply = Reply::Cut,
                                  .body = "Level_1|" + kFourTubes + "\nLevel_2|" + kFourTubes}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFileName, OnlyLevelAndDigits) {
    for (const char* ok : {"Level_1", "Level_0", "Level_150", "Level_123456789"})
        EXPECT_TRUE(decant::IsLevelFileName(ok)) << ok;
    // Ten digits are refused though 1234567890 fits a 32-bit int: the limit is nine digits, as the
    // longest accepted name shows.
    for (const char* bad : {"", "Level_", "level_1", "Level_1a", "Level_-1", "Level_1.txt", "Level_1/x",
                            "../Level_1", "Level_ 1", "Level_1234567890", "Level_2/../../x"})
        EXPECT_FALSE(decant::IsLevelFileName(bad)) << bad;
}

}  // namespace
