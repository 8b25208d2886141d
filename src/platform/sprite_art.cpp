/*
 * Finds a sprite's pixels by name and shrinks pixel buffers for mipmaps. Paint looks in the map
 * filled by Add first and falls back to the painter set by Install, so an added picture hides a
 * painted one of the same name. addedLock guards the map alone, so Install belongs before other
 * threads start to paint.
 */
#include "platform/sprite_art.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace engine {
namespace {
std::mutex addedLock;
std::map<std::string, SpriteImage, std::less<>>& Added() {
    static std::map<std::string, SpriteImage, std::less<>> added;
    return added;
}
SpritePainter& Installed() {
    static SpritePainter p;
    return p;
}
}  // namespace

void HalfSize(const SpriteImage& image, SpriteImage& half) {
    half.width = std::max(1, image.width / 2);
    half.height = std::max(1, image.height / 2);
    half.border = image.border;
    half.rgba.assign(size_t(half.width) * size_t(half.height) * 4, 0);
    // Missing or short pixel data leaves half sized but all zero, instead of reading past the end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return;
    // The source span of a pixel: [x * W / w, (x + 1) * W / w), two pixels, or three at an odd edge.
    auto span = [](int i, int from, int to) {
        // A width of 5 halves to two pixels covering [0, 2) and [2, 5); a width of 1 keeps its one
        // pixel, [0, 1).
        return std::pair{i * from / to, std::max(i * from / to + 1, (i + 1) * from / to)};
    };
    for (int y = 0; y < half.height; ++y) {
        const auto [y0, y1] = span(y, image.height, half.height);
        for (int x = 0; x < half.width; ++x) {
            const auto [x0, x1] = span(x, image.width, half.width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += image.rgba[(size_t(sy) * size_t(image.width) + size_t(sx)) * 4 + size_t(c)];
            const unsigned n = unsigned((y1 - y0) * (x1 - x0));
            // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3.
            for (int c = 0; c < 4; ++c)
                half.rgba[(size_t(y) * size_t(half.width) + size_t(x)) * 4 + size_t(c)] =
                    uint8_t((sum[c] + n / 2) / n);
        }
    }
}

void SpriteArt::Install(SpritePainter painter) {
    Installed() = std::move(painter);
}

void SpriteArt::Add(std::string name, SpriteImage image) {
    std::lock_guard lock(addedLock);
    Added()[std::move(name)] = std::move(image);
}

bool SpriteArt::Paint(std::string_view name, SpriteImage& out) {
    {
        std::lock_guard lock(addedLock);
        auto it = Added().find(name);
        if (it != Added().end()) {
            out = it->second;
            return true;
        }
    }
    // The lock is released by now, so a painter may call Add without a deadlock.
    const SpritePainter& p = Installed();
    return p && p(name, out);
}

}  // namespace engine
