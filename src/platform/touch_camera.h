#pragma once
// The room camera's hand control: one finger (or the mouse) drags the view, a pinch or the scroll
// wheel moves it in and out. The position stays inside a box set in the scene. The game only
// turns the component on and off; presses the UI takes never reach it.
#include <glm/glm.hpp>

#include "platform/object.h"

namespace engine {

class TouchCamera : public Behaviour {
  public:
    glm::vec3 boundsMin{-1e6f};
    glm::vec3 boundsMax{1e6f};
    float panSpeed = 0.01f;    // world units per screen pixel dragged
    float zoomSpeed = 0.5f;    // world units per scroll step
    float pinchSpeed = 0.01f;  // world units per pixel the fingers close or open

    void Update() override;
    void OnDisable() override;

  private:
    void Shift(glm::vec3 by);
    bool dragging_ = false;
    glm::vec2 last_{0.f};
    float pinch_ = -1.f;  // finger distance of the last frame, < 0 when no pinch runs
};

}  // namespace engine
