#pragma once
// Presses and taps as a finger would, shared by the autoplay bot and the script runner: a button is
// pressed at its screen point, a tube at the point where the camera projects it.
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/scene.h"

namespace decant {

enum class PressCheck { Ok, Refused, Missing };

struct ButtonTarget {
    PressCheck check = PressCheck::Missing;
    glm::vec2 point{0.f};
};

// The active button with that object name: Missing when there is none, Refused when it is not
// interactable or something else takes a press at its point (a panel over it).
ButtonTarget FindButton(engine::Scene& scene, std::string_view objectName);

// The screen point of board tube i (the middle of its glass), if it is on screen.
std::optional<glm::vec2> TubeScreenPoint(int i);

// Whether the board takes a tap now, and if not, why (for the log and the script's "refused").
struct BoardGate {
    bool open = false;
    std::string why;
};
BoardGate BoardTakesTaps();

// A finger on the screen: a tap is the press this frame and the release the next.
class Finger {
  public:
    explicit Finger(engine::Scene& scene) : scene_(scene) {}
    void Tap(glm::vec2 p);
    void Down(glm::vec2 p);
    // Call once before each frame: releases last frame's press.
    void Step();
    bool Busy() const { return up_.has_value(); }

  private:
    engine::Scene& scene_;
    std::optional<glm::vec2> up_;
};

}  // namespace decant
