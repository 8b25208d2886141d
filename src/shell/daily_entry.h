#pragma once
// The home view's daily puzzle: today's board of the current play mode, made once per day and mode
// and kept for restarts, entered the way a mode button enters its level.
#include <memory>
#include <string>

#include "puzzle/level_data.h"

namespace decant {

class DailyEntry {
  public:
    // Enters today's board; false (logged) when no board with a proven par was made.
    static bool Play();
    // The board of that day for the current mode (cached); null when none was proven.
    static std::shared_ptr<const LevelData> BoardFor(const std::string& date);
};

}  // namespace decant
