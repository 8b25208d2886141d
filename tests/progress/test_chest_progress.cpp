// The chest progress screen after the win panel: the experience bar, Next and its rules, the gift
// decoration items of levels 2 and 3, the tutorial hand.
#include <vector>

#include "backend/player_prefs_util.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "progress/chest_fixture.h"
#include "puzzle/character.h"
#include "save/economy.h"
#include "shell/camera_transition.h"

namespace {
using decant::PrefsUtils;

class ChestProgress : public chesttest::ChestScene {
  protected:
    engine::Label& Percent() { return *Obj("Exp").GetComponent<engine::Label>(); }
    float Fill() { return Obj("ChestFill").GetComponent<engine::Image>()->fillAmount; }
};

TEST_F(ChestProgress, AddsTheLevelsExperienceAndKeepsNextUntilPressed) {
    PrefsUtils::Exp(40);
    Enter();
    WinAndNext();
    EXPECT_TRUE(Gm().IsWait());
    const int e = PrefsUtils::Exp();
    EXPECT_GE(e, 60);
    EXPECT_LE(e, 64);
    // The bar starts where the experience was and fills after its delay.
    EXPECT_EQ(Percent().text, "40%");
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
    EXPECT_TRUE(Shown("Btn_ChestNext"));
    Seconds(1.2f);
    EXPECT_EQ(Percent().text, std::to_string(e) + "%");
    EXPECT_FLOAT_EQ(Fill(), e / 100.f);
    Seconds(3.f);
    EXPECT_TRUE(Obj("ChestProgress").activeSelf());
    EXPECT_FALSE(Obj("KeyChests").activeSelf());
    EXPECT_TRUE(Shown("Btn_ChestNext"));
}

TEST_F(ChestProgress, AFullBarHidesNextAndOpensTheRoomOnceTheBarHasFilled) {
    PrefsUtils::Exp(80);
    Enter();
    WinAndNext();
    EXPECT_EQ(Percent().text, "80%") << "the label counts up with the fill";
    // Saved full until the room it earned opens: a quit in between keeps the room.
    EXPECT_EQ(PrefsUtils::Exp(), 100);
    EXPECT_FALSE(Shown("Btn_ChestNext"));
    // 0.35 s delay + 0.75 s of filling + 0.8 s: the screen closes by itself.
    Seconds(1.7f);
    EXPECT_TRUE(Obj("ChestProgress").activeSelf());
    EXPECT_FLOAT_EQ(Fill(), 1.f);
    EXPECT_EQ(Percent().text, "100%");
    ASSERT_TRUE(Until([&] { return !Obj("ChestProgress").activeSelf(); }, 0.5f));
    EXPECT_TRUE(Obj("KeyChests").activeSelf());
    EXPECT_EQ(PrefsUtils::Exp(), 0);
}

TEST_F(ChestProgress, FiveLevelsFillTheBarOnTheFifth) {
    Enter();
    for (int level = 1; level <= 5; ++level) {
        WinAndNext();
        if (level < 5) {
            EXPECT_GE(PrefsUtils::Exp(), 20 * level);
            EXPECT_LE(PrefsUtils::Exp(), 24 * level);
            Seconds(1.2f);
            ASSERT_TRUE(Press("Btn_ChestNext"));
            ASSERT_TRUE(Until([&] { return !Gm().IsWait(); }));
        }
    }
    EXPECT_EQ(PrefsUtils::Exp(), 100);
    EXPECT_TRUE(Until([&] { return Obj("KeyChests").activeSelf(); }, 3.f));
    EXPECT_EQ(PrefsUtils::Exp(), 0);
}

TEST_F(ChestProgress, NextGreetsAndGivesTheBoardBackWithoutLoadingTheLevelAgain) {
    PrefsUtils::Free(3);  // the gift items were given: Next goes straight back to the board
    Enter();
    WinAndNext();
    EXPECT_FALSE(Obj("Ingame").activeSelf());
    const auto loads = refs.levelManager->LoadCount();
    auto* anim = refs.character->GetComponent<engine::Animator>();
    const size_t triggers = anim ? anim->TriggerHistory().size() : 0;
    ASSERT_TRUE(Press("Btn_ChestNext"));
    EXPECT_FALSE(Obj("ChestProgress").activeSelf());
    EXPECT_TRUE(Obj("Ingame").activeSelf());
    EXPECT_FALSE(Gm().IsWait());
    EXPECT_EQ(refs.levelManager->LoadCount(), loads) << "the win panel's Next loaded it already";
    EXPECT_EQ(PrefsUtils::Level1(), 2);
    if (anim) {
        ASSERT_GT(anim->TriggerHistory().size(), triggers);
        EXPECT_EQ(anim->TriggerHistory()[triggers], "waving");
    }
}

// The gift state and the level at the chest screen's Next: which item is offered, if any.
struct GiftCase {
    int levelBefore;  // new-mode level won
    int freeBefore;
    int freeAfter;
    int offered;  // -1: none
    int claimed;  // gift items 0.. claimed - 1 are in the room
};

class GiftItems : public chesttest::ChestScene, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GiftItems, TheNextAfterLevelsTwoAndThreeOffersTheGiftItems) {
    const GiftCase c = GetParam();
    engine::Prefs::SetInt("Level", c.levelBefore);  // the new-mode level file key itself
    PrefsUtils::CurrentLevel2(c.levelBefore);
    PrefsUtils::Free(c.freeBefore);
    PrefsUtils::CurrenselectDeco(7);
    for (int i = 0; i < c.claimed; ++i) engine::Prefs::SetInt(decant::economy::UnlockKey(i), i);
    Enter();
    WinAndNext();
    // Stand-ins for the room's decoration panel and its entry.
    auto& panel = scene->CreateObject("TestDecoPanel");
    panel.SetActive(false);
    std::vector<int> offers;
    auto& info = *refs.chestInfo;
    info.upgradeBGPanel = &panel;
    info.onFreeDeco = [&](int k) { offers.push_back(k); };
    ASSERT_TRUE(Press("Btn_ChestNext"));
    EXPECT_EQ(PrefsUtils::Free(), c.freeAfter);
    if (c.offered < 0) {
        EXPECT_TRUE(offers.empty());
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_EQ(PrefsUtils::CurrenselectDeco(), 7);
        EXPECT_TRUE(Obj("Ingame").activeSelf());
    } else {
        EXPECT_EQ(offers, std::vector<int>{c.offered});
        EXPECT_TRUE(panel.activeSelf());
        EXPECT_EQ(PrefsUtils::CurrenselectDeco(), c.offered);
        EXPECT_FALSE(Obj("Ingame").activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(States, GiftItems,
                         ::testing::Values(GiftCase{1, 0, 1, 0, 0},    // first play: item 0
                                           GiftCase{2, 1, 2, 1, 1},    // the next win: item 1
                                           GiftCase{3, 2, 3, -1, 2},   // the one after: state 3 only
                                           GiftCase{1, 1, 1, -1, 1},   // level 2 with the state already 1
                                           GiftCase{2, 0, 1, 0, 0},    // level 2's gift missed: now
                                           GiftCase{6, 1, 1, 0, 0},    // item 0 offered, never claimed
                                           GiftCase{6, 2, 2, 1, 1},    // item 1 offered, never claimed
                                           GiftCase{6, 1, 2, 1, 1},    // late, in order: item 1 next
                                           GiftCase{2, 1, 2, -1, 2},   // item 1 placed: not twice
                                           GiftCase{5, 3, 3, -1, 2}),  // done: stays 3
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ChestProgress, FirstPlayWalksTheGiftStateZeroOneTwoThree) {
    Enter();
    std::vector<int> states;
    for (int level = 1; level <= 3; ++level) {
        WinAndNext();
        Seconds(1.2f);
        ASSERT_TRUE(Press("Btn_ChestNext"));
        states.push_back(PrefsUtils::Free());
        ASSERT_TRUE(Until([&] { return !Gm().IsWait(); }));
        if (PrefsUtils::Free() == 3) continue;
        // The offer takes the screen; placing the item brings the board back.
        EXPECT_FALSE(Obj("Ingame").activeSelf());
        ASSERT_TRUE(Until([&] { return scene->ui().ButtonPoint("Btn_Claim").has_value(); }, 2.f));
        ASSERT_TRUE(Press("Btn_Claim"));
        ASSERT_TRUE(
            Until([&] { return Obj("Ingame").activeSelf() && !refs.levelManager->tubes.empty(); }, 5.f));
        Seconds(1.5f);  // the flight back to the board
    }
    EXPECT_EQ(states, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(engine::Prefs::GetInt("unlocked_deco_1", -1), 1);
    EXPECT_EQ(PrefsUtils::LastDecoration(), 1) << "both gift items placed";
    EXPECT_TRUE(Obj("Ingame").activeSelf());
}

// The tutorial hand after Next: only in new mode at Level1 = 2 with the camera at the board.
struct TutCase {
    const char* mode;
    int levelBefore;
    bool shown;
};

class TutorialHand : public chesttest::ChestScene, public ::testing::WithParamInterface<TutCase> {};

TEST_P(TutorialHand, ComesBackOnlyInNewModeAtLevelTwo) {
    const TutCase c = GetParam();
    PrefsUtils::Free(3);
    // The new-mode level file key itself; in classic it stays at 2 while the classic level moves.
    engine::Prefs::SetInt("Level", c.levelBefore);
    PrefsUtils::CurrentLevel2(c.levelBefore);
    Enter(c.mode);
    WinAndNext();
    ASSERT_TRUE(Press("Btn_ChestNext"));
    EXPECT_EQ(refs.levelManager->tutTap->activeSelf(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Modes, TutorialHand,
                         ::testing::Values(TutCase{"Btn_NewMode", 1, true}, TutCase{"Btn_NewMode", 2, false},
                                           TutCase{"Btn_Classic", 2, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
