#pragma once
// Small helpers the screen builders share: the look of panels, buttons and labels.
#include <string>

#include "platform/object.h"
#include "platform/ui.h"
#include "progress/money_bar.h"

namespace decant::uikit {

inline constexpr glm::vec4 kInk{0.16f, 0.18f, 0.26f, 1.f};
inline constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
inline constexpr glm::vec4 kShadow{0.f, 0.f, 0.f, 0.35f};

struct Place {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 offset{0.f};
    glm::vec2 size{100.f, 100.f};
    glm::vec2 pivot{0.5f, 0.5f};
};

inline void Apply(engine::UIElement& e, const Place& p) {
    e.anchor = p.anchor;
    e.offset = p.offset;
    e.size = p.size;
    e.pivot = p.pivot;
}

// An element filling its parent; blocks presses when `blocks`.
inline engine::UIElement& Stretch(engine::GameObject& parent, std::string name, bool blocks = false) {
    auto& o = parent.CreateChild(std::move(name));
    auto& e = o.AddComponent<engine::UIElement>();
    e.stretch = true;
    e.raycastTarget = blocks;
    return e;
}

// A rounded panel with a vertical gradient (bottom colour, top colour).
inline engine::Image& Panel(engine::GameObject& parent, std::string name, const Place& p, glm::vec4 bottom,
                            glm::vec4 top, float radius = 28.f) {
    auto& o = parent.CreateChild(std::move(name));
    auto& img = o.AddComponent<engine::Image>();
    Apply(img, p);
    img.color = bottom;
    img.gradientTop = top;
    img.cornerRadius = radius;
    return img;
}

// The full-screen backdrop of a modal panel: it covers the canvas, takes every tap meant for what
// lies below, and draws at `order` among the canvas's children.
inline constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.55f};
inline engine::Image& ModalBackdrop(engine::GameObject& canvas, std::string name, int order,
                                    glm::vec4 bottom = kDim, glm::vec4 top = kDim) {
    auto& back = Panel(canvas, std::move(name), {}, bottom, top, 0.f);
    back.stretch = true;
    back.raycastTarget = true;
    back.order = order;
    return back;
}

inline engine::Image& Sprite(engine::GameObject& parent, std::string name, const Place& p,
                             std::string sprite) {
    auto& o = parent.CreateChild(std::move(name));
    auto& img = o.AddComponent<engine::Image>();
    Apply(img, p);
    img.sprite = std::move(sprite);
    return img;
}

inline engine::Label& Text(engine::GameObject& parent, std::string name, const Place& p, std::string text,
                           float fontSize, glm::vec4 colour = kWhite, bool bold = true) {
    auto& o = parent.CreateChild(std::move(name));
    auto& l = o.AddComponent<engine::Label>();
    Apply(l, p);
    l.text = std::move(text);
    l.fontSize = fontSize;
    l.color = colour;
    l.bold = bold;
    if (colour.r > 0.8f) l.outline = glm::vec4(0.f, 0.f, 0.f, 0.35f);
    return l;
}

// A button drawn with a sprite; `icon` (optional) sits in its middle.
inline engine::Button& SpriteButton(engine::GameObject& parent, std::string name, const Place& p,
                                    std::string sprite, std::string icon = "", float iconSize = 0.6f) {
    auto& o = parent.CreateChild(std::move(name));
    auto& b = o.AddComponent<engine::Button>();
    Apply(b, p);
    b.sprite = sprite;
    b.normalSprite = std::move(sprite);
    if (!icon.empty()) {
        float s = std::min(p.size.x, p.size.y) * iconSize;
        Sprite(o, "Icon", {.size = {s, s}}, std::move(icon));
    }
    return b;
}

// A coin counter: pill, coin sprite, the money (a MoneyBar keeps it current). Returns the pill.
inline engine::GameObject& CoinCounter(engine::GameObject& parent, const Place& p) {
    auto& pill = Panel(parent, "CoinCounter", p, {0.12f, 0.14f, 0.22f, 0.55f}, {0.2f, 0.22f, 0.32f, 0.55f},
                       p.size.y * 0.5f);
    auto& g = pill.gameObject();
    Sprite(
        g, "Coin",
        {.anchor = {0.f, 0.5f}, .offset = {p.size.y * 0.5f, 0.f}, .size = {p.size.y - 8.f, p.size.y - 8.f}},
        "coin");
    auto& txt = Text(g, "Amount",
                     {.anchor = {0.f, 0.5f},
                      .offset = {p.size.y + 8.f, 0.f},
                      .size = {p.size.x - p.size.y - 16.f, p.size.y},
                      .pivot = {0.f, 0.5f}},
                     "0", p.size.y * 0.55f);
    txt.align = engine::TextAlign::Left;
    g.AddComponent<decant::MoneyBar>().txtMoney = &txt;
    return g;
}

}  // namespace decant::uikit
