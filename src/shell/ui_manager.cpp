/*
 * Runs the play screen's commands and the screens that follow a win or a skip. Restart, skip and
 * shop first ask the session through TakesCommand, while the menu opens regardless and puts the
 * session on hold. A win closes the menu and starts a timed routine that leads through an ad to
 * the win screen. A skip goes through the ad callback, which advances and loads the level on
 * reward and looks for a gift item on close. The level manager's board choice decides the label,
 * the logged events and whether a skip is allowed.
 */
#include "shell/ui_manager.h"

#include <algorithm>
#include <string>

#include "ads/ads_helper.h"
#include "backend/fir_helper.h"
#include "backend/game_helper.h"
#include "decoration/room_view.h"
#include "decoration/set_controller.h"
#include "platform/log.h"
#include "platform/parts.h"
#include "platform/touch_camera.h"
#include "progress/shop_ui.h"
#include "puzzle/character.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "save/economy.h"
#include "save/prefs_utils.h"
#include "shell/camera_transition.h"
#include "shell/menu_ui.h"
#include "shell/ui_scene_view_controller.h"
#include "sound/sound_manager.h"

namespace decant {
namespace {

// The larger of the two modes' counters: with 5 in one and 8 in the other the ads are told 8,
// whichever mode is being played.
int AdLevel() {
    return std::max(PrefsUtils::Level(), PrefsUtils::Level1());
}
void MusicOnClose(AD_State state) {
    if (state == AD_CLOSE && SoundManager::Instance) SoundManager::Instance->PlayMusic();
}
void LoadCurrentLevel() {
    if (LevelManager::Instance) LevelManager::Instance->LoadLevel(PrefsUtils::CurrentModeLevel());
}
// The board on screen is the mode's next level (not a replay or the daily puzzle).
bool OnProgressBoard() {
    return !LevelManager::Instance || LevelManager::Instance->Choice().kind == BoardKind::Progress;
}

}  // namespace

void UIManager::Awake() {
    if (shopBtn) shopBtn->AddListener([this] { ClickShop(); });
    if (restartBtn) restartBtn->AddListener([this] { ClickRestart(); });
    if (skipBtn) skipBtn->AddListener([this] { ClickSkipLevel(); });
    if (menuBtn) menuBtn->AddListener([this] { ClickMenu(); });
}

void UIManager::Start() {
    // While the level is below 2 the flag stays set, so the request waits for a later start;
    // clearing it afterwards keeps it from repeating.
    if (PrefsUtils::CurrentModeLevel() >= 2 && PrefsUtils::IsShowRate()) {
        ShowRate();
        PrefsUtils::IsShowRate(false);
    }
}

void UIManager::SetLevelText() {
    if (!level) return;
    const BoardChoice* board = LevelManager::Instance ? &LevelManager::Instance->Choice() : nullptr;
    if (board && board->kind == BoardKind::Replay)
        level->text = "Level " + std::to_string(board->level);
    else if (board && board->kind == BoardKind::Daily)
        level->text = "Daily " + board->date;
    else
        level->text = "Level " + std::to_string(PrefsUtils::CurrentShownLevel());
}

bool UIManager::TakesCommand(const char* command) const {
    if (!GameManager::Instance) return true;
    const std::string why = GameManager::Instance->CommandRefusal();
    if (why.empty()) return true;
    engine::Log::Info(std::string("UIManager: ") + command + " refused: " + why);
    return false;
}

void UIManager::LevelPlayable(bool playable) {
    if (noLevelMessage) noLevelMessage->SetActive(!playable);
}

void UIManager::ClickRestart() {
    if (!TakesCommand("Restart")) return;
    if (AdsHelper::Instance) AdsHelper::Instance->showFull(false, AdLevel(), true, MusicOnClose);
    // Read before RestartBoard, so the event is decided by the board the press was made on.
    const bool progress = OnProgressBoard();
    if (LevelManager::Instance) LevelManager::Instance->RestartBoard();
    if (progress) FIRhelper::logEvent("click_restart_lv_" + std::to_string(PrefsUtils::CurrentShownLevel()));
    if (character) character->OnLose();
}

void UIManager::ClickSkipLevel() {
    if (!TakesCommand("Skip")) return;
    if (!OnProgressBoard()) {
        // Skipping advances the level counters, which a replay or the daily puzzle never does.
        engine::Log::Info("UIManager: Skip refused: a replayed level or the daily puzzle is not skipped");
        return;
    }
    // The level moves on only in the reward branch below, so a press with no ad on offer changes
    // nothing.
    if (!AdsHelper::Instance || !AdsHelper::Instance->isGift4Show(true)) return;
    // The callback can come after this object is gone: the weak handle is checked before FreeDeco,
    // and the level steps need no UIManager.
    engine::Weak<UIManager> self(this);
    AdsHelper::Instance->showGift([self](AD_State state) {
        if (state == AD_REWARD_OK) {
            // The advance comes first because LoadCurrentLevel reads the counter: the other way
            // round the skipped level would load again.
            PrefsUtils::AdvanceCurrentLevel();
            LoadCurrentLevel();
            FIRhelper::logEvent("click_Skip_lv_" + std::to_string(PrefsUtils::CurrentShownLevel()));
        } else if (state == AD_CLOSE) {
            if (SoundManager::Instance) SoundManager::Instance->PlayMusic();
            if (auto* ui = self.Get()) ui->FreeDeco();
        }
    });
}

void UIManager::ClickMenu() {
    // Hiding the menu object alone would leave the hold and the buttons as they are set here,
    // which is why ShowWin goes through ClickClose.
    if (GameManager::Instance) GameManager::Instance->IsWait(true);
    if (cam)
        if (auto* touch = cam->GetComponent<engine::TouchCamera>()) touch->enabled(false);
    if (menuUI) menuUI->gameObject().SetActive(true);
    for (auto* o : button)
        if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) b->interactable = false;
}

