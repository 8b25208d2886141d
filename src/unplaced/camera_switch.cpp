/*
 * Toggles between two sets of objects by a stored counter. A switch adds 1, wraps and stores the
 * value, then shows the puzzle set at once or the room set through a delayed routine. Deco and
 * Butt_back swap the upgrade objects and the scene view without touching the counter.
 */
#include "unplaced/camera_switch.h"

#include "platform/prefs.h"
#include "puzzle/character.h"

namespace decant {
namespace {
void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void CameraSwitch::Awake() {
    // Each run begins at 0, so the first switch leads to the puzzle whatever was stored.
    engine::Prefs::SetInt(kKey, 0);
}

void CameraSwitch::switchCamera() {
    cameraChangeCounter();
}

void CameraSwitch::cameraChangeCounter() {
    cameraPositionChange(engine::Prefs::GetInt(kKey, 0) + 1);
}

void CameraSwitch::cameraPositionChange(int camPosition) {
    // From 0 a switch brings 1, the puzzle; from 1 it brings 2, which wraps to 0, the room.
    if (camPosition > 1) camPosition = 0;
    engine::Prefs::SetInt(kKey, camPosition);
    if (camPosition == 1) {
        for (auto* o : {camera2, ingame, back, tube}) Show(o, true);
        for (auto* o : {camera1, play, sceneView, BaseDeco, Cupred, bottle}) Show(o, false);
        if (character) character->OnHello();
    } else if (camPosition == 0) {
        engine::StartCoroutine(*this, BackToRoom());
    }
}

engine::Routine CameraSwitch::BackToRoom() {
    co_await engine::Wait(2.f);
    for (auto* o : {camera1, play, sceneView, BaseDeco, Cupred, bottle}) Show(o, true);
    for (auto* o : {camera2, ingame, back, tube}) Show(o, false);
    if (camera1) camera1->transform().Position(overviewPosition);
}

void CameraSwitch::Deco() {
    Show(sceneView, false);
    for (auto* o : {back2, upgrade, BaseDeco}) Show(o, true);
}

void CameraSwitch::Butt_back() {
    Show(back2, false);
    Show(upgrade, false);
    Show(sceneView, true);
    Show(BaseDeco, true);
}

}  // namespace decant
