// The room's economy through its buttons: only the open gift's own item is free, a placed item is
// never paid for twice, the room is full by its records, and a save left broken by a kill, an older
// build or a hand edit is mended at start so that buying and claiming work again.
#include <climits>

#include "decoration/room_fixture.h"
#include "save/economy.h"

namespace {
using decant::PrefsUtils;
namespace economy = decant::economy;

// The second gift (item 1) is open; item 0 was the first.
class SecondGiftOpen : public roomtest::RoomTest {
    void Save() override {
        Place({0});
        PrefsUtils::Free(2);
        PrefsUtils::Money(1000, "test");
    }
};

TEST_F(SecondGiftOpen, AnyOtherItemCostsItsPrice) {
    OpenDecorate();
    // Item 1 is kept for its gift: the grid picks item 2.
    ASSERT_EQ(PrefsUtils::CurrenselectDeco(), 2);
    ASSERT_TRUE(Press("Btn_Decorate"));
    EXPECT_EQ(PrefsUtils::Money(), 1000 - 360);
    ASSERT_TRUE(Until([&] { return Shown("Btn_Claim"); }, 1.f));
    ASSERT_TRUE(Press("Btn_Claim"));
    EXPECT_TRUE(economy::Recorded(economy::SavedValues::Store(), 2));
    EXPECT_EQ(PrefsUtils::LastDecoration(), 1);
    EXPECT_FALSE(economy::Recorded(economy::SavedValues::Store(), 1)) << "the gift stays to come";
}

// "Decoration" ran ahead of the records (a kill between the claim's writes in an older build):
// the room would count as full with item 15 missing.
class CountAheadOfRecords : public roomtest::RoomTest {
    void Save() override {
        PlaceFirst(15);
        PrefsUtils::LastDecoration(15);
        PrefsUtils::Money(5000, "test");
    }
};

TEST_F(CountAheadOfRecords, TheLastItemCanStillBeBoughtAndTheRoomEndsFull) {
    EXPECT_EQ(PrefsUtils::LastDecoration(), 14) << "mended at start";
    EXPECT_FALSE(Bg().full);
    OpenDecorate();
    ASSERT_EQ(PrefsUtils::CurrenselectDeco(), 15);
    BuyAndClaim();
    EXPECT_EQ(PrefsUtils::Money(), 5000 - (50 + 155 * 15));
    EXPECT_EQ(PrefsUtils::LastDecoration(), 15);
    Frames(1);
    EXPECT_TRUE(Bg().full);
}

// A placed item selected again (a stale selection) is neither charged nor placed twice.
class PlacedItemSelected : public roomtest::RoomTest {
    void Save() override {
        Place({0, 1, 2});
        PrefsUtils::Money(5000, "test");
    }
};

TEST_F(PlacedItemSelected, TheBuyStepChargesNothing) {
    OpenDecorate();
    PrefsUtils::CurrenselectDeco(2);
    PrefsUtils::CurrentPrice(360);
    Frames(2);
    ASSERT_TRUE(Bg().IconPulsing());
    ASSERT_TRUE(Press("Btn_Decorate"));
    EXPECT_EQ(PrefsUtils::Money(), 5000);
    EXPECT_FALSE(Obj("BuyPanel").activeSelf());
    EXPECT_EQ(PrefsUtils::LastDecoration(), 2);
}

// Saved values out of every range at once: a hand edit or an older build.
class BrokenSave : public roomtest::RoomTest {
    void Save() override {
        Place({0, 1});
        PrefsUtils::Money(100, "test");
        PrefsUtils::LevelDecoration(0);  // the claim would do nothing
        PrefsUtils::Price(INT_MAX);      // the price formula would overflow
        engine::Prefs::SetInt(economy::kPaidKey, INT_MAX);
        engine::Prefs::SetInt("Tube_2", -1);
    }
};

TEST_F(BrokenSave, IsMendedAtStartAndTheRoomWorks) {
    // One refund, capped at the dearest item's price.
    EXPECT_EQ(PrefsUtils::Money(), 100 + 50 + 155 * 15);
    EXPECT_EQ(engine::Prefs::GetInt(economy::kPaidKey, -1), 0);
    EXPECT_EQ(PrefsUtils::Price(), 50);
    EXPECT_EQ(PrefsUtils::LevelDecoration(), 1);
    EXPECT_EQ(PrefsUtils::TubeState(2), 0) << "the skin is offered again";
    OpenDecorate();
    EXPECT_EQ(PrefsUtils::CurrentPrice(), 360);
    BuyAndClaim();
    EXPECT_FALSE(Obj("BuyPanel").activeSelf());
    EXPECT_EQ(PrefsUtils::LastDecoration(), 2);
    EXPECT_EQ(PrefsUtils::Money(), 100 + 2375 - 360);
}

}  // namespace
