/*
 * Runs a visit to the chest room as a small state machine over the keys and chests left. Enabling
 * it resets the visit, gives each chest its marker or special item, and shows the chests one after
 * another. The chests call back on a tap, after lowering both counters, and the last key starts
 * timed coroutines that bring up the ways on. A rewarded video refills the keys and clears the end
 * flag, so the same path can run once more.
 */
#include "progress/chest_panel_controller.h"

#include "ads/ads_helper.h"
#include "backend/analytic_common_param.h"
#include "backend/fir_helper.h"
#include "backend/player_prefs_util.h"
#include "platform/parts.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "progress/chest_controller.h"
#include "puzzle/game_manager.h"
#include "save/economy.h"
#include "save/prefs_utils.h"
#include "sound/sound_manager.h"

namespace decant {
namespace {

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// The marker that a chest shows its prize panel; coin prizes draw their own amount.
int MarkerReward() {
    // At level 10 this draws from 60 to 79. The number is not paid out: a chest's OpenReward only
    // tests it against zero, and a coin prize overwrites it with the amount it pays.
    const int low = PlayerPrefsUtil::Level() + 50;
    const int high = 3 * PlayerPrefsUtil::Level() + 50;
    return engine::Random::Range(low, high);
}

}  // namespace

void ChestPanelController::SetParts(Parts p) {
    PartsGiven();
    engine::CheckPartList("ChestPanelController", "chests", p.chests);
    engine::CheckPartList("ChestPanelController", "keys", p.keys);
    parts_ = std::move(p);
}

void ChestPanelController::OnEnable() {
    if (GameManager::Instance) GameManager::Instance->IsWait(true);
    // The full bar that earned this room starts again now that the room is open.
    economy::Apply(economy::ExpSpent(economy::SavedValues::Store()));
    watchAdsCount = 0;
    // Hidden first so that ShowChest really switches each one on, which runs the chest's own
    // OnEnable and with it the entry motion.
    for (ChestController* c : parts_.chests) c->gameObject().SetActive(false);

    itemPosition = -1;
    time = 0.1f;
    currentkey = 0;
    end = false;
    SetActive(getMoreKeysButton, false);
    SetActive(keysDisplay, true);
    SetActive(continueButton, false);
    SetActive(skipButton, false);
    const int count = static_cast<int>(parts_.chests.size());
    currentChest = count;
    // Gives 0..8 whatever the number of chests. In a smaller grid it can fall past the end, and
    // then no chest holds the special item on this visit.
    itemPosition = engine::Random::Range(0, 9);

    for (int i = 0; i < count; ++i) {
        // The delay is passed by value, so raising time afterwards does not touch chests already
        // started. The first appears after 0.1 seconds, the ninth after 0.1 + 8 * 0.08 = 0.74.
        engine::StartCoroutine(*this, ShowChest(i, time));
        time += 0.08f;
        if (i == itemPosition) continue;
        ChestController* c = parts_.chests[i];
        c->coinReward = MarkerReward();
        c->itemName.clear();
    }
    if (itemPosition < count) {
        ChestController* c = parts_.chests[itemPosition];
        if (!itemReward.empty()) {
            // Zero coins with a name set is the special-item state: the tap draws no prize, and
            // OpenReward opens the item's panel and leaves the prize panel closed.
            c->coinReward = 0;
            c->itemName = itemReward;
        } else {
            c->coinReward = MarkerReward();
            c->itemName.clear();
        }
    }

    currentkey = 3;
    DisplayCurrentKey();
}

engine::Routine ChestPanelController::ShowChest(int i, float delay) {
    co_await engine::Wait(delay);
    // The index is tested again after the wait because the parts are read anew here, not when the
    // coroutine started.
    if (i < static_cast<int>(parts_.chests.size())) parts_.chests[i]->gameObject().SetActive(true);
}

void ChestPanelController::DisplayCurrentKey() {
    auto key = [this](int i, bool on) {
        if (i < static_cast<int>(parts_.keys.size())) parts_.keys[i]->SetActive(on);
    };
    switch (currentkey) {
        case 3:
            key(0, true), key(1, true), key(2, true);
            break;
        case 2:
            key(0, false), key(1, true), key(2, true);
            break;
        case 1:
            key(0, false), key(1, false), key(2, true);
            break;
        default:
            if (watchAdsCount == 1) SetActive(getMoreKeysButton, false);
            for (engine::GameObject* k : parts_.keys) k->SetActive(false);
            wait();
            break;
    }
}

void ChestPanelController::wait() {
    engine::StartCoroutine(*this, ContinueLater());
}

engine::Routine ChestPanelController::ContinueLater() {
    co_await engine::Wait(2.f);
    SetActive(continueButton, true);
}

void ChestPanelController::UpdateDisplayPanelChest() {
    if (currentkey != 0) return;
    // The last key's chest shows its prize when its opening ends: the way on comes no sooner, so
    // a quick tap cannot hide a prize unseen.
    engine::StartCoroutine(*this, ChoicesAfterPrize());
}

engine::Routine ChestPanelController::ChoicesAfterPrize() {
    constexpr float kOpeningSeconds = 0.55f;  // the chest's "Open" state
    co_await engine::Wait(kOpeningSeconds);
    if (currentkey != 0) co_return;  // keys came back meanwhile
    // Nine chests and three keys leave 6, so the video is offered. Three more keys leave 3 with
    // watchAdsCount at 1, and skip takes its place. The end flag keeps the choices from being set
    // twice for the same set of keys.
    if (!end && currentChest >= 2) {
        end = true;
        SetActive(keysDisplay, false);
        SetActive(getMoreKeysButton, watchAdsCount != 1);  // one video per visit
        SetActive(skipButton, watchAdsCount == 1);
        SetActive(continueButton, true);
    } else if (currentChest == 0 && !end) {
        end = true;
        SetActive(keysDisplay, false);
        SetActive(getMoreKeysButton, false);
        SetActive(skipButton, true);
        SetActive(continueButton, false);
    }
}

void ChestPanelController::WatchAdToGetMoreKeys() {
    // Logged before the availability test, so it counts presses and not videos shown.
    FIRhelper::logEvent("watch_ad_to_get_key");
    if (!AdsHelper::Instance || !AdsHelper::Instance->isGift4Show(true)) return;
    // The video can outlast the room, so the callback holds it weakly and drops the reward when
    // the room is gone.
    engine::Weak<ChestPanelController> self(this);
    const GiftResult started = AdsHelper::Instance->showGift([self](AD_State state) {
        // A show that failed sends no close: the music stopped for it comes back all the same.
        if (state == AD_CLOSE || state == AD_SHOW_FAIL) {
            if (SoundManager::Instance) SoundManager::Instance->PlayMusic();
        } else if (state == AD_REWARD_OK) {
            ChestPanelController* room = self.Get();
            if (!room) return;
            room->watchAdsCount = 1;
            // Without this reset the choices would not come up again when the new keys run out.
            room->end = false;
            room->currentkey = 3;
            SetActive(room->keysDisplay, true);
            SetActive(room->getMoreKeysButton, false);
            room->DisplayCurrentKey();
        }
    });
    if (started == GiftResult::Started) {
        AnalyticCommonParam::countGiftGetMoreKey(
            SaturatingAdd(AnalyticCommonParam::countGiftGetMoreKey(), 1));
        if (SoundManager::Instance) SoundManager::Instance->StopAudio();
    }
}

void ChestPanelController::btnContinute() {
    if (GameManager::Instance) GameManager::Instance->NextLevel();
    SetActive(Canvas, false);
    SetActive(ingameUI, true);
}

}  // namespace decant