void UIManager::ClickShop() {
    if (!TakesCommand("Shop")) return;
    if (shopUI) shopUI->Show();
    if (UISceneView) UISceneView->SetActive(false);
}

void UIManager::ShowWin() {
    if (ingameUI) ingameUI->SetActive(false);
    if (shopUI) shopUI->gameObject().SetActive(false);
    // Closed, not only hidden: closing gives back the buttons and the hold the menu took.
    if (menuUI && menuUI->gameObject().activeSelf()) menuUI->ClickClose();
    engine::StartCoroutine(*this, ShowWinRoutine());
    if (OnProgressBoard()) FIRhelper::logEvent("win_lv_" + std::to_string(PrefsUtils::CurrentShownLevel()));
}

engine::Routine UIManager::ShowWinRoutine() {
    // The win screen opens about 1.5 s after the win: 1 s, the ad request, then 0.5 s. Nothing
    // here waits for the ad's close state.
    co_await engine::Wait(1.f);
    // The win already advanced the ad level: one less is the level just won.
    if (AdsHelper::Instance) AdsHelper::Instance->showFull(false, AdLevel() - 1, true, MusicOnClose);
    co_await engine::Wait(0.5f);
    if (winUI) winUI->SetActive(true);
}

void UIManager::ShowChestInfo() {
    // Experience comes with a win that paid: a replay without better stars goes straight on.
    const bool paid = !GameManager::Instance || GameManager::Instance->lastWin.paysExperience;
    if (chestUi && paid) {
        chestUi->SetActive(true);
        return;
    }
    // Without a chest screen the next level is played straight away.
    if (ingameUI) ingameUI->SetActive(true);
}

void UIManager::ShowRate() {
    GameHelper::appReview();
}

void UIManager::FreeDeco() {
    if (LevelManager::Instance && LevelManager::Instance->tutTap)
        LevelManager::Instance->tutTap->SetActive(false);
    // Stays -1 unless GiftOffer writes an item index, so a negative value means no gift; Apply
    // runs in both cases.
    int offer = -1;
    economy::Apply(economy::GiftOffer(economy::SavedValues::Store(), &offer));
    if (offer < 0) return;

    GiveDecoItem(offer);
}

void UIManager::SetParts(Parts p) {
    PartsGiven();
    // The slots are checked before the move, after which p.items can no longer be relied on.
    engine::CheckPartSlots("UIManager", "items", p.items, economy::kItemCount);
    parts_ = std::move(p);
}

void UIManager::GiveDecoItem(int a) {
    // The choice is stored before the panel check, so it holds even when there is no panel to show
    // it.
    PrefsUtils::CurrenselectDeco(a);
    // The offer takes over the screen only where the decoration panel exists; without it the
    // player keeps the board.
    if (!upgradeBGPanel) return;
    if (RoomView::Instance)
        RoomView::Instance->ShowBuyPanel();
    else
        upgradeBGPanel->SetActive(true);
    // An index outside the given items, or an empty slot, still leaves the panel open, only
    // without a model.
    if (a >= 0 && a < static_cast<int>(parts_.items.size()))
        if (SetController* item = parts_.items[static_cast<size_t>(a)]) item->showMesh();
    if (uiIngame) uiIngame->SetActive(false);
    // A skip may just have advanced a counter, so the labels are written again along with enabling
    // the buttons.
    if (auto* home = uiSceneViewConreoller::Instance) {
        home->EnableButtonClassic();
        home->EnableButtonNewmod();
        home->UpdateTextLevelClassic();
        home->UpdateTextLevelNewmod();
    }
    if (cameraTransition::Instance && cameraTransition::Instance->Tube)
        cameraTransition::Instance->Tube->SetActive(false);
}

}  // namespace decant
