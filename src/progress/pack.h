#pragma once
// One cell of the shop's grid: a tube skin or a decoration icon, drawn from its ownership key.
#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class Pack : public engine::Behaviour {
  public:
    int id = 0;                           // the item id of this cell, from 1
    engine::Image* tubeSprite = nullptr;  // the item picture
    engine::Label* iconQ = nullptr;       // the mark on a locked cell
    bool isDeco = false;                  // a decoration icon rather than a tube skin

    // Owned: the picture named after the key, frame "store_unlocked_skin" ("store_selected_skin"
    // in use). Locked: no picture, the mark, frame "store_locked_skin".
    void Refresh();
    void Init(bool deco);
};

}  // namespace decant
