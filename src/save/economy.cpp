/*
 * Works out what a purchase, reward or repair would write, and leaves the store unwritten until
 * Apply. A rule takes SavedValues, builds a Change on top, and returns it either filled with
 * ordered writes or refused with a reason. Change reads its own writes before the saved ones, so
 * later steps of a rule can build on earlier ones. A room item takes two changes: RoomBuy holds
 * the price under kPaidKey, then RoomClaim records the item and clears the payment. RepairSave
 * refunds a payment left between the two.
 */
#include "save/economy.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "platform/log.h"
#include "platform/prefs.h"
#include "save/prefs_utils.h"

namespace decant::economy {
namespace {

constexpr int kDecoIcons = 9;
constexpr int kTubeSkins = 9;  // the shop grid shows skins 1 to 9
// RepairSave also counts the owned skins of this list to cap the shop's counter, so a change here
// moves that cap.
constexpr int kTubeCandidates[] = {1, 2, 4, 5, 6};
// The price base may rise in a later stage; past this a saved one is a hand edit.
constexpr int kMostPriceBase = 100000;
constexpr int kDefaultPriceBase = 50;
constexpr std::string_view kUnlockPrefix = "unlocked_deco_";

std::string TubeKey(int id) {
    return "Tube_" + std::to_string(id);
}
std::string DecoKey(int id) {
    return "Deco_" + std::to_string(id);
}

template <class V>
int FileLevel(const V& v) {
    // Either play mode: "Level2" is classic's file number, "Level" new mode's.
    return std::max(v.Get("Level2", 1), v.Get("Level", 1));
}

template <class V>
int GiftItemOf(const V& v) {
    // "free" at 0 (nothing offered yet) or 3 (both gifts over) gives -1.
    const int free = v.Get("free", 0);
    return free == 1 ? 0 : free == 2 ? 1 : -1;
}

template <class V>
bool RecordedIn(const V& v, int item) {
    // Read every frame (whether the room is full): UnlockKey's text, built without the heap.
    char buf[kUnlockPrefix.size() + 12];
    // The 12 spare characters hold the longest int, "-2147483648" (11), so to_chars always has
    // room.
    kUnlockPrefix.copy(buf, kUnlockPrefix.size());
    const char* end = std::to_chars(buf + kUnlockPrefix.size(), buf + sizeof buf, item).ptr;
    const std::string_view key(buf, size_t(end - buf));
    return v.Has(key) && v.Get(key, -1) == item;
}

template <class V>
int RecordedCountIn(const V& v) {
    // Given a Change instead of SavedValues, this counts records that the change itself has just
    // written or removed.
    int n = 0;
    for (int i = 0; i < kItemCount; ++i) n += RecordedIn(v, i);
    return n;
}

// The skin in use: the previous one's key becomes 1, the new one's 2, then CurrentTubeId names it.
void PutInUse(Change& c, int id) {
    // With skin 1 in use and 4 chosen, the writes are Tube_1 = 1, Tube_4 = 2, CurrentTubeId = 4. A
    // previous skin that is not owned stays at 0, so switching away never grants it.
    const int old = c.Get("CurrentTubeId", 1);
    if (old != id && c.Get(TubeKey(old), 0) >= 1) c.Set(TubeKey(old), 1);
    c.Set(TubeKey(id), 2);
    c.Set("CurrentTubeId", id);
}

int Clamp(int x, int lo, int hi) {
    return std::clamp(x, lo, hi);
}

}  // namespace

// ---- reads and changes --------------------------------------------------------------------------

SavedValues SavedValues::Store() {
    return SavedValues();
}

SavedValues SavedValues::Of(Map values) {
    SavedValues v;
    // Copies of the view share this one constant map, including the copy that each Change keeps.
    v.map_ = std::make_shared<const Map>(std::move(values));
    return v;
}

int SavedValues::Get(std::string_view key, int def) const {
    if (!map_) return engine::Prefs::GetInt(key, def);
    auto it = map_->find(key);
    return it == map_->end() ? def : it->second;
}

bool SavedValues::Has(std::string_view key) const {
    return map_ ? map_->find(key) != map_->end() : engine::Prefs::HasKey(key);
}

int Change::Get(std::string_view key, int def) const {
    // Searched from the newest write back, so the last one wins. A removed key gives def at once
    // and does not fall through to the saved value.
    for (auto it = writes_.rbegin(); it != writes_.rend(); ++it)
        if (it->first == key) return it->second.value_or(def);
    return from_.Get(key, def);
}

bool Change::Has(std::string_view key) const {
    for (auto it = writes_.rbegin(); it != writes_.rend(); ++it)
        if (it->first == key) return it->second.has_value();
    return from_.Has(key);
}

void Change::Set(std::string_view key, int value) {
    writes_.emplace_back(std::string(key), value);
}

void Change::Remove(std::string_view key) {
    writes_.emplace_back(std::string(key), std::nullopt);
}

void Change::Pay(int delta, std::string_view reason) {
    // The coins booked are what Money really moved, not delta: if Money is 10 below the int limit
    // and delta is 50, coins_ grows by 10. After several payments the first non-empty reason
    // stands for the whole change.
    const int before = Get("Money", 0);
    const int after = SaturatingAdd(before, delta);
    coins_ = SaturatingAdd(coins_, after - before);
    if (reason_.empty()) reason_ = std::string(reason);
    Set("Money", after);
}

Change& Change::Refuse(std::string why) {
    // Applies tests whether this text is empty, so why must not be empty, or the change would
    // still count as applying.
    refused_ = std::move(why);
    writes_.clear();
    coins_ = 0;
    return *this;
}

bool Apply(const Change& change) {
    if (!change.Applies()) {
        engine::Log::Info("economy: " + change.Refused());
        return false;
    }
    // Declared before the loop and alive until the return, so all the writes below fall within one
    // batch.
    engine::Prefs::Batch together;
    for (const auto& [key, value] : change.Writes()) {
        if (!value)
            engine::Prefs::DeleteKey(key);
        else if (key == "Money")
            PrefsUtils::Money(*value, change.Reason().empty() ? "other" : change.Reason());
        else
            engine::Prefs::SetInt(key, *value);
    }
    return true;
}

// ---- the room -----------------------------------------------------------------------------------

std::string UnlockKey(int item) {
    return std::string(kUnlockPrefix) + std::to_string(item);
}

bool DecoratingOpen(const SavedValues& v) {
    return v.Get("Level2", 1) > 2 || v.Get("Level", 1) > 2;
}

int DecoPrice(const SavedValues& v, int item) {
    // Computed in long long so that a huge saved base cannot overflow before the clamp. With base
    // 50, item 2 costs 50 + 310 = 360 and item 15 costs 50 + 2325 = 2375.
    const long long p = static_cast<long long>(v.Get("Price", kDefaultPriceBase)) + 155LL * item;
    return static_cast<int>(std::clamp<long long>(p, 0, INT_MAX));
}

bool Affordable(const SavedValues& v, int price) {
    return v.Get("Money", 0) >= price;
}

int MostDecoPrice(const SavedValues& v) {
    // Prices rise with the index, so the last item is the dearest.
    return DecoPrice(v, kItemCount - 1);
}

bool Recorded(const SavedValues& v, int item) {
    return RecordedIn(v, item);
}

int RecordedCount(const SavedValues& v) {
    return RecordedCountIn(v);
}

bool RoomFull(const SavedValues& v) {
    return RecordedCount(v) == kItemCount;
}

int GiftItem(const SavedValues& v) {
    return GiftItemOf(v);
}

bool ForSale(const SavedValues& v, int item) {
    if (item < 0 || item >= kItemCount || Recorded(v, item)) return false;
    // Items 0 and 1 are the gifts of levels 2 and 3 until their gift is over.
    const int free = v.Get("free", 0);
    // At "free" 1 both items are kept back; at 2 item 0 is for sale and item 1 is not; at 3 both
    // are.
    if (item == 0 && free <= 1) return false;
    if (item == 1 && free <= 2) return false;
    return true;
}

Change RoomBuy(const SavedValues& v, int item) {
    Change c(v);
    if (item < 0 || item >= kItemCount) return c.Refuse("no room item " + std::to_string(item) + " to buy");
    if (Recorded(v, item)) return c.Refuse("room item " + std::to_string(item) + " is placed already");
    const bool gift = item == GiftItem(v);
    if (!gift && !ForSale(v, item))
        return c.Refuse("room item " + std::to_string(item) + " is kept for its gift");
    // A payment still held for an unclaimed purchase counts towards this one.
    const int held = Clamp(v.Get(kPaidKey, 0), 0, MostDecoPrice(v));
    const int price = gift ? 0 : DecoPrice(v, item);
    if (static_cast<long long>(v.Get("Money", 0)) + held < price)
        return c.Refuse("room item " + std::to_string(item) + " costs " + std::to_string(price));
    // With Money 300, 205 held and a price of 360, Money moves by -155 to 145 and 360 becomes the
    // held payment. The new price replaces the old one, since that was credited here. The item is
    // not recorded until RoomClaim.
    c.Pay(held - price, "deco");
    c.Set(kPaidKey, price);
    return c;
}

Change RoomClaim(const SavedValues& v, int item) {
    Change c(v);
    if (item < 0 || item >= kItemCount) return c.Refuse("no room item " + std::to_string(item) + " to claim");
    const int held = Clamp(v.Get(kPaidKey, 0), 0, MostDecoPrice(v));
    if (Recorded(v, item)) {
        // Placed already: nothing is placed twice, and what was held for it goes back.
        if (held > 0) c.Pay(held, "deco");
        // A key that is present, even at 0, is written again and makes the change apply; the
        // refusal below is left for an absent key.
        if (v.Has(kPaidKey)) c.Set(kPaidKey, 0);
        if (!c.Writes().empty()) return c;
        return c.Refuse("room item " + std::to_string(item) + " is placed already");
    }
    // The open gift item and an item priced at 0 need no held payment.
    if (held <= 0 && item != GiftItem(v) && DecoPrice(v, item) > 0)
        return c.Refuse("room item " + std::to_string(item) + " was not paid for");
    c.Set(UnlockKey(item), item);
    // Counted from c, not v, so the record set just above is included. The saved number is the
    // count minus one: the first item placed gives 0.
    c.Set("Decoration", RecordedCountIn(c) - 1);
    c.Set(kPaidKey, 0);
    return c;
}

Change GiftOffer(const SavedValues& v, int* item) {
    // The pointer item must not be null, as it is written before any check.
    Change c(v);
    *item = -1;
    const int free = v.Get("free", 0);
    const int level = FileLevel(v);
    int k = -1;
    // Unclaimed gifts are tested before "free" advances, so none is skipped. From "free" 0 at
    // level 5, the first call offers item 0; once that is placed, the next offers item 1; once
    // that is placed, the next sets "free" to 3 and offers nothing.
    if (free == 1 && !Recorded(v, 0)) {
        k = 0;  // offered before and never claimed
    } else if (free == 2 && !Recorded(v, 1)) {
        k = 1;
    } else if (free == 0 && level >= 2) {
        c.Set("free", 1);
        k = 0;
    } else if (free == 1 && level >= 3) {
        c.Set("free", 2);
        k = 1;
    } else if (free == 2) {
        c.Set("free", 3);
    }
    // Just the branches that advance "free" can arrive here with a placed item. The advance stays
    // written, so the following call moves on to the next stage.
    if (k >= 0 && Recorded(v, k)) {
        engine::Log::Info("economy: gift item " + std::to_string(k) + " is placed already; not offered");
        k = -1;
    }
    if (k >= 0) c.Set("CurrenselectDeco", k);
    *item = k;
    return c;
}

// ---- the shop -----------------------------------------------------------------------------------

int ShopPrice(const SavedValues& v, bool deco) {
    // A negative counter is priced as 0, and long long keeps 750 * n from overflowing. Two earlier
    // unlocks give 4500.
    const long long n = std::max(0, v.Get(deco ? "CountGetDecoRandom" : "CountGetTubeRandom", 0));
    return static_cast<int>(std::min<long long>(3000 + 750 * n, INT_MAX));
}

std::vector<int> ShopCandidates(const SavedValues& v, bool deco) {
    std::vector<int> ids;
    if (deco) {
        for (int id = 1; id <= kDecoIcons; ++id)
            if (v.Get(DecoKey(id), 0) == 0) ids.push_back(id);
    } else {
        for (int id : kTubeCandidates)
            if (v.Get(TubeKey(id), 0) == 0) ids.push_back(id);
    }
    return ids;
}

bool ShopUnlockAffordable(const SavedValues& v, bool deco) {
    return !ShopCandidates(v, deco).empty() && Affordable(v, ShopPrice(v, deco));
}

Change ShopUnlock(const SavedValues& v, bool deco, int id) {
    Change c(v);
    const auto ids = ShopCandidates(v, deco);
    // The caller picks the id, so it is checked again here; an owned skin or icon is no longer a
    // candidate and is refused too.
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        return c.Refuse("shop: " + std::string(deco ? "icon " : "skin ") + std::to_string(id) +
                        " is no prize");
    const int price = ShopPrice(v, deco);
    if (!Affordable(v, price)) return c.Refuse("shop: the unlock costs " + std::to_string(price));
    c.Pay(-price, "shop");
    const char* counter = deco ? "CountGetDecoRandom" : "CountGetTubeRandom";
    // Raises the next price on this tab by 750. Icons and skins have separate counters.
    c.Set(counter, SaturatingAdd(std::max(0, v.Get(counter, 0)), 1));
    if (deco)
        c.Set(DecoKey(id), 1);
    else
        PutInUse(c, id);
    return c;
}

Change SkinChoice(const SavedValues& v, int id) {
    Change c(v);
    // A tube key holds 0 for not owned, 1 for owned and 2 for in use, so choosing the skin already
    // in use is refused.
    if (v.Get(TubeKey(id), 0) != 1) return c.Refuse("skin " + std::to_string(id) + " is not owned or in use");
    PutInUse(c, id);
    return c;
}

Change SkinGift(const SavedValues& v, int id) {
    Change c(v);
    if (id < 1 || v.Get(TubeKey(id), 0) != 0)
        return c.Refuse("skin " + std::to_string(id) + " is owned already");
    PutInUse(c, id);
    return c;
}

// ---- rewards ------------------------------------------------------------------------------------

Change Payout(const SavedValues& v, int coins, std::string_view reason) {
    Change c(v);
    c.Pay(coins, reason);
    return c;
}

Change BadgePrize(const SavedValues& v, int id) {
    Change c(v);
    // This is the same key the shop reads, so a badge won here leaves its candidates, but the
    // shop's counter and price do not move.
    c.Set(DecoKey(id), 1);
    return c;
}

Change ChestClaim(const SavedValues& v, int coins) {
    Change c(v);
    c.Pay(coins, "chest");
    c.Set("Exp", 0);
    return c;
}

Change ExpGain(const SavedValues& v, int gain) {
    Change c(v);
    // The saved value is clamped before the gain is added: -5 with a gain of 10 gives 10, and 95
    // with a gain of 10 gives 100.
    c.Set("Exp", Clamp(SaturatingAdd(Clamp(v.Get("Exp", 0), 0, 100), gain), 0, 100));
    return c;
}

Change ExpSpent(const SavedValues& v) {
    Change c(v);
    c.Set("Exp", 0);
    return c;
}

// ---- repair -------------------------------------------------------------------------------------

Change RepairSave(const SavedValues& v, std::vector<std::string>* warnings) {
    // Checks run in dependency order: the price base before prices, records before their count,
    // skin states before the skin in use, and ownership before the shop counters. Warnings are
    // appended to the caller's vector, which must not be null.
    Change c(v);
    auto mend = [&](std::string_view key, int to, const std::string& why) {
        // The warning is built before the write, while c still reads the old value.
        warnings->push_back("saved \"" + std::string(key) + "\" was " + std::to_string(c.Get(key, 0)) + ", " +
                            why + "; set to " + std::to_string(to));
        c.Set(key, to);
    };
    // Each def passed in lies within its range, so an absent key is left absent.
    auto range = [&](std::string_view key, int def, int lo, int hi, int to) {
        const int x = c.Get(key, def);
        if (x < lo || x > hi) mend(key, to, "outside " + std::to_string(lo) + ".." + std::to_string(hi));
    };
    range("Exp", 0, 0, 100, std::clamp(c.Get("Exp", 0), 0, 100));
    range("free", 0, 0, 3, std::clamp(c.Get("free", 0), 0, 3));
    // The only stage built is the first; any other leaves the claim with nothing to do.
    range("LevelDecoration", 1, 1, 1, 1);
    // A bad base returns to the default and not to the nearest end: 100001 becomes 50.
    range("Price", kDefaultPriceBase, 1, kMostPriceBase, kDefaultPriceBase);
    range("CurrenselectDeco", -1, -1, kItemCount - 1, -1);
    // Prices from the mended base.
    const SavedValues base = SavedValues::Of({{"Price", c.Get("Price", kDefaultPriceBase)}});
    if (const int sel = c.Get("CurrenselectDeco", -1); sel >= 0) {
        const int price = DecoPrice(base, sel);
        if (c.Get("CurrentPrice", kDefaultPriceBase) != price)
            mend("CurrentPrice", price, "not the price of the selected item " + std::to_string(sel));
    } else {
        range("CurrentPrice", kDefaultPriceBase, 0, MostDecoPrice(base), c.Get("Price", kDefaultPriceBase));
    }

    // Room records: each holds its own index, and the placed count follows them.
    for (int i = 0; i < kItemCount; ++i) {
        const std::string key = UnlockKey(i);
        if (c.Has(key) && c.Get(key, -1) != i) {
            warnings->push_back("saved \"" + key + "\" was " + std::to_string(c.Get(key, -1)) +
                                ", not its own index; removed (the item is not placed)");
            c.Remove(key);
        }
    }
    // Runs after the removals above, so they are already out of the count. With no item placed the
    // result is -1, which matches an absent key.
    if (const int placed = RecordedCountIn(c) - 1; c.Get("Decoration", -1) != placed)
        mend("Decoration", placed, "not the placed items (" + std::to_string(placed + 1) + ") minus one");

    // Ownership states within their values.
    for (int id = 1; id <= kTubeSkins; ++id) {
        const std::string key = TubeKey(id);
        // A value above 2 still means owned, so 7 becomes 1, while a negative one becomes 0.
        if (const int s = c.Get(key, 0); s < 0 || s > 2) mend(key, s < 0 ? 0 : 1, "not a skin state");
    }
    for (int id = 1; id <= kDecoIcons; ++id) {
        const std::string key = DecoKey(id);
        if (const int s = c.Get(key, 0); s < 0 || s > 1) mend(key, s < 0 ? 0 : 1, "not a badge state");
    }
    // Exactly one skin in use, owned, and named by CurrentTubeId.
    int inUse = c.Get("CurrentTubeId", 1);
    // Prefers a skin marked in use, then the lowest owned one, then skin 1. An empty save ends
    // there: CurrentTubeId is written as 1, and the loop below sets Tube_1 to 2.
    if (inUse < 1 || inUse > kTubeSkins || c.Get(TubeKey(inUse), 0) < 1) {
        int pick = 0;
        for (int id = 1; id <= kTubeSkins && !pick; ++id)
            if (c.Get(TubeKey(id), 0) == 2) pick = id;
        for (int id = 1; id <= kTubeSkins && !pick; ++id)
            if (c.Get(TubeKey(id), 0) == 1) pick = id;
        if (!pick) pick = 1;
        mend("CurrentTubeId", pick, "a skin that is not owned");
        inUse = pick;
    }
    for (int id = 1; id <= kTubeSkins; ++id) {
        const std::string key = TubeKey(id);
        const int s = c.Get(key, 0);
        if (id == inUse && s != 2) mend(key, 2, "but it names the skin in use");
        if (id != inUse && s == 2) mend(key, 1, "but skin " + std::to_string(inUse) + " is the one in use");
    }
    // Unlock counters: one per skin or badge the shop can have given.
    int skins = 0;
    // Skin 1 is not counted, because the fallback above can hand it over without a shop unlock.
    // With skins 1, 4 and 5 owned the cap is 2, so a counter of 6 becomes 2.
    for (int id : kTubeCandidates) skins += id != 1 && c.Get(TubeKey(id), 0) >= 1;
    // A counter past the unlocks it paid for raises every later price.
    range("CountGetTubeRandom", 0, 0, skins, std::clamp(c.Get("CountGetTubeRandom", 0), 0, skins));
    int badges = 0;
    // Badges from BadgePrize count as well, since the saved state does not tell where a badge came
    // from.
    for (int id = 2; id <= kDecoIcons; ++id) badges += c.Get(DecoKey(id), 0) == 1;
    range("CountGetDecoRandom", 0, 0, badges, std::clamp(c.Get("CountGetDecoRandom", 0), 0, badges));

    // A purchase the claim never saw: its coins go back once, never more than an item costs.
    if (const int paid = c.Get(kPaidKey, 0); paid != 0) {
        // With base 50 a saved 5000 refunds 2375, and a negative value refunds nothing. The reset
        // to 0 is in the same change as the coins, so a second repair finds nothing to refund.
        const int refund = std::clamp(paid, 0, MostDecoPrice(base));
        warnings->push_back("refunding " + std::to_string(refund) + " coins of an unclaimed room purchase" +
                            (refund != paid ? " (saved as " + std::to_string(paid) + ")" : std::string()));
        if (refund > 0) c.Pay(refund, "deco");
        c.Set(kPaidKey, 0);
    }
    return c;
}

}  // namespace decant::economy
