#include "puzzle/game_manager.h"

#include <algorithm>

#include "ads/ads_helper.h"
#include "backend/delayed_start_launcher.h"
#include "backend/game_helper.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "puzzle/level_manager.h"
#include "save/economy.h"
#include "save/prefs_utils.h"
#include "sound/sound_manager.h"

namespace decant {

const char* Name(SessionState s) {
    switch (s) {
        case SessionState::Room:
            return "in the room";
        case SessionState::Flying:
            return "flying";
        case SessionState::Playing:
            return "playing";
        case SessionState::Pouring:
            return "pouring";
        case SessionState::WinPending:
            return "win pending";
        case SessionState::NoLevel:
            return "no level";
        case SessionState::PanelOpen:
            return "panel open";
    }
    return "?";
}

// ---- the session state --------------------------------------------------------------------------

void GameManager::Base(SessionState next) {
    base_ = next;
}

void GameManager::IsWin(bool won) {
    if (won)
        Won();
    else if (base_ == SessionState::WinPending)
        Base(SessionState::Playing);
}

void GameManager::IsWait(bool hold) {
    if (hold)
        OpenPanel();
    else
        ClosePanel();
}

void GameManager::isInGame(bool atBoard) {
    if (atBoard)
        EnterPuzzle();
    else
        LeaveToRoom();
}

void GameManager::EnterPuzzle() {
    if (base_ == SessionState::Room) Base(SessionState::Flying);
}

void GameManager::LeaveToRoom() {
    Base(SessionState::Room);
}

void GameManager::LevelShown() {
    // The end of every level load clears the hold, whatever took it.
    panel_ = false;
    Base(SessionState::Playing);
}

void GameManager::LevelMissing() {
    panel_ = false;
    Base(SessionState::NoLevel);
}

void GameManager::PourStarted() {
    if (base_ == SessionState::Playing) Base(SessionState::Pouring);
}

void GameManager::PourEnded() {
    // A pour that ends in a win, or after the camera left, keeps that state.
    if (base_ == SessionState::Pouring) Base(SessionState::Playing);
}

void GameManager::Won() {
    Base(SessionState::WinPending);
}

void GameManager::OpenPanel() {
    panel_ = true;
}

void GameManager::ClosePanel() {
    panel_ = false;
}

std::string GameManager::BoardRefusal() const {
    switch (state()) {
        case SessionState::Playing:
            return {};
        case SessionState::Room:
            return "the camera is at the room";
        case SessionState::Flying:
            return "the camera is on its way and the level is not shown yet";
        case SessionState::Pouring:
            return "a pour is running";
        case SessionState::WinPending:
            return "the level is won; the win panel comes next";
        case SessionState::NoLevel:
            return "no level could be loaded; the way back leads to the room";
        case SessionState::PanelOpen:
            return std::string("a panel lies over the board (beneath it: ") + Name(base_) + ")";
    }
    return "?";
}

std::string GameManager::CommandRefusal() const {
    if (base_ == SessionState::WinPending) return "the level is won; the win panel comes next";
    if (panel_) return "a panel lies over the play screen";
    return {};
}

// ---- start-up, ads, the win sequence ------------------------------------------------------------

void GameManager::showStartAds(bool value) {
    if (!Instance) return;
    Instance->adStart = value;
    if (!value && Instance->adsLoading) Instance->adsLoading->SetActive(false);
}

void GameManager::Awake() {
    // The first tube skin and the first decoration icon are owned from the start.
    PrefsUtils::SeedOwnershipKeys();
    PrefsUtils::RepairLevelCounters();
    PrefsUtils::RepairEconomy();
}

void GameManager::Start() {
    Invoke([this] { ShowBanner(); }, 1.f);
}

void GameManager::ShowBanner() {
    if (AdsHelper::Instance) AdsHelper::Instance->showBanner(0, 0);
    GameHelper::showAppOpenAd();
    if (AdsHelper::Instance) AdsHelper::Instance->loadGift4ThisTurn(nullptr);
    // The very first launch shows no start-up interstitial.
    if (engine::Prefs::GetInt("c_open_app", 0) != 0) {
        showStartAds(true);
    } else {
        engine::Prefs::SetInt("c_open_app", 1);
        showStartAds(false);
    }
    PrefsUtils::Mode(2);
}

void GameManager::Update() {
    if (!adStart || !AdsHelper::Instance || !AdsHelper::Instance->isFull4Show(false, true)) return;
    showStartAds(false);
    if (adsLoading) adsLoading->SetActive(true);
    DelayedStartLauncher::Instance().PerformAction(
        [] {
            if (!AdsHelper::Instance) return;
            const int level = std::max(PrefsUtils::Level(), PrefsUtils::Level1());
            AdsHelper::Instance->showFull(false, level, true, [](AD_State s) {
                if (s == AD_CLOSE && SoundManager::Instance) SoundManager::Instance->PlayMusic();
            });
        },
        1000, false);
    engine::Log::Info("mysdk: ads start");
}

void GameManager::OnWin() {
    auto& launcher = DelayedStartLauncher::Instance();
    launcher.PerformAction(
        [] {
            if (Instance) Instance->ShowWin();
        },
        1500, false);
    launcher.PerformAction(
        [] {
            if (SoundManager::Instance) SoundManager::Instance->PlayOneShot("FinishWinApplause");
            if (Instance && Instance->fxWin) Instance->fxWin->SetActive(true);
        },
        1000, false);
    Won();
    if (LevelManager::Instance) loadsAtWin_ = LevelManager::Instance->LoadCount();
    engine::Prefs::Batch together;
    PayWin();
}

void GameManager::NextLevel() {
    IsWin(false);
    winCoins = 0;  // shown by now, or there was no panel to show them
    winHeld = false;
    LevelManager* lm = LevelManager::Instance;
    if (!lm) return;
    // The win panel's Next loads the next level; the chest screens after it call this again, and
    // a level loaded since the win (that Next, or a new entry) is not loaded a second time.
    if (loadsAtWin_ && lm->LoadCount() != *loadsAtWin_) {
        engine::Log::Info("GameManager: the next level is loaded already");
        IsWait(false);  // what the load would have done: the board takes taps again
        return;
    }
    lm->LoadLevel(PrefsUtils::CurrentModeLevel());
}

void GameManager::HideWinFx() {
    if (fxWin) fxWin->SetActive(false);
}

}  // namespace decant
