// The script runner: its file format, and a session run through the real scene with the trace on.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "app/game_scene.h"
#include "app/script_runner.h"
#include "app/trace.h"
#include "common/script_session.h"
#include "common/test_env.h"

namespace {

using decant::ParseScript;
using scripttest::DocScript;
using scripttest::HasLine;
using scripttest::RunScript;

// Eight of the ten lines hold an action. The text also mixes in a comment line, an empty line, a
// trailing comment and a leading space, so each kind of skipping is tried in one parse.
TEST(ScriptFormat, ReadsActionsAndSkipsCommentsAndBlankLines) {
    std::string error;
    auto actions = ParseScript(
        "# a session\n\npress Btn_NewMode  # enter\n tap 10 20.5\ntube 3\nkey Escape\n"
        "key space\nwait 1.5\nsolve\nshot out.png\n",
        error);
    // Stops the test here on a failed parse, because the checks below dereference the result and
    // index into it.
    ASSERT_TRUE(actions) << error;
    ASSERT_EQ(actions->size(), 8u);
    // The stored text ends before the trailing comment and the spaces in front of it.
    EXPECT_EQ((*actions)[0].text, "press Btn_NewMode");
    EXPECT_EQ((*actions)[0].line, 3);
    // Arguments stay strings as written, even those the parser has checked as numbers.
    EXPECT_EQ((*actions)[1].args, (std::vector<std::string>{"10", "20.5"}));
    EXPECT_EQ((*actions)[6].verb, "solve");
}

// Each case holds one bad line. The range cases matter as much as the spelling ones: 1e20 and
// 99999999999 are numbers but fit no 32-bit index, and 1e39 is beyond the largest float, about
// 3.4e38.
TEST(ScriptFormat, RefusesALineThatIsNoActionAndNamesIt) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"jump 3\n", "line 1: unknown action jump"},
        {"press\n", "line 1: press takes 1 argument"},
        {"solve now\n", "line 1: solve takes 0 arguments"},
        {"\ntap 1\n", "line 2: tap takes 2 arguments"},
        {"tap 1 x\n", "line 1: tap takes two numbers"},
        {"wait -1\n", "line 1: wait takes a number of seconds"},
        {"wait nan\n", "line 1: wait takes a number of seconds"},
        {"tube 1.5\n", "line 1: tube takes a tube index"},
        // Accepted once by a double check and then cut short or thrown on by the run.
        {"tube 1e20\n", "line 1: tube takes a tube index"},
        {"tube 99999999999\n", "line 1: tube takes a tube index"},
        {"tube -1\n", "line 1: tube takes a tube index"},
        {"tap 1e39 5\n", "line 1: tap takes two numbers"},
        {"tap 5 -2e6\n", "line 1: tap takes two numbers"},
        {"key Home\n", "line 1: unknown key Home"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot pass the check.
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the message may go on after the expected words.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << c.text << " said: " << error;
    }
}

TEST(ScriptRun, PlaysASessionThroughTheUiAndTracesWhatAPlayerSees) {
    testenv::TestEnv env;
    // Restart is pressed while the menu is open and Resume then closes it, so the level can be
    // solved. The wait after solve leaves time for the win panel before Next is pressed.
    const std::string out = RunScript(
        "press Btn_NewMode\nwait 2\npress Btn_Menu\npress Btn_Restart\npress Btn_Resume\nsolve\nwait 4\n"
        "press Btn_Next\nwait 2\npress Btn_Nope\n");
    // Each line is looked up in the whole output, so this loop proves that the lines are there but
    // not their order.
    for (const char* line :
         {"press Btn_NewMode ok", "show HomeView", "hide HomeView", "load new 1", "show Menu", "hide Menu",
          "solve ok", "win new 1", "sound FinishWinApplause 1.00", "show WinPanel", "press Btn_Next ok"})
        EXPECT_TRUE(HasLine(out, line)) << line << " in\n" << out;
    // The open menu lies over the play screen: its commands are there but take no press.
    EXPECT_TRUE(HasLine(out, "press Btn_Restart refused")) << out;
    EXPECT_TRUE(HasLine(out, "load new 2")) << out;
    // An unknown button is reported as missing, which is a different answer from the refusal of a
    // button that exists.
    EXPECT_TRUE(HasLine(out, "press Btn_Nope missing")) << out;
    EXPECT_NE(out.find("t=0.00 press Btn_NewMode ok"), std::string::npos) << out;
}

// What follows a line in the output (the lines after the first one that ends with `tail`).
std::string After(const std::string& out, const std::string& tail) {
    // The leading space and the newline tie the match to the end of a line: "load new 2" is not
    // found in "load new 20". The returned text starts at that space, so it still includes the
    // matched words.
    const size_t at = out.find(" " + tail + "\n");
    return at == std::string::npos ? std::string() : out.substr(at);
}

TEST(ScriptRun, TheDocumentedScriptsShowWhatTheySay) {
    {
        testenv::TestEnv env;
        const std::string out = RunScript(DocScript("first_win.txt"));
        EXPECT_TRUE(HasLine(out, "win new 1")) << out;
        // Searching only after the press on Next means that a pour in the first level cannot stand
        // in for one in the second.
        const std::string afterNext = After(out, "press Btn_Next ok");
        EXPECT_TRUE(HasLine(afterNext, "load new 2")) << out;
        EXPECT_TRUE(HasLine(afterNext, "sound Pouring 1.00")) << out;
    }
    {
        testenv::TestEnv env;
        const std::string out = RunScript(DocScript("menu_during_win.txt"));
        for (const char* line :
             {"solve ok", "press Btn_Menu ok", "show Menu", "hide Menu", "show WinPanel", "press Btn_Next ok",
              "press Btn_Resume ok", "press Btn_Back ok", "show HomeView"})
            EXPECT_TRUE(HasLine(out, line)) << line << " in\n" << out;
        const std::string afterNext = After(out, "press Btn_Next ok");
        EXPECT_TRUE(HasLine(afterNext, "press Btn_Menu ok")) << out;
        EXPECT_TRUE(HasLine(afterNext, "show HomeView")) << out;
        // Any line ending in "refused" fails the test, so every press in this script has to land
        // on a button that takes it.
        EXPECT_EQ(out.find(" refused\n"), std::string::npos) << out;
    }
}

// There is no wait after solve, so the board is not taking input when the taps come. Tube 0 exists
// and is refused, while 99 is reported as missing even then.
TEST(ScriptRun, ATubeTapWhileNoBoardTakesInputIsRefused) {
    testenv::TestEnv env;
    const std::string out = RunScript("press Btn_NewMode\nsolve\ntube 0\ntube 99\n");
    EXPECT_TRUE(HasLine(out, "tube 0 refused")) << out;
    EXPECT_TRUE(HasLine(out, "tube 99 missing")) << out;
}

// Lines at the edges of what the parser accepts run to a report line instead of ending the run.
TEST(ScriptRun, EveryAcceptedLineRunsToItsReport) {
    testenv::TestEnv env;
    // 1e-50 is too small for a float and becomes zero, and 2147483647 is the largest 32-bit int.
    // Taps at one million either way are accepted, whereas the format test refuses -2e6.
    const std::string out = RunScript("tap 1e-50 5\ntube 2147483647\nwait 0\ntap -1000000 1000000\n");
    for (const char* line :
         {"tap 1e-50 5 ok", "tube 2147483647 missing", "wait 0 ok", "tap -1000000 1000000 ok"})
        EXPECT_TRUE(HasLine(out, line)) << line << " in\n" << out;
}

}  // namespace
