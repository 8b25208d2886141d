// decant-levels and par: verify holds every packaged file's par to the solver's proof, and the
// daily board it writes for a date is the game's, with a par that solve proves.
#include <gtest/gtest.h>

#include <cctype>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "subprocess.h"

namespace fs = std::filesystem;
using apptest::RunBinary;
using apptest::RunSpec;

namespace {

// mkdtemp fills in the pattern's X characters in place. If it fails the path stays empty. The
// destructor uses the error_code form of remove_all, so a failed clean-up does not throw out of
// it.
struct Scratch {
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "decant-par-XXXXXX").string();
        if (char* p = mkdtemp(pattern.data())) path = p;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Where the ,"par":N field of a level text starts and ends; npos when it has none.
struct ParField {
    // The range is half open and begins at the comma before the key, so cutting it out takes the
    // separator along.
    size_t at = std::string::npos, end = std::string::npos;
    int value = 0;
};
// In {"a":1,"par":12} the key is found at 6 and is 7 characters long, so end starts at 13, moves
// over the digits to 15, and value is 12. A key without digits after it would make stoi throw.
ParField FindPar(const std::string& text) {
    ParField f;
    const std::string key = ",\"par\":";
    f.at = text.find(key);
    if (f.at == std::string::npos) return f;
    f.end = f.at + key.size();
    while (f.end < text.size() && std::isdigit(static_cast<unsigned char>(text[f.end]))) ++f.end;
    f.value = std::stoi(text.substr(f.at + key.size(), f.end - f.at - key.size()));
    return f;
}
// An empty field removes the par together with its comma, so the rest stays valid JSON. A text
// without a par comes back unchanged.
std::string WithPar(const std::string& text, const std::string& field) {
    const ParField f = FindPar(text);
    return f.at == std::string::npos ? text : text.substr(0, f.at) + field + text.substr(f.end);
}

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LevelToolPar, VerifyFailsALevelWhoseParIsMissingOrWrong) {
    Scratch dir;
    // Works on a copy of the packaged levels, because two of the files are spoiled below.
    fs::copy(fs::path(DECANT_SOURCE_DIR) / "resources", dir.path, fs::copy_options::recursive);
    const fs::path level40 = dir.path / "Level_2" / "Level_40.txt";
    const std::string text = Read(level40);
    ASSERT_NE(FindPar(text).at, std::string::npos) << text;
    const int par = FindPar(text).value;
    // One less than the proven par is a number no solution can reach. The unnamed stream closes at
    // the end of the statement, so the file is complete before the tool reads it.
    std::ofstream(level40) << WithPar(text, ",\"par\":" + std::to_string(par - 1));
    const fs::path level41 = dir.path / "Level_2" / "Level_41.txt";
    const std::string text41 = Read(level41);
    std::ofstream(level41) << WithPar(text41, "");
    const auto r = RunBinary(RunSpec({apptest::LevelTool(), "verify", dir.path.string()}));
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // One line is expected for each kind of fault, and the total of two matches the two files
    // changed here.
    for (const std::string& says :
         {"40 FAIL: \"par\" is " + std::to_string(par - 1) + ", the fewest pours are " + std::to_string(par),
          std::string("41 FAIL: no \"par\" in the file"), std::string("2 failed")})
        EXPECT_NE(r.out.find(says), std::string::npos) << says << "\n" << r.out;
}

// Each board is written by two separate runs of the tool, so equal files show that nothing from
// the process or the clock gets into them. The solver then has to reach the par in the file on its
// own.
TEST(LevelToolPar, TheDailyBoardOfADateIsTheSameEachRunAndSolveProvesItsPar) {
    Scratch dir;
    for (const char* mode : {"new", "classic"}) {
        const fs::path a = dir.path / (std::string(mode) + "_a.txt");
        const fs::path b = dir.path / (std::string(mode) + "_b.txt");
        for (const fs::path& f : {a, b}) {
            const auto r = RunBinary(RunSpec({apptest::LevelTool(), "daily", "--date", "2026-12-26", "--mode",
                                              mode, "--out", f.string()}));
            ASSERT_EQ(r.exitCode, 0) << r.out;
        }
        EXPECT_EQ(Read(a), Read(b)) << mode;
        const std::string text = Read(a);
        ASSERT_NE(FindPar(text).at, std::string::npos) << text;
        const auto solved = RunBinary(RunSpec({apptest::LevelTool(), "solve", a.string(), "--mode", mode}));
        EXPECT_EQ(solved.exitCode, 0) << solved.out;
        EXPECT_NE(solved.out.find("optimal, " + std::to_string(FindPar(text).value) + " pours"),
                  std::string::npos)
            << solved.out;
    }
    // The date has the right form but is not in the calendar. The tool must refuse it with exit
    // code 2, apart from the 1 that verify gives for failed levels.
    const auto bad = RunBinary(RunSpec({apptest::LevelTool(), "daily", "--date", "2026-02-30"}));
    EXPECT_EQ(bad.exitCode, 2) << bad.out;
    EXPECT_NE(bad.out.find("YYYY-MM-DD"), std::string::npos) << bad.out;
}

}  // namespace
