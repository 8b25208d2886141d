#include "puzzle/game_manager.h"

#include <algorithm>

#include "ads/ads_helper.h"
#include "backend/delayed_start_launcher.h"
#include "backend/game_helper.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "puzzle/level_manager.h"
#include "save/prefs_utils.h"
#include "sound/sound_manager.h"

namespace decant {

void GameManager::showStartAds(bool value) {
    if (!Instance) return;
    Instance->adStart = value;
    if (!value && Instance->adsLoading) Instance->adsLoading->SetActive(false);
}

void GameManager::Awake() {
    // The first tube skin and the first decoration icon are owned from the start.
    PrefsUtils::SeedOwnershipKeys();
    PrefsUtils::RepairLevelCounters();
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
    IsWin = true;
    engine::Prefs::Batch together;
    PrefsUtils::AdvanceCurrentLevel();
    winCoins = engine::Random::Range(50, 90);
    PrefsUtils::AddMoney(winCoins, "win");
}

void GameManager::NextLevel() {
    IsWin = false;
    winCoins = 0;  // shown by now, or there was no panel to show them
    if (LevelManager::Instance) LevelManager::Instance->LoadLevel(PrefsUtils::CurrentModeLevel());
}

void GameManager::HideWinFx() {
    if (fxWin) fxWin->SetActive(false);
}

}  // namespace decant
