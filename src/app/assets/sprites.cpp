// The sprite atlas: every UI and world picture, painted from signed distance shapes by name.
//
// Sections: canvas · shapes of the icons · the painter table · SpriteNamed.
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include <glm/gtc/constants.hpp>

#include "app/assets/assets.h"
#include "app/assets/sdf.h"
#include "platform/log.h"
#include "platform/sprite_art.h"
#include "puzzle/palette.h"

namespace decant::assets {
namespace {

using namespace sdf;
using Sdf = std::function<float(glm::vec2)>;

// ---- canvas --------------------------------------------------------------------------------------

// Pixels with p in [-aspect, aspect] x [-1, 1], y up; layers are composited over each other.
struct Canvas {
    int w, h;
    std::vector<glm::vec4> px;  // premultiplied
    Canvas(int width, int height) : w(width), h(height), px(size_t(width) * size_t(height), glm::vec4(0.f)) {}
    float Aspect() const { return float(w) / float(h); }
    float Aa() const { return 2.5f / float(h); }
    glm::vec2 P(int x, int y) const {
        return {((float(x) + 0.5f) / float(w) * 2.f - 1.f) * Aspect(),
                1.f - (float(y) + 0.5f) / float(h) * 2.f};
    }
    // Fills the shape d < 0 with a vertical gradient (bottom -> top), an optional outline outside it.
    void Shape(const Sdf& d, glm::vec4 bottom, glm::vec4 top, float outline = 0.f,
               glm::vec4 line = {0, 0, 0, 1}) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                glm::vec2 p = P(x, y);
                float dist = d(p);
                if (dist > outline + Aa()) continue;
                float t = std::clamp(p.y * 0.5f + 0.5f, 0.f, 1.f);
                glm::vec4 c = glm::mix(bottom, top, t);
                if (outline > 0.f) {
                    float inside = Cover(dist, Aa());
                    c = glm::mix(line, c, inside);
                    c.a *= Cover(dist - outline, Aa());
                } else {
                    c.a *= Cover(dist, Aa());
                }
                Over(x, y, c);
            }
    }
    void Shape(const Sdf& d, glm::vec4 c) { Shape(d, c, c); }
    // Soft shape: alpha falls off over `soft` outside the edge (shadows, glows).
    void Soft(const Sdf& d, glm::vec4 c, float soft) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float dist = d(P(x, y));
                float a = std::clamp(1.f - dist / soft, 0.f, 1.f);
                a = a * a * (3.f - 2.f * a);
                Over(x, y, {c.r, c.g, c.b, c.a * a});
            }
    }
    void Over(int x, int y, glm::vec4 c) {
        glm::vec4& d = px[size_t(y) * size_t(w) + size_t(x)];
        glm::vec4 s(glm::vec3(c) * c.a, c.a);
        d = s + d * (1.f - s.a);
    }
    engine::SpriteImage Image() const {
        engine::SpriteImage img;
        img.width = w;
        img.height = h;
        img.rgba.resize(px.size() * 4);
        for (size_t i = 0; i < px.size(); ++i) {
            glm::vec4 c = px[i];
            glm::vec3 rgb = c.a > 1e-4f ? glm::vec3(c) / c.a : glm::vec3(0.f);
            for (int k = 0; k < 3; ++k)
                img.rgba[i * 4 + size_t(k)] = uint8_t(std::lround(std::clamp(rgb[k], 0.f, 1.f) * 255.f));
            img.rgba[i * 4 + 3] = uint8_t(std::lround(std::clamp(c.a, 0.f, 1.f) * 255.f));
        }
        return img;
    }
};

glm::vec4 Hex(uint32_t h, float a = 1.f) {
    return {float((h >> 16) & 0xff) / 255.f, float((h >> 8) & 0xff) / 255.f, float(h & 0xff) / 255.f, a};
}
glm::vec4 Lighter(glm::vec4 c, float k) {
    return {glm::mix(glm::vec3(c), glm::vec3(1.f), k), c.a};
}
glm::vec4 Darker(glm::vec4 c, float k) {
    return {glm::vec3(c) * (1.f - k), c.a};
}

// Lightens and thins every pixel already painted (a faded, inactive look).
template <class C>
void Fade(C& cv, float k) {
    for (glm::vec4& d : cv.px) {
        glm::vec3 rgb = glm::mix(glm::vec3(d), glm::vec3(d.a), k * 0.6f);  // premultiplied towards white
        d = glm::vec4(rgb, d.a) * (1.f - k * 0.45f);
    }
}

const glm::vec4 kInk = Hex(0x3B2A55);  // outlines: a deep plum, softer than black
const glm::vec4 kGold = Hex(0xFFC93C);
const glm::vec4 kGreen = Hex(0x5ED16A);
const glm::vec4 kGrey = Hex(0xB9B4C7);

// ---- shapes of the icons -------------------------------------------------------------------------

// A glossy pill/rounded button face, nine-sliced.
engine::SpriteImage ButtonFace(glm::vec4 c) {
    Canvas cv(96, 96);
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, -0.08f), {0.92f, 0.84f}, 0.5f);
        },
        Darker(c, 0.35f));
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, 0.04f), {0.92f, 0.84f}, 0.5f);
        },
        c, Lighter(c, 0.35f));
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, 0.5f), {0.72f, 0.2f}, 0.2f);
        },
        {1, 1, 1, 0.0f}, {1, 1, 1, 0.35f});
    auto img = cv.Image();
    img.border = glm::vec4(40.f);
    return img;
}

