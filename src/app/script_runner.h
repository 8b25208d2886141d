#pragma once
// Runs a player's session from a text file, one action per line ("#" starts a comment):
//   press NAME   the UI button of that object name, at its screen point
//   tap X Y      window pixels, origin top left
//   tube K       board tube K at its projected point
//   key NAME     Escape, space, Enter, Backspace, Left, Right, Up, Down
//   wait S       simulated seconds
//   solve        the current level to its win, with the solver's pours, through taps
//   shot FILE    a screenshot (with --offscreen or a window)
// Each action prints "t=<seconds> <action> ok|refused|missing".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scene/scene_refs.h"
#include "platform/scene.h"

namespace decant {

struct ScriptAction {
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
    std::string text;  // as written, for the report
};

// Reads the script; nothing (and why, with the line number) when a line is not an action.
std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text, std::string& error);

class ScriptRunner {
  public:
    ScriptRunner(engine::Scene& scene, GameSceneRefs& refs, std::vector<ScriptAction> actions);
    ~ScriptRunner();
    // Writes a screenshot; false when it could not be written (or nothing renders).
    std::function<bool(const std::string& file)> screenshot;
    // Called once before each frame; queues input. False once every action has run.
    bool Step();
    // Actions that were missing (their target was not there).
    int Missing() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace decant
