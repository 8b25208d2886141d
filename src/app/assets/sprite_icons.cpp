// The atlas's pictures, family by family.
//
// Sections: faces and plates · icons · glyphs · the shop · the board · lights and backdrops.
#include "app/assets/sprite_icons.h"

#include <algorithm>
#include <cmath>

#include "app/assets/assets.h"
#include "app/assets/sdf.h"

namespace decant::assets::sprite {

using namespace sdf;

// The header declares these three extern, which gives them external linkage; a const at namespace
// scope would otherwise stay private to this file. The painters in the sprite table read them when
// a picture is painted, not when the table is built.
const glm::vec4 kGold = Hex(0xFFC93C);
const glm::vec4 kGreen = Hex(0x5ED16A);
const glm::vec4 kGrey = Hex(0xB9B4C7);

namespace {

void Cross(Canvas& cv, glm::vec4 c) {
    cv.Shape(
        [](glm::vec2 p) {
            return Union(Segment(p, {-0.45f, -0.45f}, {0.45f, 0.45f}, 0.14f),
                         Segment(p, {-0.45f, 0.45f}, {0.45f, -0.45f}, 0.14f));
        },
        c);
}

// Roof, walls and door become one distance before painting, so a translucent c, such as the alpha
// 0.85 from DecorateButton, blends once where roof and walls overlap. The door is subtracted, so
// the disc behind shows through it.
void House(Canvas& cv, glm::vec4 c) {
    cv.Shape(
        [](glm::vec2 p) {
            float roof = Polygon(p - glm::vec2(0, 0.28f), 3, 0.62f);
            float body = Box(p - glm::vec2(0, -0.28f), {0.46f, 0.36f}, 0.06f);
            return Subtract(Union(roof, body), Box(p - glm::vec2(0, -0.4f), {0.13f, 0.24f}, 0.05f));
        },
        c);
}

}  // namespace

// ---- faces and plates ----------------------------------------------------------------------------

void ButtonFace(Canvas& cv, glm::vec4 c) {
    // Layers go from back to front, with y growing upwards. This dark slab and the face after it
    // have the same size but sit 0.12 apart: the slab's lower edge is at -0.92, the face's at
    // -0.80, so a dark strip stays visible below and the button looks raised.
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, -0.08f), {0.92f, 0.84f}, 0.5f);
        },
        Darker(c, 0.35f));
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, 0.04f), {0.92f, 0.84f}, 0.5f);
        },
        c, Lighter(c, 0.35f));
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, 0.5f), {0.72f, 0.2f}, 0.2f);
        },
        {1, 1, 1, 0.0f}, {1, 1, 1, 0.35f});
}

void Panel(Canvas& cv, glm::vec4 c, glm::vec4 top) {
    // The shadow is the plate's own box moved down by 0.05 and painted first, so the plate covers
    // its middle and leaves the blurred fringe, heaviest along the bottom.
    cv.Soft(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, -0.05f), {0.86f, 0.86f}, 0.4f);
        },
        {0.2f, 0.1f, 0.3f, 0.35f}, 0.12f);
    cv.Shape([](glm::vec2 p) { return Box(p, {0.86f, 0.86f}, 0.4f); }, c, top, 0.04f, Lighter(c, 0.6f));
}

void Tab(Canvas& cv, glm::vec4 bottom, glm::vec4 top, glm::vec4 line) {
    cv.Shape([](glm::vec2 p) { return Box(p, {0.9f, 0.86f}, 0.45f); }, bottom, top, 0.05f, line);
}

void RoundRect(Canvas& cv) {
    cv.Shape([](glm::vec2 p) { return Box(p, {0.95f, 0.95f}, 0.5f); }, {1, 1, 1, 1});
}

// The corner radius equals the half height, which gives a pill. The half width of 1.9 relies on
// the table's 64 by 32 picture, twice as wide as high; a square one would cut the ends off.
void ProgressBack(Canvas& cv) {
    cv.Shape([](glm::vec2 p) { return Box(p, {1.9f, 0.9f}, 0.9f); }, Hex(0x3B2A55, 0.35f));
}

void ProgressFill(Canvas& cv) {
    // As wide as the track in ProgressBack but 0.1 less in half height, so a rim of the track
    // shows above and below when both are drawn at the same size.
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p, {1.9f, 0.8f}, 0.8f);
        },
        Darker(kGold, 0.1f), Lighter(kGold, 0.3f));
    cv.Shape([](glm::vec2 p) { return Box(p - glm::vec2(0, 0.35f), {1.6f, 0.18f}, 0.18f); }, {1, 1, 1, 0.4f});
}

void Ribbon(Canvas& cv) {
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p, {3.3f, 0.6f}, 0.15f);
        },
        Hex(0xE8475F), Hex(0xFF7A8A), 0.05f, {1, 1, 1, 1});
}

// ---- icons ---------------------------------------------------------------------------------------

