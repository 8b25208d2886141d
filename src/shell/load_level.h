#pragma once
// The level-pack download: when the remote configuration announced a newer pack (VersionLevel above
// CurrentVersionLevel), fetch it from LevelUrl and install its levels into the data folder,
// "Level_1" for odd versions and "Level_2" (the new mode's folder) for even ones.
//
// A failed download, an HTTP error status or a pack whose files cannot be written leaves
// CurrentVersionLevel as it was, so it is tried again at the next start. Each file is written to a
// temporary name and renamed, so an interrupted install never leaves half a level.
#include <string_view>

#include "platform/object.h"
#include "platform/routine.h"

namespace decant {

class LoadLevel : public engine::Behaviour {
  public:
    void Start() override;
    // Writes the pack's levels for `version`; false when a file could not be written.
    static bool InstallPack(std::string_view text, int version);
    bool Downloading() const { return downloading_; }

  private:
    engine::Routine OnLoadLevel();
    bool downloading_ = false;
};

}  // namespace decant
