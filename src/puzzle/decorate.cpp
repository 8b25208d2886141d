/*
 * Two flags carry the tick from one showing to the next: isAnim arms the grow animation and isInit
 * locks the icon, until a lasting hide resets both.
 */
#include "puzzle/decorate.h"

#include "platform/scene.h"
#include "platform/tween.h"

namespace decant {

void Decorate::SetEnable(int iconId) {
    if (isAnim) {
        isAnim = false;
        // Appear: grow from nothing.
        transform().LocalScale(glm::vec3(0.f));
        scene().tweens().Scale(transform(), glm::vec3(1.f),
                               {.duration = 0.25f, .ease = engine::Ease::OutBack});
    }
    if (isInit) return;
    isInit = true;
    id = iconId;
    // An id outside the list keeps the sprite already there, though isInit and id are set.
    if (icon && iconId >= 0 && static_cast<size_t>(iconId) < icons.size()) icon->sprite = icons[iconId];
}

void Decorate::OnDisable() {
    Invoke([this] { CheckState(); }, 0.1f);
}

void Decorate::CheckState() {
    if (gameObject().activeInHierarchy()) return;
    isInit = false;
    isAnim = true;
}

}  // namespace decant
