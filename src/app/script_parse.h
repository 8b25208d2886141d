#pragma once
// The script file format, one action per line ("#" starts a comment):
//   press NAME   the UI button of that object name, at its screen point
//   tap X Y      window pixels, origin top left
//   tube K       board tube K at its projected point
//   key NAME     Escape, space, Enter, Backspace, Left, Right, Up, Down
//   wait S       simulated seconds
//   solve        the current level to its win, with the solver's pours, through taps
//   shot FILE    a screenshot (with --offscreen or a window)
// Numbers are read once, here, into the values the runner uses: a line the parser accepts can
// always be run.
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"

namespace decant {

struct ScriptAction {
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
    std::string text;  // as written, for the report
    // The parsed arguments of tap, tube, wait and key.
    float x = 0, y = 0;
    int tube = 0;
    double seconds = 0;
    engine::Key key = engine::Key::Escape;
};

// Reads the script; nothing (and why, with the line number) when a line is not an action.
std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text, std::string& error);

}  // namespace decant
