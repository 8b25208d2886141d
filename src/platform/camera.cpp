/*
 * Picks the scene's main camera and converts between world positions, viewport fractions and
 * screen pixels. The conversions combine ViewMatrix and ProjectionMatrix, which are rebuilt on
 * each call from the current transform and the scene's screen size.
 */
#include "platform/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene.h"

namespace engine {

Camera* Camera::main() {
    Scene* s = Scene::CurrentOrNull();
    if (!s) return nullptr;
    // Read every frame by game code: the list keeps its storage, and the tree is walked again
    // only when it changed.
    thread_local std::vector<Camera*> cams;
    thread_local uint64_t walked = 0;
    if (walked != s->Structure()) {
        s->FindAll(cams);
        walked = s->Structure();
    }
    for (Camera* c : cams)
        if (c->enabled() && c->gameObject().Tag() == "MainCamera") return c;
    return nullptr;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Scale is left out, so a scaled object does not distort the view.
    glm::mat4 world = glm::translate(glm::mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const Scene& s = gameObject().scene();
    float aspect = s.ScreenHeight() > 0 ? float(s.ScreenWidth()) / float(s.ScreenHeight()) : 1.f;
    if (orthographic) {
        // orthographicSize is half the height: 5 on a 2:1 screen shows 10 units by 20.
        float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ViewportPointToRay(glm::vec2 v) const {
    glm::mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    glm::vec2 ndc = v * 2.f - 1.f;
    // The _NO projections put the near plane at depth -1 and the far plane at 1; the ray runs
    // through both points and starts on the near one.
    glm::vec4 n = inv * glm::vec4(ndc, -1.f, 1.f);
    glm::vec4 f = inv * glm::vec4(ndc, 1.f, 1.f);
    glm::vec3 pn = glm::vec3(n) / n.w, pf = glm::vec3(f) / f.w;
    Ray r;
    r.origin = orthographic ? pn : transform().Position();
    r.direction = glm::normalize(pf - pn);
    if (!orthographic) r.origin = pn;
    return r;
}

Ray Camera::ScreenPointToRay(glm::vec2 p) const {
    const Scene& s = gameObject().scene();
    return ViewportPointToRay({p.x / float(s.ScreenWidth()), p.y / float(s.ScreenHeight())});
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 w) const {
    const Scene& s = gameObject().scene();
    glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(w, 1.f);
    glm::vec3 viewPos = glm::vec3(ViewMatrix() * glm::vec4(w, 1.f));
    // In perspective, w is 0 for a point level with the camera, where the division would have no
    // usable result.
    if (std::abs(clip.w) < 1e-9f) return {0.f, 0.f, viewPos.z};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(s.ScreenWidth()), (ndc.y * 0.5f + 0.5f) * float(s.ScreenHeight()),
            viewPos.z};
}

}  // namespace engine
