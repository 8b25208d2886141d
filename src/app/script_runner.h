#pragma once
// Runs a player's session from a script (app/script_parse.h has the format).
// Each action prints "t=<seconds> <action> ok|refused|missing".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/scene_refs.h"
#include "app/script_parse.h"
#include "platform/scene.h"

namespace decant {

class ScriptRunner {
  public:
    ScriptRunner(engine::Scene& scene, GameSceneRefs& refs, std::vector<ScriptAction> actions);
    ~ScriptRunner();
    // Writes a screenshot; false when it could not be written (or nothing renders).
    std::function<bool(const std::string& file)> screenshot;
    // Called once before each frame; queues input. False once every action has run.
    bool Step();
    // Actions that were missing (their target was not there).
    int Missing() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace decant
