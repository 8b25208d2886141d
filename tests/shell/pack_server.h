#pragma once
// The level-pack download's tests: the game scene with a pack served by a server on 127.0.0.1,
// its address and version saved before the scene is built, as a launch finds them.
#include <string>

#include "common/test_server.h"
#include "save/prefs_utils.h"
#include "shell_fixture.h"

namespace shelltest {

// A winnable board of four tubes, as a pack line's level.
inline const std::string kFourTubes =
    "{\"requireData\":[{\"_items\":[2,2,2,2]},{\"_items\":[5,5,5,5]},{\"_items\":[0,0,0,0]},{\"_items\":[0,0,"
    "0,0]}],"
    "\"data\":[{\"_items\":[2,2,5,5]},{\"_items\":[5,5,2,2]},{\"_items\":[0,0,0,0]},{\"_items\":[0,0,0,0]}]}";

class PackServerTest : public GameSceneTest {
  protected:
    void BeforeBuild() override {
        decant::PrefsUtils::VersionLevel(version);
        decant::PrefsUtils::LevelUrl(server.Url("/pack.txt"));
        server.On("/pack.txt", pack);
    }
    bool Installed() const { return decant::PrefsUtils::CurrentVersionLevel() == version; }
    // The player closes the game and starts it again on the same saves.
    void Restart() {
        scene.reset();
        scene = std::make_unique<engine::Scene>();
        decant::BuildGameScene(*scene, refs);
        Frames(1);
    }

    testserver::TestServer server;
    int version = 2;
    testserver::Rule pack;  // what /pack.txt answers
};

// An answer the pack must not be installed from, named for the test's name.
struct PackAnswer {
    const char* name;
    testserver::Rule rule;
};

// Fixture (a PackServerTest) serving each PackAnswer of the test's parameters in turn.
template <class Fixture>
class PackAnswerTest : public Fixture, public ::testing::WithParamInterface<PackAnswer> {
  protected:
    void BeforeBuild() override {
        this->pack = this->GetParam().rule;
        Fixture::BeforeBuild();
    }
};

}  // namespace shelltest