void StarIcon(Canvas& cv, glm::vec4 c, bool hollow) {
    // Subtracting 0.05 from the distance pushes the outline outwards by that much and blunts the
    // points.
    auto star = [](glm::vec2 p) { return Star(p - glm::vec2(0, -0.05f), 0.9f, 0.42f) - 0.05f; };
    // A hollow star is still filled, only flatter: from a slightly darker c up to c itself. The
    // early return leaves out the highlight.
    if (hollow) {
        cv.Shape(star, Darker(c, 0.1f), c, 0.06f, Darker(c, 0.45f));
        return;
    }
    cv.Shape(star, Darker(c, 0.15f), Lighter(c, 0.25f), 0.06f, Darker(c, 0.5f));
    cv.Shape([&](glm::vec2 p) { return Star(p - glm::vec2(-0.12f, 0.12f), 0.35f, 0.16f); }, {1, 1, 1, 0.35f});
}

void Coin(Canvas& cv, glm::vec4 c) {
    // This dark disc sits 0.05 lower than the face and gives the coin its thickness. The shades
    // all derive from c, so the same code makes the gold and the grey coin.
    cv.Shape([](glm::vec2 p) { return Circle(p - glm::vec2(0, -0.05f), 0.88f); }, Darker(c, 0.35f));
    cv.Shape([](glm::vec2 p) { return Circle(p, 0.86f); }, Darker(c, 0.1f), Lighter(c, 0.3f), 0.05f,
             Darker(c, 0.45f));
    // The absolute value turns the disc into a line along its rim: the result is negative between
    // 0.55 and 0.65 from the centre, a ring 0.1 wide.
    cv.Shape([](glm::vec2 p) { return std::abs(Circle(p, 0.6f)) - 0.05f; }, Darker(c, 0.2f));
    cv.Shape([](glm::vec2 p) { return Star(p, 0.42f, 0.2f); }, Lighter(c, 0.5f));
}

void Tick(Canvas& cv) {
    cv.Soft([](glm::vec2 p) { return Circle(p - glm::vec2(0, -0.06f), 0.84f); }, {0.1f, 0.3f, 0.1f, 0.35f},
            0.12f);
    cv.Shape([](glm::vec2 p) { return Circle(p, 0.84f); }, Darker(kGreen, 0.15f), Lighter(kGreen, 0.3f),
             0.07f, {1, 1, 1, 1});
    auto check = [](glm::vec2 p) {
        return Union(Segment(p, {-0.42f, 0.02f}, {-0.12f, -0.3f}, 0.13f),
                     Segment(p, {-0.12f, -0.3f}, {0.45f, 0.35f}, 0.13f));
    };
    cv.Shape(check, {1, 1, 1, 1});
}

void Hand(Canvas& cv) {
    const glm::vec4 skin = Hex(0xFFD9B8), line = Hex(0x7A4B3A);
    // The parts are merged before painting so that the line colour follows the outer contour;
    // painted one by one, they would draw their outlines across each other. The shadow reuses the
    // same lambda.
    auto hand = [](glm::vec2 p) {
        float finger = Box(p - glm::vec2(-0.12f, 0.38f), {0.14f, 0.5f}, 0.14f);
        float palm = Box(p - glm::vec2(0.08f, -0.32f), {0.42f, 0.38f}, 0.22f);
        float knuckles = Box(p - glm::vec2(0.2f, -0.02f), {0.3f, 0.16f}, 0.14f);
        float thumb = Segment(p, {-0.32f, -0.3f}, {-0.58f, 0.0f}, 0.13f);
        return Union(Union(finger, palm), Union(knuckles, thumb));
    };
    cv.Soft([&](glm::vec2 p) { return hand(p - glm::vec2(0.06f, -0.06f)); }, {0, 0, 0, 0.25f}, 0.08f);
    cv.Shape(hand, Darker(skin, 0.08f), Lighter(skin, 0.2f), 0.06f, line);
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(-0.12f, 0.78f), {0.07f, 0.06f}, 0.05f);
        },
        {1, 1, 1, 0.7f});
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0.08f, -0.9f), {0.38f, 0.1f}, 0.05f);
        },
        Hex(0x57A0F0));
}

void Key(Canvas& cv) {
    auto key = [](glm::vec2 p) {
        float ring = std::abs(Circle(p - glm::vec2(-0.4f, 0.3f), 0.32f)) - 0.11f;
        float shaft = Segment(p, {-0.2f, 0.1f}, {0.55f, -0.62f}, 0.1f);
        float tooth1 = Segment(p, {0.3f, -0.38f}, {0.45f, -0.24f}, 0.09f);
        float tooth2 = Segment(p, {0.45f, -0.53f}, {0.62f, -0.38f}, 0.09f);
        return Union(Union(ring, shaft), Union(tooth1, tooth2));
    };
    cv.Shape(key, Darker(kGold, 0.1f), Lighter(kGold, 0.3f), 0.06f, Darker(kGold, 0.55f));
}

