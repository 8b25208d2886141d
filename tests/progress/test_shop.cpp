// The shop through its buttons: prices per tab, the random unlock and its highlight, the skin in
// use, the sold-out face, free coins for a video, input held while the highlight runs, and the
// way out (close reloads the level with the skin, the win and Escape hide it).
#include <algorithm>
#include <climits>
#include <set>

#include "app/assets/assets.h"
#include "app/ui_driver.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "progress/pack.h"
#include "save/prefs_utils.h"
#include "progress/shop_ui.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/tube.h"
#include "shell/shell_fixture.h"

namespace {
using decant::PrefsUtils;

class Shop : public shelltest::GameSceneTest {
  protected:
    void Enter(const char* button = "Btn_NewMode") {
        ASSERT_TRUE(Press(button));
        ASSERT_TRUE(Until([&] { return !refs.levelManager->tubes.empty() && !Gm().IsWait(); }));
    }
    void Open() {
        ASSERT_TRUE(Press("Btn_Shop"));
        ASSERT_TRUE(Ui().gameObject().activeSelf());
    }
    // One pour from the win: the shop opens while it runs, and the win comes under the shop.
    void OpenDuringTheWinningPour() {
        std::filesystem::create_directories(g.dataDir / "Level_2");
        ASSERT_TRUE(engine::file::WriteAllText(
            g.dataDir / "Level_2" / ("Level_" + std::to_string(PrefsUtils::Level1()) + ".txt"),
            R"({"requireData":[{"_items":[0,0,0,0]},{"_items":[0,0,0,0]},{"_items":[0,0,0,0]}],)"
            R"("data":[{"_items":[0,0,0,0]},{"_items":[1,1,1,0]},{"_items":[1,0,0,0]}]})"));
        Enter();
        for (int tube : {2, 1}) {
            auto p = decant::BoardView(refs).TubePoint(tube);
            ASSERT_TRUE(p);
            scene->input().QueuePointerDown(*p);
            Frames(1);
            scene->input().QueuePointerUp(*p);
            Frames(1);
        }
        ASSERT_TRUE(refs.levelManager->isMove());
        Open();
        ASSERT_TRUE(Until([&] { return Gm().IsWin(); }, 3.f));
    }
    void Coins(int n) { engine::Prefs::SetInt("Money", n); }
    // Presses the random unlock and lets the highlight run out.
    void Unlock() {
        ASSERT_TRUE(Press("Btn_ShopRandom"));
        ASSERT_TRUE(Until([&] { return !Ui().isWaitRandom; }, 20.f));
    }
    decant::GameManager& Gm() { return *refs.gameManager; }
    decant::ShopUI& Ui() { return *refs.shop; }
    engine::Button& Cell(int i) { return Btn("ShopCell_" + std::to_string(i)); }
    // The random button's faces: "Caption", "Coin", "Price" normally, "SoldOut" once nothing is left.
    engine::GameObject& RandomPart(const char* name) { return *Obj("Btn_ShopRandom").Find(name); }
    std::string Price() { return Ui().coinRandom->text; }
    std::string CoinSprite() { return RandomPart("Coin").GetComponent<engine::Image>()->sprite; }
    // The cell whose centre the highlight frame sits on, or -1.
    int HighlightCell() {
        auto* frame = Obj("RandomHighlight").GetComponent<engine::UIElement>();
        for (int i = 0; i < 9; ++i)
            if (glm::distance(frame->Rect().Center(), Cell(i).Rect().Center()) < 0.5f) return i;
        return -1;
    }
    bool NormalFace() {
        return RandomPart("Caption").activeSelf() && RandomPart("Coin").activeSelf() &&
               RandomPart("Price").activeSelf() && !RandomPart("SoldOut").activeSelf() &&
               Btn("Btn_ShopRandom").interactable;
    }
};

TEST_F(Shop, OpensFromThePlayScreenOnTheTubeTabAndHoldsTheBoard) {
    Enter();
    Open();
    EXPECT_TRUE(Gm().IsWait());
    EXPECT_FALSE(Ui().isDeco);
    EXPECT_EQ(Btn("Btn_ShopTabSkins").normalSprite, "Button_tab_shop");
    EXPECT_EQ(Btn("Btn_ShopTabDeco").normalSprite, "a");
    EXPECT_EQ(Obj("Btn_ShopTabSkins").Find("Icon")->GetComponent<engine::Image>()->sprite, "icon_tube");
    EXPECT_EQ(Obj("Btn_ShopTabDeco").Find("Icon")->GetComponent<engine::Image>()->sprite, "icon_deco_bg");
    // A fresh save: skin 1 in use, badge 1 owned, everything else locked.
    EXPECT_EQ(Cell(0).normalSprite, "store_selected_skin");
    EXPECT_EQ(Obj("ShopCell_0").Find("Item")->GetComponent<engine::Image>()->sprite, "Tube_1");
    for (int i = 1; i < 9; ++i) {
        EXPECT_EQ(Cell(i).normalSprite, "store_locked_skin") << i;
        EXPECT_TRUE(Obj("ShopCell_" + std::to_string(i)).Find("Mark")->activeSelf()) << i;
        EXPECT_FALSE(
            Obj("ShopCell_" + std::to_string(i)).Find("Item")->GetComponent<engine::Image>()->enabled());
    }
    ASSERT_TRUE(Press("Btn_ShopTabDeco"));
    EXPECT_TRUE(Ui().isDeco);
    EXPECT_EQ(Btn("Btn_ShopTabDeco").normalSprite, "Button_tab_shop");
    EXPECT_EQ(Obj("Btn_ShopTabDeco").Find("Icon")->GetComponent<engine::Image>()->sprite, "icon_deco");
    EXPECT_EQ(Cell(0).normalSprite, "store_unlocked_skin");
    EXPECT_EQ(Obj("ShopCell_0").Find("Item")->GetComponent<engine::Image>()->sprite, "Deco_1");
    // The open tab takes no presses; the other one does.
    EXPECT_FALSE(Btn("Btn_ShopTabDeco").raycastTarget);
    EXPECT_TRUE(Btn("Btn_ShopTabSkins").raycastTarget);
    // Every item picture the cells name is painted by the atlas.
    for (const auto& name : {"Tube_1", "Tube_9", "Deco_1", "Deco_9", "a", "shop_highlight", "lock"}) {
        const auto& names = decant::assets::SpriteNames();
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST_F(Shop, FreshSaveWithFiveThousandCoinsUnlocksOneSkinAndPutsItInUse) {
    Coins(5000);
    Enter();
    Open();
    EXPECT_EQ(Price(), "3000");
    EXPECT_EQ(Btn("Btn_ShopRandom").normalSprite, "unlock_random");
    EXPECT_EQ(CoinSprite(), "Money");
    Unlock();
    EXPECT_EQ(PrefsUtils::Money(), 2000);
    EXPECT_EQ(PrefsUtils::CountGetTubeRandom(), 1);
    const int won = PrefsUtils::CurrentTubeId();
    EXPECT_TRUE(won == 2 || won == 4 || won == 5 || won == 6) << won;
    EXPECT_EQ(PrefsUtils::TubeState(won), 2);
    EXPECT_EQ(PrefsUtils::TubeState(1), 1);
    EXPECT_EQ(Cell(won - 1).normalSprite, "store_selected_skin");
    EXPECT_EQ(Cell(0).normalSprite, "store_unlocked_skin");
    EXPECT_EQ(Price(), "3750");
    // 2000 left: the button looks grey.
    EXPECT_EQ(Btn("Btn_ShopRandom").normalSprite, "bt_decorate_grey");
    EXPECT_EQ(CoinSprite(), "Money_grey");
    auto e = Events();
    EXPECT_EQ(std::count(e.begin(), e.end(), "random_glass"), 1);
    // Too few coins now: the press does nothing.
    ASSERT_TRUE(Press("Btn_ShopRandom"));
    EXPECT_FALSE(Ui().isWaitRandom);
    EXPECT_EQ(PrefsUtils::Money(), 2000);
}

TEST_F(Shop, TheTwoTabsCountTheirUnlocksApart) {
    Coins(40000);
    Enter();
    Open();
    for (int i = 0; i < 3; ++i) Unlock();
    EXPECT_EQ(Price(), "5250");
    ASSERT_TRUE(Press("Btn_ShopTabDeco"));
    EXPECT_EQ(Price(), "3000");
    const int before = PrefsUtils::Money();
    Unlock();
    EXPECT_EQ(PrefsUtils::Money(), before - 3000);
    EXPECT_EQ(PrefsUtils::CountGetDecoRandom(), 1);
    EXPECT_EQ(Price(), "3750");
    ASSERT_TRUE(Press("Btn_ShopTabSkins"));
    EXPECT_EQ(Price(), "5250");
    EXPECT_EQ(PrefsUtils::Money(), 40000 - 3000 - 3750 - 4500 - 3000);
}

TEST_F(Shop, SkinThreeIsNeverThePrizeButTheHighlightPassesOverItAndTheDecoys) {
    Enter();
    Open();
    std::set<int> prizes, visited;
    for (int round = 0; round < 24; ++round) {
        for (int id = 2; id <= 9; ++id) engine::Prefs::SetInt(PrefsUtils::TubeKey(id), 0);
        engine::Prefs::SetInt(PrefsUtils::TubeKey(1), 2);
        PrefsUtils::CurrentTubeId(1);
        Coins(100000);
        ASSERT_TRUE(Press("Btn_ShopRandom"));
        ASSERT_TRUE(Ui().isWaitRandom);
        while (Ui().isWaitRandom) {
            if (Obj("RandomHighlight").activeSelf()) {
                const int cell = HighlightCell();
                ASSERT_GE(cell, 0) << "the highlight is off the grid";
                visited.insert(cell + 1);
            }
            Frames(1);
        }
        prizes.insert(PrefsUtils::CurrentTubeId());
        EXPECT_FALSE(Obj("RandomHighlight").activeSelf());
    }
    EXPECT_EQ(prizes, (std::set<int>{2, 4, 5, 6}));
    for (int id : {3, 7, 8, 9}) EXPECT_TRUE(visited.contains(id)) << id;
}

TEST_F(Shop, TheHighlightHops3LMinusOneTimesThenBlinksOnThePrize) {
    // One candidate left (skin 6): L = 1 + the four decoys, so 14 hops of 0.1 s, then 0.4 s.
    for (int id : {2, 4, 5}) engine::Prefs::SetInt(PrefsUtils::TubeKey(id), 1);
    Coins(3000);
    Enter();
    Open();
    ASSERT_TRUE(Press("Btn_ShopRandom"));
    int frames = 0;
    std::vector<bool> shown{Obj("RandomHighlight").activeSelf()};
    while (Ui().isWaitRandom && frames < 600) {
        Frames(1);
        ++frames;
        shown.push_back(Obj("RandomHighlight").activeSelf());
    }
    EXPECT_EQ(PrefsUtils::CurrentTubeId(), 6);
    EXPECT_EQ(PrefsUtils::Money(), 0);
    // 1.8 s in all: 14 hops of six frames, four blinks.
    EXPECT_NEAR(frames, 108, 6);
    // Shown while hopping; at the end off, on, off, on, then hidden with the unlock over.
    int changes = 0;
    for (size_t i = 1; i < shown.size(); ++i) changes += shown[i] != shown[i - 1];
    EXPECT_TRUE(shown.front());
    EXPECT_FALSE(shown.back());
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(HighlightCell(), 5);
}

// Skins 3, 7, 8 and 9 are never drawn: with 2, 4, 5 and 6 owned the skins tab has nothing left to
// give, and says so as the badge tab does.
TEST_F(Shop, NothingLeftToDrawOnTheSkinsTabShowsSoldOutAndChargesNothing) {
    for (int id : {2, 4, 5, 6}) engine::Prefs::SetInt(PrefsUtils::TubeKey(id), 1);
    Coins(9000);
    Enter();
    Open();
    Frames(1);
    EXPECT_FALSE(NormalFace());
    EXPECT_TRUE(RandomPart("SoldOut").activeSelf());
    EXPECT_FALSE(Btn("Btn_ShopRandom").interactable);
    EXPECT_EQ(Btn("Btn_ShopRandom").normalSprite, "bt_decorate_grey");
    Press("Btn_ShopRandom");
    EXPECT_FALSE(Ui().isWaitRandom);
    EXPECT_FALSE(Obj("RandomHighlight").activeSelf());
    EXPECT_EQ(PrefsUtils::Money(), 9000);
    EXPECT_EQ(PrefsUtils::CountGetTubeRandom(), 0);
    EXPECT_EQ(PrefsUtils::CurrentTubeId(), 1);
}

TEST_F(Shop, AllNineBadgesShowTheSoldOutFaceOneFrameAfterTheTabOpens) {
    for (int id = 1; id <= 9; ++id) engine::Prefs::SetInt(PrefsUtils::DecoKey(id), 1);
    Coins(9000);
    Enter();
    Open();
    auto p = *scene->ui().ButtonPoint("Btn_ShopTabDeco");
    scene->input().QueuePointerDown(p);
    Frames(1);
    scene->input().QueuePointerUp(p);
    Frames(1);  // the tab opens in this frame
    ASSERT_TRUE(Ui().isDeco);
    EXPECT_TRUE(NormalFace());
    Frames(1);
    EXPECT_FALSE(RandomPart("Caption").activeSelf());
    EXPECT_FALSE(RandomPart("Price").activeSelf());
    EXPECT_TRUE(RandomPart("SoldOut").activeSelf());
    EXPECT_FALSE(Btn("Btn_ShopRandom").interactable);
    EXPECT_EQ(Btn("Btn_ShopRandom").normalSprite, "bt_decorate_grey");
    ASSERT_TRUE(Press("Btn_ShopRandom"));
    EXPECT_EQ(PrefsUtils::Money(), 9000);
    // The tube tab has no sold-out face.
    ASSERT_TRUE(Press("Btn_ShopTabSkins"));
    Frames(1);
    EXPECT_TRUE(NormalFace());
}

TEST_F(Shop, AnUnlockThatLeavesTooFewCoinsForTheNextTurnsTheButtonGrey) {
    // Enough for this unlock's 3000 and, after it, for another at the old price, not at 3750.
    Coins(6500);
    Enter();
    Open();
    EXPECT_EQ(Btn("Btn_ShopRandom").normalSprite, "unlock_random");
    Unlock();
    EXPECT_EQ(PrefsUtils::Money(), 3500);
    EXPECT_EQ(Price(), "3750");
    EXPECT_EQ(Btn("Btn_ShopRandom").normalSprite, "bt_decorate_grey");
    EXPECT_EQ(CoinSprite(), "Money_grey");
}

TEST_F(Shop, TheLastBadgeTurnsTheButtonToSoldOut) {
    for (int id = 1; id <= 8; ++id) engine::Prefs::SetInt(PrefsUtils::DecoKey(id), 1);
    Coins(3000);
    Enter();
    Open();
    ASSERT_TRUE(Press("Btn_ShopTabDeco"));
    EXPECT_TRUE(NormalFace());
    Unlock();
    EXPECT_EQ(PrefsUtils::DecoState(9), 1);
    EXPECT_TRUE(RandomPart("SoldOut").activeSelf());
    EXPECT_FALSE(Btn("Btn_ShopRandom").interactable);
}

TEST_F(Shop, TappingACellPutsOnlyAnOwnedSkinInUse) {
    engine::Prefs::SetInt(PrefsUtils::TubeKey(4), 1);
    Enter();
    Open();
    struct Case {
        const char* what;
        int cell;
        int inUse;  // CurrentTubeId after the tap
    };
    for (const Case& c :
         {Case{"the skin in use", 0, 1}, Case{"a locked skin", 1, 1}, Case{"skin 3, locked", 2, 1},
          Case{"an owned skin", 3, 4}, Case{"the old skin again", 0, 1}}) {
        ASSERT_TRUE(Press("ShopCell_" + std::to_string(c.cell))) << c.what;
        EXPECT_EQ(PrefsUtils::CurrentTubeId(), c.inUse) << c.what;
        EXPECT_EQ(PrefsUtils::TubeState(c.inUse), 2) << c.what;
        EXPECT_EQ(Cell(c.inUse - 1).normalSprite, "store_selected_skin") << c.what;
        EXPECT_EQ(PrefsUtils::TubeState(2), 0) << c.what;
    }
    EXPECT_EQ(PrefsUtils::TubeState(4), 1);
    EXPECT_EQ(Cell(3).normalSprite, "store_unlocked_skin");
    // On the badge tab a tap on an owned cell changes no skin.
    ASSERT_TRUE(Press("Btn_ShopTabDeco"));
    ASSERT_TRUE(Press("ShopCell_3"));
    ASSERT_TRUE(Press("ShopCell_0"));
    EXPECT_EQ(PrefsUtils::CurrentTubeId(), 1);
    EXPECT_EQ(PrefsUtils::TubeState(4), 1);
}

TEST_F(Shop, AVideosThousandCoinsTurnTheButtonFromGreyToNormalAtOnce) {
    Coins(2500);
    Enter();
    Open();
    EXPECT_EQ(Btn("Btn_ShopRandom").normalSprite, "bt_decorate_grey");
    // No video to show: the button takes no press, no coins.
    EXPECT_FALSE(Btn("Btn_ShopFreeCoins").interactable);
    Press("Btn_ShopFreeCoins");
    Frames(5);
    EXPECT_EQ(PrefsUtils::Money(), 2500);
    testenv::TestEnv::AdsNow(true);
    Frames(2);
    ASSERT_TRUE(Press("Btn_ShopFreeCoins"));
    ASSERT_TRUE(Until([] { return PrefsUtils::Money() == 3500; }, 1.f));
    EXPECT_EQ(Btn("Btn_ShopRandom").normalSprite, "unlock_random");
    EXPECT_EQ(CoinSprite(), "Money");
    EXPECT_TRUE(Obj("ShopCoinFx").activeSelf());
    auto e = Events();
    EXPECT_EQ(std::count(e.begin(), e.end(), "click_get_money_in_shop"), 1);
    // A video closed early pays nothing.
    testenv::TestEnv::AdsNow(true, true);
    ASSERT_TRUE(Press("Btn_ShopFreeCoins"));
    Frames(10);
    EXPECT_EQ(PrefsUtils::Money(), 3500);
}

TEST_F(Shop, WhileTheHighlightRunsOnlyCellTapsGetThrough) {
    engine::Prefs::SetInt(PrefsUtils::TubeKey(4), 1);
    Coins(10000);
    testenv::TestEnv::AdsNow(true);
    Enter();
    Open();
    ASSERT_TRUE(Press("Btn_ShopRandom"));
    ASSERT_TRUE(Ui().isWaitRandom);
    const int won = PrefsUtils::CurrentTubeId();
    for (const char* b : {"Btn_ShopTabDeco", "Btn_ShopClose", "Btn_ShopFreeCoins", "Btn_ShopRandom"})
        ASSERT_TRUE(Press(b)) << b;
    Frames(5);
    EXPECT_TRUE(Ui().isWaitRandom);
    EXPECT_FALSE(Ui().isDeco);
    EXPECT_TRUE(Ui().gameObject().activeSelf());
    EXPECT_EQ(PrefsUtils::Money(), 7000);
    EXPECT_EQ(PrefsUtils::CountGetTubeRandom(), 1);
    // Escape is the close button too.
    scene->input().QueueKeyDown(engine::Key::Escape);
    Frames(1);
    EXPECT_TRUE(Ui().gameObject().activeSelf());
    // Owned skins can still be chosen.
    ASSERT_TRUE(Press("ShopCell_3"));
    EXPECT_EQ(PrefsUtils::CurrentTubeId(), 4);
    EXPECT_EQ(PrefsUtils::TubeState(won), 1);
    ASSERT_TRUE(Until([&] { return !Ui().isWaitRandom; }, 20.f));
    ASSERT_TRUE(Press("Btn_ShopTabDeco"));
    EXPECT_TRUE(Ui().isDeco);
}

class ShopClose : public Shop, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShopClose, ReloadsTheLevelOfTheModeWithTheSkinInUse) {
    Coins(3000);
    Enter(GetParam());
    const int level = PrefsUtils::checkmode() ? PrefsUtils::Level1() : PrefsUtils::Level();
    Open();
    Unlock();
    const int skin = PrefsUtils::CurrentTubeId();
    ASSERT_NE(skin, 1);
    auto glassOf = [](decant::Tube* t) {
        return t->gameObject().Find("glass")->GetComponent<engine::MeshRenderer>()->mesh;
    };
    // The board keeps the old skin until the shop closes.
    EXPECT_EQ(glassOf(refs.levelManager->tubes.front()), decant::assets::TubeGlassMesh(1));
    const uint64_t loads = refs.levelManager->LoadCount();
    ASSERT_TRUE(Press("Btn_ShopClose"));
    EXPECT_FALSE(Ui().gameObject().activeSelf());
    // The play screen comes back, not the room's controls.
    EXPECT_TRUE(Obj("Ingame").activeSelf());
    EXPECT_FALSE(Obj("HomeView").activeSelf());
    EXPECT_EQ(refs.levelManager->LoadCount(), loads + 1);
    EXPECT_EQ(PrefsUtils::checkmode() ? PrefsUtils::Level1() : PrefsUtils::Level(), level);
    ASSERT_TRUE(Until([&] { return !Gm().IsWait(); }));
    for (decant::Tube* t : refs.levelManager->tubes)
        EXPECT_EQ(glassOf(t), decant::assets::TubeGlassMesh(skin));
}

INSTANTIATE_TEST_SUITE_P(BothModes, ShopClose, ::testing::Values("Btn_NewMode", "Btn_Classic"),
                         [](const auto& info) { return std::string(info.param).substr(4); });

TEST_F(Shop, TheWinHidesTheShopAndShowingItAgainClearsACutShortUnlock) {
    PrefsUtils::Free(3);  // no gift item offer after the chest screen
    Coins(3000);
    OpenDuringTheWinningPour();
    // The win pays its coins at once; the unlock's price comes off the rest.
    const int winCoins = PrefsUtils::Money() - 3000;
    ASSERT_TRUE(Press("Btn_ShopTabDeco"));
    ASSERT_TRUE(Press("Btn_ShopRandom"));
    ASSERT_TRUE(Ui().isWaitRandom);
    ASSERT_TRUE(Until([&] { return !Ui().gameObject().activeSelf(); }, 2.f));
    // Cut short: the unlock stays paid and the flag stays set until the shop shows again.
    EXPECT_TRUE(Ui().isWaitRandom);
    EXPECT_EQ(PrefsUtils::Money(), winCoins);
    EXPECT_EQ(PrefsUtils::CountGetDecoRandom(), 1);
    ASSERT_TRUE(Until([&] { return Obj("WinPanel").activeSelf(); }, 5.f));
    Frames(1);
    ASSERT_TRUE(Press("Btn_Next"));
    ASSERT_TRUE(Press("Btn_ChestNext"));  // the chest progress screen comes between
    ASSERT_TRUE(Until([&] { return !Gm().IsWait() && scene->ui().ButtonPoint("Btn_Shop").has_value(); }));
    EXPECT_TRUE(Ui().isWaitRandom);
    Open();
    EXPECT_FALSE(Ui().isWaitRandom);
    EXPECT_FALSE(Ui().isDeco);
    EXPECT_FALSE(Obj("RandomHighlight").activeSelf());
    EXPECT_TRUE(Gm().IsWait());
    // Escape closes it like its close button.
    scene->input().QueueKeyDown(engine::Key::Escape);
    Frames(1);
    EXPECT_FALSE(Ui().gameObject().activeSelf());
    EXPECT_FALSE(Gm().IsWait());
}

// Closing the shop reloads the level with the skin in use; while a win is pending the win panel's
// Next does that, or the panel would open over a fresh board.
TEST_F(Shop, ClosedWhileAWinIsPendingItLoadsNoLevel) {
    OpenDuringTheWinningPour();
    const uint64_t loads = refs.levelManager->LoadCount();
    ASSERT_TRUE(Press("Btn_ShopClose"));
    EXPECT_FALSE(Ui().gameObject().activeSelf());
    EXPECT_EQ(refs.levelManager->LoadCount(), loads);
    ASSERT_TRUE(Until([&] { return Obj("WinPanel").activeSelf(); }, 5.f));
    Frames(1);
    ASSERT_TRUE(Press("Btn_Next"));
    EXPECT_EQ(refs.levelManager->LoadCount(), loads + 1);
}

}  // namespace

namespace {
// A saved unlock count near the int limit (a damaged save) keeps the price at the limit: it never
// wraps to a negative price that would pay the player for buying.
TEST(ShopPrice, SavedCountsNearTheLimitHoldThePriceThere) {
    testenv::TestEnv env;
    for (int count : {0, 1, 2'862'800, INT_MAX}) {
        PrefsUtils::CountGetTubeRandom(count);
        PrefsUtils::CountGetDecoRandom(count);
        const long long expected = std::min<long long>(3000 + 750LL * count, INT_MAX);
        EXPECT_EQ(decant::ShopUI::PriceOf(false), expected) << count;
        EXPECT_EQ(decant::ShopUI::PriceOf(true), expected) << count;
    }
}
}  // namespace
