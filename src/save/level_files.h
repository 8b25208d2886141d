#pragma once
// Where the level files of each play mode live: "Level_2_T" (classic) or "Level_2" (new mode),
// below the data folder as <folder>/Level_<n>.txt and among the packaged resources as
// <folder>/Level_<n>. The level-advance rule asks whether one exists; the level load reads them.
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
    // True when a level file numbered n exists on the device or among the packaged resources.
    static bool Exists(PlayMode mode, int number);
};

}  // namespace decant