engine::SpriteImage Panel(glm::vec4 c, glm::vec4 top) {
    Canvas cv(96, 96);
    cv.Soft(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, -0.05f), {0.86f, 0.86f}, 0.4f);
        },
        {0.2f, 0.1f, 0.3f, 0.35f}, 0.12f);
    cv.Shape([](glm::vec2 p) { return Box(p, {0.86f, 0.86f}, 0.4f); }, c, top, 0.04f, Lighter(c, 0.6f));
    auto img = cv.Image();
    img.border = glm::vec4(40.f);
    return img;
}

void StarShape(Canvas& cv, glm::vec4 c, bool hollow) {
    auto star = [](glm::vec2 p) { return Star(p - glm::vec2(0, -0.05f), 0.9f, 0.42f) - 0.05f; };
    if (hollow) {
        cv.Shape(star, Darker(c, 0.1f), c, 0.06f, Darker(c, 0.45f));
        return;
    }
    cv.Shape(star, Darker(c, 0.15f), Lighter(c, 0.25f), 0.06f, Darker(c, 0.5f));
    cv.Shape([&](glm::vec2 p) { return Star(p - glm::vec2(-0.12f, 0.12f), 0.35f, 0.16f); }, {1, 1, 1, 0.35f});
}

void Coin(Canvas& cv, glm::vec4 c) {
    cv.Shape([](glm::vec2 p) { return Circle(p - glm::vec2(0, -0.05f), 0.88f); }, Darker(c, 0.35f));
    cv.Shape([](glm::vec2 p) { return Circle(p, 0.86f); }, Darker(c, 0.1f), Lighter(c, 0.3f), 0.05f,
             Darker(c, 0.45f));
    cv.Shape([](glm::vec2 p) { return std::abs(Circle(p, 0.6f)) - 0.05f; }, Darker(c, 0.2f));
    cv.Shape([](glm::vec2 p) { return Star(p, 0.42f, 0.2f); }, Lighter(c, 0.5f));
}

void Tick(Canvas& cv) {
    cv.Soft([](glm::vec2 p) { return Circle(p - glm::vec2(0, -0.06f), 0.84f); }, {0.1f, 0.3f, 0.1f, 0.35f},
            0.12f);
    cv.Shape([](glm::vec2 p) { return Circle(p, 0.84f); }, Darker(kGreen, 0.15f), Lighter(kGreen, 0.3f),
             0.07f, {1, 1, 1, 1});
    auto check = [](glm::vec2 p) {
        return Union(Segment(p, {-0.42f, 0.02f}, {-0.12f, -0.3f}, 0.13f),
                     Segment(p, {-0.12f, -0.3f}, {0.45f, 0.35f}, 0.13f));
    };
    cv.Shape(check, {1, 1, 1, 1});
}

void Hand(Canvas& cv) {
    const glm::vec4 skin = Hex(0xFFD9B8), line = Hex(0x7A4B3A);
    auto hand = [](glm::vec2 p) {
        float finger = Box(p - glm::vec2(-0.12f, 0.38f), {0.14f, 0.5f}, 0.14f);
        float palm = Box(p - glm::vec2(0.08f, -0.32f), {0.42f, 0.38f}, 0.22f);
        float knuckles = Box(p - glm::vec2(0.2f, -0.02f), {0.3f, 0.16f}, 0.14f);
        float thumb = Segment(p, {-0.32f, -0.3f}, {-0.58f, 0.0f}, 0.13f);
        return Union(Union(finger, palm), Union(knuckles, thumb));
    };
    cv.Soft([&](glm::vec2 p) { return hand(p - glm::vec2(0.06f, -0.06f)); }, {0, 0, 0, 0.25f}, 0.08f);
    cv.Shape(hand, Darker(skin, 0.08f), Lighter(skin, 0.2f), 0.06f, line);
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(-0.12f, 0.78f), {0.07f, 0.06f}, 0.05f);
        },
        {1, 1, 1, 0.7f});
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0.08f, -0.9f), {0.38f, 0.1f}, 0.05f);
        },
        Hex(0x57A0F0));
}

void Key(Canvas& cv) {
    auto key = [](glm::vec2 p) {
        float ring = std::abs(Circle(p - glm::vec2(-0.4f, 0.3f), 0.32f)) - 0.11f;
        float shaft = Segment(p, {-0.2f, 0.1f}, {0.55f, -0.62f}, 0.1f);
        float tooth1 = Segment(p, {0.3f, -0.38f}, {0.45f, -0.24f}, 0.09f);
        float tooth2 = Segment(p, {0.45f, -0.53f}, {0.62f, -0.38f}, 0.09f);
        return Union(Union(ring, shaft), Union(tooth1, tooth2));
    };
    cv.Shape(key, Darker(kGold, 0.1f), Lighter(kGold, 0.3f), 0.06f, Darker(kGold, 0.55f));
}

