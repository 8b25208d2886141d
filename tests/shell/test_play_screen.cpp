// The play screen's commands, the menu with its switches, the rating dialog and the sound rules.
#include <algorithm>

#include "platform/prefs.h"
#include "platform/touch_camera.h"
#include "decoration/bg_controller.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "save/prefs_utils.h"
#include "shell/camera_transition.h"
#include "shell/shell_fixture.h"
#include "shell/ui_manager.h"
#include "sound/sound_manager.h"

namespace {
using decant::PrefsUtils;

class PlayScreen : public shelltest::GameSceneTest {
  protected:
    // Enters the mode and waits for its level to show.
    void Enter(const char* button = "Btn_NewMode") {
        ASSERT_TRUE(Press(button));
        ASSERT_TRUE(Until([&] { return !refs.levelManager->tubes.empty() && !Gm().IsWait(); }));
    }
    decant::GameManager& Gm() { return *refs.gameManager; }
    engine::AudioSource& Music() { return *refs.soundManager->audioSource; }
    int MusicPlays() const {
        int n = 0;
        for (auto& c : g.audio->calls) n += c.what == "play" && c.source == refs.soundManager->audioSource;
        return n;
    }
    int Count(const std::string& event) {
        auto e = Events();
        return static_cast<int>(std::count(e.begin(), e.end(), event));
    }
    // A screen point on the board, away from every button.
    glm::vec2 BoardPoint() const { return {270.f, 480.f}; }
};
// With ads the banner comes up soon after start and the screens make room for it: the tests
// start once it is there, so no press lands while the buttons move.
class PlayScreenWithAds : public PlayScreen {
    void BeforeBuild() override { testenv::TestEnv::UseAds(true); }
    void SetUp() override {
        PlayScreen::SetUp();
        ASSERT_TRUE(Until([] { return engine::AdStage::CurrentBanner().visible; }, 3.f));
    }
};
class PlayScreenWithAdsClosedEarly : public PlayScreen {
    void BeforeBuild() override { testenv::TestEnv::UseAds(true, true); }
};

TEST_F(PlayScreen, TheTitleNamesTheShownLevelOfTheMode) {
    Enter("Btn_Classic");
    EXPECT_EQ(Obj("LevelTitle").GetComponent<engine::Label>()->text,
              "Level " + std::to_string(PrefsUtils::CurrentLevel1()));
}

TEST_F(PlayScreen, MenuBlocksTheBoardAndGivesItBack) {
    Enter();
    ASSERT_TRUE(Press("Btn_Menu"));
    EXPECT_TRUE(Obj("Menu").activeSelf());
    EXPECT_TRUE(Gm().IsWait());
    for (const char* b : {"Btn_Restart", "Btn_Skip", "Btn_Menu", "Btn_Shop", "Btn_Back"})
        EXPECT_FALSE(Btn(b).interactable) << b;
    // A tap on the board lands on the menu's backdrop: the world never sees it.
    scene->input().QueuePointerDown(BoardPoint());
    Frames(1);
    EXPECT_FALSE(scene->input().GetMouseButtonDown(0));
    scene->input().QueuePointerUp(BoardPoint());
    Frames(1);
    // The restart under the backdrop cannot be reached.
    const int restarts = Count("click_restart_lv_1");
    ASSERT_TRUE(Press("Btn_Restart"));
    EXPECT_EQ(Count("click_restart_lv_1"), restarts);

    ASSERT_TRUE(Press("Btn_Resume"));
    EXPECT_FALSE(Obj("Menu").activeSelf());
    EXPECT_FALSE(Gm().IsWait());
    Frames(1);
    // Skip follows the video's readiness (none here).
    for (const char* b : {"Btn_Restart", "Btn_Menu", "Btn_Shop", "Btn_Back"})
        EXPECT_TRUE(Btn(b).interactable) << b;
    EXPECT_FALSE(Btn("Btn_Skip").interactable);
    // At the board the room camera stays off.
    EXPECT_FALSE(refs.cameraObject->GetComponent<engine::TouchCamera>()->enabled());

    ASSERT_TRUE(Press("Btn_Menu"));
    ASSERT_TRUE(Press("Btn_CloseMenu"));
    EXPECT_FALSE(Obj("Menu").activeSelf());
    EXPECT_FALSE(Gm().IsWait());
}

TEST_F(PlayScreen, SymbolSwitchIsOffByDefaultAndStoredWhenPressed) {
    Enter();
    ASSERT_TRUE(Press("Btn_Menu"));
    EXPECT_EQ(Btn("Btn_Symbols").normalSprite, "Bg_off");
    EXPECT_FALSE(scene->renderSettings().colourSymbols);
    ASSERT_TRUE(Press("Btn_Symbols"));
    EXPECT_EQ(engine::Prefs::GetInt("ColourSymbols", 0), 1);
    EXPECT_EQ(Btn("Btn_Symbols").normalSprite, "Bg_on");
    EXPECT_TRUE(scene->renderSettings().colourSymbols) << "the renderer would not show the symbols";
    ASSERT_TRUE(Press("Btn_Symbols"));
    EXPECT_EQ(engine::Prefs::GetInt("ColourSymbols", 1), 0);
    EXPECT_EQ(Btn("Btn_Symbols").normalSprite, "Bg_off");
    EXPECT_FALSE(scene->renderSettings().colourSymbols);
}

TEST_F(PlayScreen, EscapeClosesTheOpenDialogFirstThenGoesBackToTheRoom) {
    Enter();
    ASSERT_TRUE(Press("Btn_Menu"));
    ASSERT_TRUE(Press("Btn_Stars"));
    ASSERT_TRUE(Obj("RateDialog").activeSelf());
    auto escape = [&] {
        scene->input().QueueKeyDown(engine::Key::Escape);
        Frames(1);
    };
    escape();
    EXPECT_FALSE(Obj("RateDialog").activeSelf());
    EXPECT_TRUE(Obj("Menu").activeSelf());
    escape();
    EXPECT_FALSE(Obj("Menu").activeSelf());
    EXPECT_FALSE(Gm().IsWait());
    EXPECT_TRUE(refs.transition->isPlay);
    escape();
    EXPECT_FALSE(refs.transition->isPlay);
    Frames(90);
    EXPECT_TRUE(Obj("HomeView").activeSelf());
}

TEST_F(PlayScreenWithAds, SoundOffStopsTheMusicAndAClosedAdDoesNotRestartIt) {
    Enter();
    ASSERT_TRUE(Press("Btn_Menu"));
    ASSERT_TRUE(Music().isPlaying());
    EXPECT_EQ(Btn("Btn_Sound").normalSprite, "Bg_on");

    ASSERT_TRUE(Press("Btn_Sound"));
    EXPECT_FALSE(PrefsUtils::SoundOn());
    EXPECT_FALSE(Music().isPlaying()) << "the music stops at once";
    EXPECT_EQ(Btn("Btn_Sound").normalSprite, "Bg_off");
    ASSERT_TRUE(Press("Btn_Resume"));

    // A rewarded video closes on a later frame: its close must not bring the music back.
    const int plays = MusicPlays();
    ASSERT_TRUE(Press("Btn_Skip"));
    Seconds(2.f);
    ASSERT_EQ(PrefsUtils::Level1(), 2) << "the video ran to its end";
    EXPECT_EQ(MusicPlays(), plays);
    EXPECT_FALSE(Music().isPlaying());
    // No effect plays either.
    const auto oneShots = g.audio->Count("oneshot");
    refs.soundManager->PlayOneShot("Pouring");
    EXPECT_EQ(g.audio->Count("oneshot"), oneShots);

    // Level 2 offered the first gift item: placing it returns to play.
    ASSERT_TRUE(Press("Btn_Claim"));
    ASSERT_TRUE(Until([&] { return scene->ui().ButtonPoint("Btn_Menu").has_value(); }, 5.f));

    // Back on: the music starts again from the beginning.
    ASSERT_TRUE(Press("Btn_Menu"));
    ASSERT_TRUE(Press("Btn_Sound"));
    EXPECT_TRUE(PrefsUtils::SoundOn());
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(MusicPlays(), plays + 1);
}

TEST_F(PlayScreen, VibrationSwitchIsStoredAndShown) {
    Enter();
    ASSERT_TRUE(Press("Btn_Menu"));
    ASSERT_TRUE(Press("Btn_Vibrate"));
    EXPECT_FALSE(PrefsUtils::VibrateOn());
    EXPECT_EQ(Btn("Btn_Vibrate").normalSprite, "Bg_off");
    ASSERT_TRUE(Press("Btn_Vibrate"));
    EXPECT_TRUE(PrefsUtils::VibrateOn());
    EXPECT_EQ(Btn("Btn_Vibrate").normalSprite, "Bg_on");
}

TEST_F(PlayScreen, RestartRebuildsTheBoardAndReportsTheUnchangedLevel) {
    Enter();
    const auto start = decant::ToBoard(refs.levelManager->leveData.data);
    // Disturb the board as a pour would.
    (*refs.levelManager->leveData.data.at(0)._items)[0] = 0;
    ASSERT_TRUE(Press("Btn_Restart"));
    Frames(2);
    EXPECT_EQ(decant::ToBoard(refs.levelManager->leveData.data), start);
    EXPECT_EQ(Count("click_restart_lv_1"), 1);
    EXPECT_EQ(PrefsUtils::CurrentLevel2(), 1);
}

TEST_F(PlayScreen, SkipWithoutAReadyVideoDoesNothing) {
    Enter();
    ASSERT_TRUE(Press("Btn_Skip"));
    Seconds(1.f);
    EXPECT_EQ(PrefsUtils::Level1(), 1);
    EXPECT_EQ(PrefsUtils::Free(), 0);
}

TEST_F(PlayScreenWithAds, SkipsWalkTheFreeDecorationOffers) {
    Enter();
    // Each row: after that skip, the level file number and the gift state.
    struct Row {
        int level, free, offered;
    };
    const Row rows[] = {{2, 1, 0}, {3, 2, 1}, {4, 3, -1}, {5, 3, -1}};
    for (const Row& r : rows) {
        PrefsUtils::CurrenselectDeco(-1);
        ASSERT_TRUE(Press("Btn_Skip"));
        ASSERT_TRUE(Until([&] { return PrefsUtils::Level1() == r.level; }, 3.f)) << "skip to " << r.level;
        Seconds(1.f);
        EXPECT_EQ(PrefsUtils::Free(), r.free) << "after the skip to " << r.level;
        EXPECT_EQ(PrefsUtils::CurrenselectDeco(), r.offered) << "after the skip to " << r.level;
        EXPECT_EQ(Count("click_Skip_lv_" + std::to_string(PrefsUtils::CurrentLevel2())), 1);
        if (r.offered < 0) continue;
        // The offer takes the screen until its item is placed; then play goes on.
        EXPECT_FALSE(scene->ui().ButtonPoint("Btn_Skip").has_value());
        ASSERT_TRUE(Press("Btn_Claim"));
        EXPECT_TRUE(decant::BgController::IsPlaced(r.offered));
        ASSERT_TRUE(Until([&] { return scene->ui().ButtonPoint("Btn_Skip").has_value(); }, 5.f));
        Seconds(2.f);  // the flight back to the board
    }
    EXPECT_EQ(decant::ToBoard(refs.levelManager->leveData.data),
              decant::ToBoard(decant::LevelManager::ReadLevel(5)->data));
}

TEST_F(PlayScreenWithAdsClosedEarly, AVideoClosedWithoutRewardRestartsTheMusicButDoesNotSkip) {
    Enter();
    const int plays = MusicPlays();
    ASSERT_TRUE(Press("Btn_Skip"));
    Seconds(1.f);
    EXPECT_EQ(PrefsUtils::Level1(), 1);
    EXPECT_EQ(MusicPlays(), plays + 1);
    EXPECT_EQ(Count("click_Skip_lv_2"), 0);
}

TEST_F(PlayScreen, TheShopButtonOpensTheShopOverTheBoard) {
    Enter();
    ASSERT_TRUE(Press("Btn_Shop"));
    EXPECT_TRUE(Obj("Shop").activeSelf());
    EXPECT_TRUE(Gm().IsWait());
    // A tap on the board lands on the shop's backdrop.
    scene->input().QueuePointerDown(BoardPoint());
    Frames(1);
    EXPECT_FALSE(scene->input().GetMouseButtonDown(0));
    scene->input().QueuePointerUp(BoardPoint());
    Frames(1);
    ASSERT_TRUE(Press("Btn_ShopClose"));
    EXPECT_FALSE(Obj("Shop").activeSelf());
    EXPECT_FALSE(Gm().IsWait());
}

TEST_F(PlayScreen, RatingDialogKeepsTheHighestStarAndOpensTheStorePage) {
    Enter();
    ASSERT_TRUE(Press("Btn_Menu"));
    ASSERT_TRUE(Press("Btn_Stars"));
    ASSERT_TRUE(Obj("RateDialog").activeSelf());
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Btn("Btn_Star" + std::to_string(i)).normalSprite, "star_2");
    ASSERT_TRUE(Press("Btn_Star5"));
    ASSERT_TRUE(Press("Btn_Star4"));
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Btn("Btn_Star" + std::to_string(i)).normalSprite, "star") << i;
    ASSERT_TRUE(Press("Btn_RateNow"));
    EXPECT_FALSE(Obj("RateDialog").activeSelf());
    EXPECT_EQ(Requests("store"), 1);
    ASSERT_TRUE(Press("Btn_Rate"));
    EXPECT_EQ(Requests("review"), 1);
}

// ---- the one-time review request at start ----

class ReviewAtStart : public shelltest::GameSceneTest {
  protected:
    void BeforeBuild() override { PrefsUtils::Level1(2); }
};

TEST_F(ReviewAtStart, IsMadeOnceWhenTheCurrentLevelIsTwoOrMore) {
    EXPECT_EQ(Requests("review"), 1);
    EXPECT_FALSE(PrefsUtils::IsShowRate());
    // The next launch with the same saves asks nothing.
    scene.reset();
    refs = {};
    scene = std::make_unique<engine::Scene>();
    decant::BuildGameScene(*scene, refs);
    Frames(2);
    EXPECT_EQ(Requests("review"), 1);
}

TEST_F(PlayScreen, NoReviewAtTheFirstStartOnLevelOne) {
    EXPECT_EQ(Requests("review"), 0);
    EXPECT_TRUE(PrefsUtils::IsShowRate());
}

}  // namespace
