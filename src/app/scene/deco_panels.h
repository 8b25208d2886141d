#pragma once
// The decoration screens under the canvas and their wiring to BgController and the camera.
#include "app/scene/scene_refs.h"
#include "platform/scene.h"

namespace decant {

class RoomView;

struct DecoScreens {
    engine::GameObject* homeView = nullptr;  // in: the room UI that gets the decorate-mode button
    engine::GameObject* ingame = nullptr;    // in: the play screen, hidden while a room screen shows
    engine::Button* decoButton = nullptr;
    engine::GameObject* decoMode = nullptr;
    engine::GameObject* buyPanel = nullptr;
    engine::GameObject* preview = nullptr;
    RoomView* roomView = nullptr;
};

void BuildDecoPanels(engine::Scene& scene, GameSceneRefs& refs, DecoScreens& out);

}  // namespace decant
