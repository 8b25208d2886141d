// Call down, signal up: where a lower layer tells a higher one, the lower component holds a signal
// and this builder connects it to its receiver. One place lists every upward edge of the game.
#include <memory>
#include <vector>

#include "ads/ads_helper.h"
#include "app/scene/save_warning.h"
#include "app/scene/screens.h"
#include "backend/game_helper.h"
#include "decoration/bg_controller.h"
#include "platform/prefs.h"
#include "platform/signal.h"
#include "progress/complete_ui.h"
#include "progress/info_chest_ui.h"
#include "puzzle/device_level.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "shell/camera_transition.h"
#include "shell/rules_card.h"
#include "shell/ui_manager.h"
#include "save/level_files.h"
#include "save/prefs_utils.h"

namespace decant {
namespace {

// Holds the connections to signals that outlive the scene (those of static services), so they are
// cut when the scene goes and a later scene does not hear them twice.
class SceneConnections : public engine::Behaviour {
  public:
    std::vector<engine::ScopedConnection<>> held;
};

// Receivers are reached through their Instance at the time of the call: a slot that runs while
// the scene is being torn down finds nothing and does nothing, as the direct calls did.
void ShowWin() {
    if (UIManager::Instance) UIManager::Instance->ShowWin();
}
void SetLevelText() {
    if (UIManager::Instance) UIManager::Instance->SetLevelText();
}
void LevelPlayable(bool playable) {
    if (UIManager::Instance) UIManager::Instance->LevelPlayable(playable);
}
void ShowChestInfo() {
    if (UIManager::Instance) UIManager::Instance->ShowChestInfo();
}
void ShowRate() {
    if (UIManager::Instance) UIManager::Instance->ShowRate();
}
// The preview panel after a paid claim, with the next item's model in it.
void ShowDecoPreview() {
    if (cameraTransition::Instance) cameraTransition::Instance->Show_panel_deco_preview();
    if (BgController::Instance) BgController::Instance->Show_preview_deco();
}
bool CameraAtBoard() {
    return cameraTransition::Instance && cameraTransition::Instance->isPlay;
}
// The chest screen's gift item k: the decoration panel with its model (the play screen's offer).
void OfferGiftItem(int k) {
    if (UIManager::Instance) UIManager::Instance->GiveDecoItem(k);
}
void ShowAppOpenInterstitial() {
    if (AdsHelper::Instance) AdsHelper::Instance->showFull(true, 99, false, nullptr);
}
void LoadAppOpenInterstitial() {
    if (AdsHelper::Instance) AdsHelper::Instance->loadFull4ThisTurn(true, 99, false, nullptr);
}
// The level load's own test, so the level-advance rule never picks a file the load refuses.
bool DevicePlayable(PrefsUtils::PlayMode mode, const std::string& path) {
    const rules::RuleSet rules{mode == PrefsUtils::PlayMode::New, PrefsUtils::Mode()};
    return ReadDeviceLevel(path, rules).level.has_value();
}

// The first level shown in a mode brings its rules card.
void RulesOnFirstLevel(bool playable) {
    if (playable && RulesCard::Instance) RulesCard::Instance->LevelShown();
}

void ShowSaveWarning() {
    if (SaveWarning::Instance) SaveWarning::Instance->Show();
}

}  // namespace

void WireSignals(engine::Scene& scene, GameSceneRefs& refs) {
    // puzzle -> shell
    if (refs.gameManager) refs.gameManager->ShowWin.connect(ShowWin);
    if (refs.levelManager) {
        refs.levelManager->SetLevelText.connect(SetLevelText);
        refs.levelManager->LevelPlayable.connect(LevelPlayable);
        refs.levelManager->isPlay = CameraAtBoard;
        refs.levelManager->LevelPlayable.connect(RulesOnFirstLevel);
    }
    // save -> puzzle
    LevelFiles::SetDeviceCheck(DevicePlayable);
    // progress -> shell
    if (refs.winPanel) {
        refs.winPanel->ShowChestInfo.connect(ShowChestInfo);
        refs.winPanel->ShowRate.connect(ShowRate);
    }
    if (refs.chestInfo) {
        refs.chestInfo->isPlay = CameraAtBoard;
        refs.chestInfo->onFreeDeco = OfferGiftItem;
    }
    // decoration -> shell
    if (refs.decoration) refs.decoration->Show_panel_deco_preview.connect(ShowDecoPreview);
    // ads -> puzzle
    if (AdsHelper::Instance)
        AdsHelper::Instance->showStartAds.connect([](bool v) { GameManager::showStartAds(v); });
    // backend -> ads, for as long as this scene lives
    auto& held = scene.CreateObject("SceneConnections").AddComponent<SceneConnections>().held;
    held.emplace_back(GameHelper::showFull, ShowAppOpenInterstitial);
    held.emplace_back(GameHelper::loadFull, LoadAppOpenInterstitial);
    // platform -> app: saving stopped for lack of space
    BuildSaveWarning(scene);
    held.emplace_back(engine::Prefs::saveFailed, ShowSaveWarning);
}

}  // namespace decant
