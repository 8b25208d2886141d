#pragma once
// How a scene asks to be drawn, set by the game (the renderer reads no saved option itself).

namespace engine {

struct RenderSettings {
    // Liquids and their sprites show one shape per colour (their "+sym" sprite variants).
    bool colourSymbols = false;
    bool operator==(const RenderSettings&) const = default;
};

}  // namespace engine
