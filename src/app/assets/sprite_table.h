#pragma once
// The atlas's table: every sprite name, with the size it is painted at, its nine-slice border and
// the picture family that paints it. Private to the atlas (sprites.cpp reads it).
#include <functional>
#include <map>
#include <string>

#include "app/assets/sprite_canvas.h"

namespace decant::assets::sprite {

struct SpriteDef {
    int width = 128;
    int height = 128;
    float border = 0.f;  // nine-slice, in pixels on every side; 0 stretches the picture
    std::function<void(Canvas&)> paint;

    engine::SpriteImage Paint() const;
};

using SpriteTable = std::map<std::string, SpriteDef, std::less<>>;
const SpriteTable& Table();

}  // namespace decant::assets::sprite