// Shadow, body and straps are common to both states; the lid differs, with a glow when open and a
// clasp when closed. The straps come last and span the body's height, -0.72 to 0.12, so they lie
// over its outline.
void Chest(Canvas& cv, bool open) {
    const glm::vec4 wood = Hex(0xB8642E), band = kGold;
    cv.Soft(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, -0.8f), {0.8f, 0.08f}, 0.08f);
        },
        {0, 0, 0, 0.3f}, 0.12f);
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, -0.3f), {0.78f, 0.42f}, 0.1f);
        },
        Darker(wood, 0.2f), wood, 0.06f, Darker(wood, 0.6f));
    if (open) {
        // The glow is centred on the body's upper edge at 0.12 and painted before the lid, which
        // then covers any light that reaches it.
        cv.Soft(
            [](glm::vec2 p) {
                return Box(p - glm::vec2(0, 0.12f), {0.6f, 0.08f}, 0.08f);
            },
            {1, 0.95f, 0.6f, 0.9f}, 0.3f);
        cv.Shape(
            [](glm::vec2 p) {
                return Box(p - glm::vec2(0, 0.62f), {0.78f, 0.18f}, 0.12f);
            },
            wood, Lighter(wood, 0.2f), 0.06f, Darker(wood, 0.6f));
    } else {
        cv.Shape(
            [](glm::vec2 p) {
                return Box(p - glm::vec2(0, 0.3f), {0.78f, 0.26f}, 0.22f);
            },
            wood, Lighter(wood, 0.25f), 0.06f, Darker(wood, 0.6f));
        // The clasp spans -0.18 to 0.22 and bridges the seam, where the lid (down to 0.04)
        // overlaps the body (up to 0.12). Painted before the lid, its upper part would be hidden.
        cv.Shape(
            [](glm::vec2 p) {
                return Box(p - glm::vec2(0, 0.02f), {0.16f, 0.2f}, 0.05f);
            },
            band, Lighter(band, 0.3f), 0.04f, Darker(band, 0.5f));
    }
    cv.Shape([](glm::vec2 p) { return Box(p - glm::vec2(-0.5f, -0.3f), {0.07f, 0.42f}); }, band);
    cv.Shape([](glm::vec2 p) { return Box(p - glm::vec2(0.5f, -0.3f), {0.07f, 0.42f}); }, band);
}

void RotateArrow(Canvas& cv, glm::vec4 c) {
    // Angles between 0.2 and 1.25 radians, about 11 to 72 degrees, return 1 and so count as
    // outside, which leaves a gap at the upper right. The arrow head is painted separately near
    // the gap's lower end.
    auto ring = [](glm::vec2 p) {
        float a = std::atan2(p.y, p.x);
        float d = std::abs(Circle(p, 0.52f)) - 0.13f;
        return (a > 0.2f && a < 1.25f) ? 1.f : d;
    };
    cv.Shape(ring, c);
    cv.Shape(
        [](glm::vec2 p) {
            return Polygon((p - glm::vec2(0.55f, 0.28f)) * glm::mat2(0.5f, -0.87f, 0.87f, 0.5f), 3, 0.26f);
        },
        c);
}

void AdRing(Canvas& cv) {
    cv.Shape([](glm::vec2 p) { return Subtract(Circle(p, 0.92f), Circle(p, 0.74f)); }, {1, 1, 1, 1});
}

void VideoBadge(Canvas& cv) {
    cv.Soft([](glm::vec2 p) { return Circle(p - glm::vec2(0, -0.06f), 0.84f); }, {0.2f, 0.05f, 0.2f, 0.35f},
            0.1f);
    cv.Shape([](glm::vec2 p) { return Circle(p, 0.84f); }, Hex(0xF2557E), Hex(0xFF8FB0), 0.08f, {1, 1, 1, 1});
    // Sampling at p * 1.7 shrinks the camera to about 59 per cent: its body's half width of 0.42
    // becomes 0.25. Dividing the result by 1.7 turns it back into canvas distance, so the edge is
    // as soft as on unscaled shapes.
    cv.Shape([](glm::vec2 p) { return VideoShape(p * 1.7f) / 1.7f; }, {1, 1, 1, 1});
}

void CloseButton(Canvas& cv) {
    cv.Shape([](glm::vec2 p) { return Circle(p, 0.86f); }, Hex(0xE8475F), Hex(0xFF7A8A), 0.07f, {1, 1, 1, 1});
    // The arms end about 0.64 from the centre, inside the disc's 0.86, and must be painted after
    // the disc to show.
    Cross(cv, {1, 1, 1, 1});
}

void NewBadge(Canvas& cv) {
    cv.Shape([](glm::vec2 p) { return Star(p, 0.92f, 0.72f, 12); }, Hex(0xE8475F), Hex(0xFF7A8A), 0.05f,
             {1, 1, 1, 1});
}

