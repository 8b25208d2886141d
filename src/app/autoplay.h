#pragma once
// The autoplay bot: plays levels as a person does, through real input — button presses on their
// screen points and taps at the tubes' projected screen points, with moves from the solver.
#include <functional>
#include <memory>
#include <string>

#include "app/scene/scene_refs.h"
#include "platform/scene.h"

namespace decant {

struct AutoplayOptions {
    int levels = 1;        // -1: every packaged level of the mode
    bool classic = false;  // classic or new mode
    // Only the level on the board now: no mode entry, no coin book, done at its win (the script's
    // "solve").
    bool currentOnly = false;
};

class Autoplay {
  public:
    Autoplay(engine::Scene& scene, GameSceneRefs& refs, AutoplayOptions options);
    ~Autoplay();
    // Called once before each frame; queues input. False once every level is played or it gave up.
    bool Step();
    bool Succeeded() const;
    // After each won level (the level number shown to the player, its pours, coins if known).
    std::function<void(int level, int pours)> onLevelWon;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace decant
