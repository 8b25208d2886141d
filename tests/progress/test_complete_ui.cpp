// The win panel (coins, the rewarded multiplier, Next and the rating offer), the flying coins, the
// coin counter and the experience-bar routine.
#include <cmath>
#include <algorithm>
#include <set>

#include "backend/main_thread_dispatcher.h"
#include "platform/tween.h"
#include "progress/complete_ui.h"
#include "progress/money_bar.h"
#include "progress/money_fx.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "save/prefs_utils.h"
#include "shell/shell_fixture.h"

namespace {
using decant::PrefsUtils;

// Plays the whole game scene through its own buttons. Saved counters must be set before Enter, and
// Enter must come before Win, which reports a win on the board Enter has opened.
class WinPanel : public shelltest::GameSceneTest {
  protected:
    // Waits for tubes and for the end of the wait state, so a win is not reported on a board still
    // being set up. A failed ASSERT here leaves only this helper; the calling test runs on.
    void Enter(const char* button) {
        ASSERT_TRUE(Press(button));
        ASSERT_TRUE(Until([&] { return !refs.levelManager->tubes.empty() && !Gm().IsWait(); }));
    }
    // The win as the board reports it; the panel follows after the applause and the interstitial.
    void Win() {
        Gm().OnWin();
        ASSERT_TRUE(Until([&] { return Obj("WinPanel").activeSelf(); }, 5.f));
        Frames(1);
    }
    decant::GameManager& Gm() { return *refs.gameManager; }
    decant::CompleteUI& Panel() { return *refs.winPanel; }
    std::string LevelText() { return Panel().level->text; }
};

TEST_F(WinPanel, ClassicLevelSevenNamesTheLevelJustWon) {
    PrefsUtils::Level(7);
    PrefsUtils::CurrentLevel1(7);
    Enter("Btn_Classic");
    // Read after Enter and before Win, so the difference checked below is the prize alone.
    const int money = PrefsUtils::Money();
    Win();
    // The win has already moved the counter from 7 to 8 when the panel shows, so the label has to
    // name the level before it: 8 - 1 = 7.
    EXPECT_EQ(PrefsUtils::CurrentLevel1(), 8);
    EXPECT_EQ(LevelText(), "Level 7");
    EXPECT_GE(Panel().getMoney, 50);
    EXPECT_LE(Panel().getMoney, 89);
    EXPECT_EQ(Panel().money->text, std::to_string(Panel().getMoney));
    EXPECT_EQ(PrefsUtils::Money(), money + Panel().getMoney);
    EXPECT_EQ(Panel().xValue, 4);
    EXPECT_FALSE(Obj("Ingame").activeSelf());
}

TEST_F(WinPanel, NewModeLabelUsesTheNewModeCounter) {
    PrefsUtils::Level(7);
    PrefsUtils::CurrentLevel1(7);
    // The two modes' counters are set far apart, 7 and 1, so a label taken from the classic one
    // could not read "Level 1".
    PrefsUtils::CurrentLevel2(1);
    Enter("Btn_NewMode");
    Win();
    EXPECT_EQ(LevelText(), "Level 1");
}

TEST_F(WinPanel, PaysFiftyToEightyNineCoinsEachTimeItShows) {
    Enter("Btn_NewMode");
    Win();
    std::set<int> seen;
    // Enough rounds to meet all 40 amounts: with an even draw, one given amount is missed with
    // chance (39/40)^600, below one in a million.
    for (int i = 0; i < 600; ++i) {
        const int before = PrefsUtils::Money();
        // Each showing pays again, so the panel is hidden first to make the next line a new
        // showing.
        Obj("WinPanel").SetActive(false);
        Obj("WinPanel").SetActive(true);
        seen.insert(Panel().getMoney);
        ASSERT_EQ(PrefsUtils::Money() - before, Panel().getMoney);
    }
    // The set is sorted, so its two ends are the smallest and largest prize seen. 50 to 89
    // inclusive is 89 - 50 + 1 = 40 amounts, so a size of 40 means no gap.
    EXPECT_EQ(*seen.begin(), 50);
    EXPECT_EQ(*seen.rbegin(), 89);
    EXPECT_EQ(seen.size(), 40u);
}

class WinPanelWithAds : public WinPanel {
    void BeforeBuild() override { testenv::TestEnv::UseAds(true); }
};
class WinPanelWithAdsClosedEarly : public WinPanel {
    void BeforeBuild() override { testenv::TestEnv::UseAds(true, true); }
};

TEST_F(WinPanelWithAds, TwoRewardedPaymentsAddFourThenFiveTimes) {
    Enter("Btn_NewMode");
    Win();
    // The win itself has already paid this amount once; the videos come on top. With a base of 50
    // the first adds 200 and the second 250, which makes 500 with the win.
    const int base = Panel().getMoney;
    int money = PrefsUtils::Money();
    ASSERT_TRUE(Press("Btn_X4"));
    // The payment arrives some time after the press, so the test waits for the balance to move
    // instead of counting frames.
    ASSERT_TRUE(Until([&] { return PrefsUtils::Money() != money; }, 3.f));
    EXPECT_EQ(PrefsUtils::Money(), money + 4 * base);
    // Takes a new baseline, so the second payment is measured without the first.
    money = PrefsUtils::Money();
    Seconds(1.f);
    ASSERT_TRUE(Press("Btn_X4"));
    ASSERT_TRUE(Until([&] { return PrefsUtils::Money() != money; }, 3.f));
    EXPECT_EQ(PrefsUtils::Money(), money + 5 * base);
    // Shown again, the multiplier starts over at 4.
    Obj("WinPanel").SetActive(false);
    Obj("WinPanel").SetActive(true);
    EXPECT_EQ(Panel().xValue, 4);
}

TEST_F(WinPanelWithAdsClosedEarly, AVideoClosedEarlyPaysNothing) {
    Enter("Btn_NewMode");
    Win();
    const int money = PrefsUtils::Money();
    ASSERT_TRUE(Press("Btn_X4"));
    // No change is expected, so there is nothing to wait for with Until; a fixed stretch gives a
    // wrong payment time to show up.
    Seconds(2.f);
    EXPECT_EQ(PrefsUtils::Money(), money);
    // The multiplier goes up only with a paid video, so the next try still offers 4.
    EXPECT_EQ(Panel().xValue, 4);
}

TEST_F(WinPanel, WithoutAVideoNothingIsPaidButTheClickIsCounted) {
    Enter("Btn_NewMode");
    Win();
    const int money = PrefsUtils::Money();
    ASSERT_TRUE(Press("Btn_X4"));
    Seconds(2.f);
    EXPECT_EQ(PrefsUtils::Money(), money);
    auto e = Events();
    EXPECT_EQ(std::count(e.begin(), e.end(), "click_x5_money"), 1);
}

TEST_F(WinPanel, NextLoadsTheNextLevelThroughTheChestScreen) {
    PrefsUtils::Free(3);  // no gift item offer between
    Enter("Btn_NewMode");
    Win();
    // The win has already saved the advance from 1 to 2; the Next buttons bring up that level and
    // must not count it again.
    ASSERT_EQ(PrefsUtils::Level1(), 2);
    ASSERT_TRUE(Press("Btn_Next"));
    EXPECT_FALSE(Obj("WinPanel").activeSelf());
    EXPECT_TRUE(Obj("ChestProgress").activeSelf());
    EXPECT_FALSE(Obj("Ingame").activeSelf());
    EXPECT_FALSE(Gm().IsWin());
    // Outlasts the experience bar, which takes 0.35 s of delay and 0.75 s of filling, 1.1 s in
    // all.
    Seconds(1.2f);
    ASSERT_TRUE(Press("Btn_ChestNext"));
    EXPECT_FALSE(Obj("ChestProgress").activeSelf());
    EXPECT_TRUE(Obj("Ingame").activeSelf());
    ASSERT_TRUE(Until([&] { return !Gm().IsWait(); }, 5.f));
    // Compares contents, not just the number: the board in play must equal level 2 read afresh.
    EXPECT_EQ(decant::ToBoard(refs.levelManager->leveData.data),
              decant::ToBoard(decant::LevelManager::ReadLevel(2)->data));
    EXPECT_EQ(Obj("LevelTitle").GetComponent<engine::Label>()->text, "Level 2");
}

TEST_F(WinPanel, TheRatingOfferIsMadeOncePerInstall) {
    Enter("Btn_NewMode");
    Win();
    ASSERT_TRUE(Press("Btn_Next"));
    EXPECT_EQ(Requests("review"), 1);
    EXPECT_FALSE(PrefsUtils::IsShowRate());
    // The gift state is left at its start here, so this press also brings the first gift item
    // offer. The test leaves it open and only needs the wait state to end before it wins again.
    ASSERT_TRUE(Press("Btn_ChestNext"));
    ASSERT_TRUE(Until([&] { return !Gm().IsWait(); }, 5.f));
    Win();
    ASSERT_TRUE(Press("Btn_Next"));
    EXPECT_EQ(Requests("review"), 1);
}

TEST_F(WinPanel, InClassicTheOfferFollowsTheClassicLevel) {
    PrefsUtils::Level1(5);  // new mode far ahead: classic decides
    Enter("Btn_Classic");
    // The launch made no offer: the current (classic) level was 1.
    ASSERT_EQ(Requests("review"), 0);
    // Moves the classic level from 1 to 2, the same step after which the new-mode test gets its
    // offer.
    Win();
    ASSERT_TRUE(Press("Btn_Next"));
    EXPECT_EQ(Requests("review"), 1);
}

// On a real save file: what a kill right after the win would leave is what a second store
// opened on the same file reads.
class WinPanelOnFile : public WinPanel {
  protected:
    // Installed before the scene is built, so everything the scene reads or saves goes through the
    // file store.
    void BeforeBuild() override { engine::Prefs::Install(engine::OpenPrefStore(Dir())); }
    // The scene goes down first, while its store is still in place. The installed store is global,
    // so it must not stay behind for the next test.
    void TearDown() override {
        WinPanel::TearDown();
        engine::Prefs::Install(nullptr);
    }
    std::string Dir() const { return (g.dataDir / "save").string(); }
    // Reads the text on screen, not the saved balance; the two differ between the win and the
    // panel.
    std::string Counter(const char* name) {
        return Obj(name).GetComponent<decant::MoneyBar>()->txtMoney->text;
    }
};

// The coins of a won level are saved with its level advance, at the win: quitting or dying during
// the celebration loses none. The counter and the panel still show them when the panel opens.
TEST_F(WinPanelOnFile, CoinsAreSavedAtTheWinAndShownWhenThePanelOpens) {
    // Without a store that really writes to disk, the second store opened below would prove
    // nothing.
    ASSERT_TRUE(engine::Prefs::Store().IsPersistent());
    Enter("Btn_NewMode");
    const int money = PrefsUtils::Money();
    // Called directly because Win() returns only once the panel is open, and this test looks at
    // the moment before that.
    Gm().OnWin();
    Frames(1);
    auto saved = engine::OpenPrefStore(Dir());
    EXPECT_EQ(saved->GetInt("Level", 0), 2);
    const int paid = saved->GetInt("Money", 0) - money;
    EXPECT_GE(paid, 50);
    EXPECT_LE(paid, 89);
    EXPECT_EQ(Counter("CoinCounter"), std::to_string(money)) << "the counter ran ahead of the panel";
    ASSERT_TRUE(Until([&] { return Obj("WinPanel").activeSelf(); }, 5.f));
    Frames(1);
    // The panel must show the amount drawn at the win, not draw a second one.
    EXPECT_EQ(Panel().getMoney, paid);
    EXPECT_EQ(Panel().money->text, std::to_string(paid));
    EXPECT_EQ(PrefsUtils::Money(), money + paid) << "paid twice";
    EXPECT_EQ(Counter("WinCoinCounter"), std::to_string(money + paid));
}

// A save whose level counter points at no level is repaired at start, so the board opens.
class WinPanelBrokenCounter : public WinPanel {
  protected:
    // Set before the build, so the bad value is already there when the game starts.
    void BeforeBuild() override { engine::Prefs::SetInt("Level", 0); }
};

TEST_F(WinPanelBrokenCounter, ALevelCounterOfZeroStillOpensABoard) {
    Enter("Btn_NewMode");
    EXPECT_EQ(PrefsUtils::Level1(), 1);
    EXPECT_TRUE(engine::Log::Contains("saved \"Level\" was 0"));
}

// ---- pieces on their own ----

class Pieces : public ::testing::Test {
  protected:
    // A fixed seed makes the scatter and the experience gains repeat from run to run. The
    // launcher's state outlives a test, so it is reset on both sides.
    void SetUp() override {
        engine::Random::Seed(3);
        decant::DelayedStartLauncher::ResetForTests();
    }
    void TearDown() override { decant::DelayedStartLauncher::ResetForTests(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick(shelltest::kFrame);
    }
    // Declared before the scene, so it is built first and destroyed last, and outlives everything
    // in the scene.
    shelltest::Globals g;
    engine::Scene scene;
};

TEST_F(Pieces, CoinsFlyToTheTargetOneAfterAnotherAndHide) {
    auto& root = scene.CreateObject("Fx");
    auto& target = scene.CreateObject("Target");
    target.transform().Position({2.f, 3.f, 0.f});
    decant::MoneyFx::Parts coins;
    for (int i = 0; i < 3; ++i) {
        auto& c = root.CreateChild("Coin" + std::to_string(i));
        c.AddComponent<engine::Image>();
        c.transform().LocalPosition({-1.f, 0.f, 0.f});
        c.SetActive(false);
        coins.coins.push_back(&c);
    }
    auto& fx = root.AddComponent<decant::MoneyFx>();
    fx.endPos = &target.transform();
    fx.SetParts(coins);
    scene.AwakePending();
    fx.PlayFx();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(coins.coins[size_t(i)]->activeSelf());
    // By now the first coin has flown for 0.3 s and the third for only 0.12 s. They fly from x =
    // -1 to x = 2, so the one further on has the larger x.
    Frames(static_cast<int>(0.3f / shelltest::kFrame));
    // The third coin waits 0.18 s, the first is nearly there.
    EXPECT_GT(coins.coins[0]->transform().Position().x, coins.coins[2]->transform().Position().x);
    Frames(60);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(coins.coins[size_t(i)]->activeSelf());
        EXPECT_NEAR(glm::distance(coins.coins[size_t(i)]->transform().Position(), glm::vec3(2.f, 3.f, 0.f)),
                    0.f, 1e-4f);
    }
    // The UI offset follows the transform (100 px per unit by default).
    Frames(1);
    // The target's x of 2 units times 100 px gives 200.
    EXPECT_NEAR(coins.coins[0]->GetComponent<engine::Image>()->offset.x, 200.f, 0.01f);
}

TEST_F(Pieces, ABurstScattersWithinTheRadiusAndAHiddenEffectStartsOver) {
    auto& root = scene.CreateObject("Fx");
    auto& target = scene.CreateObject("Target");
    target.transform().Position({0.f, 5.f, 0.f});
    decant::MoneyFx::Parts coins;
    for (int i = 0; i < 6; ++i) {
        coins.coins.push_back(&root.CreateChild("Coin" + std::to_string(i)));
        coins.coins.back()->SetActive(false);
    }
    auto& fx = root.AddComponent<decant::MoneyFx>();
    fx.endPos = &target.transform();
    fx.SetParts(coins);
    scene.AwakePending();
    fx.PlayFx2();
    Frames(30);  // every coin has scattered, none flies yet (0.7 s pause)
    for (int i = 0; i < 6; ++i) {
        glm::vec3 p = coins.coins[size_t(i)]->transform().LocalPosition();
        // Each axis is checked by itself: the coins scatter in a square of half-width maxDistance,
        // so a corner coin may lie further out than that.
        EXPECT_LE(std::abs(p.x), fx.maxDistance + 1e-5f);
        EXPECT_LE(std::abs(p.y), fx.maxDistance + 1e-5f);
    }
    root.SetActive(false);
    // Checked without a tick in between: hiding must put the coins back at once.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(coins.coins[size_t(i)]->transform().LocalPosition(), fx.firstPos);
    root.SetActive(true);
    // Gives any tween that survived the hiding time to move a coin.
    Frames(120);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(coins.coins[size_t(i)]->transform().LocalPosition(), fx.firstPos)
            << "killed tweens stay dead";
}

TEST_F(Pieces, AnEffectWithoutCoinsDoesNothing) {
    auto& root = scene.CreateObject("Fx");
    auto& target = scene.CreateObject("Target");
    auto& fx = root.AddComponent<decant::MoneyFx>();
    fx.endPos = &target.transform();
    // SetParts is left out on purpose, so both effects run on an empty coin list and must start no
    // tween.
    scene.AwakePending();
    fx.PlayFx();
    fx.PlayFx2();
    Frames(5);
    EXPECT_EQ(scene.tweens().ActiveCount(), 0u);
}

TEST_F(Pieces, ExperienceFillsOnEveryFifthRunAndOpensTheBonusAfterTheAnimation) {
    scene.CreateObject("Dispatcher").AddComponent<decant::MainThreadDispatcher>();
    auto& panel = scene.CreateObject("Panel");
    auto& fill = panel.CreateChild("Fill").AddComponent<engine::Image>();
    auto& label = panel.CreateChild("Exp").AddComponent<engine::Label>();
    auto& bonus = scene.CreateObject("Bonus");
    bonus.SetActive(false);
    auto& ui = panel.AddComponent<decant::CompleteUI>();
    ui.ChestFill = &fill.gameObject();
    ui.exp = &label;
    ui.GlassBonus = &bonus;
    scene.AwakePending();

    // Each run adds 20 to 24, so four runs end between 80 and 96: never full, and always close
    // enough for the fifth to fill the bar.
    for (int run = 1; run <= 4; ++run) {
        ui.GetExp();
        EXPECT_GE(PrefsUtils::Exp(), 20 * run) << "run " << run;
        EXPECT_LE(PrefsUtils::Exp(), 24 * run) << "run " << run;
        // Longer than the 0.5 s delay, 0.75 s of filling and 0.5 s before a bonus, 1.75 s in all,
        // so a bonus opened too early would be seen below.
        Frames(static_cast<int>(2.f / shelltest::kFrame));
        EXPECT_EQ(label.text, std::to_string(PrefsUtils::Exp()) + "%");
        EXPECT_NEAR(fill.fillAmount, PrefsUtils::Exp() / 100.f, 1e-6f);
        EXPECT_FALSE(bonus.activeSelf());
        EXPECT_TRUE(panel.activeSelf());
    }
    // Kept because the saved value jumps to 100 at once, while the label and the fill must still
    // start from the old one.
    const int before = PrefsUtils::Exp();
    ui.GetExp();
    EXPECT_EQ(PrefsUtils::Exp(), 100) << "a full bar is saved full until its room opens";
    // Animation after 0.5 s for 0.75 s, then the bonus 500 ms later. The label says what the fill
    // shows all the way: never "100%" over a bar that is not full.
    for (int f = 0; f < static_cast<int>(0.4f / shelltest::kFrame); ++f) {
        EXPECT_EQ(label.text, std::to_string(before) + "%") << "frame " << f;
        Frames(1);
    }
    EXPECT_NEAR(fill.fillAmount, before / 100.f, 1e-6f) << "the bar waits for its delay";
    // With the 0.4 s above this ends near 1.4 s: past the end of the filling at 1.25 s, but before
    // the bonus at 1.75 s, so the bar is full and the bonus still closed.
    for (int f = 0; f < static_cast<int>(1.f / shelltest::kFrame); ++f) {
        // Rounded to the nearest percent, so a fill of 0.876 must read "88%".
        EXPECT_EQ(label.text, std::to_string(static_cast<int>(std::lround(fill.fillAmount * 100.f))) + "%")
            << "frame " << f;
        Frames(1);
    }
    EXPECT_NEAR(fill.fillAmount, 1.f, 1e-6f);
    EXPECT_EQ(label.text, "100%");
    EXPECT_FALSE(bonus.activeSelf());
    ASSERT_TRUE(scene.TickUntil([&] { return bonus.activeSelf(); }, 120, shelltest::kFrame));
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(Pieces, CoinCounterShowsTheSavedCoins) {
    auto& o = scene.CreateObject("Counter");
    auto& label = o.AddComponent<engine::Label>();
    o.AddComponent<decant::MoneyBar>().txtMoney = &label;
    scene.AwakePending();
    // Changed after the counter has woken, so it has to pick up the new balance while running,
    // within one frame.
    PrefsUtils::Money(1234);
    Frames(1);
    EXPECT_EQ(label.text, "1234");
}

}  // namespace
