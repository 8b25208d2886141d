#pragma once
// The camera moves between the room (home view) and the puzzle, and the play-mode entries.
#include "platform/object.h"

namespace decant {

class cameraTransition : public engine::Behaviour {
  public:
    static inline cameraTransition* Instance = nullptr;
    cameraTransition() { Instance = this; }
    ~cameraTransition() override {
        if (Instance == this) Instance = nullptr;
    }

    // True from a mode entry until back().
    bool isPlay = false;
};

}  // namespace decant
