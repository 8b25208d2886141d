/*
 * Acts from engine callbacks alone: a camera adjusted at start, an object hidden on enable, a
 * timed self-destruction.
 */
#include "shell/view_behaviours.h"

#include "platform/scene.h"

namespace decant {

void CameraSetup::Start() {
    const float w = static_cast<float>(scene().ScreenWidth());
    const float h = static_cast<float>(scene().ScreenHeight());
    // 1080x2160 gives exactly 2.0 and qualifies, 1080x1920 gives 1.78 and does not; w > 0 guards
    // the division.
    if (w > 0 && h / w >= 2.0f)
        if (auto* cam = GetComponent<engine::Camera>()) cam->fieldOfView = 92.f;
}

void CameraSetup::OnEnable() {
    if (baseDeco) baseDeco->SetActive(false);
}

void AutoDestroy::Start() {
    Invoke([this] { scene().Destroy(gameObject()); }, 2.f);
}

}  // namespace decant
