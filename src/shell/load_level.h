#pragma once
// The level-pack download: when the remote configuration announced a newer pack (VersionLevel above
// CurrentVersionLevel), fetch it from LevelUrl and install its levels into the data folder,
// "Level_1" for odd versions and "Level_2" (the new mode's folder) for even ones. Nothing reads
// "Level_1": an odd version is installed there all the same, and the install says so in the log.
//
// The install runs on a worker thread: a pack of tens of thousands of lines takes seconds to check
// and write, and no frame may wait for it. Each line passes the level load's own test before it is
// written; the files are written to temporary names and made durable together, and only then is
// CurrentVersionLevel stored. A failed download, an HTTP error status, a pack with no level that can
// be installed, one whose last line was cut, or files that cannot be written leave
// CurrentVersionLevel as it was, so the pack is tried again at the next start.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/object.h"
#include "platform/routine.h"
#include "puzzle/board_rules.h"

namespace decant {

struct PackInstall {
    bool installed = false;  // every file is in place: the version may be stored
    size_t files = 0;        // levels written
    size_t skipped = 0;      // lines refused
    std::string why;         // when not installed
};

class LoadLevel : public engine::Behaviour {
  public:
    ~LoadLevel() override;
    void Start() override;
    void OnDestroy() override;

    // Checks and writes the pack's levels for `version` below `dataFolder`. Any thread; stops early,
    // writing nothing, when `stop` becomes true.
    static PackInstall InstallPack(std::string_view text, int version, const std::string& dataFolder,
                                   rules::RuleSet rules, const std::atomic<bool>* stop = nullptr);
    bool Downloading() const { return downloading_; }
    bool Installing() const { return installing_; }

  private:
    engine::Routine OnLoadLevel();
    void StopInstall();
    bool downloading_ = false;
    bool installing_ = false;
    std::thread installer_;
    std::atomic<bool> stop_{false};
};

}  // namespace decant
