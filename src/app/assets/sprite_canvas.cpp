/*
 * Paints signed distance shapes into a float pixel buffer and exports it as 8-bit RGBA. Shape and
 * Soft evaluate the distance at each pixel centre and hand a straight-alpha colour to Over, which
 * blends it onto the premultiplied buffer, so later calls cover earlier ones. Fade changes only
 * what is already painted.
 */
#include "app/assets/sprite_canvas.h"

#include <algorithm>
#include <cmath>

#include "app/assets/sdf.h"

namespace decant::assets::sprite {

Canvas::Canvas(int width, int height)
    : w(width), h(height), px(size_t(width) * size_t(height), glm::vec4(0.f)) {}

void Canvas::Shape(const Sdf& d, glm::vec4 bottom, glm::vec4 top, float outline, glm::vec4 line) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            glm::vec2 p = P(x, y);
            float dist = d(p);
            // Cover reaches zero half an Aa() past an edge, so the pixels skipped here would add
            // nothing.
            if (dist > outline + Aa()) continue;
            float t = std::clamp(p.y * 0.5f + 0.5f, 0.f, 1.f);
            glm::vec4 c = glm::mix(bottom, top, t);
            if (outline > 0.f) {
                float inside = sdf::Cover(dist, Aa());
                // Blends fill into line across the shape's edge; alpha is cut only at the
                // outline's outer edge, leaving no gap between them.
                c = glm::mix(line, c, inside);
                c.a *= sdf::Cover(dist - outline, Aa());
            } else {
                c.a *= sdf::Cover(dist, Aa());
            }
            Over(x, y, c);
        }
}

void Canvas::Soft(const Sdf& d, glm::vec4 c, float soft) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dist = d(P(x, y));
            float a = std::clamp(1.f - dist / soft, 0.f, 1.f);
            // Smoothstep eases both ends of the falloff; dist = soft / 2 still gives 0.5.
            a = a * a * (3.f - 2.f * a);
            Over(x, y, {c.r, c.g, c.b, c.a * a});
        }
}

void Canvas::Fade(float k) {
    for (glm::vec4& d : px) {
        glm::vec3 rgb = glm::mix(glm::vec3(d), glm::vec3(d.a), k * 0.6f);  // premultiplied towards white
        // Scaling all four channels keeps the pixel premultiplied: at k = 1, opaque black becomes
        // rgb 0.33, alpha 0.55.
        d = glm::vec4(rgb, d.a) * (1.f - k * 0.45f);
    }
}

engine::SpriteImage Canvas::Image() const {
    engine::SpriteImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        glm::vec4 c = px[i];
        // Undoes the premultiplication; nearly empty pixels become black, avoiding a division by
        // zero.
        glm::vec3 rgb = c.a > 1e-4f ? glm::vec3(c) / c.a : glm::vec3(0.f);
        for (int k = 0; k < 3; ++k)
            img.rgba[i * 4 + size_t(k)] = uint8_t(std::lround(std::clamp(rgb[k], 0.f, 1.f) * 255.f));
        img.rgba[i * 4 + 3] = uint8_t(std::lround(std::clamp(c.a, 0.f, 1.f) * 255.f));
    }
    return img;
}

glm::vec4 Hex(uint32_t h, float a) {
    return {float((h >> 16) & 0xff) / 255.f, float((h >> 8) & 0xff) / 255.f, float(h & 0xff) / 255.f, a};
}
glm::vec4 Lighter(glm::vec4 c, float k) {
    return {glm::mix(glm::vec3(c), glm::vec3(1.f), k), c.a};
}
glm::vec4 Darker(glm::vec4 c, float k) {
    return {glm::vec3(c) * (1.f - k), c.a};
}

}  // namespace decant::assets::sprite