void Lock(Canvas& cv) {
    cv.Shape([](glm::vec2 p) { return Circle(p, 0.86f); }, Hex(0x8D84A3), Hex(0xA99FC0), 0.07f, {1, 1, 1, 1});
    // The shackle is a ring whose part below y = 0.05 is cut away by the max. The body's top edge
    // is at 0.12, so the cut ends are buried in the body and the two fuse.
    cv.Shape(
        [](glm::vec2 p) {
            return Union(Box(p - glm::vec2(0, -0.16f), {0.34f, 0.28f}, 0.08f),
                         std::max(std::abs(Circle(p - glm::vec2(0, 0.14f), 0.22f)) - 0.07f, -(p.y - 0.05f)));
        },
        {1, 1, 1, 1});
}

void DecorateButton(Canvas& cv, bool affordable) {
    if (affordable) {
        cv.Shape([](glm::vec2 p) { return Circle(p, 0.9f); }, Hex(0xFF9F1C), Hex(0xFFD27A), 0.06f,
                 {1, 1, 1, 1});
        House(cv, {1, 1, 1, 1});
    } else {
        cv.Shape([](glm::vec2 p) { return Circle(p, 0.9f); }, Hex(0x9E99AD), Hex(0xC9C5D4), 0.06f,
                 {1, 1, 1, 0.85f});
        House(cv, {1, 1, 1, 0.85f});
    }
}

void Toggle(Canvas& cv, bool on) {
    glm::vec4 c = on ? kGreen : kGrey;
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p - glm::vec2(0, -0.04f), {1.85f, 0.82f}, 0.82f);
        },
        Darker(c, 0.3f));
    cv.Shape([](glm::vec2 p) { return Box(p, {1.85f, 0.82f}, 0.82f); }, Darker(c, 0.05f), Lighter(c, 0.2f));
    // 1.03 is the track's half width less its end radius, 1.85 - 0.82, so the knob is concentric
    // with the round end and keeps an even margin of 0.82 - 0.66 = 0.16.
    float kx = on ? 1.03f : -1.03f;
    cv.Soft([kx](glm::vec2 p) { return Circle(p - glm::vec2(kx, -0.08f), 0.66f); }, {0, 0, 0, 0.3f}, 0.1f);
    cv.Shape([kx](glm::vec2 p) { return Circle(p - glm::vec2(kx, 0), 0.66f); }, Hex(0xEDEAF2), {1, 1, 1, 1});
}

// ---- glyphs --------------------------------------------------------------------------------------

void Glyph(Canvas& cv, const Sdf& d) {
    // The shadow samples the same distance moved down by 0.07, so it matches whatever shape is
    // handed in. It goes first and the glyph covers its middle.
    cv.Soft([&](glm::vec2 p) { return d(p - glm::vec2(0.f, -0.07f)); }, {0.1f, 0.05f, 0.2f, 0.3f}, 0.1f);
    cv.Shape(d, Hex(0xF1EEF8), {1, 1, 1, 1});
}

float RestartShape(glm::vec2 p) {
    // A ring open at the upper right with an arrow head at its end: turn back to the start.
    float a = std::atan2(p.y, p.x);
    // Inside the gap the ring answers 1, a large distance, so Union picks the arrow head there and
    // the head can reach into the opening.
    float ring = (a > 0.15f && a < 1.2f) ? 1.f : std::abs(Circle(p, 0.5f)) - 0.13f;
    glm::vec2 tip = p - glm::vec2(0.52f, 0.3f);
    float head = Polygon(tip * glm::mat2(0.34f, -0.94f, 0.94f, 0.34f), 3, 0.27f);
    return Union(ring, head);
}

// With q on the left of the matrix the product is (q.y, -q.x), which makes the corner that Polygon
// draws downwards point right: q = (0.36, 0) becomes (0, -0.36).
float SkipShape(glm::vec2 p) {
    // Fast forward: two triangles and a bar.
    auto tri = [](glm::vec2 q) { return Polygon(q * glm::mat2(0, 1, -1, 0), 3, 0.36f); };
    float a = tri(p - glm::vec2(-0.32f, 0.f)), b = tri(p - glm::vec2(0.12f, 0.f));
    return Union(Union(a, b), Box(p - glm::vec2(0.56f, 0.f), {0.08f, 0.36f}, 0.04f)) - 0.03f;
}

// The matrix turns the other way from the one in SkipShape: (-0.46, 0) becomes (0, -0.46), so
// Polygon's lower corner points left. The shaft overlaps the head, and the final 0.02 thickens
// both together.
float BackShape(glm::vec2 p) {
    // A bold arrow pointing left.
    float head = Polygon((p - glm::vec2(-0.24f, 0.f)) * glm::mat2(0, -1, 1, 0), 3, 0.46f);
    return Union(head, Box(p - glm::vec2(0.2f, 0.f), {0.36f, 0.14f}, 0.06f)) - 0.02f;
}

