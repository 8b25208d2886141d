// The decorated room through its buttons: the option grid's auto-selection and pages, the price,
// the buy and claim steps (money equal to the price, gifts, the rewarded-ad bonus, the sixteenth
// item), the markers, the camera views after a claim, the restore at start and the base
// decoration's chairs.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ads/ads_helper.h"
#include "decoration/set_controller.h"
#include "platform/touch_camera.h"
#include "puzzle/level_manager.h"
#include "decoration/room_fixture.h"
#include "shell/camera_transition.h"

namespace {
using roomtest::BgController;
using roomtest::PrefsUtils;

// ---- the option grid ----------------------------------------------------------------------------

struct GridCase {
    // Becomes the suffix of the test's name through the lambda at the end of the instantiation, so
    // it must be unique and hold only characters googletest accepts there: letters and digits, no
    // spaces or dashes.
    const char* name;
    // Item indexes recorded as placed before the scene is built; gaps are allowed, and an empty
    // list means nothing is placed.
    std::vector<int> placed;
    // The expected results: the item the grid picks by itself and the page it opens on. With four
    // cells a page, page is selected / 4, so item 6 goes with page 1.
    int selected, page;
};

class GridOpens : public roomtest::RoomTest, public ::testing::WithParamInterface<GridCase> {
  protected:
    // Repeats the work of Place because that helper takes an initializer_list and the parameter
    // holds a vector. The size is cast to int before 1 is subtracted, so an empty list stores -1.
    // The stored number is a count less one, not the highest item: {0, 2, 6, 10, 14} stores 4.
    void Save() override {
        for (int i : GetParam().placed) engine::Prefs::SetInt(BgController::UnlockKey(i), i);
        PrefsUtils::LastDecoration(static_cast<int>(GetParam().placed.size()) - 1);
    }
};

// Each row starts from its own saved records and only opens decorate mode, so every value checked
// comes from the grid's automatic choice. For item 6 the price is 50 + 155 * 6 = 980, the page is
// 1, cells 4 to 7 are active, and both page buttons show.
TEST_P(GridOpens, OnThePageOfTheFirstItemToPlaceWithItsPrice) {
    const GridCase c = GetParam();
    OpenDecorate();
    EXPECT_EQ(PrefsUtils::CurrenselectDeco(), c.selected);
    EXPECT_EQ(PrefsUtils::CurrentPrice(), 50 + 155 * c.selected);
    EXPECT_EQ(Grid().curTab, c.page);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Obj("Btn_Cell" + std::to_string(i)).activeSelf(), i / 4 == c.page) << "cell " << i;
    EXPECT_EQ(Shown("Btn_GridBack"), c.page > 0);
    EXPECT_EQ(Shown("Btn_GridNext"), c.page < 3);
    EXPECT_EQ(Obj("DecoPrice").GetComponent<engine::Label>()->text, std::to_string(50 + 155 * c.selected));
}

