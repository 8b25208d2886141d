#include "platform/sprite_art.h"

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
    const SpritePainter& p = Installed();
    return p && p(name, out);
}

}  // namespace engine
