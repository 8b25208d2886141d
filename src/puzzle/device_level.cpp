/*
 * Runs a level text through checks ordered from cheap to costly: size, parse, layout, then the
 * solver's search. The first failure ends the run, and its reason comes back without a level.
 */
#include "puzzle/device_level.h"

#include "platform/resources.h"
#include "puzzle/level_check.h"

namespace decant {

DeviceLevel CheckDeviceLevel(std::string_view text, rules::RuleSet rules, int paletteSize) {
    // Tested before parsing, so an oversized text costs no parse; exactly 65536 bytes still pass.
    if (text.size() > kMaxLevelFileBytes)
        return {std::nullopt, "is not read: " + std::to_string(text.size()) + " bytes, more than the " +
                                  std::to_string(kMaxLevelFileBytes) + " any such file can need"};
    LevelParseResult parsed = ParseLevelData(text);
    if (!parsed.level) return {std::nullopt, "is broken: " + parsed.error};
    if (std::string why = ValidateLevel(*parsed.level, paletteSize); !why.empty())
        return {std::nullopt, "cannot be played: " + why};
    // Runs last because the search is given a board whose slot counts and colours ValidateLevel
    // has accepted.
    if (WinCheck check = CheckWinnable(*parsed.level, rules); !check.why.empty())
        return {std::nullopt, "cannot be won: " + check.why};
    return {std::move(parsed.level), {}};
}

DeviceLevel ReadDeviceLevel(const std::string& path, rules::RuleSet rules, int paletteSize) {
    std::string why;
    auto text = engine::file::ReadRegularFile(path, kMaxLevelFileBytes, &why);
    if (!text) return {std::nullopt, "is not read: " + why};
    return CheckDeviceLevel(*text, rules, paletteSize);
}

}  // namespace decant