void Chest(Canvas& cv, bool open) {
    const glm::vec4 wood = Hex(0xB8642E), band = kGold;
    cv.Soft(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, -0.8f), {0.8f, 0.08f}, 0.08f);
        },
        {0, 0, 0, 0.3f}, 0.12f);
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, -0.3f), {0.78f, 0.42f}, 0.1f);
        },
        Darker(wood, 0.2f), wood, 0.06f, Darker(wood, 0.6f));
    if (open) {
        cv.Soft(
            [](glm::vec2 p) {
                return Box(p - glm::vec2(0, 0.12f), {0.6f, 0.08f}, 0.08f);
            },
            {1, 0.95f, 0.6f, 0.9f}, 0.3f);
        cv.Shape(
            [](glm::vec2 p) {
                return Box(p - glm::vec2(0, 0.62f), {0.78f, 0.18f}, 0.12f);
            },
            wood, Lighter(wood, 0.2f), 0.06f, Darker(wood, 0.6f));
    } else {
        cv.Shape(
            [](glm::vec2 p) {
                return Box(p - glm::vec2(0, 0.3f), {0.78f, 0.26f}, 0.22f);
            },
            wood, Lighter(wood, 0.25f), 0.06f, Darker(wood, 0.6f));
        cv.Shape(
            [](glm::vec2 p) {
                return Box(p - glm::vec2(0, 0.02f), {0.16f, 0.2f}, 0.05f);
            },
            band, Lighter(band, 0.3f), 0.04f, Darker(band, 0.5f));
    }
    cv.Shape([](glm::vec2 p) { return Box(p - glm::vec2(-0.5f, -0.3f), {0.07f, 0.42f}); }, band);
    cv.Shape([](glm::vec2 p) { return Box(p - glm::vec2(0.5f, -0.3f), {0.07f, 0.42f}); }, band);
}

void Arrow(Canvas& cv, glm::vec4 c, bool round) {
    if (round) {
        auto ring = [](glm::vec2 p) {
            float a = std::atan2(p.y, p.x);
            float d = std::abs(Circle(p, 0.52f)) - 0.13f;
            return (a > 0.2f && a < 1.25f) ? 1.f : d;
        };
        cv.Shape(ring, c);
        cv.Shape(
            [](glm::vec2 p) {
                return Polygon((p - glm::vec2(0.55f, 0.28f)) * glm::mat2(0.5f, -0.87f, 0.87f, 0.5f), 3,
                               0.26f);
            },
            c);
    } else {
        cv.Shape(
            [](glm::vec2 p) {
                return Union(Polygon((p - glm::vec2(0.25f, 0)) * glm::mat2(0, -1, 1, 0), 3, 0.5f),
                             Box(p - glm::vec2(-0.35f, 0), {0.3f, 0.14f}));
            },
            c);
    }
}

void Cross(Canvas& cv, glm::vec4 c) {
    cv.Shape(
        [](glm::vec2 p) {
            return Union(Segment(p, {-0.45f, -0.45f}, {0.45f, 0.45f}, 0.14f),
                         Segment(p, {-0.45f, 0.45f}, {0.45f, -0.45f}, 0.14f));
        },
        c);
}

// A white glyph with a soft drop shadow, so it reads on any button colour.
void Glyph(Canvas& cv, const Sdf& d) {
    cv.Soft([&](glm::vec2 p) { return d(p - glm::vec2(0.f, -0.07f)); }, {0.1f, 0.05f, 0.2f, 0.3f}, 0.1f);
    cv.Shape(d, Hex(0xF1EEF8), {1, 1, 1, 1});
}

float RestartShape(glm::vec2 p) {
    // A ring open at the upper right with an arrow head at its end: turn back to the start.
    float a = std::atan2(p.y, p.x);
    float ring = (a > 0.15f && a < 1.2f) ? 1.f : std::abs(Circle(p, 0.5f)) - 0.13f;
    glm::vec2 tip = p - glm::vec2(0.52f, 0.3f);
    float head = Polygon(tip * glm::mat2(0.34f, -0.94f, 0.94f, 0.34f), 3, 0.27f);
    return Union(ring, head);
}

float SkipShape(glm::vec2 p) {
    // Fast forward: two triangles and a bar.
    auto tri = [](glm::vec2 q) { return Polygon(q * glm::mat2(0, 1, -1, 0), 3, 0.36f); };
    float a = tri(p - glm::vec2(-0.32f, 0.f)), b = tri(p - glm::vec2(0.12f, 0.f));
    return Union(Union(a, b), Box(p - glm::vec2(0.56f, 0.f), {0.08f, 0.36f}, 0.04f)) - 0.03f;
}

float BackShape(glm::vec2 p) {
    // A bold arrow pointing left.
    float head = Polygon((p - glm::vec2(-0.24f, 0.f)) * glm::mat2(0, -1, 1, 0), 3, 0.46f);
    return Union(head, Box(p - glm::vec2(0.2f, 0.f), {0.36f, 0.14f}, 0.06f)) - 0.02f;
}

float BurgerShape(glm::vec2 p) {
    float d = 1e9f;
    for (float y : {-0.36f, 0.f, 0.36f}) d = Union(d, Box(p - glm::vec2(0.f, y), {0.5f, 0.1f}, 0.1f));
    return d;
}

float GearShape(glm::vec2 p) {
    float a = std::atan2(p.y, p.x);
    float r = 0.56f + 0.14f * std::clamp(std::cos(a * 8.f) * 3.f, -1.f, 1.f);
    return Subtract(glm::length(p) - r, Circle(p, 0.22f));
}

float VideoShape(glm::vec2 p) {
    // A film camera: rounded body and the lens wedge on its right.
    float body = Box(p - glm::vec2(-0.14f, 0.f), {0.42f, 0.32f}, 0.1f);
    glm::vec2 q = p - glm::vec2(0.42f, 0.f);
    float wedge = std::max(Box(q, {0.2f, 0.3f}), std::abs(q.y) - (0.1f + 0.5f * (q.x + 0.2f)));
    return Union(body, wedge);
}

float BagShape(glm::vec2 p) {
    float bag = Box(p - glm::vec2(0, -0.16f), {0.5f, 0.42f}, 0.12f);
    float handle = std::max(std::abs(Circle(p - glm::vec2(0, 0.26f), 0.26f)) - 0.07f, -(p.y - 0.2f));
    return Union(bag, handle);
}

