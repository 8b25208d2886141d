/*
 * Runs a shop visit as a small state machine, one step per call. A tap still in progress is
 * finished first; then Idle decides whether to go and presses the shop button, Opening waits for
 * the panel to show, Buying presses until neither kind of unlock is affordable, and Closing waits
 * for the board to come back.
 */
#include "app/bot_shop.h"

#include "platform/log.h"
#include "save/economy.h"
#include "progress/shop_ui.h"

namespace decant {
namespace {
// A visit that takes longer than this (a simulated minute) is given up.
constexpr int kVisitBudget = 60 * 60;

// The room holds all sixteen items: coins have nothing else to buy.
bool RoomFull() {
    return economy::RoomFull(economy::SavedValues::Store());
}

bool CanBuy(bool deco) {
    return economy::ShopUnlockAffordable(economy::SavedValues::Store(), deco);
}

}  // namespace

bool BotShop::BoardOpen() const {
    return board_.Gate().open && board_.TubeCount() > 0;
}

bool BotShop::Tap(const char* button) {
    ButtonTarget b = FindButton(scene_, button);
    if (b.check != PressCheck::Ok) return false;
    finger_.Tap(b.point);
    return true;
}

bool BotShop::Step() {
    if (finger_.Busy()) {
        finger_.Step();
        return true;
    }
    ShopUI* shop = refs_.shop;
    if (!shop) return false;
    if (state_ != State::Idle && ++frames_ > kVisitBudget) {
        engine::Log::Error("bot: the shop visit did not end; leaving it");
        state_ = State::Idle;
        return false;
    }
    const bool open = shop->gameObject().activeInHierarchy();
    switch (state_) {
        case State::Idle:
            if (!RoomFull() || !BoardOpen() || (!CanBuy(false) && !CanBuy(true))) return false;
            if (!Tap("Btn_Shop")) return false;
            frames_ = 0;
            state_ = State::Opening;
            return true;
        case State::Opening:
            if (open) state_ = State::Buying;
            return true;
        case State::Buying:
            if (shop->isWaitRandom) return true;
            // The open tab's kind is bought first; the other tab is opened only when this kind is
            // out of reach, and a later step buys there. A tap that finds its button covered is
            // simply tried again, as the state stays Buying.
            if (CanBuy(shop->isDeco)) {
                Tap("Btn_ShopRandom");
            } else if (CanBuy(!shop->isDeco)) {
                Tap(shop->isDeco ? "Btn_ShopTabSkins" : "Btn_ShopTabDeco");
            } else {
                // Noted before the close press, so the reload it causes shows in Closing as a
                // changed count.
                loads_ = board_.Loads();
                Tap("Btn_ShopClose");
                state_ = State::Closing;
            }
            return true;
        case State::Closing:
            if (open) return true;
            if (board_.Present() && board_.Loads() == loads_) return true;
            if (!BoardOpen()) return true;
            state_ = State::Idle;
            return false;
    }
    return false;
}

}  // namespace decant
