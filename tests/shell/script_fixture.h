#pragma once
// The game scene of a GameSceneTest driven by scripts: the script runner presses buttons by name
// and taps tubes where the camera shows them, as a player would.
#include <string>

#include "app/script_runner.h"
#include "shell_fixture.h"

namespace shelltest {

class ScriptTest : public GameSceneTest {
  protected:
    // Runs the script to its end (at most `seconds` simulated); the lines it printed.
    std::string Run(const std::string& text, int seconds = 600) {
        std::string error;
        auto actions = decant::ParseScript(text, error);
        EXPECT_TRUE(actions) << error;
        if (!actions) return {};
        testing::internal::CaptureStdout();
        decant::ScriptRunner runner(*scene, refs, *actions);
        for (int frame = 0; frame < 60 * seconds && runner.Step(); ++frame) Frames(1);
        const std::string out = testing::internal::GetCapturedStdout();
        printed += out;
        return out;
    }
    std::string printed;  // every line the scripts printed, for a failure message
};

}  // namespace shelltest