void House(Canvas& cv, glm::vec4 c) {
    cv.Shape(
        [](glm::vec2 p) {
            float roof = Polygon(p - glm::vec2(0, 0.28f), 3, 0.62f);
            float body = Box(p - glm::vec2(0, -0.28f), {0.46f, 0.36f}, 0.06f);
            return Subtract(Union(roof, body), Box(p - glm::vec2(0, -0.4f), {0.13f, 0.24f}, 0.05f));
        },
        c);
}

void Toggle(Canvas& cv, bool on) {
    glm::vec4 c = on ? kGreen : kGrey;
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, -0.04f), {1.85f, 0.82f}, 0.82f);
        },
        Darker(c, 0.3f));
    cv.Shape([](glm::vec2 p) { return Box(p, {1.85f, 0.82f}, 0.82f); }, Darker(c, 0.05f), Lighter(c, 0.2f));
    float kx = on ? 1.03f : -1.03f;
    cv.Soft([kx](glm::vec2 p) { return Circle(p - glm::vec2(kx, -0.08f), 0.66f); }, {0, 0, 0, 0.3f}, 0.1f);
    cv.Shape([kx](glm::vec2 p) { return Circle(p - glm::vec2(kx, 0), 0.66f); }, Hex(0xEDEAF2), {1, 1, 1, 1});
}

// Decoration icons 1..9 shown on the completion tick.
void DecoIcon(Canvas& cv, int id) {
    static const uint32_t colours[9] = {0xFF5C8A, 0xFF9F1C, 0xFFD23F, 0x3BCEAC, 0x5E9BFF,
                                        0xA77BFF, 0x2EC4B6, 0xFF7AC6, 0x8AC926};
    glm::vec4 c = Hex(colours[(id - 1) % 9]);
    cv.Soft([](glm::vec2 p) { return Circle(p, 0.82f); }, {1, 1, 1, 0.9f}, 0.12f);
    Sdf shape;
    switch (id) {
        case 1:  // heart
            shape = [](glm::vec2 p) {
                p.y -= 0.08f;
                return Union(Union(Circle(p - glm::vec2(-0.25f, 0.15f), 0.3f),
                                   Circle(p - glm::vec2(0.25f, 0.15f), 0.3f)),
                             Polygon(glm::vec2(p.x, -p.y) - glm::vec2(0, 0.12f), 3, 0.46f));
            };
            break;
        case 2:  // flower
            shape = [](glm::vec2 p) {
                float a = std::atan2(p.y, p.x);
                return glm::length(p) - (0.45f + 0.18f * std::cos(5.f * a));
            };
            break;
        case 3:  // crown
            shape = [](glm::vec2 p) {
                float base = Box(p - glm::vec2(0, -0.3f), {0.5f, 0.16f}, 0.04f);
                float pts = Union(Union(Polygon(p - glm::vec2(-0.36f, 0.02f), 3, 0.3f),
                                        Polygon(p - glm::vec2(0.36f, 0.02f), 3, 0.3f)),
                                  Polygon(p - glm::vec2(0, 0.1f), 3, 0.36f));
                return Union(base, Subtract(pts, Box(p - glm::vec2(0, -0.6f), {1, 0.3f})));
            };
            break;
        case 4:  // clover
            shape = [](glm::vec2 p) {
                return Union(
                    Union(Circle(p - glm::vec2(0, 0.25f), 0.24f), Circle(p - glm::vec2(-0.24f, 0.0f), 0.24f)),
                    Union(Circle(p - glm::vec2(0.24f, 0.0f), 0.24f),
                          Segment(p, {0, 0}, {0.1f, -0.5f}, 0.06f)));
            };
            break;
        case 5:  // moon
            shape = [](glm::vec2 p) {
                return Subtract(Circle(p, 0.5f), Circle(p - glm::vec2(0.24f, 0.16f), 0.42f));
            };
            break;
        case 6:  // music note
            shape = [](glm::vec2 p) {
                return Union(Union(Circle(p - glm::vec2(-0.18f, -0.32f), 0.2f),
                                   Box(p - glm::vec2(-0.0f, 0.08f), {0.06f, 0.42f})),
                             Segment(p, {0.0f, 0.46f}, {0.32f, 0.22f}, 0.08f));
            };
            break;
        case 7:  // gem
            shape = [](glm::vec2 p) { return Polygon(glm::vec2(p.x * 0.9f, p.y), 6, 0.5f); };
            break;
        case 8:  // sun
            shape = [](glm::vec2 p) { return Star(p, 0.62f, 0.42f, 10); };
            break;
        default:  // butterfly
            shape = [](glm::vec2 p) {
                glm::vec2 q(std::abs(p.x), p.y);
                return Union(Union(Circle(q - glm::vec2(0.26f, 0.16f), 0.24f),
                                   Circle(q - glm::vec2(0.22f, -0.22f), 0.17f)),
                             Box(p, {0.05f, 0.38f}, 0.05f));
            };
    }
    cv.Shape(shape, Darker(c, 0.1f), Lighter(c, 0.3f), 0.05f, Darker(c, 0.5f));
}

