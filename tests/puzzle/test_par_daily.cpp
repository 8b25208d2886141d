// Par in the level file, the stars a win earns against it, and the daily puzzle's board.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <filesystem>

#include "game_fixture.h"
#include "platform/resources.h"
#include "puzzle/daily_puzzle.h"
#include "puzzle/level_data.h"
#include "puzzle/par.h"
#include "puzzle/solver.h"

namespace {
using namespace decant;

// The closing brace is left off on purpose: each use appends either "}" alone or a par field and
// then "}".
constexpr const char* kBoard =
    R"({"requireData":[{"_items":[1,1,1,1]},{"_items":[2,2,2,2]},{"_items":[0,0,0,0]}],)"
    R"("data":[{"_items":[1,2,1,2]},{"_items":[2,1,2,1]},{"_items":[0,0,0,0]}])";

TEST(LevelPar, ReadsAWholeNumberAndTakesAnythingElseForUnknown) {
    // The par text goes into the JSON as it stands. The range that counts is 1 to 999, so 999 is
    // read and 1000 is not.
    struct Case {
        const char* par;
        int reads;
    } cases[] = {{"", 0},
                 {R"(,"par":7)", 7},
                 {R"(,"par":0)", 0},
                 {R"(,"par":-3)", 0},
                 {R"(,"par":1000)", 0},
                 {R"(,"par":999)", 999},
                 {R"(,"par":"7")", 0},
                 {R"(,"par":7.5)", 0},
                 {R"(,"par":18446744073709551615)", 0}};
    for (const Case& c : cases) {
        const auto parsed = ParseLevelData(std::string(kBoard) + c.par + "}");
        // A par that cannot be used costs only the par; the level itself must still parse. 7.5 is
        // not rounded to 7, and the largest 64-bit number does not wrap into some small value.
        ASSERT_TRUE(parsed.level) << c.par << ": " << parsed.error;
        EXPECT_EQ(parsed.level->par, c.reads) << c.par;
    }
}

TEST(LevelPar, IsWrittenOnlyWhenKnownAndReadsBack) {
    auto level = *ParseLevelData(std::string(kBoard) + "}").level;
    // Looks for the bare letters, so any new field with "par" in its name would fail this too.
    EXPECT_EQ(SerializeLevelData(level).find("par"), std::string::npos);
    level.par = 6;
    const auto again = ParseLevelData(SerializeLevelData(level));
    ASSERT_TRUE(again.level);
    EXPECT_EQ(again.level->par, 6);
}

TEST(LevelPar, TheSolverProvesItOrSaysUnknown) {
    const auto level = *ParseLevelData(std::string(kBoard) + "}").level;
    // These are the classic rules, the same ones BoardPar below expects for a classic level.
    const rules::RuleSet rules{.checkmode = false, .Mode = 2};
    const int par = ProvePar(level, rules);
    ASSERT_GT(par, 0);
    SolverOptions options;
    options.rules = rules;
    EXPECT_EQ(par, static_cast<int>(Solve(ToBoard(level.data), options).moves.size()));
    // Without the budget to prove it there is no par, not a guess.
    EXPECT_EQ(ProvePar(level, rules, 1), 0);
}

TEST(Stars, ThreeAtParTwoUpToThreeMoreOneBeyondThreeWhenUnknown) {
    // The cases sit on the edges: with par 7, up to 7 pours earn three stars, 8 to 10 earn two and
    // 11 one. Par 0 means unknown and costs the player nothing, so 12 pours still earn three.
    struct Case {
        int pours, par, stars;
    } cases[] = {{7, 7, 3}, {6, 7, 3}, {8, 7, 2}, {10, 7, 2}, {11, 7, 1}, {40, 7, 1}, {12, 0, 3}};
    for (const Case& c : cases) EXPECT_EQ(StarsFor(c.pours, c.par), c.stars) << c.pours << " / par " << c.par;
}

TEST(DailyPuzzle, SameDateSameBoardWithAProvenParOtherDatesAndModesDiffer) {
    std::set<std::string> boards;
    for (const char* date : {"2026-12-26", "2026-12-27", "2027-02-28", "2028-02-29"}) {
        for (PlayMode mode : {PlayMode::New, PlayMode::Classic}) {
            const auto a = DailyLevel(date, mode);
            const auto b = DailyLevel(date, mode);
            // Both results are dereferenced below, so a date without a board must end the test
            // here.
            ASSERT_TRUE(a && b) << date;
            EXPECT_EQ(SerializeLevelData(*a), SerializeLevelData(*b)) << date;
            boards.insert(SerializeLevelData(*a));
            SolverOptions options;
            options.rules = PackRules(mode);
            // Solves the board afresh, so the stored par is checked against a proof and not just
            // against a second run of the generator.
            const SolveResult r = Solve(ToBoard(a->data), options);
            EXPECT_EQ(r.status, SolveStatus::Optimal) << date;
            EXPECT_EQ(static_cast<int>(r.moves.size()), a->par) << date << " " << ModeName(mode);
            EXPECT_EQ(ValidateLevel(*a), "") << date;
        }
    }
    // Four dates in two modes give eight boards, and a repeated one would make the set smaller.
    EXPECT_EQ(boards.size(), 8u);
    // February never has 30 days, so there is no board, while the leap day 2028-02-29 above does
    // get one.
    EXPECT_FALSE(DailyLevel("2026-02-30", PlayMode::New));
    EXPECT_FALSE(DailyLevel("", PlayMode::New));
}

class BoardPar : public puzzletest::GameTest {};

TEST_F(BoardPar, ADeviceLevelGetsTheSolversParAtLoadNotTheOneItClaims) {
    // A file in the persistent data folder takes the place of the packaged level with the same
    // number.
    const auto folder = std::filesystem::path(engine::Resources::persistentDataPath()) / "Level_2_T";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(engine::file::WriteAllText(folder / "Level_7.txt", std::string(kBoard) + R"(,"par":1})"));
    Enter(true, 7);
    ASSERT_EQ(lm().tubes.size(), 3u);
    const auto level = *ParseLevelData(std::string(kBoard) + "}").level;
    EXPECT_EQ(lm().par, ProvePar(level, {.checkmode = false, .Mode = 2}));
    // Without this the test could pass on the claimed value, since the file says par 1.
    EXPECT_GT(lm().par, 1);
    EXPECT_EQ(lm().pours, 0);
}

TEST_F(BoardPar, APackagedLevelKeepsTheParOfItsFile) {
    Enter(true, 7);
    auto text = engine::Resources::LoadText("Level_2_T/Level_7");
    ASSERT_TRUE(text);
    EXPECT_EQ(lm().par, ParseLevelData(*text).level->par);
    // Rules out that both sides agree only because neither has a par.
    EXPECT_GT(lm().par, 0);
}

}  // namespace
