#pragma once
// The bot's turn on the chest screens between levels: Next on the chest progress screen; in the
// key-chest room three chests tapped at their screen points, three more keys when a video is
// ready, then continue. One line per room visit.
#include <vector>

#include "app/scene/scene_refs.h"
#include "app/ui_driver.h"
#include "platform/scene.h"

namespace decant {

class BotChests {
  public:
    BotChests(engine::Scene& scene, const GameSceneRefs& refs) : scene_(scene), refs_(refs) {}
    // True while a chest screen is up (the level loop waits); presses go through the bot's finger.
    bool Step(Finger& finger);
    int Visits() const { return visits_; }

  private:
    bool Room(Finger& finger);
    void Report();
    bool ProgressShown() const;

    engine::Scene& scene_;
    const GameSceneRefs& refs_;
    int cooldown_ = 0;  // frames to let a press take effect before the next
    bool inRoom_ = false;
    bool askedVideo_ = false;
    int visits_ = 0;
    std::vector<int> opened_;
};

}  // namespace decant