// The silhouette of tube skin s (shop icons), with a little liquid in it.
void TubeIcon(Canvas& cv, int s) {
    glm::vec4 tint = TubeSkinTint(s);
    float h = TubeHeight(s), k = 1.7f / h;
    auto glass = [=](glm::vec2 p) {
        float y = (p.y + 0.85f) / k;
        if (y < 0.f || y > h) return std::max(-y, y - h) * k + std::abs(p.x) * 0.f + 0.001f;
        return std::abs(p.x) - TubeRadiusAt(s, y) * k;
    };
    glm::vec4 rim = Darker(glm::vec4(glm::vec3(tint), 1.f), 0.55f);
    cv.Shape(glass, {tint.r, tint.g, tint.b, 0.5f}, {1, 1, 1, 0.35f}, 0.05f, rim);
    auto liquid = [=](glm::vec2 p) { return std::max(glass(p) + 0.06f, p.y - (-0.85f + 0.75f)); };
    cv.Shape(liquid, Hex(0x4798E0), Hex(0x9FE3FF));
    cv.Shape(
        [=](glm::vec2 p) {
            return Box(p - glm::vec2(-0.12f, 0.1f), {0.03f, 0.5f}, 0.03f);
        },
        {1, 1, 1, 0.55f});
}

// Tube skin s as the board draws it (the shop's cells): the lathed glass in its tint, three
// layers of liquid, the rim and a highlight down the glass.
void SkinPicture(Canvas& cv, int s) {
    glm::vec4 tint = TubeSkinTint(s);
    const float h = TubeHeight(s), k = 1.66f / h, base = -0.86f;
    auto local = [=](glm::vec2 p) { return (p.y - base) / k; };
    auto glass = [=](glm::vec2 p) {
        float y = local(p);
        float side = std::abs(p.x) - TubeRadiusAt(s, std::clamp(y, 0.f, h)) * k;
        return std::max({side, -y * k, (y - h) * k});
    };
    const float wall = 0.05f;
    // Three equal layers up to about two thirds of the glass, colours picked per skin.
    const int colours[3] = {1 + (s + 2) % 12, 1 + (s * 5) % 12, 1 + (s * 7 + 3) % 12};
    cv.Soft([=](glm::vec2 p) { return glass(p - glm::vec2(0.04f, -0.04f)); }, {0.2f, 0.1f, 0.3f, 0.22f},
            0.08f);
    cv.Shape(glass, {tint.r, tint.g, tint.b, 0.55f}, {1, 1, 1, 0.45f});
    for (int i = 0; i < 3; ++i) {
        float y0 = base + (0.1f + 0.2f * float(i)) * 1.66f, y1 = y0 + 0.2f * 1.66f;
        glm::vec4 c = LiquidColour(colours[i]);
        cv.Shape(
            [=](glm::vec2 p) {
                return std::max({glass(p) + wall, y0 - p.y - (i == 0 ? 1.f : 0.f), p.y - y1});
            },
            Darker(c, 0.12f), Lighter(c, 0.15f));
    }
    cv.Shape([=](glm::vec2 p) { return std::abs(glass(p) + wall * 0.5f) - wall * 0.5f; },
             Darker(glm::vec4(glm::vec3(tint), 1.f), 0.5f), Darker(glm::vec4(glm::vec3(tint), 1.f), 0.3f));
    cv.Shape(
        [=](glm::vec2 p) {
            float y = local(p);
            float r = TubeRadiusAt(s, std::clamp(y, 0.f, h)) * k;
            return std::max(std::abs(p.x + r * 0.5f) - 0.035f, std::abs(p.y - 0.1f) - 0.55f);
        },
        {1, 1, 1, 0.55f});
}

// A liquid layer of the required-pattern tubes.
void ColourLayer(Canvas& cv, int c, bool symbol) {
    glm::vec4 col = LiquidColour(c);
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p, {0.9f, 0.9f}, 0.3f);
        },
        Darker(col, 0.12f), Lighter(col, 0.2f), 0.06f, Darker(col, 0.4f));
    cv.Shape([](glm::vec2 p) { return Box(p - glm::vec2(0, 0.62f), {0.6f, 0.1f}, 0.1f); }, {1, 1, 1, 0.35f});
    if (symbol) {
        float lum = 0.299f * col.r + 0.587f * col.g + 0.114f * col.b;
        glm::vec4 ink = lum > 0.55f ? glm::vec4(0.15f, 0.1f, 0.25f, 0.8f) : glm::vec4(1, 1, 1, 0.9f);
        for (int y = 0; y < cv.h; ++y)
            for (int x = 0; x < cv.w; ++x) {
                float a = SymbolCoverage(c, cv.P(x, y) * 1.8f);
                if (a > 0.f) cv.Over(x, y, {ink.r, ink.g, ink.b, ink.a * a});
            }
    }
}

// ---- the painter table ---------------------------------------------------------------------------

using Paint = std::function<engine::SpriteImage()>;

engine::SpriteImage Square(int size, const std::function<void(Canvas&)>& f) {
    Canvas cv(size, size);
    f(cv);
    return cv.Image();
}

