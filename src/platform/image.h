#pragma once
// Image files: PNG encoding and decoding of textures (the image cache, screenshots), and PNG
// or JPEG files decoded into textures.
#include <cstdint>
#include <filesystem>
#include <functional>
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

// Null (and why) when the file cannot be read or is not an image of at most 8192 x 8192.
TexturePtr LoadImageFile(const std::filesystem::path& path, std::string& error);

}  // namespace engine
