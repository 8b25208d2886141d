// The sixteen pieces of furniture of the room, built from lit boxes, cylinders and spheres. Every
// piece is one object with its parts as direct children (so a copy put on the UI layer is wholly
// on it), standing on y = 0 (wall pieces centred on their hook, the ceiling lamp hanging from
// y = 0) and facing -z. Sizes are in metres of the room.
#include <array>
#include <cmath>

#include "app/assets/assets.h"
#include "decoration/base_deco.h"

namespace decant::assets {
namespace {

using glm::vec3;
using glm::vec4;

// Turns an item number into a piece of furniture. BuildFurniture creates a named object and passes
// it to the builder at that index, which fills it through Part and Legs with scaled unit meshes in
// colours from the shared palette. The builders, names and extents are parallel tables, so one
// index must mean the same piece in all three. Positions are written by hand as stacked heights
// and layered depths, so changing one size usually means moving the parts that rest on it.
struct Colours {
    vec4 wood{0.62f, 0.42f, 0.26f, 1.f};
    vec4 darkWood{0.4f, 0.26f, 0.17f, 1.f};
    vec4 lightWood{0.82f, 0.66f, 0.46f, 1.f};
    vec4 sofa{0.3f, 0.46f, 0.7f, 1.f};
    vec4 sofaLight{0.38f, 0.55f, 0.8f, 1.f};
    vec4 coral{0.96f, 0.52f, 0.42f, 1.f};
    vec4 cream{0.98f, 0.94f, 0.84f, 1.f};
    vec4 white{0.97f, 0.97f, 0.96f, 1.f};
    vec4 metal{0.3f, 0.3f, 0.33f, 1.f};
    vec4 brass{0.86f, 0.68f, 0.3f, 1.f};
    vec4 leaf{0.3f, 0.62f, 0.34f, 1.f};
    vec4 leafDark{0.2f, 0.48f, 0.28f, 1.f};
    vec4 terracotta{0.78f, 0.42f, 0.28f, 1.f};
    vec4 screen{0.1f, 0.13f, 0.2f, 1.f};
    vec4 water{0.55f, 0.8f, 0.98f, 1.f};
    vec4 mustard{0.93f, 0.72f, 0.28f, 1.f};
    vec4 sage{0.55f, 0.7f, 0.55f, 1.f};
};
// One palette serves all the builders, so a change here shows in several pieces: darkWood, for
// one, colours the legs of the sofa, both tables, the chair and the TV stand.
const Colours C;

// The unit meshes are centred on their origin and one unit across, so at is the part's centre and
// size its full extent before rotation. The sofa's base at height 0.32 and 0.36 tall therefore
// spans 0.14 to 0.5. Each part gets its own material, so its glow stays its own.
engine::GameObject& Part(engine::GameObject& root, const char* name, vec3 at, vec3 size, vec4 colour,
                         engine::MeshPtr mesh = BoxMesh(), vec3 euler = vec3(0.f), float emission = 0.f) {
    auto& o = root.CreateChild(name);
    o.transform().LocalPosition(at);
    o.transform().LocalEulerAngles(euler);
    o.transform().LocalScale(size);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    auto m = LitMaterial(colour);
    if (emission > 0.f) m->SetFloat("_Emission", emission);
    r.sharedMaterials = {m};
    return o;
}

// Four legs under a top of w x d, l tall.
void Legs(engine::GameObject& root, float w, float d, float l, float r, vec4 c) {
    // A leg's centre lies 1.5 radii inside the edge, which leaves its outer side half a radius in:
    // for the sofa, w = 2.8 and r = 0.04 put the centre at 1.34 and the outer side at 1.38.
    // Centring at l / 2 stands the leg on y = 0.
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f})
            Part(root, "Leg", {sx * (w / 2 - r * 1.5f), l / 2, sz * (d / 2 - r * 1.5f)}, {r * 2, l, r * 2}, c,
                 CylinderMesh());
}

