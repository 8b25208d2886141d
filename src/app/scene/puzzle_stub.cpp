// Until the puzzle scene lands.
#include "app/scene/screens.h"

namespace decant {
void BuildCamera(engine::Scene&, GameSceneRefs&) {}
void BuildPuzzle(engine::Scene&, GameSceneRefs&) {}
void BuildSession(engine::Scene&, GameSceneRefs&) {}
}  // namespace decant
