/*
 * Opens prize chests and pays what they hold. A panel button reaches its chest by id, and the
 * chest draws a sprite name. Only the name "Money" also draws a coin amount, kept in money until
 * Claim hands it to the economy code and swaps the panel for the main menu.
 */
#include "unplaced/glass_bonus.h"

#include <algorithm>
#include <string>

#include "platform/random.h"
#include "save/economy.h"
#include "save/prefs_utils.h"

namespace decant {

void GlassBonus::Awake() {
    if (btnOpenChest1) btnOpenChest1->AddListener([this] { UnlockChest1(); });
    if (btnOpenChets2) btnOpenChets2->AddListener([this] { UnlockChest2(); });
    if (btnOpenChets3) btnOpenChets3->AddListener([this] { UnlockChest3(); });
}

void GlassBonus::Unlock(int id) {
    engine::GameObject& panel = gameObject();
    // Only the first n children are searched: with 3 listed chests and 5 children, children 3 and
    // 4 are not looked at. Among those searched the id decides, not the position.
    const int n = std::min(static_cast<int>(chests.size()), panel.ChildCount());
    for (int i = 0; i < n; ++i) {
        Chest* c = panel.Child(i).GetComponent<Chest>();
        if (c && c->id == id) {
            c->chestOpen();
            return;
        }
    }
}

void Chest::Awake() {
    if (btnClaim) btnClaim->AddListener([this] { Claim(); });
}

void Chest::chestOpen() {
    // Hidden before the draw, because RandomItem turns the label back on for a coin prize.
    if (iconQ) iconQ->enabled(false);
    RandomItem();
    if (auto* own = GetComponent<engine::Image>()) own->sprite = "store_unlocked_skin";
    if (auto* button = GetComponent<engine::Button>()) {
        button->normalSprite = "store_unlocked_skin";
        button->interactable = false;
    }
}

void Chest::RandomItem() {
    const int n = static_cast<int>(sprites.size());
    const int drawn = engine::Random::Range(0, n);
    if (n == 0 || sprites[static_cast<size_t>(drawn)].empty()) return;
    spr = sprites[static_cast<size_t>(drawn)];
    if (chestSpr) chestSpr->sprite = spr;
    if (spr != "Money") return;
    if (iconQ) iconQ->enabled(true);
    money = engine::Random::Range(50, 100);
    if (iconQ) iconQ->text = std::to_string(money);
}

void Chest::Claim() {
    economy::Apply(economy::ChestClaim(economy::SavedValues::Store(), money));
    if (chestSpr) chestSpr->sprite = "Chest";
    if (mainMenu) mainMenu->SetActive(true);
    if (glassBonus) glassBonus->SetActive(false);
}

}  // namespace decant
