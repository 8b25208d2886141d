#pragma once
// The one test a level text from the device must pass to be played: the level load applies it to
// the file it reads, the pack install to each line before it is written, and the level-advance
// rule (through LevelFiles) before it counts a device file as a level. So no level number can be
// reached that the load would refuse. Pure: safe on any thread.
#include <optional>
#include <string>
#include <string_view>

#include "puzzle/board_rules.h"
#include "puzzle/level_data.h"

namespace decant {

struct DeviceLevel {
    std::optional<LevelData> level;  // set when the level can be played
    std::string why;                 // else why not: "is broken: ...", "cannot be played: ...", ...
};

// At most kMaxLevelFileBytes, a level file that parses, fits the palette and can be won under
// `rules` within the load's budget.
DeviceLevel CheckDeviceLevel(std::string_view text, rules::RuleSet rules, int paletteSize = kColourCount);
// The same for the file at `path`, read only when it is a regular file within the size limit.
DeviceLevel ReadDeviceLevel(const std::string& path, rules::RuleSet rules, int paletteSize = kColourCount);

}  // namespace decant
