#include "platform/image.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "platform/resources.h"

namespace engine {

TexturePtr LoadImageFile(const std::filesystem::path& path, std::string& error) {
    auto bytes = file::ReadAllText(path);
    if (!bytes) {
        error = "cannot read " + path.string();
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
    const int len = static_cast<int>(std::min<size_t>(bytes->size(), 1u << 30));
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, len, &w, &h, &n) || w <= 0 || h <= 0 || w > 8192 || h > 8192) {
        error = path.filename().string() + " is not a PNG or JPEG image of at most 8192 x 8192";
        return nullptr;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &n, 4);
    if (!pixels) {
        error = path.filename().string() + ": " + stbi_failure_reason();
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(path.filename().string(), w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const stbi_uc* p = pixels + (static_cast<size_t>(y) * w + x) * 4;
            tex->SetPixel(x, y, glm::vec4(p[0], p[1], p[2], p[3]) / 255.f);
        }
    stbi_image_free(pixels);
    return tex;
}

}  // namespace engine
