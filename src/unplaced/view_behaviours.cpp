/*
 * Gives a few scene components their behaviour: some set up a sprite once in Start, the others act
 * again in each Update. They share no state and do not call one another; the camera switch and the
 * colour field each rest on one local helper. A missing camera, renderer or input field makes the
 * step that needs it do nothing.
 */
#include "unplaced/view_behaviours.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "platform/audio.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace decant {
namespace {

void SetCamera(engine::Camera* cam, bool on) {
    // A switch with only one camera assigned still works; the empty side is skipped.
    if (!cam) return;
    cam->enabled(on);
    if (auto* listener = cam->GetComponent<engine::AudioListener>()) listener->enabled(on);
}

std::optional<glm::vec4> ParseHtmlColour(std::string text) {
    static const std::array<std::pair<const char*, glm::vec4>, 12> kNames = {{
        {"red", {1, 0, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"blue", {0, 0, 1, 1}},
        {"darkblue", {0, 0, 0.545f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"silver", {0.753f, 0.753f, 0.753f, 1}},
        {"black", {0, 0, 0, 1}},
    }};
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    for (auto& [name, colour] : kNames)
        if (text == name) return colour;
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string hex = text.substr(1);
    // Checked before the conversion because std::stoi throws on text without a leading digit. A
    // lone "#" passes here with no digits and fails the length check below.
    if (!std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    // Short forms double each digit: "#f80" becomes "ff8800", then "ff8800ff" with full alpha,
    // giving (1, 0.533, 0, 1).
    if (hex.size() == 3 || hex.size() == 4) {
        std::string wide;
        for (char c : hex) wide += std::string(2, c);
        hex = wide;
    }
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    if (hex.size() == 6) hex += "ff";
    glm::vec4 c;
    for (int i = 0; i < 4; ++i)
        c[i] = static_cast<float>(std::stoi(hex.substr(i * 2, 2), nullptr, 16)) / 255.f;
    return c;
}

}  // namespace

void SwitchView::Update() {
    const bool portrait = scene().ScreenHeight() >= scene().ScreenWidth();
    // Off first, so there is never a moment with two listeners on.
    SetCamera(portrait ? LandscapeCamera : PortraitCamera, false);
    SetCamera(portrait ? PortraitCamera : LandscapeCamera, true);
}

void LoadSprite::Start() {
    if (!spr) spr = GetComponent<engine::SpriteRenderer>();
    const std::string path = engine::Resources::persistentDataPath() + "/spr.png";
    // The image is optional, so a missing file passes silently; only one that fails to load is
    // logged.
    if (!spr || !engine::file::Exists(path)) return;
    std::string error;
    engine::TexturePtr tex = engine::LoadImageFile(path, error);
    if (!tex) {
        engine::Log::Warning("spr.png not shown: " + error);
        return;
    }
    // The whole image, centred; its own size replaces the initial 720 x 1280.
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "spr.png";
    sprite->texture = tex;
    // 100 pixels make one unit, so a 720 x 1280 image measures 7.2 x 12.8.
    sprite->size = {tex->width() / 100.f, tex->height() / 100.f};
    spr->sprite = sprite;
    spr->size = sprite->size;
}

void BacgroundChanger::Start() {
    // An empty list has no valid index, so the renderer keeps its sprite.
    if (listBackground.empty()) return;
    if (auto* sr = GetComponent<engine::SpriteRenderer>())
        sr->sprite = listBackground[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(listBackground.size())))];
}

void Rotate::Update() {
    // Multiplying on the right turns about the object's own axis. At 60 frames a second a full
    // turn takes six seconds.
    transform().LocalRotation(transform().LocalRotation() *
                              glm::angleAxis(glm::radians(1.f), glm::vec3(0, 1, 0)));
}

void test::Update() {
    auto* field = GetComponent<engine::InputField>();
    if (!field || !spr) return;
    // Half-typed text such as "#ff" does not parse, and the last tint stays.
    if (auto c = ParseHtmlColour(field->text)) spr->color = *c;
}

}  // namespace decant