void Sofa(engine::GameObject& o) {
    Legs(o, 2.8f, 0.9f, 0.14f, 0.04f, C.darkWood);
    Part(o, "Base", {0.f, 0.32f, 0.f}, {3.f, 0.36f, 1.f}, C.sofa);
    // Cushions 0.86 wide at a spacing of 0.9 leave a seam of 0.04 between them, and they sink 0.01
    // into the base so no gap shows.
    for (int i = 0; i < 3; ++i)
        Part(o, "Cushion", {-0.9f + 0.9f * i, 0.58f, -0.06f}, {0.86f, 0.18f, 0.84f}, C.sofaLight);
    // The back goes on the +z side because the piece faces -z.
    Part(o, "Back", {0.f, 0.88f, 0.38f}, {3.f, 0.86f, 0.26f}, C.sofa);
    for (float s : {-1.f, 1.f}) Part(o, "Arm", {s * 1.42f, 0.62f, 0.f}, {0.26f, 0.62f, 1.02f}, C.sofa);
    Part(o, "Pillow", {-0.95f, 0.86f, 0.18f}, {0.5f, 0.44f, 0.14f}, C.coral, BoxMesh(), {-12.f, 10.f, 4.f});
    Part(o, "Pillow", {0.95f, 0.86f, 0.18f}, {0.5f, 0.44f, 0.14f}, C.cream, BoxMesh(), {-12.f, -10.f, -4.f});
}

void CoffeeTable(engine::GameObject& o) {
    Legs(o, 1.4f, 0.75f, 0.42f, 0.04f, C.darkWood);
    // Heights stack from here: the legs end at 0.42, the top spans 0.42 to 0.5 and the lower book
    // 0.5 to 0.56. A new leg length means shifting everything above it.
    Part(o, "Top", {0.f, 0.46f, 0.f}, {1.45f, 0.08f, 0.8f}, C.wood);
    Part(o, "Shelf", {0.f, 0.14f, 0.f}, {1.25f, 0.04f, 0.62f}, C.lightWood);
    Part(o, "Book", {0.35f, 0.53f, 0.1f}, {0.4f, 0.06f, 0.3f}, C.coral, BoxMesh(), {0.f, 12.f, 0.f});
    Part(o, "Book", {0.37f, 0.59f, 0.1f}, {0.36f, 0.05f, 0.27f}, C.sage, BoxMesh(), {0.f, -6.f, 0.f});
    Part(o, "Cup", {-0.4f, 0.55f, -0.1f}, {0.12f, 0.12f, 0.12f}, C.white, CylinderMesh());
}

void Bookshelf(engine::GameObject& o) {
    const float w = 1.3f, h = 2.6f, d = 0.4f;
    for (float s : {-1.f, 1.f}) Part(o, "Side", {s * (w / 2), h / 2, 0.f}, {0.07f, h, d}, C.wood);
    Part(o, "BackPanel", {0.f, h / 2, d / 2}, {w, h, 0.03f}, C.darkWood);
    const std::array<vec4, 6> books{C.coral, C.sofa, C.mustard, C.sage, C.cream, C.terracotta};
    for (int s = 0; s < 5; ++s) {
        // Five boards spaced 0.625 apart, at 0.05, 0.675 and so on up to 2.55. The tallest book is
        // 0.49, which fits the 0.575 clear between two boards.
        float y = 0.05f + s * (h - 0.1f) / 4;
        Part(o, "Board", {0.f, y, 0.f}, {w, 0.05f, d}, C.wood);
        // The fifth board is the top of the case and carries no books.
        if (s == 4) break;
        float x = -w / 2 + 0.1f;
        // Here x is the left edge of the next free space. An upright book starting just short of
        // the 0.45 limit ends by 0.59 at most, inside the side panel's inner face at 0.615.
        for (int b = 0; x < w / 2 - 0.2f && b < 9; ++b) {
            // Remainders vary the books without random numbers, so the shelf looks the same on
            // each build. Widths come out as 0.08, 0.11 or 0.14 and heights run from 0.34 to 0.49.
            float bw = 0.08f + 0.03f * ((b * 7 + s * 3) % 3);
            float bh = 0.34f + 0.05f * ((b * 5 + s) % 4);
            if ((b + s) % 5 == 4) {
                x += 0.12f;  // a gap, and a leaning book beside it
                // For the leaning book x is the centre, not the left edge. It sits 0.015 higher
                // than an upright one because the tilt lowers one of its bottom corners.
                Part(o, "Book", {x, 0.07f + y + bh / 2 - 0.03f, 0.f}, {bw, bh, 0.28f}, books[(b + s) % 6],
                     BoxMesh(), {0.f, 0.f, -14.f});
                x += bw + 0.1f;
                continue;
            }
            Part(o, "Book", {x + bw / 2, y + 0.025f + bh / 2, 0.f}, {bw, bh, 0.28f}, books[(b * 2 + s) % 6]);
            x += bw + 0.012f;
        }
    }
}

