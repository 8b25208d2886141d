#pragma once
// Cameras. The world is left-handed like the content it was authored in: x right, y up, z into the
// screen; a camera looks along its own +z. Screen points are pixels from the bottom left.
#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/physics.h"

namespace engine {

class Camera : public Behaviour {
  public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;
    glm::vec4 backgroundColor{0.2f, 0.25f, 0.35f, 1.f};
    uint32_t cullingMask = 0xffffffffu;
    int depth = 0;
    // Drawn after the UI (for models shown inside UI panels), without clearing the colour.
    bool overlay = false;
    // An overlay's UI root: it draws right after that root's elements, so a higher root (an ad
    // card) covers it. Only compared, never followed; null draws after the whole UI.
    const GameObject* overlayRoot = nullptr;

    // The first enabled camera on an active object tagged "MainCamera" in the current scene.
    static Camera* main();

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;  // for the scene's screen aspect
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // x, y in pixels; z = distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;
};

}  // namespace engine
