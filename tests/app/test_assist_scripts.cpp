// The documented assist scripts, run through the real scene with the trace on: hints win in the
// fewest pours, undos give back the loaded board, and a bad pour on a device level shows "stuck".
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_scene.h"
#include "app/script_runner.h"
#include "app/trace.h"
#include "common/script_session.h"
#include "common/test_env.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "puzzle/level_data.h"
#include "puzzle/solver.h"

namespace {

// One line of the trace: the time after t= and the text that follows the first space.
struct Line {
    double t;
    std::string text;
};
// Keeps only lines that begin with t= and contain a space, and skips all other output. For
// example, "t=1.25 hint ok" gives the time 1.25 and the text "hint ok". A time that is not a
// number makes std::stod throw, which fails the test.
std::vector<Line> Lines(const std::string& out) {
    std::vector<Line> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        const size_t sp = l.find(' ');
        if (l.rfind("t=", 0) != 0 || sp == std::string::npos) continue;
        lines.push_back({std::stod(l.substr(2, sp - 2)), l.substr(sp + 1)});
    }
    return lines;
}
// Matches at the start of the text only and keeps the order. A short prefix also takes in longer
// lines, so "undo" finds "undo ok" and "undo refused" too.
std::vector<Line> Starting(const std::vector<Line>& lines, const std::string& prefix) {
    std::vector<Line> out;
    for (const Line& l : lines)
        if (l.text.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

void AtNewLevel(int n, int money) {
    engine::Prefs::SetInt("Level", n);
    engine::Prefs::SetInt("CurrentLevel", n);
    engine::Prefs::SetInt("Money", money);
}

TEST(AssistScripts, HintsAloneWinLevel40InItsFewestPours) {
    testenv::TestEnv env;
    AtNewLevel(40, 1050);
    auto text = engine::Resources::LoadText("Level_2/Level_40");
    ASSERT_TRUE(text);
    auto level = decant::ParseLevelData(*text);
    ASSERT_TRUE(level.level);
    decant::SolverOptions o;
    // The expected number of pours comes from the solver and not from a fixed figure. The status
    // must be Optimal, since only then is the length of its solution the fewest possible.
    const auto best = decant::Solve(decant::ToBoard(level.level->data), o);
    ASSERT_EQ(best.status, decant::SolveStatus::Optimal);

    const auto lines = Lines(scripttest::RunScript(scripttest::DocScript("hint_level40.txt"), 300));
    const auto hints = Starting(lines, "hint ");
    const auto wins = Starting(lines, "win new 40");
    ASSERT_EQ(wins.size(), 1u);
    size_t pours = 0, ok = 0;
    for (const Line& l : hints) {
        // Every hint leaves two lines, "hint ok" and one with the two positions, and they are
        // counted apart. Position lines later than the win are left out.
        ok += l.text == "hint ok";
        pours += l.text != "hint ok" && l.t <= wins[0].t;  // "hint <from> <to>"
    }
    EXPECT_EQ(pours, best.moves.size());
    EXPECT_EQ(ok, best.moves.size());
    // One board line at the load and one per pour.
    EXPECT_EQ(Starting(lines, "board ").size(), best.moves.size() + 1);
    // With n pours there are n - 1 money lines from hints, so one hint goes without a charge, and
    // the win adds the last line.
    EXPECT_EQ(Starting(lines, "money ").size(), best.moves.size() - 1 + 1);  // paid hints, then the win
}

TEST(AssistScripts, ThreePoursAndThreeUndosGiveBackTheLoadedBoard) {
    testenv::TestEnv env;
    AtNewLevel(40, 0);
    const auto lines = Lines(scripttest::RunScript(scripttest::DocScript("undo_three.txt"), 300));
    const auto boards = Starting(lines, "board ");
    // One board at the load, three after the pours and three after the undos make seven. Index 3
    // is the board after the third pour, which must differ from the first.
    ASSERT_EQ(boards.size(), 7u);
    EXPECT_EQ(boards.back().text, boards.front().text);
    EXPECT_NE(boards[3].text, boards.front().text);
    EXPECT_EQ(Starting(lines, "undo ok").size(), 3u);
    EXPECT_EQ(Starting(lines, "undo refused").size(), 1u);
    // The bare prefix gathers three lines from the trace, three "undo ok" and one "undo refused",
    // seven in all.
    EXPECT_EQ(Starting(lines, "undo").size(), 3u + 3u + 1u);  // the trace's and the runner's
}

TEST(AssistScripts, ABadPourOnADeviceLevelShowsStuckAndUndoTakesItBack) {
    testenv::TestEnv env;
    AtNewLevel(5, 0);
    // The values 1, 2 and 3 appear four times each and fill three rows of four, while the fourth
    // row is all zeros.
    const decant::Board board{{2, 1, 3, 1}, {1, 3, 2, 1}, {3, 2, 2, 3}, {0, 0, 0, 0}};
    decant::LevelData level{decant::FromBoard(decant::Board(4, std::vector<int32_t>(4, 0))),
                            decant::FromBoard(board)};
    // The level file has to be in place before the script runs, so that the scene finds this board
    // as level 5.
    std::filesystem::create_directories(env.dataDir / "Level_2");
    ASSERT_TRUE(engine::file::WriteAllText(env.dataDir / "Level_2" / "Level_5.txt",
                                           decant::SerializeLevelData(level)));
    const auto lines = Lines(scripttest::RunScript(scripttest::DocScript("stuck_undo.txt"), 300));
    const auto boards = Starting(lines, "board ");
    const auto stuck = Starting(lines, "stuck");
    ASSERT_EQ(boards.size(), 3u);  // the load, the pour, the undo
    ASSERT_EQ(stuck.size(), 1u);
    // The stuck line must follow the pour by less than one second and come before the board that
    // the undo brings back.
    EXPECT_GE(stuck[0].t, boards[1].t);
    EXPECT_LT(stuck[0].t - boards[1].t, 1.0);
    EXPECT_LT(stuck[0].t, boards[2].t);
    EXPECT_EQ(boards[2].text, boards[0].text);
    EXPECT_EQ(Starting(lines, "press Btn_StuckUndo ok").size(), 1u);
}

}  // namespace