void Picture(engine::GameObject& o) {
    Part(o, "Frame", {0.f, 0.f, 0.f}, {0.72f, 0.9f, 0.05f}, C.darkWood);
    // Each layer's front lies a little further towards -z than the one behind it, from -0.025 for
    // the frame to -0.04 here and -0.05 for the first hill. Equal depths would make the surfaces
    // flicker.
    Part(o, "Canvas", {0.f, 0.f, -0.03f}, {0.6f, 0.78f, 0.02f}, {0.7f, 0.86f, 0.95f, 1.f});
    Part(o, "Hill", {-0.1f, -0.28f, -0.045f}, {0.6f, 0.24f, 0.01f}, C.sage);
    Part(o, "Hill", {0.16f, -0.22f, -0.05f}, {0.3f, 0.3f, 0.01f}, C.leaf, SphereMesh());
    Part(o, "Sun", {0.14f, 0.18f, -0.05f}, {0.16f, 0.16f, 0.01f}, C.mustard, SphereMesh(), vec3(0.f), 0.3f);
}

void DiningTable(engine::GameObject& o) {
    Legs(o, 1.6f, 0.9f, 0.76f, 0.045f, C.darkWood);
    Part(o, "Top", {0.f, 0.8f, 0.f}, {1.7f, 0.07f, 1.f}, C.lightWood);
    Part(o, "Runner", {0.f, 0.84f, 0.f}, {0.4f, 0.01f, 0.98f}, C.cream);
    Part(o, "Bowl", {0.f, 0.88f, 0.f}, {0.34f, 0.12f, 0.34f}, C.white, CylinderMesh());
    // The bowl is a solid cylinder ending at 0.94, so fruit of radius 0.055 centred at 0.97 are
    // partly sunk in it and look as if they lie inside.
    for (int i = 0; i < 3; ++i)
        Part(o, "Fruit", {-0.07f + 0.08f * i, 0.97f, 0.03f * (i - 1)}, glm::vec3(0.11f),
             i == 1 ? C.mustard : C.coral, SphereMesh());
}

void FloorLamp(engine::GameObject& o) {
    Part(o, "Foot", {0.f, 0.03f, 0.f}, {0.42f, 0.05f, 0.42f}, C.metal, CylinderMesh());
    Part(o, "Pole", {0.f, 0.9f, 0.f}, {0.05f, 1.75f, 0.05f}, C.brass, CylinderMesh());
    // The shade is a closed cylinder from 1.62 to 2.08 that encloses the bulb, so it has an
    // emission of its own to look lit.
    Part(o, "Shade", {0.f, 1.85f, 0.f}, {0.58f, 0.46f, 0.58f}, C.cream, CylinderMesh(), vec3(0.f), 0.55f);
    Part(o, "Bulb", {0.f, 1.7f, 0.f}, glm::vec3(0.14f), {1.f, 0.95f, 0.7f, 1.f}, SphereMesh(), vec3(0.f),
         1.f);
}

