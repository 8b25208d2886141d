#pragma once
// Where the level files of each play mode live: "Level_2_T" (classic) or "Level_2" (new mode),
// below the data folder as <folder>/Level_<n>.txt and among the packaged resources as
// <folder>/Level_<n>. The level-advance rule asks whether one exists; the level load reads them.
#include <functional>
#include <string>

#include "save/prefs_utils.h"

namespace decant {

class LevelFiles {
  public:
    using PlayMode = PrefsUtils::PlayMode;

    static std::string Folder(PlayMode mode);
    static std::string Folder() { return Folder(PrefsUtils::CurrentPlayMode()); }
    static std::string DevicePath(PlayMode mode, int number);
    static std::string ResourceName(PlayMode mode, int number);
    // True when the level load would find level n: a packaged resource, or a device file that
    // passes the load's own test (the installed DeviceCheck).
    static bool Exists(PlayMode mode, int number);

    // The load's test of a device file, installed by the scene (it lives above this layer). Without
    // one a device file counts as soon as it exists.
    using DeviceCheck = std::function<bool(PlayMode mode, const std::string& path)>;
    static void SetDeviceCheck(DeviceCheck check);
};

}  // namespace decant
