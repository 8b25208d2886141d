// The session seen from the play screen: what the player hears after a won level, the menu and
// the commands around the win, and a level that cannot be loaded. Played through the script
// runner, which presses buttons by name and taps tubes where the camera shows them.
#include <functional>
#include <sstream>

#include "platform/log.h"
#include "platform/resources.h"
#include "puzzle/level_manager.h"
#include "save/prefs_utils.h"
#include "shell/script_fixture.h"
#include "sound/sound_manager.h"

namespace {
using decant::PrefsUtils;

// From the win panel to the next board: Next, the chest progress screen's Next, and level 2's gift
// item placed in the room on the way.
const std::string kOnToLevel2 =
    "press Btn_Next\nwait 2\npress Btn_ChestNext\nwait 1\npress Btn_Claim\nwait 3\n";

class Session : public shelltest::ScriptTest {
  protected:
    // Whether a line ends with `tail` (after its time stamp).
    static bool Has(const std::string& out, const std::string& tail) {
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.size() > tail.size() &&
                line.compare(line.size() - tail.size(), tail.size(), tail) == 0 &&
                line[line.size() - tail.size() - 1] == ' ')
                return true;
        return false;
    }
    uint64_t Loads() const { return refs.levelManager->LoadCount(); }
    // Effects the device was given from call `from` on, with the volume they sound at.
    std::vector<engine::RecordingAudioDevice::Call> OneShotsSince(size_t from) const {
        std::vector<engine::RecordingAudioDevice::Call> out;
        for (size_t i = from; i < g.audio->calls.size(); ++i)
            if (g.audio->calls[i].what == "oneshot") out.push_back(g.audio->calls[i]);
        return out;
    }
};

// The win panel's Next stops the effects that play; the next level's must still be heard.
TEST_F(Session, EffectsAreHeardAtFullVolumeAfterTheWinPanelsNext) {
    Run("press Btn_NewMode\nsolve\nwait 4\n");
    const size_t beforeNext = g.audio->calls.size();
    const std::string out = Run(kOnToLevel2 + "tube 0\ntube 2\nwait 2\n");
    ASSERT_TRUE(Has(out, "press Btn_Next ok")) << out;
    ASSERT_TRUE(Has(out, "tube 2 ok")) << out;
    auto heard = OneShotsSince(beforeNext);
    ASSERT_FALSE(heard.empty());
    bool poured = false;
    for (const auto& c : heard) {
        EXPECT_FLOAT_EQ(c.volume, 1.f) << c.clip;
        poured |= c.clip == "Pouring";
    }
    EXPECT_TRUE(poured) << printed;
}

// Both stops silence what sounds now; neither may mute what comes next.
TEST_F(Session, AStopSilencesWhatPlaysNowNeverWhatPlaysNext) {
    decant::SoundManager& sound = *refs.soundManager;
    const std::function<void()> stops[] = {[&] { sound.StopSound(); }, [&] { sound.StopAudio(); }};
    for (const auto& stop : stops) {
        stop();
        const size_t from = g.audio->calls.size();
        sound.PlayOneShot("Eat");
        auto heard = OneShotsSince(from);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_FLOAT_EQ(heard[0].volume, 1.f);
    }
}

// The menu opened in the moment between the last pour and the win panel: the panel closes it, and
// the next level's play screen answers every command again.
TEST_F(Session, TheMenuOpenedBeforeTheWinPanelLeavesTheNextLevelPlayable) {
    const std::string out = Run("press Btn_NewMode\nsolve\npress Btn_Menu\nwait 4\n" + kOnToLevel2 +
                                "press Btn_Menu\npress Btn_Resume\npress Btn_Back\nwait 2\n");
    for (const char* line :
         {"solve ok", "press Btn_Menu ok", "press Btn_Next ok", "press Btn_Resume ok", "press Btn_Back ok"})
        EXPECT_TRUE(Has(out, line)) << line << " in\n" << out;
    EXPECT_FALSE(Has(out, "refused")) << out;
    EXPECT_TRUE(Obj("HomeView").activeSelf());
}

TEST_F(Session, EscapeStillLeadsBackAfterAWinWithTheMenuOpen) {
    Run("press Btn_NewMode\nsolve\npress Btn_Menu\nwait 4\n" + kOnToLevel2 + "key Escape\nwait 2\n");
    EXPECT_TRUE(Obj("HomeView").activeSelf());
}

