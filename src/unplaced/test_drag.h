#pragma once
// Hand-steered camera controls: testDrag pans across a ground plane with one finger and zooms (and
// may turn) with two, keeping the point under the fingers in place; CameraDrag turns a camera about
// the vertical while the pointer is held and snaps back inside its bounds on release; getTranform
// mirrors a transform into fields for inspection. With a mouse, testDrag pans on a drag and zooms
// on the wheel.
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace decant {

class testDrag : public engine::Behaviour {
  public:
    engine::Camera* Camera = nullptr;
    bool Rotate = false;
    engine::Plane Plane;
    // Mouse wheel: the zoom ratio of one wheel step.
    float wheelStep = 1.1f;

    void Awake() override;
    void Update() override;

    // World displacement of a moving touch on the plane (earlier point minus current point).
    glm::vec3 PlanePositionDelta(const engine::Touch& touch) const;
    // World point of the plane under a screen point; zero when the ray misses it.
    glm::vec3 PlanePosition(glm::vec2 screenPos) const;

  private:
    bool Hit(glm::vec2 screen, glm::vec3& out) const;
    void Zoom(glm::vec3 p1, float ratio);
    void MouseUpdate();
    glm::vec2 lastMouse_{0.f};
    bool dragging_ = false;
};

class CameraDrag : public engine::Behaviour {
  public:
    engine::Camera* cam = nullptr;
    float minY = -0.3f, maxY = 0.3f;
    float speed = 60.f;
    glm::vec3 previousPosition{0.f};

    void Update() override;
};

class getTranform : public engine::Behaviour {
  public:
    glm::vec3 position{0.f};
    glm::vec3 rotate{0.f};
    glm::vec3 scale{1.f};

    void _setTranform();
    void Update() override { _setTranform(); }
};

}  // namespace decant
