/*
 * Steers cameras by touch or mouse. testDrag rebuilds its plane from its own transform, casts
 * screen points onto it through Hit and moves the camera so that a grabbed point stays under the
 * finger; without touches MouseUpdate takes over with the same Hit and Zoom. CameraDrag needs no
 * plane and turns its camera directly.
 */
#include "unplaced/test_drag.h"

#include <cmath>

#include "platform/scene.h"

namespace decant {

void testDrag::Awake() {
    if (!Camera) Camera = engine::Camera::main();
}

bool testDrag::Hit(glm::vec2 screen, glm::vec3& out) const {
    if (!Camera) return false;
    engine::Ray ray = Camera->ScreenPointToRay(screen);
    auto d = Plane.Raycast(ray);
    if (!d || *d <= 0.f) return false;
    out = ray.GetPoint(*d);
    return true;
}

glm::vec3 testDrag::PlanePosition(glm::vec2 screenPos) const {
    glm::vec3 p{0.f};
    return Hit(screenPos, p) ? p : glm::vec3(0.f);
}

glm::vec3 testDrag::PlanePositionDelta(const engine::Touch& touch) const {
    if (touch.phase != engine::TouchPhase::Moved) return glm::vec3(0.f);
    glm::vec3 before{0.f}, now{0.f};
    if (!Hit(touch.position - touch.deltaPosition, before) || !Hit(touch.position, now))
        return glm::vec3(0.f);
    // Earlier minus current, because the camera moves and not the plane: a finger going from x 3
    // to x 5 gives -2, and shifting the camera by -2 keeps the point under it.
    return before - now;
}

void testDrag::Zoom(glm::vec3 p1, float ratio) {
    auto& cam = Camera->transform();
    // Ratio 2 halves the camera's distance to p1, 0.5 doubles it. The ratio must not be 0, and
    // Update has already checked Camera.
    cam.Position(p1 + (cam.Position() - p1) / ratio);
}

void testDrag::Update() {
    if (!Camera) return;
    auto& input = scene().input();
    if (input.touchCount() == 0) {
        MouseUpdate();
        return;
    }
    Plane = engine::Plane(transform().Up(), transform().Position());

    const engine::Touch& t0 = input.GetTouch(0);
    glm::vec3 delta = PlanePositionDelta(t0);
    if (t0.phase == engine::TouchPhase::Moved)
        Camera->transform().Position(Camera->transform().Position() + delta);
    if (input.touchCount() < 2) return;

    const engine::Touch& t1 = input.GetTouch(1);
    // Taken after the pan, through the camera as it now stands. The pinch compares the two spans:
    // 2 before and 3 now give a ratio of 1.5.
    glm::vec3 p1 = PlanePosition(t0.position), p2 = PlanePosition(t1.position);
    glm::vec3 p1b = PlanePosition(t0.position - t0.deltaPosition);
    glm::vec3 p2b = PlanePosition(t1.position - t1.deltaPosition);
    const float before = glm::distance(p1b, p2b);
    const float ratio = glm::distance(p1, p2) / before;
    // Both distances 0 (every ray missed) gives NaN; a jump of more than ten times is a glitch.
    if (!std::isfinite(ratio) || ratio == 0.f || ratio > 10.f) return;
    Zoom(p1, ratio);

    if (Rotate && p2b != p2) {
        glm::vec3 n = Plane.normal;
        glm::vec3 from = p2 - p1, to = p2b - p1b;
        // The signed angle runs from the current direction to the earlier one, so the camera turns
        // against the fingers: a twist of +30 degrees about n turns it by -30 around p1.
        float angle = std::atan2(glm::dot(glm::cross(from, to), n), glm::dot(from, to));
        glm::quat turn = glm::angleAxis(angle, n);
        auto& cam = Camera->transform();
        cam.Position(p1 + turn * (cam.Position() - p1));
        cam.Rotation(turn * cam.Rotation());
    }
}

// A mouse drag pans like one finger, the wheel zooms about the point under the pointer.
void testDrag::MouseUpdate() {
    auto& input = scene().input();
    Plane = engine::Plane(transform().Up(), transform().Position());
    glm::vec2 m = input.mousePosition();
    if (input.GetMouseButtonDown(0)) {
        lastMouse_ = m;
        dragging_ = true;  // a press the UI took never drags
    }
    if (!input.GetMouseButton(0)) dragging_ = false;
    if (dragging_ && m != lastMouse_) {
        glm::vec3 before{0.f}, now{0.f};
        if (Hit(lastMouse_, before) && Hit(m, now))
            Camera->transform().Position(Camera->transform().Position() + before - now);
        lastMouse_ = m;
    }
    if (float wheel = input.mouseScrollDelta(); wheel != 0.f) {
        glm::vec3 p{0.f};
        // Wheel steps multiply: two at 1.1 give 1.21, and one step back gives about 0.91, which
        // moves the camera away.
        if (Hit(m, p)) Zoom(p, std::pow(wheelStep, wheel));
    }
}

void CameraDrag::Update() {
    if (!cam) return;
    auto& input = scene().input();
    auto viewport = [&] {
        glm::vec2 m = input.mousePosition();
        return glm::vec3(m.x / float(scene().ScreenWidth()), m.y / float(scene().ScreenHeight()), 0.f);
    };
    auto& t = cam->transform();
    if (input.GetMouseButtonDown(0)) {
        previousPosition = viewport();
        return;
    }
    // A quaternion component, not an angle: for a pure turn about the vertical 0.3 is about 35
    // degrees. The release sets 30 degrees by default, whose y of about 0.26 lies inside the
    // bounds, so the snap does not repeat.
    const float y = t.Rotation().y;
    if (input.GetMouseButton(0)) {
        glm::vec3 offset = previousPosition - viewport();
        if (minY <= y && y <= maxY)
            t.Rotation(glm::angleAxis(glm::radians(offset.x * speed), glm::vec3(0.f, 1.f, 0.f)) *
                       t.Rotation());
        return;
    }
    if (y < minY)
        t.EulerAngles({9.f, minY * 100.f, 0.f});
    else if (y > maxY)
        t.EulerAngles({9.f, maxY * 100.f, 0.f});
}

void getTranform::_setTranform() {
    position = transform().LocalPosition();
    glm::quat q = transform().LocalRotation();
    // The quaternion's x, y and z without w, not angles in degrees.
    rotate = {q.x, q.y, q.z};
    scale = transform().LocalScale();
}

}  // namespace decant
