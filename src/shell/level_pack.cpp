/*
 * Splits a pack's text into level files, collecting the accepted lines in their order and a reason
 * for each refused one. ParseLevelPack checks the name with IsLevelFileName first, then the level
 * text with the caller's test or, if none was given, by parsing and validating it. A refused line
 * does not stop the walk.
 */
#include "shell/level_pack.h"

#include "puzzle/level_data.h"

namespace decant {

bool IsLevelFileName(std::string_view name) {
    constexpr std::string_view kPrefix = "Level_";
    if (name.substr(0, kPrefix.size()) != kPrefix) return false;
    std::string_view digits = name.substr(kPrefix.size());
    // Nine digits at most keep the number within a 32-bit int.
    if (digits.empty() || digits.size() > 9) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

LevelPack ParseLevelPack(std::string_view text, const LevelRefusal& refuse) {
    LevelPack pack;
    size_t start = 0;
    int lineNo = 0;
    // When the text ends with a line end, start equals the size and one more, empty line is read;
    // it leaves the loop with cut still false.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank lines are counted as well, so the number in a reason matches the line in the text.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            if (end == text.size()) break;
            continue;
        }
        bool refused = false;
        auto why = [&](const std::string& reason) {
            refused = true;
            pack.skipped.push_back("line " + std::to_string(lineNo) + ": " + reason);
        };
        size_t bar = line.find('|');
        if (bar == std::string_view::npos) {
            why("no bar between file name and level");
        } else if (std::string_view name = line.substr(0, bar); !IsLevelFileName(name)) {
            why("file name is not Level_<digits>");
        } else {
            std::string_view json = line.substr(bar + 1);
            std::string invalid;
            if (refuse) {
                invalid = refuse(json);
            } else {
                LevelParseResult parsed = ParseLevelData(json);
                invalid = parsed.level ? ValidateLevel(*parsed.level) : parsed.error;
            }
            if (!invalid.empty())
                why(std::string(name) + " is not a playable level: " + invalid);
            else
                pack.files.push_back({std::string(name), std::string(json)});
        }
        if (end == text.size()) {
            // The last line had no line end; if it was refused, the rest of it never came.
            pack.cut = refused;
            break;
        }
    }
    return pack;
}

}  // namespace decant