void Plant(engine::GameObject& o) {
    Part(o, "Pot", {0.f, 0.22f, 0.f}, {0.44f, 0.44f, 0.44f}, C.terracotta, CylinderMesh());
    Part(o, "Rim", {0.f, 0.45f, 0.f}, {0.5f, 0.06f, 0.5f}, C.terracotta, CylinderMesh());
    Part(o, "Soil", {0.f, 0.47f, 0.f}, {0.4f, 0.02f, 0.4f}, C.darkWood, CylinderMesh());
    const std::array<vec3, 6> at{vec3{0.f, 0.95f, 0.f},    vec3{-0.2f, 0.8f, -0.08f},
                                 vec3{0.2f, 0.82f, 0.05f}, vec3{0.05f, 1.22f, -0.05f},
                                 vec3{-0.1f, 0.7f, 0.18f}, vec3{0.14f, 1.08f, 0.1f}};
    // The index sets both size and colour: the first clump is 0.42 across, the sixth 0.27, and the
    // two greens alternate. Reordering the positions changes the plant's shape.
    for (size_t i = 0; i < at.size(); ++i)
        Part(o, "Leaves", at[i], glm::vec3(0.42f - 0.03f * float(i)), i % 2 ? C.leafDark : C.leaf,
             SphereMesh());
}

void WallClock(engine::GameObject& o) {
    // The cylinder's axis is y, so a quarter turn about x brings its flat side to the front, and
    // the 0.07 becomes depth.
    Part(o, "Rim", {0.f, 0.f, 0.f}, {0.74f, 0.07f, 0.74f}, C.darkWood, CylinderMesh(), {90.f, 0.f, 0.f});
    Part(o, "Face", {0.f, 0.f, -0.03f}, {0.64f, 0.03f, 0.64f}, C.cream, CylinderMesh(), {90.f, 0.f, 0.f});
    for (int h = 0; h < 12; ++h) {
        float a = glm::radians(30.f * h);
        // Turning each mark by minus its angle keeps its long side pointing at the centre: for h =
        // 3 it sits at (0.25, 0) and is turned by -90 degrees.
        Part(o, "Mark", {0.25f * std::sin(a), 0.25f * std::cos(a), -0.05f}, {0.03f, 0.06f, 0.01f}, C.metal,
             BoxMesh(), {0.f, 0.f, -30.f * h});
    }
    // Parts turn about their own centre, so a hand is also moved out along its direction. Half of
    // 0.17 at -40 degrees is about (0.055, 0.065), which puts the inner end near the pin. The
    // hands and pin step forward in depth so they do not cut into each other.
    Part(o, "Hour", {0.05f, 0.06f, -0.06f}, {0.035f, 0.17f, 0.01f}, C.metal, BoxMesh(), {0.f, 0.f, -40.f});
    Part(o, "Minute", {-0.07f, -0.04f, -0.065f}, {0.025f, 0.24f, 0.01f}, C.metal, BoxMesh(),
         {0.f, 0.f, 120.f});
    Part(o, "Pin", {0.f, 0.f, -0.07f}, glm::vec3(0.05f), C.coral, SphereMesh());
}

void CeilingLamp(engine::GameObject& o) {
    Part(o, "Rose", {0.f, -0.03f, 0.f}, {0.22f, 0.06f, 0.22f}, C.white, CylinderMesh());
    Part(o, "Cord", {0.f, -0.6f, 0.f}, {0.02f, 1.2f, 0.02f}, C.metal, CylinderMesh());
    // The shade spans -1.17 to -1.47, so it covers the end of the cord at -1.2, while the bulb
    // reaches -1.52 and shows below it.
    Part(o, "Shade", {0.f, -1.32f, 0.f}, {0.72f, 0.3f, 0.72f}, C.mustard, SphereMesh());
    Part(o, "ShadeRim", {0.f, -1.38f, 0.f}, {0.74f, 0.04f, 0.74f}, C.brass, CylinderMesh());
    Part(o, "Bulb", {0.f, -1.44f, 0.f}, glm::vec3(0.16f), {1.f, 0.96f, 0.75f, 1.f}, SphereMesh(), vec3(0.f),
         1.f);
}

