// The economy as values, without a scene: what each purchase writes and pays, what it refuses, and
// how the start-up repair mends a save left broken, one warning per mend.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/test_env.h"
#include "platform/prefs.h"
#include "save/economy.h"
#include "save/prefs_utils.h"

namespace {
namespace economy = decant::economy;
using economy::SavedValues;

// Builds a save in which each listed item has a record holding its own index, laid over any values
// passed in. "Decoration" is the number of items less one, so Placed({0, 1, 7}) stores 2, not 7,
// and it replaces a "Decoration" passed in through m.
SavedValues::Map Placed(std::initializer_list<int> items, SavedValues::Map m = {}) {
    for (int i : items) m[economy::UnlockKey(i)] = i;
    m["Decoration"] = static_cast<int>(items.size()) - 1;
    return m;
}

// Asks Has first, so a key the change does not write comes back as def. With the default INT_MIN,
// which no caller expects, a missing write fails the comparison instead of passing for a zero.
int Written(const economy::Change& c, const std::string& key, int def = INT_MIN) {
    return c.Has(key) ? c.Get(key, def) : def;
}

struct BuyCase {
    const char* name;
    // Must hold "Money" in each case that applies: the test reads it with at(), which throws on a
    // missing key.
    SavedValues::Map saved;
    int item;
    // When false, coins and held are not looked at; the test then asks only that nothing is
    // written.
    bool applies;
    // Signed as the balance moves: negative for a payment, 0 for a gift.
    int coins;  // the coin-book line
    int held;   // "deco_paid" after
};

// Shares its name with the function under test, so the test body has to call economy::RoomBuy in
// full.
class RoomBuy : public ::testing::TestWithParam<BuyCase> {};

TEST_P(RoomBuy, ChargesThePriceOnceAndOnlyTheOpenGiftIsFree) {
    const BuyCase c = GetParam();
    const auto change = economy::RoomBuy(SavedValues::Of(c.saved), c.item);
    // Fatal on purpose: the checks below read a change that went through, and the refusal text
    // says why one did not.
    ASSERT_EQ(change.Applies(), c.applies) << change.Refused();
    if (!c.applies) {
        // A refusal has to leave the save as it was, so not even an unchanged value may be
        // written.
        EXPECT_TRUE(change.Writes().empty());
        return;
    }
    EXPECT_EQ(change.Coins(), c.coins);
    EXPECT_EQ(change.Reason(), "deco");
    // Coins carry their sign, so the sum is the balance left: 360 coins and a price of 360 leave
    // 0.
    EXPECT_EQ(Written(change, "Money"), c.saved.at("Money") + c.coins);
    // What is held is the full price, not the coins moved now. With 205 held already, item 3 at
    // 515 takes 310 more, and 515 is held afterwards.
    EXPECT_EQ(Written(change, economy::kPaidKey), c.held);
}

// With the usual base an item costs 50 + 155 * index: 360 for item 2, 515 for item 3, 825 for item
// 5. Money is tried one coin short and exactly equal. With item 0 placed, item 1 is free at "free"
// 2 but refused at "free" 1. Item 15 can be bought and 16 does not exist. A base of INT_MAX holds
// the price at INT_MAX instead of wrapping to a negative one. The lambda turns each name into part
// of the test's name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Economy, RoomBuy,
    ::testing::Values(
        BuyCase{"OpenGiftItemIsFree", Placed({0}, {{"free", 2}, {"Money", 10}}), 1, true, 0, 0},
        BuyCase{"FirstGiftIsFree", {{"free", 1}, {"Money", 0}}, 0, true, 0, 0},
        BuyCase{"OtherItemsCostWhileAGiftIsOpen", Placed({0}, {{"free", 2}, {"Money", 1000}}), 5, true,
                -(50 + 155 * 5), 50 + 155 * 5},
        BuyCase{"GiftItemKeptUntilItsGift", Placed({0}, {{"free", 1}, {"Money", 1000}}), 1, false, 0, 0},
        BuyCase{"PlacedItemIsNeverChargedAgain", Placed({0, 1, 7}, {{"free", 3}, {"Money", 5000}}), 7, false,
                0, 0},
        BuyCase{"ShortOfMoney", Placed({0, 1}, {{"free", 3}, {"Money", 359}}), 2, false, 0, 0},
        BuyCase{"MoneyEqualToPrice", Placed({0, 1}, {{"free", 3}, {"Money", 360}}), 2, true, -360, 360},
        BuyCase{"AHeldPaymentCounts", Placed({0, 1}, {{"free", 3}, {"Money", 400}, {"deco_paid", 205}}), 3,
                true, 205 - 515, 515},
        BuyCase{"PriceBaseAtTheLimitDoesNotWrap",
                Placed({0, 1}, {{"free", 3}, {"Money", INT_MAX}, {"Price", INT_MAX}}), 15, true, -INT_MAX,
                INT_MAX},
        BuyCase{"NoSuchItem", {{"Money", 5000}}, 16, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Claiming is the second half of a purchase: the buy took the coins and left them under
// "deco_paid", and the claim turns that payment into a placed item. Hence the claim moves no coins
// itself.
TEST(RoomClaim, PlacesOnceFromTheRecordsAndSettlesThePayment) {
    // Paid: the record, the count from the records (not from the stale count), the payment settled.
    auto saved = Placed({0, 1}, {{"free", 3}, {"deco_paid", 360}});
    // Disagrees with the two records on purpose. A claim that added one to the count would write
    // 10; counting the records, now three, gives 2.
    saved["Decoration"] = 9;
    auto claim = economy::RoomClaim(SavedValues::Of(saved), 2);
    ASSERT_TRUE(claim.Applies()) << claim.Refused();
    EXPECT_EQ(Written(claim, economy::UnlockKey(2)), 2);
    EXPECT_EQ(Written(claim, "Decoration"), 2);
    EXPECT_EQ(Written(claim, economy::kPaidKey), 0);
    EXPECT_EQ(claim.Coins(), 0);

    // Not paid for, and not the open gift: nothing is placed.
    EXPECT_FALSE(economy::RoomClaim(SavedValues::Of(Placed({0, 1}, {{"free", 3}})), 2).Applies());
    // The open gift needs no payment.
    EXPECT_TRUE(economy::RoomClaim(SavedValues::Of(Placed({0}, {{"free", 2}})), 1).Applies());

    // Placed already: not placed twice, and what was held goes back.
    auto twice = economy::RoomClaim(SavedValues::Of(Placed({0, 1, 2}, {{"free", 3}, {"deco_paid", 360}})), 2);
    // The item is already there, yet the change applies, because the held 360 still has to be
    // returned.
    ASSERT_TRUE(twice.Applies());
    EXPECT_EQ(twice.Coins(), 360);
    // Fails only if the item's record is written again with a count other than 2, the three
    // records less one. A change that leaves the record alone passes whatever its count.
    EXPECT_FALSE(twice.Has(economy::UnlockKey(2)) && twice.Get("Decoration", 0) != 2);
}

TEST(RoomFull, FollowsTheRecordsNotTheCount) {
    // Fifteen of the sixteen items, 0 to 14; the count is then raised to 15, which is what a full
    // room would store.
    auto saved = Placed({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    saved["Decoration"] = 15;
    EXPECT_FALSE(economy::RoomFull(SavedValues::Of(saved)));
    saved[economy::UnlockKey(15)] = 15;
    EXPECT_TRUE(economy::RoomFull(SavedValues::Of(saved)));
    // A record that holds another index is no record.
    saved[economy::UnlockKey(15)] = 3;
    // The key of item 15 is present but holds 3, so testing for the key alone would wrongly report
    // a full room.
    EXPECT_FALSE(economy::RoomFull(SavedValues::Of(saved)));
}

// The flag chooses the tab: false for skins under "Tube_" keys, true for badges under "Deco_"
// keys. Each tab has its own counter of purchases, and its price rises with that counter.
TEST(ShopUnlock, PaysCountsAndOwnsInOneChange) {
    // No counter is saved, so this is a first purchase at 3000. Skin 1 is in use (state 2).
    const auto v = SavedValues::Of({{"Money", 5000}, {"Tube_1", 2}, {"CurrentTubeId", 1}});
    const auto c = economy::ShopUnlock(v, false, 4);
    ASSERT_TRUE(c.Applies()) << c.Refused();
    EXPECT_EQ(c.Coins(), -3000);
    EXPECT_EQ(Written(c, "CountGetTubeRandom"), 1);
    // The skin used before drops from 2, in use, to 1, owned, in the same change that puts skin 4
    // in use. Split in two, a save between them could show two skins in use or none.
    EXPECT_EQ(Written(c, "Tube_1"), 1);
    EXPECT_EQ(Written(c, "Tube_4"), 2);
    EXPECT_EQ(Written(c, "CurrentTubeId"), 4);
    EXPECT_FALSE(economy::ShopUnlock(v, false, 3).Applies()) << "skin 3 is never the prize";
    // One coin short of the first price.
    EXPECT_FALSE(economy::ShopUnlock(SavedValues::Of({{"Money", 2999}}), false, 2).Applies());
    // A counter saved near the limit keeps the price at the limit, never negative.
    EXPECT_EQ(economy::ShopPrice(SavedValues::Of({{"CountGetDecoRandom", INT_MAX}}), true), INT_MAX);
}

// What the shop button and the bot both ask: a sold-out tab is never worth its price.
TEST(ShopUnlock, AffordableOnlyWithSomethingLeftToDrawAndTheCoinsForIt) {
    // Exactly the price of a first draw, so the refusal for the badge tab below can come only from
    // there being nothing left to draw.
    SavedValues::Map badges{{"Money", 3000}};
    for (int id = 1; id <= 9; ++id) badges["Deco_" + std::to_string(id)] = 1;
    EXPECT_TRUE(economy::ShopUnlockAffordable(SavedValues::Of({{"Money", 3000}}), true));
    EXPECT_FALSE(economy::ShopUnlockAffordable(SavedValues::Of({{"Money", 2999}}), true));
    // One skin bought already puts the price above 3749, although the same money would pay for a
    // first draw.
    EXPECT_FALSE(
        economy::ShopUnlockAffordable(SavedValues::Of({{"Money", 3749}, {"CountGetTubeRandom", 1}}), false));
    EXPECT_FALSE(economy::ShopUnlockAffordable(SavedValues::Of(badges), true)) << "every badge is owned";
    // The same save passes for skins: owning each badge closes the badge tab alone.
    EXPECT_TRUE(economy::ShopUnlockAffordable(SavedValues::Of(badges), false));
}

// ---- repair -------------------------------------------------------------------------------------

struct RepairCase {
    const char* name;
    // Laid over a sound base save, so a case lists only what it breaks.
    SavedValues::Map saved;
    // Also gives the number of warnings expected, one per entry, so each value the repair changes
    // must be listed. INT_MIN stands for a key that is removed.
    SavedValues::Map expected;  // values after the repair
    int coins;                  // refunded
};

class RepairSave : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RepairSave, MendsEachBrokenValueWithOneWarning) {
    const RepairCase c = GetParam();
    // Every case starts from a sound save with the first skin in use.
    SavedValues::Map saved = {{"Tube_1", 2}, {"Deco_1", 1}};
    // The case's values come second and win over the base where both name a key.
    for (const auto& [k, v] : c.saved) saved[k] = v;
    std::vector<std::string> warnings;
    const auto mend = economy::RepairSave(SavedValues::Of(saved), &warnings);
    // Holds for the sound save too: having nothing to mend is not a refusal.
    ASSERT_TRUE(mend.Applies());
    EXPECT_EQ(warnings.size(), c.expected.size()) << ::testing::PrintToString(warnings);
    // A removed record has no value, so Get falls back to INT_MIN and matches the entry that
    // expects the removal.
    for (const auto& [k, v] : c.expected) EXPECT_EQ(mend.Get(k, INT_MIN), v) << k;
    EXPECT_EQ(mend.Coins(), c.coins);
}

// The count is rebuilt from valid records: item 0 alone gives 0, whatever was stored. A draw
// counter may not exceed the skins or badges owned beyond the first, so 4 with only "Deco_3" extra
// becomes 1. A held payment is refunded up to the price of item 15, 50 + 155 * 15 = 2375, and a
// negative one costs the player nothing. When two skins claim to be in use, "CurrentTubeId"
// decides.
INSTANTIATE_TEST_SUITE_P(
    Economy, RepairSave,
    ::testing::Values(
        RepairCase{"SoundSaveIsLeftAlone", Placed({0, 1}, {{"free", 3}, {"Exp", 100}}), {}, 0},
        RepairCase{
            "CountAheadOfRecords", {{"unlocked_deco_0", 0}, {"Decoration", 3}}, {{"Decoration", 0}}, 0},
        RepairCase{"RecordOfAnotherIndexIsRemoved",
                   {{"unlocked_deco_0", 0}, {"unlocked_deco_4", 9}, {"Decoration", 1}},
                   {{"unlocked_deco_4", INT_MIN}, {"Decoration", 0}},
                   0},
        RepairCase{"NegativeSkinState", {{"Tube_2", -1}}, {{"Tube_2", 0}}, 0},
        RepairCase{"BadgeStateTwo", {{"Deco_5", 2}}, {{"Deco_5", 1}}, 0},
        RepairCase{"SkinInUseNotOwned", {{"CurrentTubeId", 4}}, {{"CurrentTubeId", 1}}, 0},
        RepairCase{"TwoSkinsInUse",
                   {{"Tube_2", 2}, {"CurrentTubeId", 2}, {"CountGetTubeRandom", 1}},
                   {{"Tube_1", 1}},
                   0},
        RepairCase{"InUseNamedButNotMarked",
                   {{"Tube_5", 1}, {"CurrentTubeId", 5}, {"CountGetTubeRandom", 1}},
                   {{"Tube_5", 2}, {"Tube_1", 1}},
                   0},
        RepairCase{"CounterWithoutItsSkin", {{"CountGetTubeRandom", 1}}, {{"CountGetTubeRandom", 0}}, 0},
        RepairCase{"BadgeCounterPastTheBadges",
                   {{"Deco_3", 1}, {"CountGetDecoRandom", 4}},
                   {{"CountGetDecoRandom", 1}},
                   0},
        RepairCase{
            "UnclaimedPaymentRefundedOnce", {{"Money", 10}, {"deco_paid", 360}}, {{"deco_paid", 0}}, 360},
        RepairCase{"HugePaymentCappedAtTheDearestItem",
                   {{"Money", 0}, {"deco_paid", INT_MAX}},
                   {{"deco_paid", 0}},
                   2375},
        RepairCase{
            "NegativePaymentRefundsNothing", {{"Money", 5}, {"deco_paid", -40}}, {{"deco_paid", 0}}, 0},
        RepairCase{"ExpOutOfRange", {{"Exp", 250}}, {{"Exp", 100}}, 0},
        RepairCase{"GiftStateOutOfRange", {{"free", -2}}, {{"free", 0}}, 0},
        RepairCase{"StageZero", {{"LevelDecoration", 0}}, {{"LevelDecoration", 1}}, 0},
        RepairCase{"PriceBaseAtTheLimit", {{"Price", INT_MAX}}, {{"Price", 50}}, 0},
        RepairCase{"PriceOfTheSelectionFollowsTheBase",
                   {{"CurrenselectDeco", 3}, {"CurrentPrice", -7}},
                   {{"CurrentPrice", 50 + 155 * 3}},
                   0},
        RepairCase{"SelectionOutOfRange", {{"CurrenselectDeco", 99}}, {{"CurrenselectDeco", -1}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RepairEconomy, AppliesEveryMendInOneSaveWithItsWarnings) {
    testenv::TestEnv env;
    // A sound first skin, then two faults: a negative skin state and a payment left unclaimed.
    engine::Prefs::SetInt("Tube_1", 2);
    engine::Prefs::SetInt("Tube_2", -1);
    engine::Prefs::SetInt("deco_paid", 205);
    int told = 0, coins = 0;
    // Connected before the repair, since the refund is announced while it runs.
    engine::ScopedConnection<int, std::string_view> listen(decant::PrefsUtils::onMoneyChanged,
                                                           [&](int d, std::string_view reason) {
                                                               ++told;
                                                               coins += d;
                                                               EXPECT_EQ(reason, "deco");
                                                           });
    decant::PrefsUtils::RepairEconomy();
    // The first run cleared "deco_paid", so a repeat may not refund again; told and coins would
    // show it.
    decant::PrefsUtils::RepairEconomy();  // a second start finds nothing left to mend
    listen.reset();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(coins, 205);
    EXPECT_EQ(decant::PrefsUtils::Money(), 205);
    EXPECT_EQ(decant::PrefsUtils::TubeState(2), 0);
    int warnings = 0;
    // Adds 1 for each matching line, as the bool converts to int.
    for (const auto& l : engine::Log::Lines()) warnings += l.find("PrefsUtils: ") != std::string::npos;
    // One for "Tube_2" and one for "deco_paid", with none from the second run.
    EXPECT_EQ(warnings, 2);
}

}  // namespace
