#include "save/level_files.h"

#include "platform/resources.h"

namespace decant {

std::string LevelFiles::Folder(PlayMode mode) {
    return mode == PlayMode::Classic ? "Level_2_T" : "Level_2";
}

std::string LevelFiles::DevicePath(PlayMode mode, int number) {
    return engine::Resources::persistentDataPath() + "/" + Folder(mode) + "/Level_" + std::to_string(number) +
           ".txt";
}

std::string LevelFiles::ResourceName(PlayMode mode, int number) {
    return Folder(mode) + "/Level_" + std::to_string(number);
}

bool LevelFiles::Exists(PlayMode mode, int number) {
    if (engine::file::Exists(DevicePath(mode, number))) return true;
    // Only existence matters here; the file is parsed when the level loads.
    return engine::Resources::LoadText(ResourceName(mode, number)).has_value();
}

}  // namespace decant
