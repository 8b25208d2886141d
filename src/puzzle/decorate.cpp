#include "puzzle/decorate.h"

#include "platform/scene.h"
#include "platform/tween.h"

namespace decant {

void Decorate::SetEnable(int iconId) {
    id = iconId;
    if (icon && iconId >= 0 && static_cast<size_t>(iconId) < icons.size()) icon->sprite = icons[iconId];
    // Appear: grow from nothing.
    transform().LocalScale(glm::vec3(0.f));
    scene().tweens().Scale(transform(), glm::vec3(1.f), {.duration = 0.25f, .ease = engine::Ease::OutBack});
}

}  // namespace decant
