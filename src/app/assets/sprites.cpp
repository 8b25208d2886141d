// The sprite atlas by name: the painter the renderer asks, and the sprites the screens hold.
// What each name looks like is in sprite_table.cpp; the pictures in sprite_icons.cpp.
#include <map>
#include <set>

#include "app/assets/assets.h"
#include "app/assets/sprite_table.h"
#include "platform/log.h"
#include "platform/sprite_art.h"

namespace decant::assets {
namespace {

bool PaintSprite(std::string_view name, engine::SpriteImage& out) {
    const sprite::SpriteTable& table = sprite::Table();
    auto it = table.find(name);
    if (it != table.end()) {
        out = it->second.Paint();
        return true;
    }
    if (name.ends_with("+sym")) return false;  // no symbol variant: the renderer draws the plain one
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second)
        engine::Log::Warning("sprite atlas has no picture named \"" + std::string(name) +
                             "\"; drawing a plain panel");
    out = table.at("round_rect").Paint();
    return true;
}

}  // namespace

const std::vector<std::string>& SpriteNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (auto& [k, def] : sprite::Table()) v.push_back(k);
        return v;
    }();
    return names;
}

void InstallArt() {
    engine::SpriteArt::Install(PaintSprite);
}

engine::SpritePtr SpriteNamed(std::string_view name) {
    static std::map<std::string, engine::SpritePtr, std::less<>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    if (!sprite::Table().contains(name))
        engine::Log::Warning("no sprite named \"" + std::string(name) + "\"; drawing a plain panel");
    auto s = std::make_shared<engine::Sprite>(engine::Sprite{std::string(name), {1, 1}, glm::vec4(1)});
    cache.emplace(std::string(name), s);
    return s;
}

}  // namespace decant::assets
