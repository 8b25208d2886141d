#pragma once
// The whole game scene: what the single scene file of the game holds.
#include "app/scene/scene_refs.h"
#include "platform/scene.h"

namespace decant {

// Builds every screen into the scene and runs Awake of what is active. The caller keeps the refs.
void BuildGameScene(engine::Scene& scene, GameSceneRefs& refs);

}  // namespace decant
