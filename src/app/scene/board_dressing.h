#pragma once
// The look around the tube board: one shelf under each row of tubes and the character standing at
// the free end of the top row. The board's layout depends on the level's tube count, so this
// follows LevelManager's tubes and places the pieces again whenever the count changes.
#include <vector>

#include "platform/object.h"

namespace decant {

class LevelManager;

class BoardDressing : public engine::Behaviour {
  public:
    LevelManager* levelManager = nullptr;
    std::vector<engine::GameObject*> shelves;  // one per possible row, in row order
    engine::Transform* character = nullptr;    // in the board's frame

    void Update() override;

  private:
    int placedFor_ = -1;
};

}  // namespace decant
