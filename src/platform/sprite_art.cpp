#include "platform/sprite_art.h"

namespace engine {
namespace {
SpritePainter& Installed() {
    static SpritePainter p;
    return p;
}
}  // namespace

void SpriteArt::Install(SpritePainter painter) {
    Installed() = std::move(painter);
}

bool SpriteArt::Paint(std::string_view name, SpriteImage& out) {
    const SpritePainter& p = Installed();
    return p && p(name, out);
}

}  // namespace engine
