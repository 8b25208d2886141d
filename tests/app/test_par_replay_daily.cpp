// Par, stars, the level map's replays and the daily puzzle, played through scripts on the real
// scene with the trace on: what a player does, what the trace and the save show afterwards.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "app/script_runner.h"
#include "app/trace.h"
#include "common/script_session.h"
#include "common/test_env.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "puzzle/daily_puzzle.h"
#include "puzzle/level_generator.h"
#include "puzzle/solver.h"
#include "puzzle/game_manager.h"
#include "save/calendar.h"
#include "save/play_records.h"
#include "save/prefs_utils.h"

namespace {

using decant::PrefsUtils;

struct Session {
    std::string out;                    // the script's and the trace's lines
    std::vector<std::string> coinBook;  // "+N reason" per change of the money
};

// The connection is declared after run, so it is destroyed first and its callback cannot outlive
// the object it refers to. Only money changes made while the script plays are recorded. The plus
// sign is added by hand because to_string writes only the minus: 5 gives "+5 reason" and -5 gives
// "-5 reason".
Session RunScript(const std::string& text) {
    Session run;
    engine::ScopedConnection<int, std::string_view> book(
        PrefsUtils::onMoneyChanged, [&run](int delta, std::string_view reason) {
            run.coinBook.push_back((delta >= 0 ? "+" : "") + std::to_string(delta) + " " +
                                   std::string(reason));
        });
    run.out = scripttest::RunScript(text, 600);
    return run;
}

// The lines of the output without their time stamps.
std::vector<std::string> Lines(const std::string& out) {
    // Keeps only lines that start with "t=" and cuts them after the first space, so "t=1.50 load
    // new 40" becomes "load new 40". Other output is dropped.
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t sp = line.find(' ');
        if (line.rfind("t=", 0) == 0 && sp != std::string::npos) lines.push_back(line.substr(sp + 1));
    }
    return lines;
}
// Compares whole lines, so "load new 1" is not found in "load new 11".
bool Has(const std::string& out, const std::string& line) {
    for (const auto& l : Lines(out))
        if (l == line) return true;
    return false;
}
int CountPrefix(const std::string& out, const std::string& prefix) {
    int n = 0;
    for (const auto& l : Lines(out)) n += l.rfind(prefix, 0) == 0;
    return n;
}

// A save that has won the first `won` levels of the new mode (the counters as the wins left them).
void WonNewLevels(int won) {
    // Both counters name the next level to play, not the last one won: after 39 wins they are 40.
    engine::Prefs::SetInt("Level", won + 1);
    engine::Prefs::SetInt("CurrentLevel", won + 1);
    engine::Prefs::SetInt("c_open_app", 1);
}

// Reads from the Level_2 folder, whose files are the new mode's levels, and gives the board the
// solver can work on.
decant::Board PackBoard(int level) {
    auto text = engine::Resources::LoadText("Level_2/Level_" + std::to_string(level));
    EXPECT_TRUE(text);
    auto parsed = decant::ParseLevelData(*text);
    EXPECT_TRUE(parsed.level);
    return decant::ToBoard(parsed.level->data);
}

// A first pour after which the fewest pours left are still `par` - 1 + 1: one pour wasted.
decant::Pour OnePourOffThePath(const decant::Board& start, int par) {
    // Tries every ordered pair of tubes and solves the board left after that pour. With a par of
    // 10, a pour on a shortest path leaves 9 and a wasted one leaves 10, which makes 11 in all.
    // The solver must use the same rules as the pour, or the counts would not compare.
    const auto rules = decant::PackRules(decant::PlayMode::New);
    for (int a = 0; a < static_cast<int>(start.size()); ++a)
        for (int b = 0; b < static_cast<int>(start.size()); ++b) {
            // Each try starts from a fresh copy, since ApplyPour changes the board it is given.
            decant::Board board = start;
            if (a == b || !decant::ApplyPour(board, {a, b}, rules)) continue;
            decant::SolverOptions options;
            options.rules = rules;
            // Only a result with Optimal status counts, because only then is the number of moves
            // known to be the fewest.
            const auto r = decant::Solve(board, options);
            if (r.status == decant::SolveStatus::Optimal && static_cast<int>(r.moves.size()) == par)
                return {a, b};
        }
    // The function has to return something, so it marks the test as failed and gives an arbitrary
    // pour.
    ADD_FAILURE() << "no first pour costs exactly one more";
    return {0, 1};
}

