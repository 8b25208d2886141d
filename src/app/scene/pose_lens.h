#pragma once
// The room and the board are seen through one camera, and each of its two poses carries the lens
// it is seen through (a disabled camera on the pose object): a tall window widens the room's
// (CameraSetup) and leaves the board's, which BoardFit frames. On the flight between the poses the
// field of view passes from one to the other; near either pose it is that pose's.
#include "platform/camera.h"
#include "platform/object.h"

namespace decant {

class PoseLens : public engine::Behaviour {
  public:
    engine::Camera* camera = nullptr;  // the camera that flies between the poses
    engine::Camera* roomLens = nullptr;
    engine::Camera* puzzleLens = nullptr;

    void Update() override;
    // The field of view at a camera position, from the poses' places and lenses now.
    float FieldOfViewAt(glm::vec3 position) const;
};

}  // namespace decant
