// Placeholder looks until the art lands: plain colours and boxes. (Replaced by the real assets.)
#include <map>
#include <string>

#include "app/assets/assets.h"
#include "puzzle/palette.h"

namespace decant::assets {

// Colours count from 1, so colour 1 is entry 0 of the table. 0, 13 and other numbers outside 1 to
// 12 give mid grey; the limit must stay equal to the number of entries.
glm::vec4 LiquidColour(int c) {
    static const glm::vec4 k[] = {{0.9f, 0.2f, 0.2f, 1},   {0.2f, 0.5f, 0.9f, 1}, {0.2f, 0.8f, 0.3f, 1},
                                  {0.95f, 0.8f, 0.2f, 1},  {0.6f, 0.3f, 0.8f, 1}, {0.95f, 0.5f, 0.1f, 1},
                                  {0.3f, 0.85f, 0.85f, 1}, {0.9f, 0.4f, 0.7f, 1}, {0.5f, 0.3f, 0.15f, 1},
                                  {0.6f, 0.9f, 0.3f, 1},   {0.1f, 0.2f, 0.5f, 1}, {0.85f, 0.85f, 0.85f, 1}};
    if (c < 1 || c > 12) return {0.5f, 0.5f, 0.5f, 1.f};
    return k[c - 1];
}

// One texture per colour number, made on first use and then shared. The lookup inserts an empty
// pointer for a new number, which the next step fills.
engine::TexturePtr ColourTexture(int c) {
    static std::map<int, engine::TexturePtr> cache;
    auto& t = cache[c];
    if (!t) t = std::make_shared<engine::Texture>("colour_" + std::to_string(c), 8, 8, LiquidColour(c));
    return t;
}

engine::SpritePtr ColourSprite(int c) {
    static std::map<int, engine::SpritePtr> cache;
    auto& s = cache[c];
    if (!s)
        s = std::make_shared<engine::Sprite>(
            engine::Sprite{"colour_" + std::to_string(c), {1, 1}, LiquidColour(c)});
    return s;
}

// Each name gets its own plain white sprite, so an unknown name still draws. The std::less<>
// comparison lets find take the string_view directly; a string is built only on a miss.
engine::SpritePtr SpriteNamed(std::string_view name) {
    static std::map<std::string, engine::SpritePtr, std::less<>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto s = std::make_shared<engine::Sprite>(engine::Sprite{std::string(name), {1, 1}, glm::vec4(1)});
    cache.emplace(std::string(name), s);
    return s;
}

// One mesh shared by all callers, with only a name and the bounds of a unit cube centred on the
// origin.
engine::MeshPtr BoxMesh() {
    static engine::MeshPtr m = [] {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->name = "box";
        mesh->boundsMin = glm::vec3(-0.5f);
        mesh->boundsMax = glm::vec3(0.5f);
        return mesh;
    }();
    return m;
}
// This and the shapes below return the same shared box, so a change made through one of them shows
// in all.
engine::MeshPtr QuadMesh() {
    return BoxMesh();
}
engine::MeshPtr SphereMesh() {
    return BoxMesh();
}
engine::MeshPtr CylinderMesh() {
    return BoxMesh();
}
engine::MeshPtr TubeGlassMesh(int) {
    return BoxMesh();
}
engine::MeshPtr TubeLiquidMesh(int) {
    return BoxMesh();
}
float TubeHeight(int) {
    return 2.f;
}

// Makes a new material on each call, so a caller can change its own without touching other tubes.
engine::MaterialPtr TubeGlassMaterial(int) {
    auto m = std::make_shared<engine::Material>("glass", "glass");
    m->renderQueue = 3000;
    return m;
}

// Starts empty, with the three layer limits 0.3 apart. Also new on each call, so each tube can
// have its own fill amount.
engine::MaterialPtr LiquidMaterial(int) {
    auto m = std::make_shared<engine::Material>("liquid", "liquid");
    m->SetFloat("_FillAmount", 0.f);
    m->SetFloat("_ColorFill1", 0.35f);
    m->SetFloat("_ColorFill2", 0.65f);
    m->SetFloat("_ColorFill3", 0.95f);
    m->renderQueue = 3000;
    return m;
}

engine::MaterialPtr LitMaterial(glm::vec4 c) {
    auto m = std::make_shared<engine::Material>("lit", "lit");
    m->color = c;
    return m;
}

// Gives a silent clip for any name: 441 zero samples at 44100 a second last 10 ms. Later calls
// with the same name share that clip.
engine::AudioClipPtr Clip(std::string_view name) {
    static std::map<std::string, engine::AudioClipPtr, std::less<>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    auto c = std::make_shared<engine::AudioClip>(
        engine::AudioClip{std::string(name), 44100, std::vector<float>(441, 0.f)});
    cache.emplace(std::string(name), c);
    return c;
}

}  // namespace decant::assets