// The rows follow one rule: take the first item not placed, but if it sits in slot 1 of its page,
// prefer the first free slot-2 cell from there on. With items 0 to 4 placed, cell 5 is next but
// yields to 6. With 0, 2, 6, 10 and 14 placed no slot-2 cell is free, so cell 1 itself is picked.
// A change to the selection order has to be worked through all the rows.
INSTANTIATE_TEST_SUITE_P(
    Room, GridOpens,
    ::testing::Values(
        // Gifts over and never placed: item 0 is for sale like any other, not shown as owned.
        GridCase{"GiftsLost", {}, 0, 0},
        // Cell 1 (slot 1) gives way to cell 2 (slot 2).
        GridCase{"ItemZeroPlaced", {0}, 2, 0}, GridCase{"GiftsPlaced", {0, 1}, 2, 0},
        // With cell 2 placed, the next slot-2 cell replaces cell 1, even on a later page.
        GridCase{"SlotTwoTaken", {0, 2}, 6, 1}, GridCase{"OnlyCellOneLeftOnItsPage", {0, 2, 6, 10, 14}, 1, 0},
        GridCase{"FirstPageFull", {0, 1, 2, 3}, 4, 1}, GridCase{"SecondPageSlotTwo", {0, 1, 2, 3, 4}, 6, 1},
        GridCase{"LastItemLeft", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 15, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Adds no saved items or money, so its tests run with decorating open and an empty room.
class Room : public roomtest::RoomTest {};

TEST_F(Room, PageButtonsWalkThePagesAndSelectOnEach) {
    OpenDecorate();
    ASSERT_EQ(Grid().curTab, 0);
    EXPECT_FALSE(Shown("Btn_GridBack"));
    // Read after the grid has opened on page 0, so the offsets below are relative to wherever the
    // layout put it. Page 3 is expected at x0 - 1740.
    const float x0 = Grid().transform().LocalPosition().x;
    for (int page = 1; page <= 3; ++page) {
        ASSERT_TRUE(Press("Btn_GridNext"));
        EXPECT_EQ(Grid().curTab, page);
        EXPECT_FLOAT_EQ(Grid().transform().LocalPosition().x, x0 - 580.f * page);
        // A later refresh looks at this page only: its first locked cell becomes the selection.
        EXPECT_EQ(PrefsUtils::CurrenselectDeco(), 4 * page + (page == 0 ? 2 : 0));
        EXPECT_TRUE(Obj("Btn_Cell" + std::to_string(4 * page)).activeSelf());
        EXPECT_FALSE(Obj("Btn_Cell" + std::to_string(4 * page - 4)).activeSelf());
    }
    EXPECT_FALSE(Shown("Btn_GridNext")) << "page 3 is the last";
    ASSERT_TRUE(Press("Btn_GridBack"));
    EXPECT_EQ(Grid().curTab, 2);
    // Going back lands exactly on page 2's offset, which shows that the position follows the page
    // number in both directions.
    EXPECT_FLOAT_EQ(Grid().transform().LocalPosition().x, x0 - 580.f * 2);

    // A cell's own button selects it and sets its price.
    ASSERT_TRUE(Press("Btn_Cell10"));
    // Page 2 holds cells 8 to 11, so cell 10 can be pressed without another page change. The
    // manual choice replaces the automatic one, which was item 8.
    EXPECT_EQ(PrefsUtils::CurrenselectDeco(), 10);
    EXPECT_EQ(PrefsUtils::CurrentPrice(), 50 + 155 * 10);
    EXPECT_EQ(Obj("Btn_Cell10").GetComponent<engine::Button>()->sprite, "store_selected_skin");
    EXPECT_EQ(Obj("Btn_Cell9").GetComponent<engine::Button>()->sprite, "store_locked_skin");
}

// Models, poses and cells share one index: child k of Models belongs to cell k and takes its scale
// from kPoses[k]. Reordering one of them without the others would put the wrong model or size in a
// cell.
TEST_F(Room, EachCellHoldsItsItemsModelOnTheUiLayer) {
    OpenDecorate();
    auto& models = Obj("Models");
    ASSERT_EQ(models.ChildCount(), 16);
    for (int k = 0; k < 16; ++k) {
        auto& holder = *models.Child(k).Find("Frame/Holder");
        const auto& pose = decant::spawnOption::kPoses[k];
        EXPECT_FLOAT_EQ(holder.transform().LocalScale().x, pose.s) << k;
        ASSERT_EQ(holder.ChildCount(), 1) << k;
        // The layer is read from the model itself, not from its holder, so setting the layer on
        // the holder alone would not pass.
        EXPECT_EQ(holder.Child(0).Layer(), decant::kUILayer) << k;
        EXPECT_EQ(models.Child(k).activeSelf(), k / 4 == 0) << "the model shows with its cell " << k;
    }
}

// ---- buying and claiming ------------------------------------------------------------------------

class MoneyEqualToPrice : public roomtest::RoomTest {
    void Save() override {
        // With items 0 and 1 recorded the grid picks item 2, whose price is 50 + 155 * 2 = 360.
        Place({0, 1});
        PrefsUtils::Money(360, "test");  // item 2's price
    }
};

// Follows one purchase from the grid to the next offer. The balance equals the price, so the check
// for enough money must accept equality. Paying happens at the decorate button and placing at the
// claim, which is why the balance is checked before the claim and the record after it.
TEST_F(MoneyEqualToPrice, BuysWithEveryCoinAndPlacesTheItem) {
    OpenDecorate();
    ASSERT_EQ(PrefsUtils::CurrenselectDeco(), 2);
    EXPECT_TRUE(Bg().IconPulsing());
    EXPECT_EQ(Obj("Btn_Decorate").Find("Icon")->GetComponent<engine::Image>()->sprite, "bt_decorate");
    EXPECT_FALSE(Obj("Btn_WatchAdUpgrade").activeSelf());

    ASSERT_TRUE(Press("Btn_Decorate"));
    EXPECT_EQ(PrefsUtils::Money(), 0);
    EXPECT_TRUE(Obj("BuyPanel").activeSelf());
    EXPECT_FALSE(Obj("DecoMode").activeSelf()) << "the panel has no way out but its claim";
    // The markers of the items still to place show; the placed ones do not.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Marker(i).activeSelf(), i >= 2) << i;
    auto& spot = *PanelSpots().points[2];
    EXPECT_EQ(spot.ChildCount(), 1) << "the bought item's model in the panel";

    ASSERT_TRUE(Press("Btn_Claim"));
    EXPECT_EQ(PrefsUtils::LastDecoration(), 2);
    // The key is spelled out here instead of built with UnlockKey, so a change to the saved name
    // fails the test. The value is the item's own index, and the default of -1 tells a missing
    // record from item 0.
    EXPECT_EQ(engine::Prefs::GetInt("unlocked_deco_2", -1), 2);
    EXPECT_TRUE(Item(2).activeSelf());
    EXPECT_FALSE(Marker(2).Find("Visible")->activeSelf());
    EXPECT_EQ(RoomModels(2), 0) << "the model comes after the spawn effect";
    Seconds(0.6f);
    EXPECT_EQ(RoomModels(2), 1);
    // The claim settles the paid amount. If it stayed above zero, the next start would refund an
    // item that is already placed.
    EXPECT_EQ(engine::Prefs::GetInt(BgController::kPaidKey, -1), 0);

    // Now short of money: grey look, the watch-ad offer, and a press does nothing.
    ASSERT_TRUE(Until([&] { return Obj("DecoPreview").activeSelf(); }, 3.f)) << "the preview reopens";
    ASSERT_TRUE(Press("Btn_PreviewUpgrade"));
    ASSERT_TRUE(Obj("DecoMode").activeSelf());
    EXPECT_EQ(PrefsUtils::CurrenselectDeco(), 3);
    EXPECT_FALSE(Bg().IconPulsing());
    EXPECT_EQ(Obj("Btn_Decorate").Find("Icon")->GetComponent<engine::Image>()->sprite, "bt_decorate_grey");
    EXPECT_TRUE(Shown("Btn_WatchAdUpgrade"));
    // Press returns true for a visible button even when it refuses the action, so the refusal has
    // to be read from the closed panel and the unchanged balance.
    ASSERT_TRUE(Press("Btn_Decorate"));
    EXPECT_FALSE(Obj("BuyPanel").activeSelf());
    EXPECT_EQ(PrefsUtils::Money(), 0);
}

// Item 2 costs 360, so 359 is the largest balance that must still be refused. Both tests below
// start from it, one with a video ready and one without.
class OneShortOfThePrice : public roomtest::RoomTest {
    void Save() override {
        Place({0, 1});
        PrefsUtils::Money(359, "test");
    }
};

// Buying after the ad bonus needs two presses on the claim. While isWatch is set, the first press
// only clears it and leaves the panel open; the second places the item. The coins leave once, at
// the decorate button: 359 + 1000 - 360 = 999, and neither claim press changes that.
TEST_F(OneShortOfThePrice, TheAdBonusPaysAndTheFirstClaimOnlyClearsIt) {
    OpenDecorate();
    ASSERT_TRUE(Press("Btn_Decorate"));
    EXPECT_FALSE(Obj("BuyPanel").activeSelf()) << "one coin short";

    // Declared before the connection because the callback holds a reference to it: locals are
    // destroyed in reverse order, so the connection ends first. The reason is copied into a
    // std::string since a string_view does not own its text.
    std::vector<std::pair<int, std::string>> book;
    engine::ScopedConnection<int, std::string_view> listen(
        PrefsUtils::onMoneyChanged, [&](int d, std::string_view r) { book.emplace_back(d, std::string(r)); });
    testenv::TestEnv::AdsNow(true);
    Frames(2);  // the button follows the video's readiness frame by frame
    ASSERT_TRUE(Press("Btn_WatchAdUpgrade"));
    ASSERT_TRUE(Until([&] { return Bg().isWatch; }, 3.f));
    EXPECT_EQ(PrefsUtils::Money(), 1359);
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0], std::make_pair(1000, std::string("bonus")));
    EXPECT_EQ(Count("watch_ad_to_upgrade"), 1);

    Frames(2);
    ASSERT_TRUE(Press("Btn_Decorate"));
    EXPECT_EQ(PrefsUtils::Money(), 999);
    ASSERT_TRUE(Until([&] { return Shown("Btn_Claim"); }, 1.f));
    ASSERT_TRUE(Press("Btn_Claim"));
    EXPECT_FALSE(Bg().isWatch);
    EXPECT_EQ(PrefsUtils::LastDecoration(), 1) << "the first press places nothing";
    EXPECT_TRUE(Shown("Btn_Claim")) << "the panel stays: the coins are not lost";
    ASSERT_TRUE(Press("Btn_Claim"));
    EXPECT_EQ(PrefsUtils::LastDecoration(), 2);
    EXPECT_TRUE(BgController::IsPlaced(2));
    EXPECT_EQ(PrefsUtils::Money(), 999);
    ASSERT_EQ(book.size(), 2u);
    // Two entries in all, the bonus and this one, show that the item was charged once and that the
    // claims moved no money.
    EXPECT_EQ(book[1], std::make_pair(-360, std::string("deco")));
}

TEST_F(OneShortOfThePrice, NoAdReadyMeansNoBonus) {
    OpenDecorate();
    // The button is there, and takes no press while no video is ready.
    EXPECT_TRUE(Shown("Btn_WatchAdUpgrade"));
    EXPECT_FALSE(Obj("Btn_WatchAdUpgrade").GetComponent<engine::Button>()->interactable);
    // The result is ignored on purpose: what counts is that a second later there is no bonus, no
    // isWatch and no event.
    Press("Btn_WatchAdUpgrade");
    Seconds(1.f);
    EXPECT_FALSE(Bg().isWatch);
    EXPECT_EQ(PrefsUtils::Money(), 359);
    EXPECT_EQ(Count("watch_ad_to_upgrade"), 0);
}

// Items 0 to 14 are recorded, leaving only item 15, at 50 + 155 * 15 = 2375.
class FifteenPlaced : public roomtest::RoomTest {
    void Save() override {
        PlaceFirst(15);
        PrefsUtils::Money(5000, "test");
    }
};

// Buys the last item and then visits the preview and decorate mode, which must both stop offering
// anything. The balance stays at 2625 to the end.
TEST_F(FifteenPlaced, TheSixteenthItemFillsTheRoom) {
    OpenDecorate();
    ASSERT_EQ(PrefsUtils::CurrenselectDeco(), 15);
    EXPECT_FALSE(Bg().full);
    BuyAndClaim();
    EXPECT_EQ(PrefsUtils::Money(), 5000 - 2375);
    Frames(1);
    EXPECT_TRUE(Bg().full);
    // The preview shows the room complete instead of its decorate button.
    ASSERT_TRUE(Until([&] { return Obj("DecoPreview").activeSelf(); }, 3.f));
    Frames(1);
    EXPECT_TRUE(Obj("DecoMax").activeSelf());
    EXPECT_EQ(Obj("DecoPreview").Find("Card/Title")->GetComponent<engine::Label>()->text, "All done!");
    EXPECT_EQ(Obj("DecoPreview").Find("Card/ItemName")->GetComponent<engine::Label>()->text, "")
        << "no item is coming";
    EXPECT_FALSE(Obj("Btn_PreviewUpgrade").activeSelf());
    ASSERT_TRUE(Press("Btn_PreviewClose"));
    EXPECT_TRUE(Obj("HomeView").activeSelf());

    // Nothing is left to buy, and decorate mode says so: no price, no pulse, nothing to press.
    OpenDecorate();
    EXPECT_FALSE(Bg().IconPulsing());
    EXPECT_FALSE(Shown("Btn_Decorate"));
    EXPECT_TRUE(Obj("RoomComplete").activeInHierarchy());
    // Here Press returns false because the button is not shown at all, unlike the grey button of a
    // player short of money, which can still be pressed without effect.
    EXPECT_FALSE(Press("Btn_Decorate"));
    EXPECT_FALSE(Obj("BuyPanel").activeSelf());
    EXPECT_EQ(PrefsUtils::Money(), 5000 - 2375);
}

// Only items 0 and 1 are placed. The 5000 coins must cover the longest test below, which buys
// items 3, 9 and 12 for 515 + 1445 + 1910 = 3870.
class GiftsAndFive : public roomtest::RoomTest {
    void Save() override {
        Place({0, 1});
        PrefsUtils::Money(5000, "test");
    }
};

// Item 5 is bought while 2, 3 and 4 are still open, so the number of placed items no longer names
// the next one: the claim has to use the selected index, and the preview has to ask for the grid's
// choice.
TEST_F(GiftsAndFive, OutOfOrderPlacementPlacesThatItemTheMarkersGoAndThePreviewNamesTheGridsPick) {
    OpenDecorate();
    ASSERT_TRUE(Press("Btn_GridNext"));
    ASSERT_TRUE(Press("Btn_Cell5"));
    ASSERT_TRUE(Press("Btn_Decorate"));
    for (int i = 2; i < 16; ++i)
        EXPECT_TRUE(Marker(i).activeSelf() && Marker(i).Find("Visible")->activeSelf()) << i;
    ASSERT_TRUE(Until([&] { return Shown("Btn_Claim"); }, 1.f));
    ASSERT_TRUE(Press("Btn_Claim"));
    EXPECT_TRUE(BgController::IsPlaced(5));
    // The markers showed where the items go during the purchase; after it none glows on.
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(Marker(i).activeSelf()) << i;
    // Three placed (0, 1, 5): the grid picks item 2 next, and so does the preview.
    ASSERT_TRUE(Until([&] { return Obj("DecoPreview").activeSelf(); }, 3.f));
    Frames(1);
    EXPECT_EQ(Obj("DecoPreview").Find("Card/ItemName")->GetComponent<engine::Label>()->text, "Bookshelf");
    for (int k = 0; k < 16; ++k) EXPECT_EQ(PanelSpots().previewSpots[k]->activeSelf(), k == 2) << k;
    EXPECT_EQ(PanelSpots().previewPoints[2]->ChildCount(), 1);
}

TEST_F(GiftsAndFive, AClaimFliesToTheCloseUpAndBack) {
    auto& ct = *refs.transition;
    OpenDecorate();
    ASSERT_TRUE(Press("Btn_GridNext"));
    ASSERT_TRUE(Press("Btn_Cell5"));
    BuyAndClaim();
    // The close-up poses are children of decoNew in item order, so child 5 is the pose for item 5.
    const glm::vec3 closeUp = refs.decoNew->Child(5).transform().Position();
    EXPECT_EQ(ct.currentView, &refs.decoNew->Child(5).transform());
    EXPECT_FALSE(refs.cameraObject->GetComponent<engine::TouchCamera>()->enabled());
    Seconds(1.4f);
    EXPECT_LT(glm::distance(CameraAt(), closeUp), 0.1f);
    Seconds(0.2f);
    EXPECT_EQ(ct.currentView, ct.views[0]) << "1.5 s after the move started, the target is pose 0";
    EXPECT_FALSE(Obj("HomeView").activeSelf());
    // The preview of the next item took the view at 1.5 s; the close-up's end 1 s later leaves it
    // there (test_room_flow.cpp), and the camera is back at the overview pose.
    Seconds(1.f);
    EXPECT_TRUE(Obj("DecoPreview").activeSelf());
    EXPECT_FALSE(Obj("HomeView").activeSelf());
    ASSERT_TRUE(Until([&] { return glm::distance(CameraAt(), ct.views[0]->Position()) < 1e-3f; }, 4.f));
}

// Item 8 is on page 2, hence two page presses. The camera position is compared exactly and without
// waiting, so the claim must set the overview pose at once, not fly to it.
TEST_F(GiftsAndFive, ItemsOfTheOverviewSkipTheCloseUp) {
    OpenDecorate();
    ASSERT_TRUE(Press("Btn_GridNext"));
    ASSERT_TRUE(Press("Btn_GridNext"));
    ASSERT_TRUE(Press("Btn_Cell8"));
    BuyAndClaim();
    EXPECT_EQ(CameraAt(), refs.transition->overviewPosition);
    EXPECT_TRUE(Obj("HomeView").activeSelf()) << "the room UI returns at once";
    EXPECT_TRUE(refs.cameraObject->GetComponent<engine::TouchCamera>()->enabled());
}

TEST_F(GiftsAndFive, SetsGetARoomModelAtEveryAnchorAndSmallPiecesSmallEffects) {
    OpenDecorate();
    std::map<int, float> burstScale;
    // Items 3, 9 and 12 lie on pages 0, 2 and 3. Item 2 is never bought, so each reopening starts
    // again on page 0 and the inner loop pages forward from there.
    for (int item : {3, 9, 12}) {
        while (Grid().curTab < item / 4) ASSERT_TRUE(Press("Btn_GridNext"));
        ASSERT_TRUE(Press("Btn_Cell" + std::to_string(item)));
        BuyAndClaim();
        engine::GameObject& anchor = Item(item).Child(1).Child(0);
        ASSERT_EQ(anchor.ChildCount(), 1) << "item " << item << ": the claim's burst";
        // Has to be read straight after the claim, because the burst removes itself from the
        // anchor when it ends.
        burstScale[item] = anchor.Child(0).transform().LocalScale().x;
        ASSERT_TRUE(Until([&] { return Obj("DecoPreview").activeSelf(); }, 4.f));
        // OpenDecorate starts from the home view, so the preview must be closed before the next
        // round.
        ASSERT_TRUE(Press("Btn_PreviewClose"));
        Seconds(3.f);
        // The burst is over and removed itself: placed items keep no dead effects.
        for (int a = 0; a < Item(item).Child(1).ChildCount(); ++a)
            EXPECT_EQ(Item(item).Child(1).Child(a).ChildCount(), 0) << "item " << item << " anchor " << a;
        OpenDecorate();
    }
    EXPECT_EQ(RoomModels(3), 3) << "three pictures: every child of the slot";
    EXPECT_EQ(RoomModels(9), 4) << "four chairs: every grandchild of the slot";
    EXPECT_EQ(RoomModels(12), 1);
    EXPECT_FLOAT_EQ(burstScale[12], 0.3f);
    EXPECT_FLOAT_EQ(burstScale[9], 1.f);
}

// ---- gifts ----------------------------------------------------------------------------------------

class Gift : public roomtest::RoomTest {
    // Replaces BeforeBuild itself, not Save, so the base's level and gift values are not written
    // and the player starts before decorating opens.
    void BeforeBuild() override { PrefsUtils::Money(40, "test"); }
};

// Runs the gift path, where no purchase comes first: skipping the level opens the panel with item
// 0, the claim places it for nothing, and play resumes without the preview.
TEST_F(Gift, SkippingToLevelTwoOffersItemZeroForNothingAndReturnsToPlay) {
    EXPECT_FALSE(Obj("Btn_DecoMode").GetComponent<engine::Button>()->interactable) << "not before level 3";
    ASSERT_TRUE(Press("Btn_NewMode"));
    ASSERT_TRUE(Until([&] { return !refs.levelManager->tubes.empty(); }, 3.f));
    testenv::TestEnv::AdsNow(true);
    Frames(2);  // the skip button follows the video's readiness frame by frame
    ASSERT_TRUE(Press("Btn_Skip"));
    ASSERT_TRUE(Until([&] { return Shown("Btn_Claim"); }, 3.f));
    EXPECT_EQ(PrefsUtils::Free(), 1);
    EXPECT_EQ(PrefsUtils::CurrenselectDeco(), 0);
    EXPECT_EQ(PanelSpots().points[0]->ChildCount(), 1) << "the gift's model";
    EXPECT_FALSE(refs.board->activeSelf()) << "the board hides behind the offer";
    // Taken before the claim so that the wait below sees only a load that the claim causes.
    const auto loads = refs.levelManager->LoadCount();

    ASSERT_TRUE(Press("Btn_Claim"));
    EXPECT_TRUE(Item(0).activeSelf());
    EXPECT_EQ(PrefsUtils::LastDecoration(), 0);
    EXPECT_EQ(PrefsUtils::Money(), 40) << "a gift costs nothing";
    EXPECT_EQ(CameraAt(), refs.transition->overviewPosition) << "the room shows the gift";
    // 1.5 s later the new-mode entry runs and loads Level1 when the camera arrives.
    ASSERT_TRUE(Until([&] { return refs.levelManager->LoadCount() != loads; }, 5.f));
    EXPECT_EQ(refs.levelManager->leveData.data.size(), decant::LevelManager::ReadLevel(2)->data.size());
    EXPECT_FALSE(Obj("DecoPreview").activeSelf()) << "gift claims never reopen the preview";
}

// ---- restoring at start -----------------------------------------------------------------------------

class Restored : public roomtest::RoomTest {
    // The gap matters: the stored count less one is 2, so a restore that counted up from item 0
    // would show item 2 instead of item 5.
    void Save() override { Place({0, 1, 5}); }
};

TEST_F(Restored, TheSavedRecordsRebuildThePlacedItems) {
    for (int i = 0; i < 16; ++i) {
        const bool placed = i == 0 || i == 1 || i == 5;
        EXPECT_EQ(Item(i).activeSelf(), placed) << i;
        EXPECT_EQ(RoomModels(i), placed ? 1 : 0) << i;
    }
}

TEST_F(Room, AFreshInstallTouchesNoItem) {
    ASSERT_EQ(PrefsUtils::LastDecoration(), -1);
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(Item(i).activeSelf()) << i;
    EXPECT_TRUE(Obj("Btn_DecoMode").GetComponent<engine::Button>()->interactable)
        << "past level 2 the decorate-mode button is live";
}

// After buying item 2 for 360, 640 coins are left; the refund must bring back exactly 1000.
class Unclaimed : public roomtest::RoomTest {
    void Save() override {
        Place({0, 1});
        PrefsUtils::Money(1000, "test");
    }
};

TEST_F(Unclaimed, APurchaseTheAppClosedOnIsRefundedAtTheNextStart) {
    OpenDecorate();
    ASSERT_TRUE(Press("Btn_Decorate"));
    ASSERT_EQ(PrefsUtils::Money(), 640);
    // The app closes with the buy panel open; the next start gives the coins back.
    scene.reset();
    scene = std::make_unique<engine::Scene>();
    // The old pointers refer to objects of the scene destroyed above, so they are cleared before
    // the builder fills them again. The saved values outlive the scene, which is what makes this a
    // restart.
    refs = {};
    decant::BuildGameScene(*scene, refs);
    Frames(1);
    EXPECT_EQ(PrefsUtils::Money(), 1000);
    EXPECT_FALSE(BgController::IsPlaced(2));
    EXPECT_EQ(engine::Prefs::GetInt(BgController::kPaidKey, -1), 0);
}

// ---- the base decoration ----------------------------------------------------------------------------

class NewModeChosenBefore : public roomtest::RoomTest {
    // Written before the scene is built, since the chair swap reads this same key as the scene
    // starts.
    void Save() override { PrefsUtils::lastplayMode(2); }
};

// Steps through the delayed swap: the stools still stand after the first frame, the long chair has
// replaced them 0.2 s later while the key still reads 2, and within another 0.5 s the key is
// overwritten with 1.
TEST_F(NewModeChosenBefore, TheLongChairWaitsAndThenOverwritesTheLastPlayMode) {
    // "IsLongChair" holds 2: it reads false, so the swap waits 0.2 s (scene start was one frame).
    auto& base = *refs.baseDeco;
    EXPECT_TRUE(base.Child(0).activeSelf()) << "the stools still stand";
    Seconds(0.2f);
    EXPECT_FALSE(base.Child(0).activeSelf());
    EXPECT_TRUE(base.Find("LongChair")->activeSelf());
    EXPECT_EQ(PrefsUtils::lastplayMode(), 2);
    Seconds(0.5f);
    EXPECT_TRUE(PrefsUtils::IsLongChair());
    EXPECT_EQ(PrefsUtils::lastplayMode(), 1) << "the shared key now says classic";
}

// The counterpart of the test above: with no play mode saved beforehand, the chair is in place
// without any wait.
TEST_F(Room, TheLongChairIsThereAtOnceOnAFreshSave) {
    EXPECT_TRUE(refs.baseDeco->Find("LongChair")->activeSelf());
    EXPECT_FALSE(refs.baseDeco->Child(0).activeSelf());
}

}  // namespace
