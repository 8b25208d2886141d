#pragma once
// The atlas's pictures, one function per family (the buttons of every colour, the coins, the tube
// skins...). Each paints on the canvas it is given, whatever its size; the table (sprite_table.cpp)
// says which name is which family, at what size. Private to the atlas.
#include <glm/glm.hpp>

#include "app/assets/sprite_canvas.h"

namespace decant::assets::sprite {

extern const glm::vec4 kGold;
extern const glm::vec4 kGreen;
extern const glm::vec4 kGrey;

// ---- faces and plates (nine-sliced) ----------------------------------------------------------
// A glossy rounded button face.
void ButtonFace(Canvas& cv, glm::vec4 c);
// A plate with a soft shadow and a light rim.
void Panel(Canvas& cv, glm::vec4 c, glm::vec4 top);
// A shop tab.
void Tab(Canvas& cv, glm::vec4 bottom, glm::vec4 top, glm::vec4 line);
// A plain white rounded rectangle, tinted by whoever draws it.
void RoundRect(Canvas& cv);
void ProgressBack(Canvas& cv);
void ProgressFill(Canvas& cv);
void Ribbon(Canvas& cv);

// ---- icons -----------------------------------------------------------------------------------
// The sound and vibration switch.
void Toggle(Canvas& cv, bool on);
void StarIcon(Canvas& cv, glm::vec4 c, bool hollow);
void Coin(Canvas& cv, glm::vec4 c);
void Tick(Canvas& cv);
void Hand(Canvas& cv);
void Key(Canvas& cv);
void Chest(Canvas& cv, bool open);
// A ring arrow turning anticlockwise.
void RotateArrow(Canvas& cv, glm::vec4 c);
void AdRing(Canvas& cv);
// The small "watch a video" badge on a button's corner.
void VideoBadge(Canvas& cv);
void CloseButton(Canvas& cv);
void NewBadge(Canvas& cv);
void Lock(Canvas& cv);
// The round decorate button, greyed while the coins fall short.
void DecorateButton(Canvas& cv, bool affordable);

// A white glyph with a soft drop shadow, so it reads on any button colour; the glyphs' shapes.
void Glyph(Canvas& cv, const Sdf& d);
float GearShape(glm::vec2 p);
float BurgerShape(glm::vec2 p);
float RestartShape(glm::vec2 p);
float SkipShape(glm::vec2 p);
float BackShape(glm::vec2 p);
float HomeShape(glm::vec2 p);
float CloseShape(glm::vec2 p);
float VideoShape(glm::vec2 p);
float HeartShape(glm::vec2 p);
float BagShape(glm::vec2 p);

// ---- the shop --------------------------------------------------------------------------------
enum class Cell { Locked, Unlocked, Selected };
void ShopCell(Canvas& cv, Cell cell);
// The frame that hops over the grid during a random unlock.
void ShopHighlight(Canvas& cv);
// Decoration icon 1..9.
void DecoIcon(Canvas& cv, int id);
// The silhouette of tube skin s, with a little liquid in it.
void TubeIcon(Canvas& cv, int s);
// Tube skin s as the board draws it: the lathed glass in its tint, three layers of liquid, the rim
// and a highlight down the glass.
void SkinPicture(Canvas& cv, int s);

// ---- the board -------------------------------------------------------------------------------
// A liquid layer of the required-pattern tubes, with colour c's symbol or without.
void ColourLayer(Canvas& cv, int c, bool symbol);
// Colour c's symbol alone, white.
void Symbol(Canvas& cv, int c);

// ---- lights and backdrops --------------------------------------------------------------------
// A soft elliptical blur that fades to nothing well inside the picture's edge, so a stretched
// shadow never shows the quad.
void Shadow(Canvas& cv);
void Particle(Canvas& cv);
void Glow(Canvas& cv);
void Spark(Canvas& cv);
// A full-picture vertical gradient.
void Backdrop(Canvas& cv, glm::vec4 bottom, glm::vec4 top);
// Soft white bubbles over a backdrop.
void Bubbles(Canvas& cv);

}  // namespace decant::assets::sprite
