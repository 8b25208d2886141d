#pragma once
// The completion tick of a tube: shows one of the decoration icons the player owns and plays its
// appear animation. Hidden for longer than 0.1 s, it forgets its icon, so the next completion picks
// the icon again and replays the animation; hidden and shown again sooner, it keeps both.
#include <vector>

#include "platform/object.h"
#include "platform/render.h"

namespace decant {

class Decorate : public engine::Behaviour {
  public:
    bool isInit = false;
    bool isAnim = true;
    engine::SpriteRenderer* icon = nullptr;  // the icon's renderer (template)
    std::vector<engine::SpritePtr> icons;    // decoration icons by id (template); index 0 unused
    int id = -1;                             // the icon shown

    // Plays the appear animation when armed, then shows decoration icon `id` unless one shows.
    void SetEnable(int id);
    // 0.1 s after the tick was hidden: if it is still hidden, re-arm it.
    void CheckState();
    void OnDisable() override;
};

}  // namespace decant
