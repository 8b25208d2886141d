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
#include "platform/scene.h"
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

// A slot holds its receiver as the refs had it when the scene was wired and looks it up again each
// time it runs: one that fires while the scene is torn down finds it gone and does nothing.
template <class T, class F>
auto On(T* receiver, F call) {
    return [r = engine::Weak<T>(receiver), call](auto&&... args) {
        if (T* t = r.Get()) call(*t, args...);
    };
}

// The level load's own test, so the level-advance rule never picks a file the load refuses.
bool DevicePlayable(PrefsUtils::PlayMode mode, const std::string& path) {
    const rules::RuleSet rules{mode == PrefsUtils::PlayMode::New, PrefsUtils::Mode()};
    return ReadDeviceLevel(path, rules).level.has_value();
}

}  // namespace

void WireSignals(engine::Scene& scene, GameSceneRefs& refs) {
    // puzzle -> shell
    if (refs.gameManager)
        refs.gameManager->ShowWin.connect(On(refs.uiManager, [](UIManager& ui) { ui.ShowWin(); }));
    // Whether the camera stands at the board: no camera, no board.
    auto cameraAtBoard = [t = engine::Weak<cameraTransition>(refs.transition)] {
        const cameraTransition* c = t.Get();
        return c && c->isPlay;
    };
    if (refs.levelManager) {
        refs.levelManager->SetLevelText.connect(On(refs.uiManager, [](UIManager& ui) { ui.SetLevelText(); }));
        refs.levelManager->LevelPlayable.connect(
            On(refs.uiManager, [](UIManager& ui, bool playable) { ui.LevelPlayable(playable); }));
        refs.levelManager->isPlay = cameraAtBoard;
        // The first level shown in a mode brings its rules card.
        refs.levelManager->LevelPlayable.connect(On(refs.rulesCard, [](RulesCard& card, bool playable) {
            if (playable) card.LevelShown();
        }));
    }
    // save -> puzzle
    LevelFiles::SetDeviceCheck(DevicePlayable);
    // progress -> shell
    if (refs.winPanel) {
        refs.winPanel->ShowChestInfo.connect(On(refs.uiManager, [](UIManager& ui) { ui.ShowChestInfo(); }));
        refs.winPanel->ShowRate.connect(On(refs.uiManager, [](UIManager& ui) { ui.ShowRate(); }));
    }
    if (refs.chestInfo) {
        refs.chestInfo->isPlay = cameraAtBoard;
        // The chest screen's gift item k: the decoration panel with its model (the play screen's offer).
        refs.chestInfo->onFreeDeco = On(refs.uiManager, [](UIManager& ui, int k) { ui.GiveDecoItem(k); });
    }
    // decoration -> shell: the preview panel after a paid claim, with the next item's model in it
    if (refs.decoration)
        refs.decoration->Show_panel_deco_preview.connect([t = engine::Weak<cameraTransition>(refs.transition),
                                                          bg = engine::Weak<BgController>(refs.decoration)] {
            if (cameraTransition* c = t.Get()) c->Show_panel_deco_preview();
            if (BgController* b = bg.Get()) b->Show_preview_deco();
        });
    // ads -> puzzle
    if (refs.ads) refs.ads->showStartAds.connect([](bool v) { GameManager::showStartAds(v); });
    // backend -> ads, for as long as this scene lives
    auto& held = scene.CreateObject("SceneConnections").AddComponent<SceneConnections>().held;
    held.emplace_back(GameHelper::showFull,
                      On(refs.ads, [](AdsHelper& ads) { ads.showFull(true, 99, false, nullptr); }));
    held.emplace_back(GameHelper::loadFull,
                      On(refs.ads, [](AdsHelper& ads) { ads.loadFull4ThisTurn(true, 99, false, nullptr); }));
    // platform -> app: saving stopped for lack of space
    SaveWarning& warning = BuildSaveWarning(scene);
    held.emplace_back(engine::Prefs::saveFailed, On(&warning, [](SaveWarning& w) { w.Show(); }));
}

}  // namespace decant
