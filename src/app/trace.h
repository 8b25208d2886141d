#pragma once
// The trace: one line on standard output per event a player could observe, each starting
// "t=<seconds> ": effects as the device hears them, the music, panels shown and hidden, level loads
// and wins, the money, analytics events and ad states.
#include <memory>
#include <string>
#include <string_view>

#include "app/scene/scene_refs.h"
#include "platform/scene.h"

namespace decant {

class Trace {
  public:
    // Hooks the audio device, the money, the analytics facade and the ad facade.
    Trace(engine::Scene& scene, GameSceneRefs& refs);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    // Called after each frame: compares the panels, the level and the win with the last frame.
    void AfterFrame();
    // One line with the current time (also used by the script runner).
    static void Line(std::string_view text);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace decant
