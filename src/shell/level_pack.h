#pragma once
// The level pack's text: one level a line, "<file name>|<level JSON>". Only names Level_<digits>
// are taken (a name is joined to the data folder, so nothing else may pass), and only text that
// parses as a playable level; every other non-empty line is skipped with its reason.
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
};

bool IsLevelFileName(std::string_view name);
// Never throws.
LevelPack ParseLevelPack(std::string_view text);

}  // namespace decant
