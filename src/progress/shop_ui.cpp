/*
 * Runs the shop screen: switching tabs, drawing a random item for coins, choosing a skin and
 * paying coins for a video. What is owned and what it costs is read from the save through the
 * economy functions, and the cells, price and button faces are redrawn from it after a change. A
 * draw is saved first and only then animated by a coroutine. While that runs, isWaitRandom blocks
 * closing, tab changes, another draw and the video button.
 */
#include "progress/shop_ui.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>

#include "ads/ads_helper.h"
#include "backend/fir_helper.h"
#include "platform/parts.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "progress/money_fx.h"
#include "progress/pack.h"
#include "save/economy.h"
#include "save/prefs_utils.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "sound/sound_manager.h"

namespace decant {
namespace {

constexpr float kHop = 0.1f;  // seconds per hop and per blink of the highlight
constexpr int kDecoIcons = 9;

// Cells the highlight visits on the tube tab without ever landing there.
constexpr int kTubeDecoys[] = {3, 7, 8, 9};

void SetFace(engine::Button* b, const char* sprite) {
    if (!b) return;
    b->sprite = sprite;
    b->normalSprite = sprite;
}

// Both tabs go through here on each switch, one open and one closed, so exactly one of them takes
// presses.
void SetTab(engine::Button* tab, engine::Image* iconImage, bool open, const char* icon) {
    if (!tab) return;
    SetFace(tab, open ? "Button_tab_shop" : "a");
    // The open tab takes no presses.
    tab->raycastTarget = !open;
    if (iconImage) iconImage->sprite = icon;
}

}  // namespace

void ShopUI::SetParts(Parts p) {
    PartsGiven();
    engine::CheckPartList("ShopUI", "randomFace", p.randomFace);
    engine::CheckParts("ShopUI", {{"tabDecoIcon", p.tabDecoIcon},
                                  {"tabTubeIcon", p.tabTubeIcon},
                                  {"randomCoin", p.randomCoin},
                                  {"randomSoldOut", p.randomSoldOut}});
    parts_ = std::move(p);
}

int ShopUI::PriceOf(bool deco) {
    return economy::ShopPrice(economy::SavedValues::Store(), deco);
}

std::vector<int> ShopUI::Candidates(bool deco) {
    return economy::ShopCandidates(economy::SavedValues::Store(), deco);
}

void ShopUI::Awake() {
    if (btnBack) btnBack->AddListener([this] { Hide(); });
    if (btnGetMoney) btnGetMoney->AddListener([this] { GetMoney(); });
    if (btnGetRandom) btnGetRandom->AddListener([this] { GetRandom(); });
    if (btnTabDeco) btnTabDeco->AddListener([this] { GotoTab(1); });
    if (btnTabTube) btnTabTube->AddListener([this] { GotoTab(0); });
    // Each listener captures its item id by value, cell 0 giving id 1. The cells serve both tabs,
    // and SetTube itself ignores presses on the decoration tab.
    for (size_t i = 0; i < packs.size(); ++i) {
        if (!packs[i]) continue;
        if (auto* b = packs[i]->GetComponent<engine::Button>())
            b->AddListener([this, id = static_cast<int>(i) + 1] { SetTube(id); });
    }
    InitPack();
}

void ShopUI::OnEnable() {
    // Cleared before GotoTab, which returns at once while the flag is set. A draw cut off by
    // hiding the shop would otherwise leave the tab undrawn.
    isWaitRandom = false;
    if (moneyFx) moneyFx->SetActive(false);
    // A highlight cut short when the shop was hidden mid-hop does not come back with it.
    ShowHighlight(false);
    if (coinRandom) coinRandom->text = std::to_string(PriceOf(isDeco));
    GotoTab(0);
}

void ShopUI::Show() {
    if (GameManager::Instance) GameManager::Instance->IsWait(true);
    gameObject().SetActive(true);
}

void ShopUI::Hide() {
    // Closing is refused during a draw, so the highlight gets to land and the grid is redrawn
    // before the player leaves.
    if (isWaitRandom) return;
    // The board on screen (Level1 in new mode, Level in classic, or a replay) restarts with the skin in use.
    if (LevelManager::Instance) LevelManager::Instance->RestartBoard();
    gameObject().SetActive(false);
    if (UISceneView) UISceneView->SetActive(true);
    if (GameManager::Instance) GameManager::Instance->IsWait(false);
}

// Any id but 0 means the decoration tab. isDeco has to be set before the calls at the end, since
// the price, the sold-out check and the cells all depend on it.
void ShopUI::GotoTab(int id) {
    if (isWaitRandom) return;
    if (id != 0) {
        isDeco = true;
        SetTab(btnTabDeco, parts_.tabDecoIcon, true, "icon_deco");
        SetTab(btnTabTube, parts_.tabTubeIcon, false, "icon_tube_bg");
    } else {
        SetTab(btnTabDeco, parts_.tabDecoIcon, false, "icon_deco_bg");
        SetTab(btnTabTube, parts_.tabTubeIcon, true, "icon_tube");
        isDeco = false;
    }
    price = PriceOf(isDeco);
    if (coinRandom) coinRandom->text = std::to_string(price);
    CheckFullDeco();
    InitPack();
}

void ShopUI::InitPack() {
    for (Pack* p : packs)
        if (p) p->Init(isDeco);
}

// Compares the coins with the stored price, so callers refresh price first when the tab or the
// unlock count changes. It alters only the look; GetRandom checks the coins itself.
void ShopUI::CheckPriceRandom() {
    if (!btnGetRandom) return;
    const bool short_ = !economy::Affordable(economy::SavedValues::Store(), price);
    if (parts_.randomCoin) parts_.randomCoin->sprite = short_ ? "Money_grey" : "Money";
    SetFace(btnGetRandom, short_ ? "bt_decorate_grey" : "unlock_random");
}

void ShopUI::NormalFace() {
    if (!btnGetRandom) return;
    for (engine::GameObject* o : parts_.randomFace) o->SetActive(true);
    if (parts_.randomSoldOut) parts_.randomSoldOut->SetActive(false);
    btnGetRandom->interactable = true;
}

// Sold out when nothing of the open tab is left to draw: every badge, or every skin the draw can
// give (the others are never a prize, so a press would take the coins for nothing).
void ShopUI::CheckFullDeco() {
    if (Candidates(isDeco).empty()) {
        engine::StartCoroutine(*this, SoldOutNextFrame());
        return;
    }
    NormalFace();
    CheckPriceRandom();
}

// The tab may change during the frame of waiting, so the list is checked again. If the shop opens
// on an emptied tube tab and the player switches to decorations at once, this leaves the normal
// face alone.
engine::Routine ShopUI::SoldOutNextFrame() {
    co_await engine::NextFrame();
    if (!btnGetRandom || !Candidates(isDeco).empty()) co_return;
    for (engine::GameObject* o : parts_.randomFace) o->SetActive(false);
    if (parts_.randomSoldOut) parts_.randomSoldOut->SetActive(true);
    SetFace(btnGetRandom, "bt_decorate_grey");
    btnGetRandom->interactable = false;
}

// Only state 1, owned but not in use, goes further; a locked skin or the one already in use
// ignores the tap.
void ShopUI::SetTube(int id) {
    if (isDeco || PrefsUtils::TubeState(id) != 1) return;
    // Read before the save changes it, so that the cell losing its selected frame can be redrawn
    // along with the new one.
    const int old = PrefsUtils::CurrentTubeId();
    if (!economy::Apply(economy::SkinChoice(economy::SavedValues::Store(), id))) return;
    if (old >= 1 && old <= static_cast<int>(packs.size()) && packs[old - 1]) packs[old - 1]->Refresh();
    if (id <= static_cast<int>(packs.size()) && packs[id - 1]) packs[id - 1]->Refresh();
}

void ShopUI::GetRandom() {
    if (isWaitRandom) return;
    if (!economy::ShopUnlockAffordable(economy::SavedValues::Store(), isDeco)) return;
    // Set before the save and the animation, and taken back if the save is refused, or the shop
    // would stay blocked.
    isWaitRandom = true;
    lstLock = Candidates(isDeco);
    curUnLock = lstLock[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lstLock.size())))];
    // Paid, counted and owned in one save, before the animation: leaving mid-way keeps the prize.
    if (!economy::Apply(economy::ShopUnlock(economy::SavedValues::Store(), isDeco, curUnLock))) {
        isWaitRandom = false;
        return;
    }
    engine::StartCoroutine(*this, RandomRoutine());
    FIRhelper::logEvent("random_glass");
    // The next unlock costs more: the button's face follows the new price.
    price = PriceOf(isDeco);
    // This can already grey the button or mark the tab sold out, as the prize has left the
    // candidates. The price label and the cells wait for the end of RandomRoutine, so the grid
    // does not give the prize away early.
    CheckFullDeco();
}

