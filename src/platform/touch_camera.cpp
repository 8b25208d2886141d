/*
 * Turns pinches, drags and scrolling into camera moves that Shift clamps to the bounds. Two
 * touches take over and end a drag, which then needs a new press to resume. Drags and pinches move
 * by the change since the previous frame, kept in last_ and pinch_.
 */
#include "platform/touch_camera.h"

#include <glm/geometric.hpp>

#include "platform/input.h"
#include "platform/scene.h"

namespace engine {

void TouchCamera::Shift(glm::vec3 by) {
    glm::vec3 p = transform().Position() + by;
    transform().Position(glm::clamp(p, boundsMin, boundsMax));
}

void TouchCamera::Update() {
    Input& in = scene().input();
    if (in.touchCount() >= 2) {
        dragging_ = false;
        float d = glm::distance(in.GetTouch(0).position, in.GetTouch(1).position);
        // The first pinch frame only records the distance. After that, opening from 200 to 260
        // pixels at speed 0.01 moves 0.6 units forward.
        if (pinch_ >= 0.f) Shift(transform().Forward() * ((d - pinch_) * pinchSpeed));
        pinch_ = d;
        return;
    }
    pinch_ = -1.f;

    if (in.mouseScrollDelta() != 0.f) Shift(transform().Forward() * (in.mouseScrollDelta() * zoomSpeed));

    if (in.GetMouseButtonDown(0)) {
        dragging_ = true;
        last_ = in.mousePosition();
    }
    if (dragging_ && in.GetMouseButton(0)) {
        glm::vec2 d = in.mousePosition() - last_;
        last_ = in.mousePosition();
        // The view follows the finger: dragging right shows what lies to the left.
        if (d != glm::vec2(0.f)) Shift(-(transform().Right() * d.x + transform().Up() * d.y) * panSpeed);
    }
    if (!in.GetMouseButton(0)) dragging_ = false;
}

void TouchCamera::OnDisable() {
    // Old readings would make the view jump after re-enabling.
    dragging_ = false;
    pinch_ = -1.f;
}

}  // namespace engine