const std::map<std::string, Paint, std::less<>>& Table() {
    static const std::map<std::string, Paint, std::less<>> t = [] {
        std::map<std::string, Paint, std::less<>> m;
        auto sq = [&](std::string name, std::function<void(Canvas&)> f, int size = 128) {
            m[std::move(name)] = [f, size] { return Square(size, f); };
        };
        m["button"] = [] { return ButtonFace(Hex(0x5ED16A)); };
        m["button_green"] = [] { return ButtonFace(Hex(0x5ED16A)); };
        m["button_orange"] = [] { return ButtonFace(Hex(0xFF9F1C)); };
        m["button_blue"] = [] { return ButtonFace(Hex(0x4EA8FF)); };
        m["button_pink"] = [] { return ButtonFace(Hex(0xFF6FA5)); };
        m["button_grey"] = [] { return ButtonFace(Hex(0xB9B4C7)); };
        m["button_purple"] = [] { return ButtonFace(Hex(0x9B6BFF)); };
        m["panel"] = [] { return Panel(Hex(0xFFF6EC), Hex(0xFFFFFF)); };
        m["panel_dark"] = [] { return Panel(Hex(0x4B3A78), Hex(0x6A55A8)); };
        m["plate"] = [] { return Panel(Hex(0xFFFFFF, 0.55f), Hex(0xFFFFFF, 0.8f)); };
        m["round_rect"] = [] {
            Canvas cv(64, 64);
            cv.Shape([](glm::vec2 p) { return Box(p, {0.95f, 0.95f}, 0.5f); }, {1, 1, 1, 1});
            auto img = cv.Image();
            img.border = glm::vec4(24.f);
            return img;
        };
        m["progress_bg"] = [] {
            Canvas cv(64, 32);
            cv.Shape([](glm::vec2 p) { return Box(p, {1.9f, 0.9f}, 0.9f); }, Hex(0x3B2A55, 0.35f));
            auto img = cv.Image();
            img.border = glm::vec4(15.f);
            return img;
        };
        m["progress_fill"] = [] {
            Canvas cv(64, 32);
            cv.Shape(
                [](glm::vec2 p) {
                    return Box(p, {1.9f, 0.8f}, 0.8f);
                },
                Darker(kGold, 0.1f), Lighter(kGold, 0.3f));
            cv.Shape(
                [](glm::vec2 p) {
                    return Box(p - glm::vec2(0, 0.35f), {1.6f, 0.18f}, 0.18f);
                },
                {1, 1, 1, 0.4f});
            auto img = cv.Image();
            img.border = glm::vec4(15.f);
            return img;
        };
        m["Bg_on"] = [] {
            Canvas cv(192, 96);
            Toggle(cv, true);
            return cv.Image();
        };
        m["Bg_off"] = [] {
            Canvas cv(192, 96);
            Toggle(cv, false);
            return cv.Image();
        };
        sq("star", [](Canvas& cv) { StarShape(cv, kGold, false); });
        sq("star_2", [](Canvas& cv) { StarShape(cv, kGrey, true); });
        sq("tick", Tick);
        sq("hand", Hand);
        sq("coin", [](Canvas& cv) { Coin(cv, kGold); });
        sq("Money", [](Canvas& cv) { Coin(cv, kGold); });
        sq("Money_grey", [](Canvas& cv) { Coin(cv, kGrey); });
        sq("key", Key);
        sq("Chest", [](Canvas& cv) { Chest(cv, false); });
        sq("chest_open", [](Canvas& cv) { Chest(cv, true); });
        sq("Open", [](Canvas& cv) { Chest(cv, true); });
        sq("icon_settings", [](Canvas& cv) { Glyph(cv, GearShape); });
        sq("icon_menu", [](Canvas& cv) { Glyph(cv, BurgerShape); });
        sq("icon_restart", [](Canvas& cv) { Glyph(cv, RestartShape); });
        sq("Rotate", [](Canvas& cv) { Arrow(cv, {1, 1, 1, 1}, true); });
        sq("icon_skip", [](Canvas& cv) { Glyph(cv, SkipShape); });
        sq("icon_back", [](Canvas& cv) { Glyph(cv, BackShape); });
        sq("icon_home", [](Canvas& cv) {
            Glyph(cv, [](glm::vec2 p) {
                float roof = Polygon(glm::vec2(p.x, 0.26f - p.y), 3, 0.6f);  // Polygon's corner is down
                float body = Box(p - glm::vec2(0, -0.26f), {0.42f, 0.34f}, 0.06f);
                return Subtract(Union(roof, body), Box(p - glm::vec2(0, -0.4f), {0.12f, 0.22f}, 0.05f));
            });
        });
        sq("icon_close", [](Canvas& cv) {
            Glyph(cv, [](glm::vec2 p) {
                return Union(Segment(p, {-0.4f, -0.4f}, {0.4f, 0.4f}, 0.14f),
                             Segment(p, {-0.4f, 0.4f}, {0.4f, -0.4f}, 0.14f));
            });
        });
        sq("icon_video", [](Canvas& cv) { Glyph(cv, VideoShape); });
        sq("ad_ring", [](Canvas& cv) {
            cv.Shape([](glm::vec2 p) { return Subtract(Circle(p, 0.92f), Circle(p, 0.74f)); }, {1, 1, 1, 1});
        });
        sq("icon_heart", [](Canvas& cv) {
            Glyph(cv, [](glm::vec2 p) {
                p.y -= 0.06f;
                return Union(Union(Circle(p - glm::vec2(-0.27f, 0.16f), 0.32f),
                                   Circle(p - glm::vec2(0.27f, 0.16f), 0.32f)),
                             Polygon(p - glm::vec2(0, -0.14f), 3, 0.5f));
            });
        });
        // The small "watch a video" badge on a button's corner.
        sq("badge_video", [](Canvas& cv) {
            cv.Soft([](glm::vec2 p) { return Circle(p - glm::vec2(0, -0.06f), 0.84f); },
                    {0.2f, 0.05f, 0.2f, 0.35f}, 0.1f);
            cv.Shape([](glm::vec2 p) { return Circle(p, 0.84f); }, Hex(0xF2557E), Hex(0xFF8FB0), 0.08f,
                     {1, 1, 1, 1});
            cv.Shape([](glm::vec2 p) { return VideoShape(p * 1.7f) / 1.7f; }, {1, 1, 1, 1});
        });
        sq("close", [](Canvas& cv) {
            cv.Shape([](glm::vec2 p) { return Circle(p, 0.86f); }, Hex(0xE8475F), Hex(0xFF7A8A), 0.07f,
                     {1, 1, 1, 1});
            Cross(cv, {1, 1, 1, 1});
        });
        sq("icon_shop", [](Canvas& cv) { Glyph(cv, BagShape); });
        sq("New", [](Canvas& cv) {
            cv.Shape([](glm::vec2 p) { return Star(p, 0.92f, 0.72f, 12); }, Hex(0xE8475F), Hex(0xFF7A8A),
                     0.05f, {1, 1, 1, 1});
        });
        // The random unlock's face and the grey face it takes when the coins fall short (also the
        // decorate button's pair): wide buttons, nine-sliced.
        m["unlock_random"] = [] { return ButtonFace(Hex(0x9B6BFF)); };
        // A locked cell: the mark on it is the cell's own (the shop's "?" and padlock).
        sq("store_locked_skin", [](Canvas& cv) {
            cv.Shape(
                [](glm::vec2 p) {
                    return Box(p, {0.9f, 0.9f}, 0.25f);
                },
                Hex(0xCFC8DC), Hex(0xE6E1EE), 0.05f, Hex(0xB5ACC8));
            cv.Shape(
                [](glm::vec2 p) {
                    return std::abs(Box(p, {0.74f, 0.74f}, 0.18f)) - 0.012f;
                },
                {1, 1, 1, 0.45f});
        });
        sq("lock", [](Canvas& cv) {
            cv.Shape([](glm::vec2 p) { return Circle(p, 0.86f); }, Hex(0x8D84A3), Hex(0xA99FC0), 0.07f,
                     {1, 1, 1, 1});
            cv.Shape(
                [](glm::vec2 p) {
                    return Union(
                        Box(p - glm::vec2(0, -0.16f), {0.34f, 0.28f}, 0.08f),
                        std::max(std::abs(Circle(p - glm::vec2(0, 0.14f), 0.22f)) - 0.07f, -(p.y - 0.05f)));
                },
                {1, 1, 1, 1});
        });
        // The frame that hops over the grid during a random unlock.
        sq("shop_highlight", [](Canvas& cv) {
            cv.Soft(
                [](glm::vec2 p) {
                    return std::abs(Box(p, {0.86f, 0.86f}, 0.26f)) - 0.04f;
                },
                Hex(0xFFE27A, 0.9f), 0.12f);
            cv.Shape(
                [](glm::vec2 p) {
                    return std::abs(Box(p, {0.86f, 0.86f}, 0.26f)) - 0.05f;
                },
                Hex(0xFFB81C), Hex(0xFFE98A), 0.02f, {1, 1, 1, 1});
        });
        sq("store_unlocked_skin", [](Canvas& cv) {
            cv.Shape(
                [](glm::vec2 p) {
                    return Box(p, {0.9f, 0.9f}, 0.25f);
                },
                Hex(0xFFFFFF), Hex(0xFFF6EC), 0.05f, Hex(0xE4D9F2));
        });
        sq("store_selected_skin", [](Canvas& cv) {
            cv.Shape(
                [](glm::vec2 p) {
                    return Box(p, {0.9f, 0.9f}, 0.25f);
                },
                Hex(0xE9FFE9), Hex(0xFFFFFF), 0.08f, kGreen);
        });
        // The tab icons of the closed tab: the same pictures, faded.
        sq("icon_tube_bg", [](Canvas& cv) {
            SkinPicture(cv, 1);
            Fade(cv, 0.55f);
        });
        sq("icon_deco_bg", [](Canvas& cv) {
            DecoIcon(cv, 1);
            Fade(cv, 0.55f);
        });
        sq("icon_tube", [](Canvas& cv) { SkinPicture(cv, 1); });
        sq("icon_deco", [](Canvas& cv) { DecoIcon(cv, 1); });
        sq("bt_decorate", [](Canvas& cv) {
            cv.Shape([](glm::vec2 p) { return Circle(p, 0.9f); }, Hex(0xFF9F1C), Hex(0xFFD27A), 0.06f,
                     {1, 1, 1, 1});
            House(cv, {1, 1, 1, 1});
        });
        // The same round icon, greyed: the decorate button while the coins fall short.
        sq("bt_decorate_grey", [](Canvas& cv) {
            cv.Shape([](glm::vec2 p) { return Circle(p, 0.9f); }, Hex(0x9E99AD), Hex(0xC9C5D4), 0.06f,
                     {1, 1, 1, 0.85f});
            House(cv, {1, 1, 1, 0.85f});
        });
        // The shop's tabs: the open one ("Button_tab_shop") and the other ("a"), nine-sliced.
        m["Button_tab_shop"] = [] {
            Canvas cv(96, 96);
            cv.Shape(
                [](glm::vec2 p) {
                    return Box(p, {0.9f, 0.86f}, 0.45f);
                },
                Hex(0x9B6BFF), Hex(0xC6A8FF), 0.05f, {1, 1, 1, 1});
            auto img = cv.Image();
            img.border = glm::vec4(40.f);
            return img;
        };
        m["a"] = [] {
            Canvas cv(96, 96);
            cv.Shape(
                [](glm::vec2 p) {
                    return Box(p, {0.9f, 0.86f}, 0.45f);
                },
                Hex(0xE4DCF5), Hex(0xF4F0FB), 0.05f, Hex(0xCBBFE6));
            auto img = cv.Image();
            img.border = glm::vec4(40.f);
            return img;
        };
        // A soft elliptical blur that fades to nothing well inside the picture's edge, so a
        // stretched shadow never shows the quad.
        sq(
            "shadow",
            [](Canvas& cv) {
                for (int y = 0; y < cv.h; ++y)
                    for (int x = 0; x < cv.w; ++x) {
                        float r = glm::length(cv.P(x, y) / 0.92f);
                        float a = std::clamp(1.f - r, 0.f, 1.f);
                        cv.Over(x, y, {0, 0, 0, std::pow(a * a * (3.f - 2.f * a), 0.6f)});
                    }
            },
            64);
        // The plate behind the required pattern: frosted white with a soft rim.
        m["quest_bg"] = [] { return Panel(Hex(0xFFFFFF, 0.72f), Hex(0xFFFFFF, 0.9f)); };
        sq(
            "particle",
            [](Canvas& cv) {
                cv.Soft([](glm::vec2 p) { return Circle(p, 0.35f); }, {1, 1, 1, 1}, 0.6f);
            },
            64);
        sq(
            "glow",
            [](Canvas& cv) {
                cv.Soft([](glm::vec2 p) { return Circle(p, 0.0f); }, {1, 1, 1, 0.9f}, 1.0f);
            },
            64);
        sq(
            "spark",
            [](Canvas& cv) {
                cv.Soft([](glm::vec2 p) { return Star(p, 0.95f, 0.22f, 4); }, {1, 1, 1, 1}, 0.12f);
            },
            64);
        m["bg_puzzle"] = [] {
            Canvas cv(135, 240);
            cv.Shape([](glm::vec2) { return -1.f; }, Hex(0xFFD6E8), Hex(0x9ED8FF));
            const float blobs[][4] = {{-0.4f, 0.7f, 0.22f, 0.2f},   {0.35f, 0.45f, 0.14f, 0.18f},
                                      {-0.2f, -0.2f, 0.3f, 0.12f},  {0.45f, -0.6f, 0.25f, 0.15f},
                                      {-0.5f, -0.75f, 0.12f, 0.2f}, {0.1f, 0.85f, 0.1f, 0.25f}};
            for (auto& b : blobs)
                cv.Soft([b](glm::vec2 p) { return Circle(p - glm::vec2(b[0], b[1]), b[2]); }, {1, 1, 1, b[3]},
                        0.08f);
            return cv.Image();
        };
        m["bg_room"] = [] {
            Canvas cv(135, 240);
            cv.Shape([](glm::vec2) { return -1.f; }, Hex(0xFFE9C7), Hex(0xFFC7D9));
            return cv.Image();
        };
        m["ribbon"] = [] {
            Canvas cv(256, 64);
            cv.Shape(
                [](glm::vec2 p) {
                    float body = Box(p, {3.3f, 0.6f}, 0.15f);
                    return body;
                },
                Hex(0xE8475F), Hex(0xFF7A8A), 0.05f, {1, 1, 1, 1});
            auto img = cv.Image();
            img.border = glm::vec4(24.f);
            return img;
        };
        for (int i = 1; i <= 9; ++i) {
            sq("deco_" + std::to_string(i), [i](Canvas& cv) { DecoIcon(cv, i); });
            sq("tube_" + std::to_string(i), [i](Canvas& cv) { TubeIcon(cv, i); });
            // The shop's item pictures, named after the ownership keys.
            sq("Tube_" + std::to_string(i), [i](Canvas& cv) { SkinPicture(cv, i); });
            sq("Deco_" + std::to_string(i), [i](Canvas& cv) { DecoIcon(cv, i); });
        }
        for (int c = 1; c <= kColourCount; ++c) {
            sq(
                "colour_" + std::to_string(c), [c](Canvas& cv) { ColourLayer(cv, c, false); }, 64);
            sq(
                "colour_" + std::to_string(c) + "+sym", [c](Canvas& cv) { ColourLayer(cv, c, true); }, 64);
            sq(
                "symbol_" + std::to_string(c),
                [c](Canvas& cv) {
                    for (int y = 0; y < cv.h; ++y)
                        for (int x = 0; x < cv.w; ++x) {
                            float a = SymbolCoverage(c, cv.P(x, y) * 1.2f);
                            if (a > 0.f) cv.Over(x, y, {1, 1, 1, a});
                        }
                },
                64);
        }
        return m;
    }();
    return t;
}

bool PaintSprite(std::string_view name, engine::SpriteImage& out) {
    auto it = Table().find(name);
    if (it != Table().end()) {
        out = it->second();
        return true;
    }
    if (name.ends_with("+sym")) return false;  // no symbol variant: the renderer draws the plain one
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second)
        engine::Log::Warning("sprite atlas has no picture named \"" + std::string(name) +
                             "\"; drawing a plain panel");
    out = Table().at("round_rect")();
    return true;
}

}  // namespace

const std::vector<std::string>& SpriteNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (auto& [k, f] : Table()) v.push_back(k);
        return v;
    }();
    return names;
}

void InstallArt() {
    engine::SpriteArt::Install(PaintSprite);
}

engine::SpritePtr SpriteNamed(std::string_view name) {
    static std::map<std::string, engine::SpritePtr, std::less<>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    if (!Table().contains(name))
        engine::Log::Warning("no sprite named \"" + std::string(name) + "\"; drawing a plain panel");
    auto s = std::make_shared<engine::Sprite>(engine::Sprite{std::string(name), {1, 1}, glm::vec4(1)});
    cache.emplace(std::string(name), s);
    return s;
}

}  // namespace decant::assets
