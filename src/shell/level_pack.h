#pragma once
// The level pack's text: one level a line, "<file name>|<level JSON>". Only names Level_<digits>
// are taken (a name is joined to the data folder, so nothing else may pass), and only text that
// parses as a playable level; every other non-empty line is skipped with its reason.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace decant {

struct LevelPackFile {
    std::string name;  // Level_<digits>
    std::string text;  // everything after the first bar
};

struct LevelPack {
    std::vector<LevelPackFile> files;
    std::vector<std::string> skipped;  // one reason per refused line
    // The text ends inside a refused line with no line end: the answer was most likely cut short
    // (a connection closed early looks like a whole answer when no length was sent).
    bool cut = false;
};

bool IsLevelFileName(std::string_view name);
// Why a level text is refused, "" when it is taken. The default parses and validates it.
using LevelRefusal = std::function<std::string(std::string_view json)>;
// Never throws (unless `refuse` does).
LevelPack ParseLevelPack(std::string_view text, const LevelRefusal& refuse = {});

}  // namespace decant
