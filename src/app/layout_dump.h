#pragma once
// What `--layout` prints: one line per UI element the player sees, so a layout can be checked from
// outside the game (overlaps, elements off the screen).
#include <string>
#include <vector>

#include "platform/scene.h"

namespace decant {

struct LayoutLine {
    std::string path;                // object names from the UI root down, joined by '/'
    std::string kind;                // button, label, image or panel
    int x = 0, y = 0, w = 0, h = 0;  // window pixels, origin top left
};

// Every drawn element in draw order, from the topmost full-screen panel that takes presses (a modal
// backdrop, an ad card) on: what lies under such a panel is not part of the screen being shown.
std::vector<LayoutLine> LayoutOf(engine::Scene& scene);

// "layout <path> <kind> <x> <y> <w> <h>"
std::string FormatLayout(const LayoutLine& l);

}  // namespace decant
