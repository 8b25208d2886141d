#pragma once
// What a renderer draws for a UI element and for a sprite, with every look resolved (a button's
// pressed and not-interactable looks, its normal sprite). The GL renderer draws from these and
// hashes these to tell an unchanged frame, so the two can never read different fields.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include <glm/glm.hpp>

#include "platform/render.h"
#include "platform/ui.h"

namespace engine {

struct UILook {
    enum class Kind : uint8_t { Label, Image, Bar, Field };
    Kind kind = Kind::Image;
    ScreenRect rect;
    float scale = 1.f;  // reference px -> screen px
    glm::vec4 color{1.f};
    // Labels.
    const std::string* text = nullptr;
    float fontSize = 0.f;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    glm::vec4 outline{0.f};
    // Images and buttons: the sprite drawn (empty: a plain rectangle).
    const std::string* sprite = nullptr;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.f;
    float cornerRadius = 0.f;
    glm::vec4 gradientTop{0.f};
    // Progress bars.
    float value = 0.f;
    glm::vec4 fillColor{0.f};

    // Every member, for hashing. Naming them all in one binding makes a member added without
    // being listed here fail to compile.
    auto Fields() const {
        const auto& [k, r, s, c, t, fs, al, b, o, sp, fm, fa, cr, gt, v, fc] = *this;
        return std::tie(k, r.min, r.max, s, c, t, fs, al, b, o, sp, fm, fa, cr, gt, v, fc);
    }
};

// The look of an element of the UI's draw list; nothing for an element that draws nothing.
std::optional<UILook> LookOf(const UIElement& e);

struct SpriteLook {
    glm::mat4 world{1.f};
    const Sprite* sprite = nullptr;
    glm::vec2 halfSize{0.f};  // local units
    glm::vec4 color{1.f};     // the renderer's colour times the sprite's tint
    int sortingOrder = 0;
    int layer = 0;  // against the camera's culling mask

    auto Fields() const {
        const auto& [w, sp, h, c, q, l] = *this;
        return std::tie(w, sp, h, c, q, l);
    }
};

// The look of a sprite renderer; nothing when it draws nothing (disabled or without a sprite).
std::optional<SpriteLook> LookOf(const SpriteRenderer& sr);

}  // namespace engine
