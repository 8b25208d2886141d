// The liquid palette stays distinguishable for players with colour-vision deficiencies and in
// grayscale: every pair of colours keeps a perceptual (CIELAB) distance under the Machado 2009
// full-severity simulations, and a lightness difference in grayscale.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/assets/assets.h"
#include "puzzle/palette.h"

namespace {

using Mat = float[3][3];

// Machado, Oliveira & Fernandes 2009, severity 1.0, on linear RGB.
const Mat kProtanopia = {{0.152286f, 1.052583f, -0.204868f},
                         {0.114503f, 0.786281f, 0.099216f},
                         {-0.003882f, -0.048116f, 1.051998f}};
const Mat kDeuteranopia = {{0.367322f, 0.860646f, -0.227968f},
                           {0.280085f, 0.672501f, 0.047413f},
                           {-0.011820f, 0.042940f, 0.968881f}};
const Mat kTritanopia = {{1.255528f, -0.076749f, -0.178779f},
                         {-0.078411f, 0.930809f, 0.147602f},
                         {0.004733f, 0.691367f, 0.303900f}};

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

glm::vec3 Lab(glm::vec3 lin) {
    float X = (0.4124f * lin.r + 0.3576f * lin.g + 0.1805f * lin.b) / 0.95047f;
    float Y = 0.2126f * lin.r + 0.7152f * lin.g + 0.0722f * lin.b;
    float Z = (0.0193f * lin.r + 0.1192f * lin.g + 0.9505f * lin.b) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
    return {116.f * f(Y) - 16.f, 500.f * (f(X) - f(Y)), 200.f * (f(Y) - f(Z))};
}

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia, Grayscale };

glm::vec3 Seen(int colour, Vision v) {
    glm::vec4 c = decant::assets::LiquidColour(colour);
    glm::vec3 lin(Linear(c.r), Linear(c.g), Linear(c.b));
    const Mat* m = v == Vision::Protanopia     ? &kProtanopia
                   : v == Vision::Deuteranopia ? &kDeuteranopia
                   : v == Vision::Tritanopia   ? &kTritanopia
                                               : nullptr;
    if (m) {
        glm::vec3 o;
        for (int i = 0; i < 3; ++i)
            o[i] = std::clamp((*m)[i][0] * lin.r + (*m)[i][1] * lin.g + (*m)[i][2] * lin.b, 0.f, 1.f);
        lin = o;
    }
    glm::vec3 lab = Lab(lin);
    if (v == Vision::Grayscale) lab = {lab.x, 0.f, 0.f};
    return lab;
}

struct Case {
    Vision vision;
    const char* name;
    float minDistance;  // CIE76 delta E
};

class PaletteUnder : public ::testing::TestWithParam<Case> {};

TEST_P(PaletteUnder, EveryPairStaysApart) {
    const Case& c = GetParam();
    float worst = 1e9f;
    for (int a = 1; a <= decant::kColourCount; ++a)
        for (int b = a + 1; b <= decant::kColourCount; ++b) {
            float d = glm::length(Seen(a, c.vision) - Seen(b, c.vision));
            worst = std::min(worst, d);
            EXPECT_GE(d, c.minDistance) << "colours " << a << " and " << b << " under " << c.name;
        }
    RecordProperty("worst", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(Vision, PaletteUnder,
                         ::testing::Values(Case{Vision::Normal, "normal vision", 15.f},
                                           Case{Vision::Protanopia, "protanopia", 10.f},
                                           Case{Vision::Deuteranopia, "deuteranopia", 10.f},
                                           Case{Vision::Tritanopia, "tritanopia", 10.f},
                                           Case{Vision::Grayscale, "grayscale", 4.5f}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST(Palette, ColourTextureCentreIsTheColourAndOutOfRangeIsGrey) {
    for (int c = 1; c <= decant::kColourCount; ++c) {
        auto t = decant::assets::ColourTexture(c);
        glm::vec4 centre = t->GetPixel(t->width() / 2, t->width() / 2);
        EXPECT_LT(glm::length(centre - decant::assets::LiquidColour(c)), 0.01f) << "colour " << c;
    }
    EXPECT_EQ(decant::assets::PaletteHex(0), 0x808080u);
    EXPECT_EQ(decant::assets::PaletteHex(decant::kColourCount + 1), 0x808080u);
}

TEST(Palette, EveryColourHasItsOwnSymbol) {
    // Symbols are compared on a coarse grid: two colours with the same mask would not help anyone.
    std::set<std::string> masks;
    for (int c = 1; c <= decant::kColourCount; ++c) {
        std::string m;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                m += decant::assets::SymbolCoverage(c, {(x + 0.5f) / 12.f - 1.f, (y + 0.5f) / 12.f - 1.f}) >
                             0.5f
                         ? '#'
                         : '.';
        EXPECT_NE(m.find('#'), std::string::npos) << "colour " << c << " has an empty symbol";
        masks.insert(m);
    }
    EXPECT_EQ(masks.size(), size_t(decant::kColourCount));
}

// On the smallest tubes (fourteen at 540x960) a layer's symbol is about 8 pixels across: sampled
// on a 7x7 grid, each cell the mean coverage of its area, no two colours may come out as the same
// blob. The number of cells two symbols differ in is the measure; 4 keeps a bar apart from a plus.
TEST(Palette, EverySymbolStaysDistinctAtTheSmallestTubeSize) {
    constexpr int kCells = 7, kSub = 8, kLeast = 4;
    std::vector<std::string> masks(decant::kColourCount + 1);
    for (int c = 1; c <= decant::kColourCount; ++c)
        for (int y = 0; y < kCells; ++y)
            for (int x = 0; x < kCells; ++x) {
                float sum = 0.f;
                for (int j = 0; j < kSub; ++j)
                    for (int i = 0; i < kSub; ++i) {
                        const glm::vec2 at{(x * kSub + i + 0.5f) / (kCells * kSub) * 2.f - 1.f,
                                           (y * kSub + j + 0.5f) / (kCells * kSub) * 2.f - 1.f};
                        sum += decant::assets::SymbolCoverage(c, at);
                    }
                masks[c] += sum / (kSub * kSub) > 0.5f ? '#' : '.';
            }
    for (int a = 1; a <= decant::kColourCount; ++a)
        for (int b = a + 1; b <= decant::kColourCount; ++b) {
            int differ = 0;
            for (size_t i = 0; i < masks[a].size(); ++i) differ += masks[a][i] != masks[b][i];
            EXPECT_GE(differ, kLeast) << "colours " << a << " and " << b << " look alike when small";
        }
}

}  // namespace
