#pragma once
// One builder per screen, as a scene file would hold it. game_scene.cpp calls them in order.
#include "app/scene/scene_refs.h"
#include "platform/scene.h"

namespace decant {

// Main camera with its poses (room, puzzle), the light and the backdrop.
void BuildCamera(engine::Scene& scene, GameSceneRefs& refs);
// The object carrying LevelManager with the tube board and the quest panel, the tube templates,
// the tutorial hand and the character beside the board.
void BuildPuzzle(engine::Scene& scene, GameSceneRefs& refs);
// GameManager, SoundManager, the dispatcher, the win effect and the ad overlay.
void BuildSession(engine::Scene& scene, GameSceneRefs& refs);
// The room of the home view with its character and the mode buttons.
void BuildRoom(engine::Scene& scene, GameSceneRefs& refs);
// The play screen's head-up display, menu, rating dialog and win panel.
void BuildScreens(engine::Scene& scene, GameSceneRefs& refs);
// The ad facade, its network adapters and the SDK's objects; the ad cards and the banner strip.
void BuildAds(engine::Scene& scene, GameSceneRefs& refs);
// Connects the signals lower components raise to the higher components that answer them.
void WireSignals(engine::Scene& scene, GameSceneRefs& refs);
// The start-up loading screen over everything for its first seconds. The game binary adds it to a
// player's run; tests and scripted runs that drive the screens from the first frame leave it out.
void BuildLoadingScreen(engine::Scene& scene, GameSceneRefs& refs);

}  // namespace decant
