#pragma once
// The completion tick of a tube: shows one decoration icon and plays its appear animation.
#include <vector>

#include "platform/object.h"
#include "platform/render.h"

namespace decant {

class Decorate : public engine::Behaviour {
  public:
    engine::SpriteRenderer* icon = nullptr;  // the icon's renderer (template)
    std::vector<engine::SpritePtr> icons;    // decoration icons by id (template); index 0 unused
    int id = -1;                             // the icon shown

    // Shows decoration icon `id` and plays the appear animation once.
    void SetEnable(int id);
};

}  // namespace decant