float BurgerShape(glm::vec2 p) {
    // Union keeps the smaller value, so a huge distance is a neutral start that the first bar
    // replaces. The bars are 0.2 high and 0.36 apart, leaving gaps of 0.16.
    float d = 1e9f;
    for (float y : {-0.36f, 0.f, 0.36f}) d = Union(d, Box(p - glm::vec2(0.f, y), {0.5f, 0.1f}, 0.1f));
    return d;
}

float GearShape(glm::vec2 p) {
    float a = std::atan2(p.y, p.x);
    // The cosine gives eight teeth per turn; multiplying by 3 and clamping flattens tops and
    // valleys and steepens the flanks. At angle 0 the radius is 0.56 + 0.14 = 0.70, at an eighth
    // of pi it is 0.42, still well outside the hole of 0.22.
    float r = 0.56f + 0.14f * std::clamp(std::cos(a * 8.f) * 3.f, -1.f, 1.f);
    return Subtract(glm::length(p) - r, Circle(p, 0.22f));
}

float VideoShape(glm::vec2 p) {
    // A film camera: rounded body and the lens wedge on its right.
    float body = Box(p - glm::vec2(-0.14f, 0.f), {0.42f, 0.32f}, 0.1f);
    glm::vec2 q = p - glm::vec2(0.42f, 0.f);
    // The second term narrows the box towards the left: the half height is 0.1 at q.x = -0.2 and
    // 0.3 at q.x = 0.2, exactly the box's own. The wedge starts at x = 0.22, inside the body,
    // which ends at 0.28, so no gap shows.
    float wedge = std::max(Box(q, {0.2f, 0.3f}), std::abs(q.y) - (0.1f + 0.5f * (q.x + 0.2f)));
    return Union(body, wedge);
}

float BagShape(glm::vec2 p) {
    float bag = Box(p - glm::vec2(0, -0.16f), {0.5f, 0.42f}, 0.12f);
    // The handle is a ring cut off below y = 0.2. The bag reaches up to 0.26, which hides the cut
    // ends.
    float handle = std::max(std::abs(Circle(p - glm::vec2(0, 0.26f), 0.26f)) - 0.07f, -(p.y - 0.2f));
    return Union(bag, handle);
}

float HomeShape(glm::vec2 p) {
    float roof = Polygon(glm::vec2(p.x, 0.26f - p.y), 3, 0.6f);  // Polygon's corner is down
    float body = Box(p - glm::vec2(0, -0.26f), {0.42f, 0.34f}, 0.06f);
    // The door reaches down to -0.62, just past the wall's lower edge at -0.60, so the doorway is
    // open at the bottom.
    return Subtract(Union(roof, body), Box(p - glm::vec2(0, -0.4f), {0.12f, 0.22f}, 0.05f));
}

float CloseShape(glm::vec2 p) {
    return Union(Segment(p, {-0.4f, -0.4f}, {0.4f, 0.4f}, 0.14f),
                 Segment(p, {-0.4f, 0.4f}, {0.4f, -0.4f}, 0.14f));
}

float HeartShape(glm::vec2 p) {
    // p is a copy, so lowering it moves the whole heart up by 0.06. The two lobes are 0.54 apart
    // with radius 0.32 and overlap by 0.1; the polygon's downward corner forms the tip.
    p.y -= 0.06f;
    return Union(
        Union(Circle(p - glm::vec2(-0.27f, 0.16f), 0.32f), Circle(p - glm::vec2(0.27f, 0.16f), 0.32f)),
        Polygon(p - glm::vec2(0, -0.14f), 3, 0.5f));
}

// ---- the shop ------------------------------------------------------------------------------------

void ShopCell(Canvas& cv, Cell cell) {
    // The three states share this face and differ in fill and outline, the selected one having the
    // thickest line. The switch has no default, so a value added to Cell paints nothing until it
    // gets a case.
    auto face = [](glm::vec2 p) { return Box(p, {0.9f, 0.9f}, 0.25f); };
    switch (cell) {
        case Cell::Locked:
            // The mark on a locked cell is the cell's own (the shop's "?" and padlock).
            cv.Shape(face, Hex(0xCFC8DC), Hex(0xE6E1EE), 0.05f, Hex(0xB5ACC8));
            cv.Shape(
                [](glm::vec2 p) {
                    return std::abs(Box(p, {0.74f, 0.74f}, 0.18f)) - 0.012f;
                },
                {1, 1, 1, 0.45f});
            break;
        case Cell::Unlocked:
            cv.Shape(face, Hex(0xFFFFFF), Hex(0xFFF6EC), 0.05f, Hex(0xE4D9F2));
            break;
        case Cell::Selected:
            cv.Shape(face, Hex(0xE9FFE9), Hex(0xFFFFFF), 0.08f, kGreen);
            break;
    }
}