void ShopUI::ShowHighlight(bool on) {
    if (randomItem) randomItem->gameObject().SetActive(on);
}

void ShopUI::MoveHighlightTo(int cellIndex) {
    if (!randomItem || cellIndex < 0 || cellIndex >= static_cast<int>(packs.size()) || !packs[cellIndex])
        return;
    engine::GameObject& cell = packs[static_cast<size_t>(cellIndex)]->gameObject();
    randomItem->Position(cell.transform().Position());
    // UI elements are placed by anchor and offset: centre the frame on the cell (same parent).
    auto* frame = randomItem->gameObject().GetComponent<engine::UIElement>();
    auto* target = cell.GetComponent<engine::UIElement>();
    // Anchor and offset count from the parent, so they can be copied only between elements that
    // share one.
    if (frame && target && randomItem->gameObject().Parent() == cell.Parent()) {
        frame->anchor = target->anchor;
        frame->pivot = {0.5f, 0.5f};
        // Moves from the cell's pivot to its centre: with pivot (0, 0) and size 100 by 80 the
        // offset grows by (50, 40), and with a centred pivot it stays the same.
        frame->offset = target->offset + (glm::vec2(0.5f) - target->pivot) * target->size;
    }
}

engine::Routine ShopUI::RandomRoutine() {
    // The decoys join after curUnLock was chosen, so they cannot be won. GetRandom assigns the
    // list anew for each draw, so they do not pile up.
    if (!isDeco) lstLock.insert(lstLock.end(), std::begin(kTubeDecoys), std::end(kTubeDecoys));
    ShowHighlight(true);
    const int n = static_cast<int>(lstLock.size());
    // The number of hops grows with the list: 4 candidates and 4 decoys make n = 8, so 23 hops of
    // 0.1 s, about 2.3 s. A cell may be visited more than once.
    for (int i = 0; i < 3 * n - 1; ++i) {
        MoveHighlightTo(lstLock[static_cast<size_t>(engine::Random::Range(0, n))] - 1);
        co_await engine::Wait(kHop);
    }
    // Lands on the prize and blinks twice.
    MoveHighlightTo(curUnLock - 1);
    for (bool on : {false, true, false, true}) {
        ShowHighlight(on);
        co_await engine::Wait(kHop);
    }
    ShowHighlight(false);
    // The prize shows as owned only from here on, though it was saved before the first hop.
    InitPack();
    isWaitRandom = false;
    price = PriceOf(isDeco);
    if (coinRandom) coinRandom->text = std::to_string(price);
    CheckFullDeco();
}

void ShopUI::GetMoney() {
    if (isWaitRandom) return;
    if (AdsHelper::Instance) {
        // The video can outlast the shop, so the callback holds a weak reference instead of this.
        engine::Weak<ShopUI> self(this);
        AdsHelper::Instance->showGift([self](AD_State state) {
            if (state == AD_CLOSE) {
                if (SoundManager::Instance) SoundManager::Instance->PlayMusic();
            } else if (state == AD_REWARD_OK) {
                // Paid before looking for the shop, so the reward does not depend on the screen
                // still existing.
                economy::Apply(economy::Payout(economy::SavedValues::Store(), kFreeCoins, "shopvideo"));
                ShopUI* shop = self.Get();
                if (!shop) return;
                shop->CheckPriceRandom();
                if (shop->moneyFx) {
                    // OnEnable leaves the effect object off, so it is switched on before the burst
                    // starts.
                    shop->moneyFx->SetActive(true);
                    if (auto* fx = shop->moneyFx->GetComponent<MoneyFx>()) fx->PlayFx2();
                }
            }
        });
    }
    FIRhelper::logEvent("click_get_money_in_shop");
}

}  // namespace decant