// The two wins run in separate TestEnv scopes. The second expects a best of 2 stars, which the 3
// stars of the first would hide if both shared one save.
TEST(ParAndStars, Level40WonInParGivesThreeStarsAndOneMorePourTwo) {
    const auto text = engine::Resources::LoadText("Level_2/Level_40");
    ASSERT_TRUE(text);
    const int par = decant::ParseLevelData(*text).level->par;
    ASSERT_GT(par, 0) << "the packaged level 40 carries its par";
    {
        testenv::TestEnv env;
        WonNewLevels(39);
        const Session run = RunScript("press Btn_NewMode\nsolve\nwait 4\n");
        EXPECT_TRUE(Has(run.out, "load new 40")) << run.out;
        EXPECT_TRUE(Has(run.out, "par " + std::to_string(par))) << run.out;
        EXPECT_TRUE(Has(run.out, "stars 3 pours " + std::to_string(par))) << run.out;
        EXPECT_EQ(decant::PlayRecords::BestStars(PrefsUtils::PlayMode::New, 40), 3);
        EXPECT_EQ(decant::PlayRecords::BestPours(PrefsUtils::PlayMode::New, 40), par);
    }
    {
        testenv::TestEnv env;
        WonNewLevels(39);
        // The wasted pour is made by pressing its two tubes, then solve finishes from the board it
        // left. That takes par more pours, hence par + 1 in the total.
        const decant::Pour off = OnePourOffThePath(PackBoard(40), par);
        const Session run = RunScript("press Btn_NewMode\nwait 2\ntube " + std::to_string(off.from) +
                                      "\ntube " + std::to_string(off.to) + "\nwait 2\nsolve\nwait 4\n");
        EXPECT_TRUE(Has(run.out, "stars 2 pours " + std::to_string(par + 1))) << run.out;
        EXPECT_EQ(decant::PlayRecords::BestStars(PrefsUtils::PlayMode::New, 40), 2);
    }
}

// With ten levels won, level 2 is a replay: Next must lead back to level 11, the player's own next
// level, and not to level 3.
TEST(LevelMap, ReplayingLevel2AfterLevel10PaysOnceAndLeavesTheCounters) {
    testenv::TestEnv env;
    WonNewLevels(10);
    engine::Prefs::SetInt("Level2", 4);  // classic's counters are not the map's business either
    engine::Prefs::SetInt("CurrentLevel2", 4);
    // The same script is played twice on one save, so the second run meets the stars that the
    // first one stored.
    const std::string replay = "press Btn_Levels\npress Btn_Level_2\nsolve\nwait 4\npress Btn_Next\nwait 3\n";
    const Session first = RunScript(replay);
    for (const char* line : {"press Btn_Levels ok", "show LevelMap", "press Btn_Level_2 ok", "load new 2",
                             "win new 2", "stars 3 pours 4", "press Btn_Next ok", "load new 11"})
        EXPECT_TRUE(Has(first.out, line)) << line << " in\n" << first.out;
    EXPECT_EQ(first.coinBook.size(), 1u);
    ASSERT_FALSE(first.coinBook.empty());
    EXPECT_NE(first.coinBook[0].find(" replay"), std::string::npos) << first.coinBook[0];
    // The first play's analytics are the level's own: a replay sends none of them.
    EXPECT_FALSE(Has(first.out, "event play_lv2")) << first.out;
    EXPECT_EQ(CountPrefix(first.out, "event win_lv_"), 0) << first.out;
    // The keys ending in 2 belong to classic and were set to 4 above; the others are the new
    // mode's and must still be 11.
    for (const char* key : {"Level", "CurrentLevel", "Level2", "CurrentLevel2"})
        EXPECT_EQ(engine::Prefs::GetInt(key), std::string(key).find('2') == std::string::npos ? 11 : 4)
            << key;
    EXPECT_EQ(decant::PlayRecords::BestStars(PrefsUtils::PlayMode::New, 2), 3);
    // Taken after the first replay has paid, so that any change by the second one shows.
    const int money = PrefsUtils::Money();
    const int exp = PrefsUtils::Exp();

    // The same stars again pay nothing, and no experience.
    const Session second = RunScript(replay);
    EXPECT_TRUE(Has(second.out, "win new 2")) << second.out;
    // gtest evaluates the streamed message only when the check fails, which here means that the
    // book has a first entry to print.
    EXPECT_TRUE(second.coinBook.empty()) << second.coinBook[0];
    EXPECT_EQ(PrefsUtils::Money(), money);
    EXPECT_EQ(PrefsUtils::Exp(), exp);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 11);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevel"), 11);
}

