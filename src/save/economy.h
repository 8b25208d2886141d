#pragma once
// The economy as values: each purchase or reward is a function from the saved values to the
// values it writes plus its coin-book line, with no scene behind it. Apply writes one change in one
// transaction, so a kill leaves the save before or after the whole purchase, never half of it.
//
//   Reads       SavedValues: the installed store, or a plain map in tests
//   Changes     Change: the writes in order, the coin-book line, or why nothing happens
//   Rules       room prices and records, gifts, the shop, chests, payouts, experience
//   Repair      what a kill, an older build or a hand edit left behind, one warning each
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace decant::economy {

// A read-only view of the saved ints.
class SavedValues {
  public:
    using Map = std::map<std::string, int, std::less<>>;
    // The installed preference store, read afresh on every access.
    static SavedValues Store();
    // A fixed set of values (an absent key reads as its default).
    static SavedValues Of(Map values);

    int Get(std::string_view key, int def) const;
    bool Has(std::string_view key) const;

  private:
    std::shared_ptr<const Map> map_;  // null: the store
};

// What one purchase or reward writes. Reads through Get see the change's own writes first.
class Change {
  public:
    explicit Change(const SavedValues& from) : from_(from) {}

    bool Applies() const { return refused_.empty(); }
    const std::string& Refused() const { return refused_; }
    // In order; nullopt removes the key.
    const std::vector<std::pair<std::string, std::optional<int>>>& Writes() const { return writes_; }
    int Coins() const { return coins_; }
    const std::string& Reason() const { return reason_; }

    int Get(std::string_view key, int def) const;
    bool Has(std::string_view key) const;
    void Set(std::string_view key, int value);
    void Remove(std::string_view key);
    // The coin-book line: Money moves by delta (held at the int limits) for reason.
    void Pay(int delta, std::string_view reason);
    // Nothing is written; why is logged by Apply.
    Change& Refuse(std::string why);

  private:
    SavedValues from_;
    std::vector<std::pair<std::string, std::optional<int>>> writes_;
    int coins_ = 0;
    std::string reason_;
    std::string refused_;
};

// Writes the change in one transaction (Money through PrefsUtils, so the coin book hears it once
// it is saved). A refused change writes nothing, logs why and returns false.
bool Apply(const Change& change);

// ---- the room ----------------------------------------------------------------------------------
inline constexpr int kItemCount = 16;
// The saved price of a purchase the claim has not placed yet (0: none).
inline constexpr const char* kPaidKey = "deco_paid";
std::string UnlockKey(int item);
// Decorate mode opens past level 2 of either play mode.
bool DecoratingOpen(const SavedValues& v);
// The base price plus 155 per item index, never below 0 nor past the int limit.
int DecoPrice(const SavedValues& v, int item);
// The coins cover the price.
bool Affordable(const SavedValues& v, int price);
// The most a room item can cost: the cap of a refund.
int MostDecoPrice(const SavedValues& v);
// The item's own record holds its index.
bool Recorded(const SavedValues& v, int item);
int RecordedCount(const SavedValues& v);
bool RoomFull(const SavedValues& v);
// The gift item whose panel is open ("free" 1: item 0, 2: item 1), or -1.
int GiftItem(const SavedValues& v);
// Neither placed nor kept back for a gift still to come.
bool ForSale(const SavedValues& v, int item);
// The buy step: the price (nothing for the open gift item), held as the unclaimed payment.
Change RoomBuy(const SavedValues& v, int item);
// The claim: the item's record, the placed count from the records, the payment settled.
Change RoomClaim(const SavedValues& v, int item);
// The gift a chest screen's Next owes, in order: item 0 from level 2, item 1 from level 3; a gift
// offered but never claimed is offered again. Sets item to the offered item or -1.
Change GiftOffer(const SavedValues& v, int* item);

// ---- the shop ----------------------------------------------------------------------------------
// 3000 + 750 n on a tab, n its unlocks so far.
int ShopPrice(const SavedValues& v, bool deco);
// Still locked: tube skins 1, 2, 4, 5, 6 (never 3), decoration icons 1 to 9.
std::vector<int> ShopCandidates(const SavedValues& v, bool deco);
// A random unlock of the tab can be bought: something is left to draw and the coins cover it.
bool ShopUnlockAffordable(const SavedValues& v, bool deco);
Change ShopUnlock(const SavedValues& v, bool deco, int id);
// An owned skin put in use (the shop's cell tap).
Change SkinChoice(const SavedValues& v, int id);
// A skin not owned yet given and put in use.
Change SkinGift(const SavedValues& v, int id);

// ---- rewards -----------------------------------------------------------------------------------
// Coins for a reason ("win", "x4", "bonus", "shopvideo", "chest").
Change Payout(const SavedValues& v, int coins, std::string_view reason);
Change BadgePrize(const SavedValues& v, int id);
// The three-chest panel's claim: its coins, and the bar starts again.
Change ChestClaim(const SavedValues& v, int coins);
// The chest screen's gain, held within 0..100. A full bar stays full until its room opens.
Change ExpGain(const SavedValues& v, int gain);
// The key-chest room opened: the bar that earned it starts again.
Change ExpSpent(const SavedValues& v);

// ---- repair ------------------------------------------------------------------------------------
// Mends every broken invariant of the economy in one change, adding one warning per mend: what a
// kill, an older build or a hand edit left behind. Later checks read the earlier mends.
Change RepairSave(const SavedValues& v, std::vector<std::string>* warnings);

}  // namespace decant::economy
