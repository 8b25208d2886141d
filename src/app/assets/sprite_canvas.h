#pragma once
// The small rasterizer the sprite atlas paints with: signed distance shapes filled with a vertical
// gradient (and an optional outline), soft shapes for shadows and glows, layers composited over
// each other. Private to the atlas (sprite_*.cpp).
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/sprite_art.h"

namespace decant::assets::sprite {

// A shape as its signed distance: negative inside, in canvas units.
using Sdf = std::function<float(glm::vec2)>;

// Pixels with p in [-aspect, aspect] x [-1, 1], y up.
struct Canvas {
    int w, h;
    std::vector<glm::vec4> px;  // premultiplied

    Canvas(int width, int height);
    float Aspect() const { return float(w) / float(h); }
    // The width an edge is blurred over: a pixel and a quarter.
    float Aa() const { return 2.5f / float(h); }
    glm::vec2 P(int x, int y) const {
        return {((float(x) + 0.5f) / float(w) * 2.f - 1.f) * Aspect(),
                1.f - (float(y) + 0.5f) / float(h) * 2.f};
    }
    // Fills the shape d < 0 with a vertical gradient (bottom -> top), an optional outline outside it.
    void Shape(const Sdf& d, glm::vec4 bottom, glm::vec4 top, float outline = 0.f,
               glm::vec4 line = {0, 0, 0, 1});
    void Shape(const Sdf& d, glm::vec4 c) { Shape(d, c, c); }
    // Soft shape: alpha falls off over `soft` outside the edge (shadows, glows).
    void Soft(const Sdf& d, glm::vec4 c, float soft);
    // Composites one straight-alpha colour over pixel (x, y).
    void Over(int x, int y, glm::vec4 c) {
        glm::vec4& d = px[size_t(y) * size_t(w) + size_t(x)];
        glm::vec4 s(glm::vec3(c) * c.a, c.a);
        d = s + d * (1.f - s.a);
    }
    // Lightens and thins every pixel already painted (a faded, inactive look).
    void Fade(float k);
    // The pixels as straight alpha, 8 bits a channel, rows from the top; no nine-slice border.
    engine::SpriteImage Image() const;
};

// 0xRRGGBB as a colour, sRGB.
glm::vec4 Hex(uint32_t h, float a = 1.f);
glm::vec4 Lighter(glm::vec4 c, float k);
glm::vec4 Darker(glm::vec4 c, float k);

}  // namespace decant::assets::sprite
