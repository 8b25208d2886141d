#pragma once
// Runs a script through the built game scene with the trace on, as `decant --script F --trace`
// does, and gives back what it printed. Shared by the tests that drive the game by scripts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/game_scene.h"
#include "app/script_runner.h"
#include "app/trace.h"

namespace scripttest {

// The text of docs/scripts/<name>.
inline std::string DocScript(const std::string& name) {
    std::ifstream in(std::string(DECANT_SOURCE_DIR) + "/docs/scripts/" + name);
    EXPECT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Builds the game scene and runs the script to its end (at most `seconds` simulated); the script's
// and the trace's lines.
inline std::string RunScript(const std::string& text, int seconds = 600) {
    engine::Scene scene;
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    std::string error;
    auto actions = decant::ParseScript(text, error);
    EXPECT_TRUE(actions) << error;
    if (!actions) return {};
    testing::internal::CaptureStdout();
    {
        decant::Trace trace(scene, refs);
        decant::ScriptRunner runner(scene, refs, *actions);
        for (int frame = 0; frame < 60 * seconds && runner.Step(); ++frame) {
            scene.Tick();
            trace.AfterFrame();
        }
    }
    return testing::internal::GetCapturedStdout();
}

// Whether a printed line is `tail` after its "t=<seconds> " stamp.
inline bool HasLine(const std::string& out, const std::string& tail) {
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t sp = line.find(' ');
        if (line.rfind("t=", 0) == 0 && sp != std::string::npos && line.substr(sp + 1) == tail) return true;
    }
    return false;
}

}  // namespace scripttest
