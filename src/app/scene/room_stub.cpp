// Until the home view and screens land: no room, no screens.
#include "app/scene/screens.h"

namespace decant {
void BuildRoom(engine::Scene&, GameSceneRefs&) {}
void BuildScreens(engine::Scene&, GameSceneRefs&) {}
}  // namespace decant
