#pragma once
// Procedural assets: the liquid palette, per-colour textures and sprites, tube skins (meshes and
// materials), UI sprites by name, the character, sound clips. Nothing binary is committed;
// everything is made here on first use and cached.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace decant::assets {

inline constexpr int kTubeSkinCount = 9;

// ---- palette (palette.cpp) -------------------------------------------------------------------

// Colour c = 1 .. kColourCount (puzzle/palette.h) as 0xRRGGBB, sRGB.
uint32_t PaletteHex(int colour);
// Colour c = 1 .. kColourCount; out of range gives a neutral grey.
glm::vec4 LiquidColour(int colour);
// The texture of colour c (LevelManager.TubeTexture[c-1]); its centre pixel (w/2, w/2) is the
// colour. The lower half of the texture holds the colour's symbol mask (alpha), which the liquid
// shader draws on each layer when the symbol option is on.
engine::TexturePtr ColourTexture(int colour);
// The sprite of colour c (LevelManager.TubeSprites[c-1]): a liquid layer for the required-pattern
// tubes; drawn with its symbol when the option is on.
engine::SpritePtr ColourSprite(int colour);
// Coverage 0..1 of colour c's symbol at p in [-1, 1]^2 (y up); 0 for colours without one.
float SymbolCoverage(int colour, glm::vec2 p);

// The symbol option: prefs key "ColourSymbols", int 0/1, off by default.
inline constexpr std::string_view kColourSymbolsKey = "ColourSymbols";
bool ColourSymbolsOn();
void ColourSymbolsOn(bool on);

// ---- sprites (sprites.cpp; names in sprite_table.cpp, pictures in sprite_icons.cpp) ----------

// A sprite by atlas name ("Bg_on", "star", "tick", "hand", "coin", ...); unknown names give a
// sprite that still draws (a plain rounded rectangle) and a log line once.
engine::SpritePtr SpriteNamed(std::string_view name);
// Every name the atlas paints (besides "colour_N" and "icon_deco_N", "tube_N", "symbol_N").
const std::vector<std::string>& SpriteNames();
// Installs the painter the renderer rasterizes sprites with. Call once at start, before drawing.
void InstallArt();

// ---- tube skins and meshes (meshes.cpp) ------------------------------------------------------

// Tube skin s = 1 .. kTubeSkinCount: glass mesh and material, and the liquid mesh that fits inside.
// Tube-local space: y up from the bottom of the glass (y = 0), the axis at x = z = 0.
engine::MeshPtr TubeGlassMesh(int skin);
engine::MeshPtr TubeLiquidMesh(int skin);
engine::MaterialPtr TubeGlassMaterial(int skin);
// The liquid material: shader "liquid", "_FillAmount" 0, "_ColorFill1".."_ColorFill3" heights (equal
// volumes per layer in this skin's glass), "_LiquidBottom"/"_LiquidScale" mapping fill units to
// local height (y = bottom + fill * scale). Render queue 3000.
engine::MaterialPtr LiquidMaterial(int skin);
// For the second liquid layer ("tube2"): the same liquid drawn as the surface only (queue 3001),
// so it shows the top colour without covering the bands.
engine::MaterialPtr LiquidSurfaceMaterial(int skin);
// Height in tube-local units of the top of the glass (for the pour stream and tick placement).
float TubeHeight(int skin);
// Largest radius of the glass (for spacing and hit boxes).
float TubeRadius(int skin);
// Outer radius of the glass at height y (0 outside the glass).
float TubeRadiusAt(int skin, float y);
glm::vec4 TubeSkinTint(int skin);

engine::MeshPtr QuadMesh();      // 1x1 in the xy plane, facing -z
engine::MeshPtr BoxMesh();       // unit cube
engine::MeshPtr SphereMesh();    // radius 0.5
engine::MeshPtr CylinderMesh();  // radius 0.5, y from -0.5 to 0.5
// Shader "lit"; optional "_Gloss" (0..1) and "_Emission".
engine::MaterialPtr LitMaterial(glm::vec4 colour);

// ---- character (character.cpp) ---------------------------------------------------------------

// The reacting character: an object with an Animator whose triggers "waving", "victory",
// "celebrate", "lose", "longidle" play procedural motions, built from lit meshes. About 1.6 units
// tall, standing on y = 0, facing -z.
engine::GameObject& BuildCharacter(engine::Scene& scene, engine::GameObject* parent);

// ---- key chest (chest.cpp) ------------------------------------------------------------------

// A treasure chest of lit meshes, about 1 unit wide, standing on y = -0.4, its lid hinged at the
// back; the front (the lock) faces +z.
engine::GameObject& BuildChestModel(engine::Scene& scene, engine::GameObject& parent);
// Plays the Animator states of a chest on its model: during "Open" the lid swings up, the inside
// shows and `glow` (optional) grows; when "Open" ends `onOpened` runs once, as an animation's
// closing event would.
void AddChestMotion(engine::GameObject& owner, engine::Animator& anim, engine::GameObject& model,
                    engine::GameObject* glow, std::function<void()> onOpened);

// ---- furniture (furniture.cpp) ---------------------------------------------------------------

// The sixteen pieces of the room, by item index: sofa, coffee table, bookshelf, picture, dining
// table, floor lamp, plant, wall clock, ceiling lamp, dining chair, TV stand, sink counter with
// its water tap, table lamp, vase of flowers, rug, pouf. One object with its parts as direct
// children (the tap of the sink counter has its own two), standing on y = 0, facing -z.
inline constexpr int kFurnitureCount = 16;
engine::GameObject& BuildFurniture(engine::Scene& scene, engine::GameObject* parent, int item);
const char* FurnitureName(int item);
// The largest extent of a piece, in room units.
float FurnitureExtent(int item);

// ---- sounds (sounds.cpp) ---------------------------------------------------------------------

// A sound clip by name ("ConnectingPeople", "merge_failed", "Pouring", "Eat", "FinishWinApplause",
// "open_chest", "music"); synthesized on first use. Unknown names give a short silent clip.
engine::AudioClipPtr Clip(std::string_view name);
const std::vector<std::string>& ClipNames();
// Starts making every clip on a worker thread (at start, while the window opens); the first Clip
// call waits for them. Without threads, nothing: each is made on first use.
void PrepareClips();

}  // namespace decant::assets