void ShopHighlight(Canvas& cv) {
    // Both passes use the absolute distance to the same box, so they paint a frame and leave the
    // middle empty for the cell beneath. The blurred pass goes first and becomes a halo.
    cv.Soft(
        [](glm::vec2 p) {
            return std::abs(Box(p, {0.86f, 0.86f}, 0.26f)) - 0.04f;
        },
        Hex(0xFFE27A, 0.9f), 0.12f);
    cv.Shape(
        [](glm::vec2 p) {
            return std::abs(Box(p, {0.86f, 0.86f}, 0.26f)) - 0.05f;
        },
        Hex(0xFFB81C), Hex(0xFFE98A), 0.02f, {1, 1, 1, 1});
}

void DecoIcon(Canvas& cv, int id) {
    // id must be at least 1: in C++ the remainder of a negative number is negative, so 0 would
    // index before the array. Above 9 the colours start again, while the switch stays with its
    // default picture.
    static const uint32_t colours[9] = {0xFF5C8A, 0xFF9F1C, 0xFFD23F, 0x3BCEAC, 0x5E9BFF,
                                        0xA77BFF, 0x2EC4B6, 0xFF7AC6, 0x8AC926};
    glm::vec4 c = Hex(colours[(id - 1) % 9]);
    cv.Soft([](glm::vec2 p) { return Circle(p, 0.82f); }, {1, 1, 1, 0.9f}, 0.12f);
    // Starts empty; each case and the default assign it, so the Shape call at the end has a
    // function to evaluate for every id.
    Sdf shape;
    switch (id) {
        case 1:  // heart
            shape = [](glm::vec2 p) {
                p.y -= 0.08f;
                return Union(Union(Circle(p - glm::vec2(-0.25f, 0.15f), 0.3f),
                                   Circle(p - glm::vec2(0.25f, 0.15f), 0.3f)),
                             Polygon(glm::vec2(p.x, -p.y) - glm::vec2(0, 0.12f), 3, 0.46f));
            };
            break;
        case 2:  // flower
            shape = [](glm::vec2 p) {
                // The radius depends on the angle: the cosine swings five times per turn between
                // 0.27 and 0.63, which gives five petals.
                float a = std::atan2(p.y, p.x);
                return glm::length(p) - (0.45f + 0.18f * std::cos(5.f * a));
            };
            break;
        case 3:  // crown
            shape = [](glm::vec2 p) {
                float base = Box(p - glm::vec2(0, -0.3f), {0.5f, 0.16f}, 0.04f);
                float pts = Union(Union(Polygon(p - glm::vec2(-0.36f, 0.02f), 3, 0.3f),
                                        Polygon(p - glm::vec2(0.36f, 0.02f), 3, 0.3f)),
                                  Polygon(p - glm::vec2(0, 0.1f), 3, 0.36f));
                return Union(base, Subtract(pts, Box(p - glm::vec2(0, -0.6f), {1, 0.3f})));
            };
            break;
        case 4:  // clover
            shape = [](glm::vec2 p) {
                return Union(
                    Union(Circle(p - glm::vec2(0, 0.25f), 0.24f), Circle(p - glm::vec2(-0.24f, 0.0f), 0.24f)),
                    Union(Circle(p - glm::vec2(0.24f, 0.0f), 0.24f),
                          Segment(p, {0, 0}, {0.1f, -0.5f}, 0.06f)));
            };
            break;
        case 5:  // moon
            shape = [](glm::vec2 p) {
                // The bite is shifted to the upper right by about 0.29. The crescent is thickest
                // opposite, at the lower left: 0.5 - (0.42 - 0.29) = 0.37.
                return Subtract(Circle(p, 0.5f), Circle(p - glm::vec2(0.24f, 0.16f), 0.42f));
            };
            break;
        case 6:  // music note
            shape = [](glm::vec2 p) {
                return Union(Union(Circle(p - glm::vec2(-0.18f, -0.32f), 0.2f),
                                   Box(p - glm::vec2(-0.0f, 0.08f), {0.06f, 0.42f})),
                             Segment(p, {0.0f, 0.46f}, {0.32f, 0.22f}, 0.08f));
            };
            break;
        case 7:  // gem
            shape = [](glm::vec2 p) { return Polygon(glm::vec2(p.x * 0.9f, p.y), 6, 0.5f); };
            break;
        case 8:  // sun
            shape = [](glm::vec2 p) { return Star(p, 0.62f, 0.42f, 10); };
            break;
        default:  // butterfly
            shape = [](glm::vec2 p) {
                // Folding x to its absolute value mirrors the picture, so two circles yield four
                // wings. The body lies on the axis and uses p itself.
                glm::vec2 q(std::abs(p.x), p.y);
                return Union(Union(Circle(q - glm::vec2(0.26f, 0.16f), 0.24f),
                                   Circle(q - glm::vec2(0.22f, -0.22f), 0.17f)),
                             Box(p, {0.05f, 0.38f}, 0.05f));
            };
    }
    cv.Shape(shape, Darker(c, 0.1f), Lighter(c, 0.3f), 0.05f, Darker(c, 0.5f));
}

