// The one session state: what the input flags read in each state, panels over a pour and over a
// win, and the refused tap's log line.
#include "game_fixture.h"

namespace puzzletest {
namespace {

using decant::SessionState;

class SessionStates : public GameTest {
  protected:
    // Writes two levels because one of the steps below moves on to the next one, which must exist
    // on the same terms.
    void Load(const Board& data, int n = 5) {
        // This level and the next one.
        for (int k : {n, n + 1})
            WriteLevel(dataDir, false, k, data, Board(data.size(), std::vector<int32_t>(4, 0)));
        Enter(false, n);
        ASSERT_EQ(lm().tubes.size(), data.size());
    }
};

// The single 1 in tube 1 fills the last free slot of tube 0, which completes the colour and wins.
const Board kOnePourToWin = {{1, 1, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}};

TEST_F(SessionStates, TheFlagsReadFromTheState) {
    struct Row {
        const char* how;
        std::function<void()> reach;
        SessionState state;
        bool isWin, isWait, isInGame, isMove;
    };
    // The rows are one continuous session: each step starts from the state the row before it left,
    // so they cannot be reordered or run alone. A panel does not stop a pour, which is why isMove
    // stays true under the menu and the win arrives there. Closing the menu then leads to
    // WinPending, where IsWait still reads true although no panel is open.
    const Row rows[] = {
        {"leave to the room", [&] { gm().isInGame(false); }, SessionState::Room, false, true, false, false},
        {"enter again", [&] { gm().isInGame(false), gm().isInGame(true); }, SessionState::Flying, false, true,
         true, false},
        {"level shown", [&] { lm().LoadLevel(5); }, SessionState::Playing, false, false, true, false},
        {"pour", [&] { Tap(1), Tap(0); }, SessionState::Pouring, false, false, true, true},
        {"menu over the pour", [&] { gm().IsWait(true); }, SessionState::PanelOpen, false, true, true, true},
        {"the pour wins under the menu", [&] { Frames(120); }, SessionState::PanelOpen, true, true, true,
         false},
        {"menu closed: still won", [&] { gm().IsWait(false); }, SessionState::WinPending, true, true, true,
         false},
        {"next level", [&] { gm().NextLevel(); }, SessionState::Playing, false, false, true, false},
    };
    Load(kOnePourToWin);
    for (const Row& r : rows) {
        r.reach();
        EXPECT_EQ(gm().state(), r.state) << r.how << ": " << decant::Name(gm().state());
        EXPECT_EQ(gm().IsWin(), r.isWin) << r.how;
        EXPECT_EQ(gm().IsWait(), r.isWait) << r.how;
        EXPECT_EQ(gm().isInGame(), r.isInGame) << r.how;
        EXPECT_EQ(lm().isMove(), r.isMove) << r.how;
    }
}

TEST_F(SessionStates, ATapTheSessionRefusesSaysWhyInTheLog) {
    Load(kOnePourToWin);
    Pour(1, 0);
    ASSERT_TRUE(gm().IsWin());
    // Cleared after the winning pour, so the line found below can only come from the tap that
    // follows.
    engine::Log::Clear();
    Tap(2);
    // The lambda after << is called only when the check fails, and then prints the whole log.
    EXPECT_TRUE(engine::Log::Contains("LevelManager: tap on tube 2 refused: the level is won")) << [] {
        std::string all;
        for (auto& l : engine::Log::Lines()) all += l + "\n";
        return all;
    }();
    EXPECT_EQ(lm().selectTube, nullptr);
}

}  // namespace
}  // namespace puzzletest
