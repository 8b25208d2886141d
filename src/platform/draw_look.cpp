/*
 * Flattens a live UI element or sprite renderer into a plain value holding what its drawing needs.
 * Each LookOf copies the numbers but only points at the text and sprite, so a look must not
 * outlive the element or sprite it came from. An empty optional means there is nothing to draw.
 */
#include "platform/draw_look.h"

namespace engine {

std::optional<UILook> LookOf(const UIElement& e) {
    UILook look;
    look.rect = e.Rect();
    look.scale = e.Scale();
    look.color = e.color;
    if (const auto* l = dynamic_cast<const Label*>(&e)) {
        if (l->text.empty()) return std::nullopt;
        look.kind = UILook::Kind::Label;
        look.text = &l->text;
        look.fontSize = l->fontSize;
        look.align = l->align;
        look.bold = l->bold;
        look.outline = l->outline;
        return look;
    }
    // Buttons are handled inside the image branch: they start from the image's sprite and colour,
    // then adjust them by state.
    if (const auto* img = dynamic_cast<const Image*>(&e)) {
        look.kind = UILook::Kind::Image;
        look.sprite = &img->sprite;
        if (const auto* b = dynamic_cast<const Button*>(&e)) {
            if (!b->normalSprite.empty() && !b->IsPressed()) look.sprite = &b->normalSprite;
            if (b->IsPressed()) {
                // Pressed: a little smaller and darker, as if pushed in.
                const glm::vec2 centre = look.rect.Center(), half = look.rect.Size() * 0.5f * 0.94f;
                // Shrinks about the centre: a 100 x 50 button draws as 94 x 47 in the same place.
                look.rect = {centre - half, centre + half};
                look.color = glm::vec4(glm::vec3(look.color) * 0.82f, look.color.a);
            }
            // Runs after the pressed look, so the two can stack. White goes halfway to 0.7 grey,
            // giving 0.85, and alpha 1 becomes 0.8.
            if (!b->interactable)
                look.color =
                    glm::vec4(glm::mix(glm::vec3(look.color), glm::vec3(0.7f), 0.5f), look.color.a * 0.8f);
        }
        // Tested on the final colour, and only for images and buttons; a label with zero alpha
        // still yields a look.
        if (look.color.a <= 0.f) return std::nullopt;
        look.fillMethod = img->fillMethod;
        look.fillAmount = img->fillAmount;
        look.cornerRadius = img->cornerRadius;
        look.gradientTop = img->gradientTop;
        return look;
    }
    if (const auto* bar = dynamic_cast<const ProgressBar*>(&e)) {
        look.kind = UILook::Kind::Bar;
        look.value = bar->value;
        look.fillColor = bar->fillColor;
        return look;
    }
    if (dynamic_cast<const InputField*>(&e)) {
        look.kind = UILook::Kind::Field;
        return look;
    }
    return std::nullopt;
}

std::optional<SpriteLook> LookOf(const SpriteRenderer& sr) {
    if (!sr.enabled || !sr.sprite) return std::nullopt;
    SpriteLook look;
    look.world = sr.transform().LocalToWorldMatrix();
    look.sprite = sr.sprite.get();
    // Half extents: a renderer size of 2 on a sprite 3 wide gives 3.
    look.halfSize = sr.size * sr.sprite->size * 0.5f;
    look.color = sr.color * sr.sprite->tint;
    look.sortingOrder = sr.sortingOrder;
    look.layer = sr.gameObject().Layer();
    return look;
}

}  // namespace engine