void DiningChair(engine::GameObject& o) {
    Legs(o, 0.44f, 0.44f, 0.44f, 0.025f, C.darkWood);
    Part(o, "Seat", {0.f, 0.47f, 0.f}, {0.48f, 0.06f, 0.48f}, C.wood);
    Part(o, "Pad", {0.f, 0.51f, 0.f}, {0.42f, 0.04f, 0.42f}, C.sage);
    // Posts and rails share z = 0.21, the rear edge of the seat, as the chair faces -z.
    for (float s : {-1.f, 1.f}) Part(o, "Post", {s * 0.2f, 0.78f, 0.21f}, {0.04f, 0.6f, 0.04f}, C.darkWood);
    Part(o, "Rail", {0.f, 0.96f, 0.21f}, {0.44f, 0.14f, 0.04f}, C.wood);
    Part(o, "Rail", {0.f, 0.72f, 0.21f}, {0.44f, 0.06f, 0.03f}, C.wood);
}

void TvStand(engine::GameObject& o) {
    Part(o, "Cabinet", {0.f, 0.3f, 0.f}, {1.9f, 0.46f, 0.46f}, C.white);
    for (float s : {-1.f, 1.f}) {
        Part(o, "Door", {s * 0.47f, 0.3f, -0.235f}, {0.9f, 0.4f, 0.01f}, C.cream);
        // The doors meet near the middle, so a knob at 0.08 is on its door's inner edge, which
        // starts at 0.02.
        Part(o, "Knob", {s * 0.08f, 0.3f, -0.25f}, glm::vec3(0.04f), C.brass, SphereMesh());
    }
    Legs(o, 1.8f, 0.4f, 0.08f, 0.03f, C.darkWood);
    Part(o, "Foot", {0.f, 0.55f, 0.f}, {0.5f, 0.03f, 0.25f}, C.metal);
    Part(o, "Neck", {0.f, 0.65f, 0.04f}, {0.07f, 0.2f, 0.04f}, C.metal);
    Part(o, "Tv", {0.f, 1.12f, 0.f}, {1.62f, 0.94f, 0.06f}, {0.08f, 0.08f, 0.09f, 1.f});
    // The screen starts at the set's front face, z = -0.03, and the glare is set slightly further
    // forward so that it stays visible.
    Part(o, "Screen", {0.f, 1.13f, -0.035f}, {1.52f, 0.84f, 0.01f}, C.screen);
    Part(o, "Glare", {-0.4f, 1.28f, -0.042f}, {0.5f, 0.06f, 0.005f}, {0.3f, 0.35f, 0.45f, 1.f}, BoxMesh(),
         {0.f, 0.f, 25.f});
}

