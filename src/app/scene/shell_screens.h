#pragma once
// The shell's screens, built under the canvas by BuildScreens (screens.cpp) in this order.
#include "app/scene/scene_refs.h"
#include "platform/scene.h"

namespace decant {

class ChestPanelController;

struct ShellScreens {
    engine::GameObject* homeView = nullptr;  // the room UI
    engine::GameObject* ingame = nullptr;    // the play screen's head-up display
    engine::GameObject* menu = nullptr;
    engine::GameObject* rate = nullptr;
    engine::GameObject* win = nullptr;
    engine::GameObject* chestProgress = nullptr;  // the experience bar after the win panel
    engine::GameObject* keyChests = nullptr;      // the key-chest room's screen
    ChestPanelController* chestRoom = nullptr;
    engine::Label* levelLabel = nullptr;    // the play screen's level title
    engine::GameObject* noLevel = nullptr;  // the message shown when no level could be loaded
    engine::Label* classicLevel = nullptr;
    engine::Label* newModeLevel = nullptr;
    engine::Button* classicButton = nullptr;
    engine::Button* newModeButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::Button* restartButton = nullptr;
    engine::Button* skipButton = nullptr;
    engine::Button* menuButton = nullptr;
    engine::Button* shopButton = nullptr;
    engine::Button* rateOpenButton = nullptr;   // in the menu: opens the rating dialog
    engine::Button* rulesOpenButton = nullptr;  // in the menu: closes it and opens the rules card
};

void BuildHomeView(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s);
void BuildPlayHud(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s);
void BuildMenu(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s);
void BuildRateDialog(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s);
void BuildWinPanel(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s);
void BuildShop(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s);
// The key-chest room first: the chest progress screen opens it.
void BuildKeyChests(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s);
void BuildChestProgress(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s);
// The objects of other screens the chest screens show and hide: the play screen's controls, the
// room's decoration panel and items.
void WireChestScreens(GameSceneRefs& refs, ShellScreens& s);
// Undo, hint, the extra tube and the stuck banner on the play screen (after UIManager exists).
void BuildAssist(engine::Scene& scene, GameSceneRefs& refs, ShellScreens& s);
// The level map and the home view's Levels and Daily buttons; the rules card on the play screen.
void BuildLevelMap(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s);
void BuildRulesCard(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s);

}  // namespace decant
