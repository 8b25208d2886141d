/*
 * Loads the packaged level files once for the whole suite and checks them as data: that they
 * validate, solve under their mode's rules, differ from one another and agree with the tutorials'
 * scripted pours. Suite setup parses the files into one shared vector; a file it cannot read is
 * recorded as a failure and skipped, so the tests run over whatever did load. The tests only read
 * that vector and can run in any order. Where a solution or a script is checked, its pours are
 * replayed on a copy of the starting board. The last test loads nothing and compares the scripts
 * with pours written out by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "platform/resources.h"
#include "puzzle/level_data.h"
#include "puzzle/level_generator.h"
#include "puzzle/palette.h"
#include "puzzle/solver.h"

using namespace decant;
namespace fs = std::filesystem;

namespace {

// DECANT_SOURCE_DIR has to be defined by the build as a string, because the path is put together
// from it and not from the working directory.
fs::path PackRoot() {
    return fs::path(DECANT_SOURCE_DIR) / "resources";
}

struct PackedLevel {
    PlayMode mode;
    int number;
    LevelData level;
};

// Every packaged level, parsed; a file that is missing or does not parse fails the test that asks.
class LevelPack : public ::testing::Test {
  protected:
    // gtest calls this once, before the suite's first test. The vector is created before the
    // loops, so even if every file fails the tests find an empty vector and not a null pointer.
    static void SetUpTestSuite() {
        levels_ = std::make_unique<std::vector<PackedLevel>>();
        for (PlayMode mode : {PlayMode::Classic, PlayMode::New}) {
            for (int n = 1; n <= PackLevelCount(mode); ++n) {
                const fs::path file = PackRoot() / PackFolder(mode) / ("Level_" + std::to_string(n) + ".txt");
                const auto text = engine::file::ReadAllText(file);
                // ADD_FAILURE does not return, so one run names every bad file instead of stopping
                // at the first.
                if (!text) {
                    ADD_FAILURE() << "missing " << file;
                    continue;
                }
                auto parsed = ParseLevelData(*text);
                if (!parsed.level) {
                    ADD_FAILURE() << file << ": " << parsed.error;
                    continue;
                }
                levels_->push_back({mode, n, std::move(*parsed.level)});
            }
        }
    }
    static void TearDownTestSuite() { levels_.reset(); }
    // The pointer leads into the shared vector and stays valid because nothing is added after
    // setup. It is null when the level's file did not load, so callers assert it before use.
    static const PackedLevel* Find(PlayMode mode, int number) {
        for (const auto& l : *levels_)
            if (l.mode == mode && l.number == number) return &l;
        return nullptr;
    }
    static std::unique_ptr<std::vector<PackedLevel>> levels_;
};
std::unique_ptr<std::vector<PackedLevel>> LevelPack::levels_;

std::string Name(const PackedLevel& l) {
    return std::string(ModeName(l.mode)) + " " + std::to_string(l.number);
}

}  // namespace

TEST_F(LevelPack, EveryLevelTheGameAsksForIsPlayable) {
    // The total over both modes. A file skipped in setup also shows up here as a smaller count.
    EXPECT_EQ(levels_->size(), 250u);
    for (const auto& l : *levels_) {
        // ValidateLevel answers with text, and an empty string means it found nothing to report.
        EXPECT_EQ(ValidateLevel(l.level, kColourCount), "") << Name(l);
        EXPECT_LE(l.level.data.size(), 16u) << Name(l);
    }
}

TEST_F(LevelPack, RequiredArrangementIsAFinishedBoardOfTheSameLiquid) {
    for (const auto& l : *levels_) {
        const Board start = ToBoard(l.level.data);
        Board target = ToBoard(l.level.requireData);
        ASSERT_EQ(target.size(), start.size()) << Name(l);
        EXPECT_TRUE(IsSolved(target, 2)) << Name(l);
        // Counts each value over all slots, empties (0) included. Tubes {1,2,1,2}, {2,1,2,1} and
        // an empty one give 0, 1 and 2 four times each, and the target must give the same.
        std::map<int32_t, int> a, b;
        for (const auto& t : start)
            for (int32_t v : t) ++a[v];
        for (const auto& t : target)
            for (int32_t v : t) ++b[v];
        EXPECT_EQ(a, b) << Name(l);
    }
}

TEST_F(LevelPack, EveryLevelSolvesUnderItsModesRules) {
    for (const auto& l : *levels_) {
        SolverOptions o;
        o.rules = PackRules(l.mode);
        const Board start = ToBoard(l.level.data);
        const SolveResult r = Solve(start, o);
        // Only a proven shortest solution passes; a solution found without that proof has another
        // status and fails here.
        ASSERT_EQ(r.status, SolveStatus::Optimal) << Name(l);
        // Replay changes the board it is given, so it works on a copy.
        Board end = start;
        ASSERT_TRUE(Replay(end, r.moves, o.rules)) << Name(l);
        EXPECT_TRUE(IsSolved(end, 2)) << Name(l);
    }
}

TEST_F(LevelPack, NoTwoLevelsAlike) {
    std::map<std::string, std::string> seen;
    for (const auto& l : *levels_) {
        // emplace leaves an existing entry alone, so for a repeated key the iterator leads to the
        // earlier level and the message names both. The key is built from the starting board only:
        // two levels that differ just in their required arrangement count as alike.
        const auto [it, fresh] = seen.emplace(LevelKey(ToBoard(l.level.data)), Name(l));
        EXPECT_TRUE(fresh) << Name(l) << " plays like " << it->second;
    }
}

TEST_F(LevelPack, BoardsGrowFromThreeTubesToTwelveColoursAndTwoSpares) {
    for (PlayMode mode : {PlayMode::Classic, PlayMode::New}) {
        const PackedLevel* first = Find(mode, 1);
        const PackedLevel* last = Find(mode, PackLevelCount(mode));
        ASSERT_TRUE(first && last);
        EXPECT_EQ(first->level.data.size(), 3u);
        EXPECT_EQ(last->level.data.size(), 14u);
        std::set<int32_t> colours;
        int empty = 0;
        for (const auto& t : ToBoard(last->level.data)) {
            for (int32_t v : t)
                if (v) colours.insert(v);
            // Layers lie without gaps from slot 0 upwards, so an empty bottom slot means an empty
            // tube. Of the 14 tubes 2 are empty, which leaves 12 with liquid.
            empty += t[0] == 0;
        }
        EXPECT_EQ(static_cast<int>(colours.size()), kColourCount);
        EXPECT_EQ(empty, 2);
        // The second half of the pack is, on average, bigger than the first.
        size_t firstHalf = 0, secondHalf = 0;
        for (const auto& l : *levels_) {
            // Compares sums of tube counts, which stand for averages while both halves hold
            // equally many levels. With an odd count the middle level goes to the second half: of
            // 5 levels, 1 and 2 are first, 3 to 5 second.
            if (l.mode != mode) continue;
            (l.number * 2 <= PackLevelCount(mode) ? firstHalf : secondHalf) += l.level.data.size();
        }
        EXPECT_LT(firstHalf, secondHalf) << ModeName(mode);
    }
}

TEST_F(LevelPack, TutorialsMatchTheirScriptedPours) {
    for (const auto& t : Tutorials()) {
        const PackedLevel* l = Find(t.mode, t.level);
        ASSERT_TRUE(l);
        SCOPED_TRACE(Name(*l));
        const Board start = ToBoard(l->level.data);
        EXPECT_EQ(start, t.board);
        // Each scripted pour is accepted by the full rule, so the hand never points at a refused move.
        const rules::RuleSet rules = PackRules(t.mode);
        Board b = start;
        ASSERT_TRUE(Replay(b, t.pours, rules));
        EXPECT_TRUE(IsSolved(b, rules.Mode));
        Board target = ToBoard(l->level.requireData);
        // Cuts off target tubes beyond the board's. Any it had to add would have no slots at all
        // and so would not equal a real four-slot tube.
        target.resize(b.size());
        EXPECT_EQ(b, target) << "the quest panel shows where the script ends";
        // And the script is as short as it gets.
        SolverOptions o;
        o.rules = rules;
        const SolveResult r = Solve(start, o);
        // Only an optimal result makes its length the minimum. The script may use other pours than
        // the solver, but not more of them.
        ASSERT_EQ(r.status, SolveStatus::Optimal);
        EXPECT_EQ(r.moves.size(), t.pours.size());
    }
}

TEST(Tutorials, ScriptsFollowTheHandsPath) {
    // The hand starts at tube 1 in classic level 1 and new level 1, at tube 0 in new level 2.
    std::map<std::pair<PlayMode, int>, std::vector<Pour>> expected{
        {{PlayMode::Classic, 1}, {{1, 2}, {0, 2}, {0, 1}}},
        {{PlayMode::New, 2}, {{0, 2}, {1, 2}, {0, 1}, {0, 2}}},
    };
    for (const auto& t : Tutorials()) {
        if (t.mode == PlayMode::New && t.level == 1) {
            // front() on an empty vector is undefined, so the check must end the test first.
            ASSERT_FALSE(t.pours.empty());
            EXPECT_EQ(t.pours.front().from, 1);
            for (const Pour& p : t.pours) EXPECT_EQ(p.to, 0) << "new level 1 pours everything into T0";
            continue;
        }
        auto it = expected.find({t.mode, t.level});
        // A tutorial for any other level fails here, so adding one means adding its pours to the
        // table above.
        ASSERT_NE(it, expected.end());
        EXPECT_EQ(t.pours, it->second);
    }
}
