#pragma once
// The decorated room's content: the sixteen items with their anchors and effect anchors, the
// markers, the base decoration, the close-up poses and the BgController that keeps them.
#include "app/scene/scene_refs.h"
#include "platform/scene.h"

namespace decant {

// Builds them under `room` (the room's own frame: x right, y up from the eye, z away).
void BuildRoomItems(engine::Scene& scene, engine::GameObject& room, GameSceneRefs& refs);

// The panel model of item k (entry 0 of its templates): the piece fitted into a small box, on
// the UI layer, turned so that the cell's pose shows its front.
engine::Template PanelModelTemplate(int item);
// The room model of item k (entry 1).
engine::Template RoomModelTemplate(int item);
// The spawn effect: a burst of golden sparks.
engine::Template SpawnEffectTemplate();
// The tag of item k: "ground", "wall" or "intable".
const char* ItemTag(int item);

}  // namespace decant