// The silhouette of tube skin s (shop icons), with a little liquid in it.
void TubeIcon(Canvas& cv, int s) {
    glm::vec4 tint = TubeSkinTint(s);
    // k scales tube units to canvas units so that a tube of whatever height fills 1.7, from -0.85
    // to 0.85. The height must not be zero.
    float h = TubeHeight(s), k = 1.7f / h;
    auto glass = [=](glm::vec2 p) {
        float y = (p.y + 0.85f) / k;
        // Above and below the tube the result is kept positive, so TubeRadiusAt is asked about
        // heights from 0 to h alone. The added 0.001 keeps the border itself outside.
        if (y < 0.f || y > h) return std::max(-y, y - h) * k + std::abs(p.x) * 0.f + 0.001f;
        return std::abs(p.x) - TubeRadiusAt(s, y) * k;
    };
    glm::vec4 rim = Darker(glm::vec4(glm::vec3(tint), 1.f), 0.55f);
    cv.Shape(glass, {tint.r, tint.g, tint.b, 0.5f}, {1, 1, 1, 0.35f}, 0.05f, rim);
    // Adding 0.06 draws the liquid in from the side walls, and the second term stops it at y =
    // -0.10, which is 0.75 of the 1.7 height.
    auto liquid = [=](glm::vec2 p) { return std::max(glass(p) + 0.06f, p.y - (-0.85f + 0.75f)); };
    cv.Shape(liquid, Hex(0x4798E0), Hex(0x9FE3FF));
    cv.Shape(
        [=](glm::vec2 p) {
            return Box(p - glm::vec2(-0.12f, 0.1f), {0.03f, 0.5f}, 0.03f);
        },
        {1, 1, 1, 0.55f});
}

// Tube skin s as the board draws it (the shop's cells): the lathed glass in its tint, three
// layers of liquid, the rim and a highlight down the glass.
void SkinPicture(Canvas& cv, int s) {
    glm::vec4 tint = TubeSkinTint(s);
    const float h = TubeHeight(s), k = 1.66f / h, base = -0.86f;
    auto local = [=](glm::vec2 p) { return (p.y - base) / k; };
    // Unlike the one in TubeIcon, this distance also counts the way to the bottom and the mouth,
    // so an inset of it follows the whole contour. The clamp keeps the radius lookup between 0 and
    // h.
    auto glass = [=](glm::vec2 p) {
        float y = local(p);
        float side = std::abs(p.x) - TubeRadiusAt(s, std::clamp(y, 0.f, h)) * k;
        return std::max({side, -y * k, (y - h) * k});
    };
    const float wall = 0.05f;
    // Three equal layers up to about two thirds of the glass, colours picked per skin.
    const int colours[3] = {1 + (s + 2) % 12, 1 + (s * 5) % 12, 1 + (s * 7 + 3) % 12};
    cv.Soft([=](glm::vec2 p) { return glass(p - glm::vec2(0.04f, -0.04f)); }, {0.2f, 0.1f, 0.3f, 0.22f},
            0.08f);
    cv.Shape(glass, {tint.r, tint.g, tint.b, 0.55f}, {1, 1, 1, 0.45f});
    for (int i = 0; i < 3; ++i) {
        // The layers are 0.332 high and start at a tenth of the tube: -0.694 to -0.362, then to
        // -0.03, then to 0.302. Each begins where the one below ends, so no glass shows between
        // them.
        float y0 = base + (0.1f + 0.2f * float(i)) * 1.66f, y1 = y0 + 0.2f * 1.66f;
        // The three numbers lie within 1 to 12 and never coincide for a positive s; skin 1 gets 4,
        // 6 and 11. Changing a factor or an offset can make neighbouring layers merge into one
        // colour.
        glm::vec4 c = LiquidColour(colours[i]);
        cv.Shape(
            [=](glm::vec2 p) {
                // The bottom layer's lower limit is dropped by a further 1, to below the tube, so
                // it fills the glass down to the wall; the other two keep theirs.
                return std::max({glass(p) + wall, y0 - p.y - (i == 0 ? 1.f : 0.f), p.y - y1});
            },
            Darker(c, 0.12f), Lighter(c, 0.15f));
    }
    // A band exactly one wall thick: the result is zero at the glass edge and again at 0.05 inside
    // it, where the liquid begins. It is painted after the liquid so that the rim stays on top.
    cv.Shape([=](glm::vec2 p) { return std::abs(glass(p) + wall * 0.5f) - wall * 0.5f; },
             Darker(glm::vec4(glm::vec3(tint), 1.f), 0.5f), Darker(glm::vec4(glm::vec3(tint), 1.f), 0.3f));
    cv.Shape(
        [=](glm::vec2 p) {
            // The streak's centre is half the local radius left of the axis, so it bends with the
            // tube's profile.
            float y = local(p);
            float r = TubeRadiusAt(s, std::clamp(y, 0.f, h)) * k;
            return std::max(std::abs(p.x + r * 0.5f) - 0.035f, std::abs(p.y - 0.1f) - 0.55f);
        },
        {1, 1, 1, 0.55f});
}