// Three wins make level 4 the next one, so it is played as a first play and sends its play event,
// unlike a replay. Level 9 is on the page but locked, hence refused; missing means no such button
// was there to press.
TEST(LevelMap, LockedLevelsRefuseAndTheNextLevelIsTheModesOwn) {
    testenv::TestEnv env;
    WonNewLevels(3);
    const Session run = RunScript(
        "press Btn_Levels\nkey Escape\nwait 0.5\npress Btn_Levels\npress Btn_Level_9\npress Btn_Level_25\n"
        "press Btn_Level_4\nwait 3\n");
    // Escape closes the map as its close button does.
    EXPECT_TRUE(Has(run.out, "hide LevelMap")) << run.out;
    EXPECT_TRUE(Has(run.out, "press Btn_Level_9 refused")) << run.out;
    EXPECT_TRUE(Has(run.out, "press Btn_Level_25 missing")) << run.out;  // on the second page
    EXPECT_TRUE(Has(run.out, "press Btn_Level_4 ok")) << run.out;
    EXPECT_TRUE(Has(run.out, "load new 4")) << run.out;
    EXPECT_TRUE(Has(run.out, "event play_lv4")) << run.out;
}

// The counters differ on purpose: level 5 is already won in the new mode but lies beyond classic's
// next level, 4. The refusal thus shows that the tab uses classic's own progress, and level 2 then
// loads as a classic one.
TEST(LevelMap, TheOtherModesTabReplaysALevelOfThatMode) {
    testenv::TestEnv env;
    WonNewLevels(6);
    engine::Prefs::SetInt("Level2", 4);
    engine::Prefs::SetInt("CurrentLevel2", 4);
    const Session run =
        RunScript("press Btn_Levels\npress Btn_MapClassic\npress Btn_Level_5\npress Btn_Level_2\nwait 3\n");
    EXPECT_TRUE(Has(run.out, "press Btn_Level_5 refused")) << run.out;  // classic's level 5 is locked
    EXPECT_TRUE(Has(run.out, "load classic 2")) << run.out;
    EXPECT_FALSE(PrefsUtils::checkmode());
    EXPECT_EQ(engine::Prefs::GetInt("Level2"), 4);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevel2"), 4);
}