// The tap's running water shows once the sink is placed (watertap).
void SinkCounter(engine::GameObject& o) {
    // Tap parts are placed relative to this group, whose origin at 0.92 is the top of the counter.
    // Moving the counter means moving this too.
    auto& tap = o.CreateChild("Tap");
    tap.transform().LocalPosition({0.f, 0.92f, 0.18f});
    Part(tap, "Spout", {0.f, 0.16f, 0.f}, {0.05f, 0.32f, 0.05f}, C.metal, CylinderMesh());
    // Stream and drops share one parent so that a single switch shows or hides both. A water part
    // placed outside it would not follow.
    auto& water = tap.CreateChild("Water");
    Part(water, "Stream", {0.f, 0.07f, -0.16f}, {0.035f, 0.26f, 0.035f}, C.water, CylinderMesh(), vec3(0.f),
         0.35f);
    auto& drops = water.CreateChild("Drops");
    drops.transform().LocalPosition({0.f, 0.2f, -0.16f});
    drops.transform().LocalEulerAngles({180.f, 0.f, 0.f});
    auto& ps = drops.AddComponent<engine::ParticleSystem>();
    ps.main.loop = true;
    ps.main.playOnAwake = true;
    ps.main.startSpeed = 0.6f;
    ps.main.startSize = 0.035f;
    ps.main.startLifetime = 0.4f;
    ps.main.startColor = C.water;
    ps.main.gravityModifier = 0.5f;
    // At 30 drops a second living 0.4 seconds each, about 12 are in the air at once.
    ps.rateOverTime = 30.f;
    ps.shapeAngle = 4.f;
    water.SetActive(false);
    Part(tap, "Arm", {0.f, 0.31f, -0.08f}, {0.045f, 0.045f, 0.2f}, C.metal, CylinderMesh(), {90.f, 0.f, 0.f});
    Part(tap, "Handle", {0.1f, 0.08f, 0.f}, {0.1f, 0.03f, 0.03f}, C.metal);
    // The component takes pointers to the tap and the water group, so both must be created before
    // this point.
    auto& wt = o.AddComponent<watertap>();
    wt.tap = &tap;
    wt.SetParts({.water = &water});

    Part(o, "Cabinet", {0.f, 0.44f, 0.f}, {1.4f, 0.84f, 0.6f}, C.sage);
    for (float s : {-1.f, 1.f}) Part(o, "Handle", {s * 0.1f, 0.66f, -0.305f}, {0.03f, 0.14f, 0.02f}, C.brass);
    Part(o, "Counter", {0.f, 0.89f, 0.f}, {1.46f, 0.06f, 0.64f}, C.white);
    Part(o, "Basin", {0.f, 0.9f, -0.02f}, {0.62f, 0.03f, 0.38f}, {0.62f, 0.66f, 0.7f, 1.f});
    Part(o, "Soap", {-0.5f, 0.98f, 0.1f}, {0.08f, 0.13f, 0.08f}, C.coral, CylinderMesh());
}

void TableLamp(engine::GameObject& o) {
    Part(o, "Base", {0.f, 0.05f, 0.f}, {0.2f, 0.1f, 0.2f}, C.terracotta, SphereMesh());
    Part(o, "Stem", {0.f, 0.2f, 0.f}, {0.03f, 0.24f, 0.03f}, C.brass, CylinderMesh());
    Part(o, "Shade", {0.f, 0.38f, 0.f}, {0.3f, 0.2f, 0.3f}, C.cream, CylinderMesh(), vec3(0.f), 0.6f);
}

void Vase(engine::GameObject& o) {
    Part(o, "Vase", {0.f, 0.12f, 0.f}, {0.16f, 0.24f, 0.16f}, {0.35f, 0.6f, 0.78f, 1.f}, SphereMesh());
    Part(o, "Neck", {0.f, 0.25f, 0.f}, {0.08f, 0.08f, 0.08f}, {0.35f, 0.6f, 0.78f, 1.f}, CylinderMesh());
    const std::array<vec4, 3> petals{C.coral, C.mustard, C.white};
    for (int i = 0; i < 3; ++i) {
        // The three flowers stand 120 degrees apart, starting at 20, and each is 0.03 higher than
        // the last.
        float a = glm::radians(120.f * i + 20.f);
        vec3 head{0.07f * std::sin(a), 0.44f + 0.03f * i, 0.07f * std::cos(a)};
        // The stem is centred midway between the flower and the neck at height 0.27, since a
        // cylinder is placed by its centre. Its 12 degree tilt is split between x and z to lean
        // towards the flower.
        Part(o, "Stem", (head + vec3(0.f, 0.27f, 0.f)) * 0.5f, {0.012f, 0.18f, 0.012f}, C.leafDark,
             CylinderMesh(), {std::cos(a) * 12.f, 0.f, -std::sin(a) * 12.f});
        Part(o, "Flower", head, glm::vec3(0.08f), petals[size_t(i)], SphereMesh());
    }
}

