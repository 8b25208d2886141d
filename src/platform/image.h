#pragma once
// PNG encoding and decoding of textures (the image cache, screenshots).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render.h"

namespace engine {

// PNG bytes of the texture; empty on failure.
std::vector<uint8_t> EncodePng(const Texture& texture);
// A texture named `name` decoded from PNG bytes; null when they are not a PNG.
TexturePtr DecodePng(const std::vector<uint8_t>& bytes, std::string name);

// What the renderer last drew, as a texture; installed by the window owner. Without a renderer
// (headless) Capture gives a black texture of the given size.
class ScreenCapture {
  public:
    using Reader = std::function<TexturePtr()>;
    static void Install(Reader reader);
    static TexturePtr Capture(int width, int height);
};

}  // namespace engine
