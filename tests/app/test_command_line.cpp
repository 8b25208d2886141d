// The real binaries under odd command lines and machines: each bad input gets one clear message and
// a non-zero exit; a second copy on a data folder refuses to start; a file-size limit takes the
// full-disk path instead of killing the game.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "platform/folder_lock.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "subprocess.h"

namespace fs = std::filesystem;
using apptest::RunBinary;
using apptest::RunSpec;

namespace {

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "decant-cli-XXXXXX").string();
        if (char* p = mkdtemp(pattern.data())) path_ = p;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

struct CliCase {
    const char* name;
    std::vector<std::string> args;  // after the binary; "@" is replaced by the case's temp folder
    int exitCode;
    const char* says;
};

class CommandLine : public ::testing::TestWithParam<CliCase> {};

TEST_P(CommandLine, RefusesClearlyWithANonZeroExit) {
    const CliCase& c = GetParam();
    TempDir dir;
    std::ofstream(dir / "afile") << "x";
    RunSpec spec({apptest::GameBinary()});
    for (std::string a : c.args) {
        if (a.find('@') != std::string::npos) a.replace(a.find('@'), 1, dir.path().string());
        spec.args.push_back(a);
    }
    const auto r = RunBinary(spec);
    EXPECT_EQ(r.signal, 0) << r.out;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("terminate called"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Game, CommandLine,
    ::testing::Values(
        CliCase{"ScreenshotDirIsAFile",
                {"--data-dir", "@/d", "--offscreen", "--autoplay", "1", "--screenshot-dir", "@/afile"},
                2,
                "--screenshot-dir"},
        CliCase{"ScreenshotDirBelowAFile",
                {"--data-dir", "@/d", "--offscreen", "--autoplay", "1", "--screenshot-dir", "@/afile/shots"},
                2,
                "cannot be used"},
        CliCase{"ScreenshotInAMissingFolder",
                {"--data-dir", "@/d", "--offscreen", "--frames", "2", "--screenshot", "@/no/such/x.png"},
                2,
                "cannot be written"},
        CliCase{"ScreenshotIsAFolder",
                {"--data-dir", "@/d", "--offscreen", "--frames", "2", "--screenshot", "@"},
                2,
                "is a folder"},
        CliCase{"ScreenshotWithoutARenderer",
                {"--data-dir", "@/d", "--headless", "--frames", "2", "--screenshot", "@/x.png"},
                1,
                "no renderer"},
        CliCase{"SecondsNan", {"--data-dir", "@/d", "--headless", "--seconds", "nan"}, 2, "--seconds takes"},
        CliCase{
            "SecondsInfinite", {"--data-dir", "@/d", "--headless", "--seconds", "inf"}, 2, "--seconds takes"},
        CliCase{
            "SecondsHuge", {"--data-dir", "@/d", "--headless", "--seconds", "1e300"}, 2, "--seconds takes"},
        CliCase{
            "EmptyDataDir", {"--data-dir", "", "--headless", "--frames", "1"}, 2, "--data-dir needs a path"},
        CliCase{"EmptyScreenshot", {"--screenshot", ""}, 2, "--screenshot needs a path"},
        CliCase{
            "DateNotADay", {"--data-dir", "@/d", "--headless", "--date", "2026-02-30"}, 2, "--date takes"},
        CliCase{"DateMissing", {"--data-dir", "@/d", "--headless", "--date"}, 2, "--date needs a value"},
        CliCase{
            "BackendWithoutHost", {"--backend", "http://", "--headless", "--frames", "1"}, 2, "with a host"},
        CliCase{"BackendWithoutHostButAPath",
                {"--backend", "https:///install", "--headless", "--frames", "1"},
                2,
                "with a host"},
        CliCase{"ResourcesNotAFolder",
                {"--data-dir", "@/d", "--headless", "--autoplay", "1", "--resources", "@/afile"},
                2,
                "is not a folder"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ToolCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* says;
};

class LevelToolLine : public ::testing::TestWithParam<ToolCase> {};

TEST_P(LevelToolLine, RefusesClearly) {
    const ToolCase& c = GetParam();
    TempDir dir;
    RunSpec spec({apptest::LevelTool()});
    for (std::string a : c.args) {
        if (a.find('@') != std::string::npos) a.replace(a.find('@'), 1, dir.path().string());
        spec.args.push_back(a);
    }
    const auto r = RunBinary(spec);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "out")) << "nothing is generated on a bad seed";
}

INSTANTIATE_TEST_SUITE_P(Tool, LevelToolLine,
                         ::testing::Values(ToolCase{"SeedNotANumber",
                                                    {"generate", "--seed", "abc", "--out", "@/out"},
                                                    2,
                                                    "--seed takes a whole number"},
                                           ToolCase{"SeedWithTrailingText",
                                                    {"generate", "--seed", "12x", "--out", "@/out"},
                                                    2,
                                                    "--seed takes a whole number"},
                                           ToolCase{"SeedNegative",
                                                    {"generate", "--seed", "-1", "--out", "@/out"},
                                                    2,
                                                    "--seed takes a whole number"}),
                         [](const auto& info) { return std::string(info.param.name); });

// verify looks at the files that are there: a pipe is reported, not read (it would block); a file
// numbered beyond any int is reported, not counted up to; a level won before the first pour fails.
TEST(LevelToolVerify, ReportsFilesThatAreNoPlayableLevelWithoutHanging) {
    TempDir dir;
    const fs::path source = fs::path(DECANT_TEST_DATA).parent_path().parent_path() / "resources";
    fs::copy(source, dir.path(), fs::copy_options::recursive);
    const fs::path folder = dir / "Level_2";
    fs::remove(folder / "Level_5.txt");
    ASSERT_EQ(mkfifo((folder / "Level_5.txt").c_str(), 0644), 0);
    const std::string won = R"({"requireData":[{"_items":[1,1,1,1]}],"data":[{"_items":[1,1,1,1]}]})";
    std::ofstream(folder / "Level_2000000000.txt") << won;
    std::ofstream(folder / "Level_99999999999.txt") << won;
    std::ofstream(folder / "Level_7.txt") << std::string(70000, ' ') << won;
    const auto r = RunBinary(RunSpec({apptest::LevelTool(), "verify", dir.path().string()}));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    for (const char* says :
         {"Level_5.txt: not a regular file", "2000000000 FAIL: cannot be won: it is won before",
          "Level_99999999999.txt is named like a level", "Level_7.txt: 70", "4 failed"})
        EXPECT_NE(r.out.find(says), std::string::npos) << says << "\n" << r.out;
}

// The packaged levels come from the folder the game is given: here one with two levels.
TEST(Resources, TheGivenFolderHoldsThePackagedLevels) {
    TempDir dir;
    const fs::path source = fs::path(DECANT_TEST_DATA).parent_path().parent_path() / "resources";
    fs::create_directories(dir / "res" / "Level_2");
    for (const char* n : {"Level_1.txt", "Level_2.txt"})
        fs::copy_file(source / "Level_2" / n, dir / "res" / "Level_2" / n);
    const auto r =
        RunBinary(RunSpec({apptest::GameBinary(), "--data-dir", (dir / "d").string(), "--headless", "--seed",
                           "5", "--autoplay", "all", "--resources", (dir / "res").string()}));
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("new level 2 pours"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("new level 3 pours"), std::string::npos) << r.out;
}

// A copy of the game that finds its data folder taken says so and leaves the save alone.
TEST(DataFolder, ASecondCopyRefusesToStartAndLeavesTheSaveAlone) {
    TempDir dir;
    const fs::path data = dir / "data";
    engine::FolderLock first(data.string());
    ASSERT_EQ(first.state(), engine::FolderLock::State::Held);
    const auto r = RunBinary(
        RunSpec({apptest::GameBinary(), "--data-dir", data.string(), "--headless", "--autoplay", "1"}));
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_NE(r.out.find("another copy of the game (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(data / "prefs.sqlite3")) << "the second copy touched the save";
}

// Past a file-size limit the save fails as on a full disk: logged, the game plays on and ends well.
TEST(DataFolder, AFileSizeLimitTakesTheFullDiskPath) {
    TempDir dir;
    const std::string data = (dir / "data").string();
    auto first =
        RunBinary(RunSpec({apptest::GameBinary(), "--data-dir", data, "--headless", "--frames", "5"}));
    ASSERT_EQ(first.exitCode, 0) << first.out;
    // Room for the files as they are and the store's 32 KiB shared-memory index, not for the WAL
    // that the wins' writes grow.
    rlim_t largest = 32 * 1024;
    for (const auto& e : fs::directory_iterator(data))
        if (e.is_regular_file()) largest = std::max<rlim_t>(largest, e.file_size());
    const auto r = RunBinary(
        RunSpec({apptest::GameBinary(), "--data-dir", data, "--headless", "--autoplay", "4"}, largest));
    EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal << "\n" << r.out;
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The store makes room by truncating its WAL, so the wins are saved all the same.
    auto store = engine::OpenPrefStore(data);
    EXPECT_EQ(store->GetInt("CurrentLevel", 1), 5) << r.out;
}

// Without HOME the save goes below the account's home directory, never the current folder.
TEST(DataFolder, WithoutHomeTheAccountsHomeIsUsed) {
    const char* home = std::getenv("HOME");
    const std::string saved = home ? home : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = xdg ? xdg : "";
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    const fs::path p = engine::Resources::DefaultPersistentDataPath();
    if (home) setenv("HOME", saved.c_str(), 1);
    if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    EXPECT_TRUE(p.is_absolute()) << p;
    EXPECT_EQ(p.filename(), "decant");
}

}  // namespace