void Rug(engine::GameObject& o) {
    Part(o, "Rug", {0.f, 0.01f, 0.f}, {4.f, 0.02f, 2.6f}, {0.85f, 0.45f, 0.38f, 1.f});
    // Rug, field and stripes top out at 0.02, 0.027 and 0.035, so each shows above the one beneath
    // without sharing a surface.
    Part(o, "Field", {0.f, 0.022f, 0.f}, {3.5f, 0.01f, 2.1f}, C.cream);
    for (int i = 0; i < 4; ++i)
        Part(o, "Stripe", {-1.2f + 0.8f * i, 0.03f, 0.f}, {0.18f, 0.01f, 2.1f}, i % 2 ? C.sofa : C.mustard);
}

void Pouf(engine::GameObject& o) {
    Part(o, "Pouf", {0.f, 0.2f, 0.f}, {0.62f, 0.4f, 0.62f}, C.mustard, CylinderMesh());
    Part(o, "Top", {0.f, 0.41f, 0.f}, {0.58f, 0.06f, 0.58f}, {0.97f, 0.8f, 0.38f, 1.f}, SphereMesh());
    Part(o, "Button", {0.f, 0.44f, 0.f}, glm::vec3(0.06f), C.darkWood, SphereMesh());
}

using Builder = void (*)(engine::GameObject&);
// The index is the item number, and the order must match kNames and kExtent. A list that is too
// short still compiles, with null entries at its end, so a larger kFurnitureCount needs an
// addition to all three.
constexpr std::array<Builder, kFurnitureCount> kBuilders{
    Sofa,        CoffeeTable, Bookshelf, Picture,     DiningTable, FloorLamp, Plant, WallClock,
    CeilingLamp, DiningChair, TvStand,   SinkCounter, TableLamp,   Vase,      Rug,   Pouf};
// These become the objects' names and are not always the function's: item 3 is built by Picture
// but named "Pictures".
constexpr std::array<const char*, kFurnitureCount> kNames{
    "Sofa",      "CoffeeTable", "Bookshelf",   "Pictures", "DiningTable", "FloorLamp",
    "Plants",    "WallClock",   "CeilingLamp", "Chairs",   "TvStand",     "SinkCounter",
    "TableLamp", "Vase",        "Rug",         "Poufs"};
// The largest extent of each piece, for fitting it into a panel.
constexpr std::array<float, kFurnitureCount> kExtent{3.f,  1.45f, 2.6f, 0.9f,  1.7f,  2.1f,  1.45f, 0.74f,
                                                     1.5f, 1.f,   1.9f, 1.46f, 0.48f, 0.52f, 4.f,   0.62f};

}  // namespace

// Any number is accepted and the result is never null. The string is a literal, so callers need
// not copy or free it.
const char* FurnitureName(int item) {
    return item >= 0 && item < kFurnitureCount ? kNames[size_t(item)] : "Furniture";
}

// An item out of range yields an empty object named "Furniture" instead of an error. With a parent
// the piece is created under it and scene is not used; without one it is created directly in the
// scene.
engine::GameObject& BuildFurniture(engine::Scene& scene, engine::GameObject* parent, int item) {
    auto& o = parent ? parent->CreateChild(FurnitureName(item)) : scene.CreateObject(FurnitureName(item));
    if (item >= 0 && item < kFurnitureCount) kBuilders[size_t(item)](o);
    return o;
}

// The extents are written by hand, not measured from the parts, so resizing a piece means updating
// its entry. An unknown item gives 1, which keeps a division by the result valid.
float FurnitureExtent(int item) {
    return item >= 0 && item < kFurnitureCount ? kExtent[size_t(item)] : 1.f;
}

}  // namespace decant::assets
