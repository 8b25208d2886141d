/*
 * Converts textures to PNG bytes and image bytes to textures through the stb libraries, and
 * supplies screenshots through one process-wide callback. Both decoders have stb expand the pixels
 * to RGBA, copy them into a new Texture as floats from 0 to 1, then free stb's buffer. Install
 * stores the callback and Capture reads it, both under captureLock.
 */
#include "platform/image.h"

#include <mutex>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/resources.h"

namespace engine {

std::vector<uint8_t> EncodePng(const Texture& texture) {
    std::vector<uint8_t> out;
    // stb takes a plain function pointer, so the lambda captures nothing and gets the vector
    // through ctx.
    auto write = [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    const int w = texture.width(), h = texture.height();
    if (w <= 0 || h <= 0) return out;
    if (!stbi_write_png_to_func(write, &out, w, h, 4, texture.Rgba().data(), w * 4)) out.clear();
    return out;
}

TexturePtr DecodePng(const std::vector<uint8_t>& bytes, std::string name) {
    if (bytes.empty()) return nullptr;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!px) return nullptr;
    auto t = std::make_shared<Texture>(std::move(name), w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Widening y first keeps the offset out of int: with w = 100, x = 5, y = 2 it is (200
            // + 5) * 4 = 820.
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
            t->SetPixel(x, y, glm::vec4(p[0], p[1], p[2], p[3]) / 255.f);
        }
    stbi_image_free(px);
    return t;
}

namespace {
std::mutex captureLock;
ScreenCapture::Reader& reader() {
    static ScreenCapture::Reader r;
    return r;
}
}  // namespace

void ScreenCapture::Install(Reader r) {
    std::lock_guard lock(captureLock);
    reader() = std::move(r);
}

TexturePtr ScreenCapture::Capture(int width, int height) {
    Reader r;
    {
        // Only the copy is made under the lock: a reader that called Install or Capture while it
        // was held would deadlock on the mutex.
        std::lock_guard lock(captureLock);
        r = reader();
    }
    if (r)
        if (auto t = r()) return t;
    // Also reached when the reader returns null; Capture(0, 720) then gives 1 x 720.
    return std::make_shared<Texture>("screenshot", std::max(width, 1), std::max(height, 1),
                                     glm::vec4(0.f, 0.f, 0.f, 1.f));
}

TexturePtr LoadImageFile(const std::filesystem::path& path, std::string& error) {
    auto bytes = file::ReadAllText(path);
    if (!bytes) {
        error = "cannot read " + path.string();
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
    const int len = static_cast<int>(std::min<size_t>(bytes->size(), 1u << 30));
    int w = 0, h = 0, n = 0;
    // Checks the header alone, so an oversized image is refused before its pixels are allocated;
    // the largest allowed takes 8192 * 8192 * 4 bytes, 256 MiB.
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
