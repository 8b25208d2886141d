/*
 * Runs the builders over one shared set of refs, wires the signals between the results, and only
 * then wakes the scene.
 */
#include "app/game_scene.h"

#include "app/scene/screens.h"
#include "platform/parts.h"

namespace decant {

void BuildGameScene(engine::Scene& scene, GameSceneRefs& refs) {
    BuildCamera(scene, refs);
    BuildSession(scene, refs);
    BuildPuzzle(scene, refs);
    BuildRoom(scene, refs);
    BuildScreens(scene, refs);
    BuildAds(scene, refs);
    WireSignals(scene, refs);
    engine::ReportUnsetParts(scene);
    scene.AwakePending();
}

}  // namespace decant
