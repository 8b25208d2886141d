#pragma once
// Procedural assets: the liquid palette, per-colour textures and sprites, tube skins (meshes and
// materials), UI sprites by name, sound clips. Nothing binary is committed; everything is made
// here on first use and cached.
#include <string_view>

#include <glm/glm.hpp>

#include "platform/audio.h"
#include "platform/render.h"

namespace decant::assets {

inline constexpr int kTubeSkinCount = 9;

// Colour c = 1 .. kColourCount (palette.h); out of range gives a neutral grey.
glm::vec4 LiquidColour(int colour);
// The texture of colour c (LevelManager.TubeTexture[c-1]); its centre pixel is the colour.
engine::TexturePtr ColourTexture(int colour);
// The sprite of colour c (LevelManager.TubeSprites[c-1]).
engine::SpritePtr ColourSprite(int colour);

// A sprite by atlas name ("Bg_on", "star", "tick", "hand", "coin", ...); unknown names give a
// sprite that still draws (a plain rounded rectangle) and a log line once.
engine::SpritePtr SpriteNamed(std::string_view name);

// Tube skin s = 1 .. kTubeSkinCount: glass mesh and material, and the liquid mesh that fits inside.
engine::MeshPtr TubeGlassMesh(int skin);
engine::MeshPtr TubeLiquidMesh(int skin);
engine::MaterialPtr TubeGlassMaterial(int skin);
// The liquid material: shader "liquid", "_FillAmount" 0, "_ColorFill1".."_ColorFill3" heights.
engine::MaterialPtr LiquidMaterial(int skin);
// Height in tube-local units of the top of the glass (for the pour stream and tick placement).
float TubeHeight(int skin);

engine::MeshPtr QuadMesh();
engine::MeshPtr BoxMesh();
engine::MeshPtr SphereMesh();
engine::MeshPtr CylinderMesh();
engine::MaterialPtr LitMaterial(glm::vec4 colour);

// A sound clip by name ("ConnectingPeople", "merge_failed", "Pouring", "Eat", "FinishWinApplause",
// "open_chest", "music"); synthesized on first use.
engine::AudioClipPtr Clip(std::string_view name);

}  // namespace decant::assets
