// The liquid palette and its symbols.
//
// The twelve colours start from Okabe-Ito and Paul Tol's bright/vibrant schemes (red CC3311, blue
// 0077BB, yellow F0E442, green 228833, pink FFAABB, orange E69F00, purple AA3377, sky 88CCEE, lime
// BBCC33, brown, indigo 332288, white) with each colour's CIELAB lightness moved onto its own step,
// so no two share a grey level. tests/assets checks them under simulated colour-vision deficiencies.
#include <array>
#include <map>

#include "app/assets/assets.h"
#include "app/assets/sdf.h"
#include "platform/prefs.h"
#include "puzzle/palette.h"

namespace decant::assets {
namespace {

constexpr std::array<uint32_t, kColourCount> kPalette = {
    0xC9300E,  // 1 red
    0x4798E0,  // 2 blue
    0xFCEF4E,  // 3 yellow
    0x31933D,  // 4 green
    0xF5A1B2,  // 5 pink
    0xDE9800,  // 6 orange
    0x9D256B,  // 7 purple
    0x9FE3FF,  // 8 sky
    0xC2D33B,  // 9 lime
    0x6B3704,  // 10 brown
    0x2F1F84,  // 11 indigo
    0xF9F9F9,  // 12 white
};

constexpr int kTextureSize = 32;

}  // namespace

uint32_t PaletteHex(int c) {
    if (!IsColourValue(c)) return 0x808080;
    return kPalette[static_cast<size_t>(c - 1)];
}

glm::vec4 LiquidColour(int c) {
    uint32_t h = PaletteHex(c);
    return {float((h >> 16) & 0xff) / 255.f, float((h >> 8) & 0xff) / 255.f, float(h & 0xff) / 255.f, 1.f};
}

float SymbolCoverage(int c, glm::vec2 p) {
    using namespace sdf;
    const float aa = 0.08f;
    float d = 1.f;
    // Bold, few-stroke shapes that stay apart when a layer is only a few pixels tall (the smallest
    // tubes): no two are the same blob at 7x7 samples.
    switch (c) {
        case 1:  // a disc
            d = Circle(p, 0.78f);
            break;
        case 2:  // a bar across
            d = Box(p, {0.72f, 0.22f});
            break;
        case 3:  // a triangle, point up
            d = Polygon(p + glm::vec2(0, 0.18f), 3, 0.95f);
            break;
        case 4:  // a bar upright
            d = Box(p, {0.22f, 0.72f});
            break;
        case 5:  // an L
            d = Union(Box(p - glm::vec2(-0.5f, 0), {0.2f, 0.72f}),
                      Box(p - glm::vec2(0, -0.52f), {0.72f, 0.2f}));
            break;
        case 6:  // a plus
            d = Union(Box(p, {0.72f, 0.2f}), Box(p, {0.2f, 0.72f}));
            break;
        case 7:  // a ring
            d = std::abs(Circle(p, 0.55f)) - 0.18f;
            break;
        case 8:  // a cross
            d = Union(Segment(p, {-0.55f, -0.55f}, {0.55f, 0.55f}, 0.19f),
                      Segment(p, {-0.55f, 0.55f}, {0.55f, -0.55f}, 0.19f));
            break;
        case 9:  // a T
            d = Union(Box(p - glm::vec2(0, 0.52f), {0.72f, 0.2f}), Box(p, {0.2f, 0.72f}));
            break;
        case 10:  // a triangle, point down
            d = Polygon(glm::vec2(p.x, -p.y) + glm::vec2(0, 0.18f), 3, 0.95f);
            break;
        case 11:  // one slash
            d = Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.22f);
            break;
        case 12:  // three stripes
            d = Union(Union(Box(p - glm::vec2(0, 0.55f), {0.7f, 0.14f}), Box(p, {0.7f, 0.14f})),
                      Box(p - glm::vec2(0, -0.55f), {0.7f, 0.14f}));
            break;
        default:
            return 0.f;
    }
    return Cover(d, aa);
}

bool ColourSymbolsOn() {
    return engine::Prefs::GetInt(kColourSymbolsKey, 0) == 1;
}
void ColourSymbolsOn(bool on) {
    engine::Prefs::SetInt(kColourSymbolsKey, on ? 1 : 0);
}

engine::TexturePtr ColourTexture(int c) {
    static std::map<int, engine::TexturePtr> cache;
    engine::TexturePtr& t = cache[c];
    if (t) return t;
    // Rows 0..31 are the colour (the centre pixel the game samples); rows 32..63 the symbol mask.
    const int w = kTextureSize;
    auto tex = std::make_shared<engine::Texture>("colour_" + std::to_string(c), w, 2 * w, LiquidColour(c));
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            glm::vec2 p((float(x) + 0.5f) / float(w) * 2.f - 1.f, 1.f - (float(y) + 0.5f) / float(w) * 2.f);
            tex->SetPixel(x, w + y, glm::vec4(1.f, 1.f, 1.f, SymbolCoverage(c, p * 1.15f)));
        }
    t = tex;
    return t;
}

engine::SpritePtr ColourSprite(int c) {
    static std::map<int, engine::SpritePtr> cache;
    engine::SpritePtr& s = cache[c];
    if (!s)
        s = std::make_shared<engine::Sprite>(
            engine::Sprite{"colour_" + std::to_string(c), {1, 1}, glm::vec4(1)});
    return s;
}

}  // namespace decant::assets
