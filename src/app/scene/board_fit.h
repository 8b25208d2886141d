#pragma once
// Where the camera stands for the board: far enough back and off-centre enough that the level's
// tubes and shelves (and a lifted tube) show whole between the play screen's top bar (the level
// title) and its bottom bar, whatever the window's shape. The board's layout is fixed by the tube
// count, so only the camera moves; it is placed again when the count, the window or the bars
// change.
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class LevelManager;

class BoardFit : public engine::Behaviour {
  public:
    engine::Transform* pose = nullptr;    // the puzzle's camera pose, moved here
    engine::Transform* camera = nullptr;  // the main camera, followed while it stands at the pose
    engine::Camera* lens = nullptr;       // the projection the board is seen through
    engine::Transform* board = nullptr;   // the tubes' frame
    LevelManager* levelManager = nullptr;
    engine::UIElement* topBar = nullptr;      // the lowest element of the top bar
    engine::GameObject* bottomBar = nullptr;  // its children's highest edge is the bottom bar's

    void Awake() override;
    void Update() override;
    // The pose for a board of m tubes on the current window; the start pose when m is 0.
    glm::vec3 FittedEye(int m);

  private:
    glm::vec3 startEye_{0.f};  // the pose as built: the nearest the camera comes
    bool haveStart_ = false;
    engine::Camera* probe_ = nullptr;
    struct Key {
        int tubes = -1, w = 0, h = 0;
        float top = 0.f, bottom = 0.f;
        bool operator==(const Key&) const = default;
    } key_;
};

}  // namespace decant