// ---- the board -----------------------------------------------------------------------------------

void ColourLayer(Canvas& cv, int c, bool symbol) {
    glm::vec4 col = LiquidColour(c);
    cv.Shape(
        [](glm::vec2 p) {
            return Box(p, {0.9f, 0.9f}, 0.3f);
        },
        Darker(col, 0.12f), Lighter(col, 0.2f), 0.06f, Darker(col, 0.4f));
    cv.Shape([](glm::vec2 p) { return Box(p - glm::vec2(0, 0.62f), {0.6f, 0.1f}, 0.1f); }, {1, 1, 1, 0.35f});
    if (symbol) {
        // Weighted brightness, with green counting most, picks an ink that contrasts with the
        // liquid: (1, 0.8, 0.2) gives about 0.79 and dark ink, (0.2, 0.3, 0.8) about 0.33 and
        // white.
        float lum = 0.299f * col.r + 0.587f * col.g + 0.114f * col.b;
        glm::vec4 ink = lum > 0.55f ? glm::vec4(0.15f, 0.1f, 0.25f, 0.8f) : glm::vec4(1, 1, 1, 0.9f);
        for (int y = 0; y < cv.h; ++y)
            for (int x = 0; x < cv.w; ++x) {
                // SymbolCoverage yields an opacity, not a distance, so it is blended pixel by
                // pixel instead of going through Shape. The factor 1.8 shrinks the symbol to about
                // 56 per cent, which leaves a margin of liquid; Symbol uses 1.2 and comes out
                // larger.
                float a = SymbolCoverage(c, cv.P(x, y) * 1.8f);
                if (a > 0.f) cv.Over(x, y, {ink.r, ink.g, ink.b, ink.a * a});
            }
    }
}

void Symbol(Canvas& cv, int c) {
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            float a = SymbolCoverage(c, cv.P(x, y) * 1.2f);
            if (a > 0.f) cv.Over(x, y, {1, 1, 1, a});
        }
}

// ---- lights and backdrops ------------------------------------------------------------------------

void Shadow(Canvas& cv) {
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            float r = glm::length(cv.P(x, y) / 0.92f);
            // The clamp is needed: beyond radius 0.92 the value would turn negative, and the
            // smoothing polynomial below grows again for negative input, so the corners would
            // darken.
            float a = std::clamp(1.f - r, 0.f, 1.f);
            // The polynomial eases both ends of the fade, and the power of 0.6 lifts the middle:
            // halfway out, a is 0.5, the polynomial gives 0.5 and the alpha is about 0.66.
            cv.Over(x, y, {0, 0, 0, std::pow(a * a * (3.f - 2.f * a), 0.6f)});
        }
}

void Particle(Canvas& cv) {
    cv.Soft([](glm::vec2 p) { return Circle(p, 0.35f); }, {1, 1, 1, 1}, 0.6f);
}

void Glow(Canvas& cv) {
    // A circle of radius zero has no solid core, so the light is made entirely of the blur around
    // the centre.
    cv.Soft([](glm::vec2 p) { return Circle(p, 0.0f); }, {1, 1, 1, 0.9f}, 1.0f);
}

void Spark(Canvas& cv) {
    cv.Soft([](glm::vec2 p) { return Star(p, 0.95f, 0.22f, 4); }, {1, 1, 1, 1}, 0.12f);
}

void Backdrop(Canvas& cv, glm::vec4 bottom, glm::vec4 top) {
    // A constant negative distance puts each pixel inside the shape, so no edge appears and the
    // gradient covers the whole picture.
    cv.Shape([](glm::vec2) { return -1.f; }, bottom, top);
}

void Bubbles(Canvas& cv) {
    // A row holds the centre's x and y, the radius and the alpha.
    const float blobs[][4] = {{-0.4f, 0.7f, 0.22f, 0.2f},   {0.35f, 0.45f, 0.14f, 0.18f},
                              {-0.2f, -0.2f, 0.3f, 0.12f},  {0.45f, -0.6f, 0.25f, 0.15f},
                              {-0.5f, -0.75f, 0.12f, 0.2f}, {0.1f, 0.85f, 0.1f, 0.25f}};
    for (auto& b : blobs)
        cv.Soft([b](glm::vec2 p) { return Circle(p - glm::vec2(b[0], b[1]), b[2]); }, {1, 1, 1, b[3]}, 0.08f);
}

}  // namespace decant::assets::sprite
