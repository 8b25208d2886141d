#pragma once
// The daily puzzle: one board a day for each play mode, made by the level generator from the date
// alone, so every player meets the same board that day. It lives in memory only and never takes
// the place of a level file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/level_data.h"
#include "puzzle/level_generator.h"
#include "save/calendar.h"

namespace decant {

uint64_t DailySeed(std::string_view date, PlayMode mode);

// The board of that day and mode with its proven par; nothing for a date that is not one, or when
// no deal was proven (logged by the caller). The same arguments give the same board on every run.
std::optional<LevelData> DailyLevel(std::string_view date, PlayMode mode);

}  // namespace decant