// The date is fixed so that the board is known beforehand: DailyLevel gives it here, and the par
// and pours traced by the game must match it.
TEST(DailyPuzzle, AFixedDateGivesTheSameBoardTwiceAndPaysOnceADay) {
    testenv::TestEnv env;
    WonNewLevels(5);
    decant::TodayOverride("2026-12-26");
    const auto board = decant::DailyLevel("2026-12-26", decant::PlayMode::New);
    ASSERT_TRUE(board);
    const std::string play = "press Btn_Daily\nsolve\nwait 4\npress Btn_Next\nwait 3\n";
    const Session first = RunScript(play);
    EXPECT_TRUE(Has(first.out, "load daily 2026-12-26")) << first.out;
    EXPECT_TRUE(Has(first.out, "par " + std::to_string(board->par))) << first.out;
    EXPECT_TRUE(Has(first.out, "stars 3 pours " + std::to_string(board->par))) << first.out;
    EXPECT_EQ(first.coinBook,
              (std::vector<std::string>{"+" + std::to_string(decant::GameManager::kDailyCoins) + " daily"}));
    EXPECT_EQ(decant::PlayRecords::DailyStreak("2026-12-26"), 1);
    // The daily win leaves the mode's counter where five won levels put it.
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 6);

    // The same day again gives the same board and the full three stars, but the coin book stays
    // empty because the day has been paid.
    const Session again = RunScript(play);
    EXPECT_TRUE(Has(again.out, "stars 3 pours " + std::to_string(board->par))) << again.out;
    EXPECT_TRUE(again.coinBook.empty());

    // A new date pays again, and since it follows directly on the day already won, the streak
    // grows from 1 to 2.
    decant::TodayOverride("2026-12-27");
    const Session tomorrow = RunScript(play);
    EXPECT_TRUE(Has(tomorrow.out, "load daily 2026-12-27")) << tomorrow.out;
    EXPECT_EQ(tomorrow.coinBook.size(), 1u);
    EXPECT_EQ(decant::PlayRecords::DailyStreak("2026-12-27"), 2);
    decant::TodayOverride("");
}

// The script enters the first level twice and then opens the rules from the menu. Classic is not
// entered, so its flag must stay unset, which shows that each mode remembers its card separately.
TEST(RulesCard, ShowsOnceAtEachModesFirstLevelAndAgainFromTheMenu) {
    testenv::TestEnv env;
    const Session run = RunScript(
        "press Btn_NewMode\nwait 2\npress Btn_GotIt\npress Btn_Back\nwait 2\npress Btn_NewMode\nwait 2\n"
        "press Btn_GotIt\npress Btn_Menu\npress Btn_Rules\nwait 1\npress Btn_GotIt\n");
    const std::vector<std::string> lines = Lines(run.out);
    // Only the presses of this button are kept, in order, so the comparison checks the sequence:
    // shown, not shown, shown again.
    std::vector<std::string> presses;
    for (const auto& l : lines)
        if (l.rfind("press Btn_GotIt", 0) == 0) presses.push_back(l);
    EXPECT_EQ(presses, (std::vector<std::string>{"press Btn_GotIt ok", "press Btn_GotIt missing",
                                                 "press Btn_GotIt ok"}))
        << run.out;
    EXPECT_TRUE(decant::PlayRecords::RulesSeen(PrefsUtils::PlayMode::New));
    EXPECT_FALSE(decant::PlayRecords::RulesSeen(PrefsUtils::PlayMode::Classic));
}

// Left open on the first level, the card lay over the bigger boards of later levels and took the
// taps meant for their tubes.
TEST(RulesCard, ClosesWhenTheNextLevelIsShown) {
    testenv::TestEnv env;
    // The card is deliberately not closed on the first level: the script solves the board with it
    // open, goes on through the chest and the claim, and tries the button only at the end.
    const Session run = RunScript(
        "press Btn_NewMode\nwait 2\nsolve\nwait 4\npress Btn_Next\nwait 2\npress Btn_ChestNext\nwait 1\n"
        "press Btn_Claim\nwait 3\npress Btn_GotIt\n");
    // Proves that the script got past the reward; without it, a run that stopped early could also
    // find the button missing.
    EXPECT_TRUE(Has(run.out, "press Btn_Claim ok")) << run.out;
    EXPECT_TRUE(Has(run.out, "press Btn_GotIt missing")) << run.out;
}

}  // namespace
