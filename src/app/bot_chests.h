#pragma once
// The bot's turn on the chest screens between levels: Next on the chest progress screen; in the
// key-chest room three chests tapped at their screen points, three more keys when a video is
// ready, then continue. One line per room visit.
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene.h"

namespace decant {

class ChestBot {
  public:
    explicit ChestBot(engine::Scene& scene) : scene_(scene) {}
    // True while a chest screen is up (the level loop waits); `tap` presses a screen point.
    bool Step(const std::function<void(glm::vec2)>& tap);
    int Visits() const { return visits_; }

  private:
    bool Room(const std::function<void(glm::vec2)>& tap);
    void Report();

    engine::Scene& scene_;
    int cooldown_ = 0;  // frames to let a press take effect before the next
    bool inRoom_ = false;
    bool askedVideo_ = false;
    int visits_ = 0;
    std::vector<int> opened_;
};

}  // namespace decant