// Restart and a paid skip between the win and its panel would load or skip a second level.
TEST_F(Session, LevelCommandsDoNothingWhileAWinIsPending) {
    testenv::TestEnv::AdsNow(true);
    for (const char* command : {"Btn_Restart", "Btn_Skip", "Btn_Shop"}) {
        SCOPED_TRACE(command);
        Run("press Btn_NewMode\nsolve\n");
        const int level = PrefsUtils::Level1();
        const uint64_t loads = Loads();
        engine::Log::Clear();
        Run(std::string("press ") + command + "\nwait 4\n");
        EXPECT_EQ(PrefsUtils::Level1(), level);
        EXPECT_EQ(Loads(), loads);
        EXPECT_TRUE(Obj("WinPanel").activeSelf());
        EXPECT_TRUE(engine::Log::Contains("refused: the level is won"));
        // The panel's Next goes on to the one level the win earned.
        Run("press Btn_Next\nwait 2\n");
        EXPECT_EQ(PrefsUtils::Level1(), level);
        EXPECT_EQ(Loads(), loads + 1);
        Run("press Btn_ChestNext\nwait 1\npress Btn_Claim\nwait 3\n");
        EXPECT_EQ(PrefsUtils::Level1(), level);
        EXPECT_FALSE(refs.levelManager->tubes.empty());
        Run("press Btn_Back\nwait 2\n");
    }
}

class NoPlayableLevel : public Session {
  protected:
    // Level `n` of the new mode made unplayable on the device and among the packaged files.
    void Break(int n) {
        fake = g.dataDir / "res";
        std::filesystem::create_directories(fake / "Level_2");
        std::filesystem::create_directories(g.dataDir / "Level_2");
        const std::string name = "Level_" + std::to_string(n) + ".txt";
        ASSERT_TRUE(engine::file::WriteAllText(fake / "Level_2" / name, "not a level"));
        ASSERT_TRUE(engine::file::WriteAllText(g.dataDir / "Level_2" / name, "not a level"));
        root = engine::Resources::Root();
        engine::Resources::SetRoot(fake);
    }
    void TearDown() override {
        if (!root.empty()) engine::Resources::SetRoot(root);
        Session::TearDown();
    }
    bool Message() { return Obj("NoLevelMessage").activeInHierarchy(); }
    std::filesystem::path fake, root;
};

// After a win the next level is missing: the solved board must not stay to be won again.
TEST_F(NoPlayableLevel, AfterAWinTheSolvedBoardGoesAndTheWayBackIsShown) {
    Run("press Btn_NewMode\nsolve\nwait 4\n");
    const int money = PrefsUtils::Money();
    Break(PrefsUtils::Level1());
    const std::string out = Run(kOnToLevel2 + "tube 0\ntube 1\nwait 4\n");
    EXPECT_TRUE(refs.levelManager->tubes.empty());
    EXPECT_TRUE(Message());
    EXPECT_TRUE(Has(out, "tube 0 missing")) << out;
    EXPECT_FALSE(Obj("WinPanel").activeSelf());
    EXPECT_EQ(PrefsUtils::Money(), money) << "no second reward";
    const std::string back = Run("press Btn_Back\nwait 2\n");
    EXPECT_TRUE(Has(back, "press Btn_Back ok")) << back;
    EXPECT_TRUE(Obj("HomeView").activeSelf());
}

// Entering the other mode, whose level is missing, keeps nothing of the first mode's board, also
// not a pour that was running.
TEST_F(NoPlayableLevel, TheOtherModesMissingLevelKeepsNothingOfTheLastBoard) {
    Run("press Btn_Classic\nwait 2\ntube 0\ntube 1\n");
    ASSERT_FALSE(refs.levelManager->tubes.empty());
    Break(PrefsUtils::Level1());
    Run("press Btn_Back\nwait 2\npress Btn_NewMode\nwait 3\n");
    EXPECT_TRUE(refs.levelManager->tubes.empty());
    EXPECT_TRUE(Message());
    EXPECT_TRUE(Obj("Ingame").activeSelf());
    // Fixed again: the next entry plays and the message goes.
    engine::Resources::SetRoot(root);
    std::filesystem::remove_all(g.dataDir / "Level_2");
    Run("press Btn_Back\nwait 2\npress Btn_NewMode\nwait 3\n");
    EXPECT_FALSE(refs.levelManager->tubes.empty());
    EXPECT_FALSE(Message());
}

}  // namespace
