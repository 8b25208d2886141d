#pragma once
// Shot scripts: bring the game to one screen or board state through real presses and taps, for a
// screenshot of it (--shot NAME). Each runs on the simulated clock and ends on the frame to keep.
#include <memory>
#include <string>
#include <string_view>

#include "app/scene/scene_refs.h"
#include "platform/scene.h"

namespace decant {

class Autoplay;

// Queues a press of the button on frame `at` and its release on the next one (by its screen point,
// as a player presses it). Logs once when the button is not on screen.
void PressButtonAt(engine::Scene& scene, const char* button, long frame, long at);
// The home view's button of a play mode.
inline const char* ModeButton(bool classic) {
    return classic ? "Btn_Classic" : "Btn_NewMode";
}

class ShotScript {
  public:
    // Screens: home, play, menu, win, shop (mid-unlock), shop_deco, chest_progress, key_chests,
    // loading. Board states: level1, pour, complete, tubes14, symbols.
    static constexpr std::string_view kNames =
        "home, play, menu, win, shop, shop_deco, chest_progress, key_chests, level1, pour, complete, "
        "tubes14, symbols, room0, room8, room16, option_grid, loading, level_map, daily, rules";
    static bool Known(std::string_view name);

    ShotScript(std::string name, bool classic);
    ~ShotScript();

    // Writes what the shot needs into the save (level, options); before the scene is built.
    void Prepare();
    // Before each frame: queues the shot's input. False once the frame drawn last shows the state.
    bool Step(engine::Scene& scene, GameSceneRefs& refs);
    // The bot lost its level (the win, pour and complete shots play through the bot).
    bool Failed() const { return failed_; }

  private:
    static bool Pouring(const GameSceneRefs& refs);
    static bool TubeCompleted(const GameSceneRefs& refs);
    bool ChestsMidway(engine::Scene& scene) const;

    std::string name_;
    bool classic_;
    long frame_ = 0;
    long settle_ = -1;  // frames left once the state is reached; -1 while waiting for it
    bool failed_ = false;
    std::unique_ptr<Autoplay> bot_;
};

}  // namespace decant
