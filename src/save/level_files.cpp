/*
 * Builds the names of level files for a play mode and tells whether a level can be found, asking
 * the packaged resources first and then the device folder.
 */
#include "save/level_files.h"

#include "platform/resources.h"

namespace decant {
namespace {
LevelFiles::DeviceCheck& Check() {
    // Built on first use, so SetDeviceCheck works even during static initialization.
    static LevelFiles::DeviceCheck check;
    return check;
}
}  // namespace

void LevelFiles::SetDeviceCheck(DeviceCheck check) {
    Check() = std::move(check);
}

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
    // A refused device file falls back to the packaged level, as the load does.
    if (engine::Resources::TextExists(ResourceName(mode, number))) return true;
    const std::string device = DevicePath(mode, number);
    if (!engine::file::Exists(device)) return false;
    // An empty std::function throws when called, so it is tested first.
    return !Check() || Check()(mode, device);
}

}  // namespace decant
