#pragma once
// Presses and taps as a finger would, shared by the autoplay bot and the script runner: a button is
// pressed at its screen point, a tube at the point where the camera projects it.
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/scene.h"
#include "puzzle/board_rules.h"
#include "puzzle/solver.h"

namespace decant {

struct GameSceneRefs;
class GameManager;
class LevelManager;

enum class PressCheck { Ok, Refused, Missing };

struct ButtonTarget {
    PressCheck check = PressCheck::Missing;
    glm::vec2 point{0.f};
};

// The active button with that object name: Missing when there is none, Refused when it is not
// interactable or something else takes a press at its point (a panel over it).
ButtonTarget FindButton(engine::Scene& scene, std::string_view objectName);

// Whether the board takes a tap now, and if not, why (for the log and the script's "refused").
struct BoardGate {
    bool open = false;
    std::string why;
};

// What the bot may know of the board, read without touching it.
class BoardView {
  public:
    explicit BoardView(const GameSceneRefs& refs);
    // A board and its session are in the scene; every other answer is empty without them.
    bool Present() const { return lm_ && gm_; }
    int TubeCount() const;
    // Each tube's colours, slot 0 at the bottom.
    Board Colours() const;
    // The pattern rule 0 compares the tubes with.
    Board Require() const;
    bool Lifted(int tube) const;
    // The tube the tutorial hand points at, -1 while no hand shows.
    int HandTube() const;
    bool Pouring() const;
    bool Won() const;
    // A panel or transition holds the board.
    bool Held() const;
    // Boards loaded so far: a change means a new board.
    uint64_t Loads() const;
    // The pour and completion rules of the mode on the board.
    rules::RuleSet Rules() const;
    // The screen point of tube i (the middle of its glass), if it is on screen.
    std::optional<glm::vec2> TubePoint(int i) const;
    BoardGate Gate() const;

  private:
    const LevelManager* lm_;
    const GameManager* gm_;
};

// A finger on the screen: a tap is the press this frame and the release the next.
class Finger {
  public:
    explicit Finger(engine::Scene& scene) : scene_(scene) {}
    void Tap(glm::vec2 p);
    void Down(glm::vec2 p);
    // Taps the named button where it is drawn, whatever lies over it, as a finger lands; false
    // when it is not drawn.
    bool Press(std::string_view button);
    // Taps board tube i at its screen point; false when it is off screen.
    bool TapTube(const BoardView& board, int i);
    // Call once before each frame: releases last frame's press.
    void Step();
    bool Busy() const { return up_.has_value(); }

  private:
    engine::Scene& scene_;
    std::optional<glm::vec2> up_;
};

}  // namespace decant
