#pragma once
// The two-camera switcher: toggles between the room camera and the puzzle camera and keeps the
// saved position counter "CameraPosition" (0 room, 1 puzzle).
#include "platform/object.h"
#include "platform/routine.h"

namespace decant {

class Character;

class CameraSwitch : public engine::Behaviour {
  public:
    engine::GameObject *camera1 = nullptr, *camera2 = nullptr, *sceneView = nullptr, *ingame = nullptr,
                       *play = nullptr, *upgrade = nullptr, *tube = nullptr, *back = nullptr,
                       *back2 = nullptr, *BaseDeco = nullptr, *Cupred = nullptr, *bottle = nullptr;
    Character* character = nullptr;
    // Where the room camera stands when it comes back (the fixed overview).
    glm::vec3 overviewPosition{0.f, -85.f, -480.f};

    static constexpr const char* kKey = "CameraPosition";

    void Awake() override;
    void switchCamera();
    void cameraChangeCounter();
    void cameraPositionChange(int camPosition);
    void Deco();
    void Butt_back();

  private:
    engine::Routine BackToRoom();
};

}  // namespace decant
