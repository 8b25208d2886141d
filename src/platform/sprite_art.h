#pragma once
// Sprite art by name. Sprites are named pictures; the app installs a painter that rasterizes a
// name into pixels, and a renderer asks for each name once and keeps the result on the GPU.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct SpriteImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, rows from the top
    // Nine-slice borders in pixels (left, bottom, right, top); zero draws the picture stretched.
    glm::vec4 border{0.f};
};

// The next level of the picture's mipmap chain into `half` (not `image` itself; its storage is
// reused): half the size rounded down (at least 1 x 1), each pixel the mean of the pixels it covers
// (two or three a side). Borders stay those of the picture.
void HalfSize(const SpriteImage& image, SpriteImage& half);

// Fills out and returns true when it knows the name.
using SpritePainter = std::function<bool(std::string_view name, SpriteImage& out)>;

class SpriteArt {
  public:
    static void Install(SpritePainter painter);
    // False (and out untouched) when no painter is installed or it does not know the name.
    static bool Paint(std::string_view name, SpriteImage& out);
    // A picture known by name from now on, before the painter is asked (a downloaded image). A
    // renderer keeps what it drew once under a name, so give each new picture a new name.
    static void Add(std::string name, SpriteImage image);
};

}  // namespace engine
