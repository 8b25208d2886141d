// The decorated room's content. Items (children of "Upgrade", by index):
//   0 sofa, 1 coffee table, 2 bookshelf, 3 three pictures, 4 dining table, 5 floor lamp, 6 two
//   plants, 7 wall clock, 8 ceiling lamp, 9 four dining chairs, 10 TV stand, 11 sink counter with
//   running water, 12 table lamp, 13 vase of flowers, 14 rug, 15 two poufs.
// Each item: child 0 the slots (0 placed model with its anchors, 1 second stage, unused), child 1
// the effect anchors. The markers ("Markers", child i for item i) show where unplaced items go.
#include "app/scene/room_items.h"

#include <array>
#include <cmath>
#include <vector>

#include "app/assets/assets.h"
#include "decoration/base_deco.h"
#include "decoration/bg_controller.h"
#include "decoration/set_controller.h"
#include "platform/render.h"
#include "shell/view_behaviours.h"

namespace decant {
namespace {

using glm::vec3;

enum class Mount { Floor, Wall, Ceiling, Table };

struct Piece {
    vec3 at;  // relative to the item
    float yaw = 0.f;
};

struct ItemSpec {
    vec3 at;  // in the room's frame
    Mount mount;
    float yaw = 0.f;
    std::vector<Piece> pieces{};               // empty: one piece at the item itself
    std::vector<std::vector<Piece>> groups{};  // sets of sets (anchors are grandchildren)
};

constexpr float kFloor = -5.f;
constexpr float kBack = 16.9f;  // the back wall's surface

const std::array<ItemSpec, 16>& Specs() {
    static const std::array<ItemSpec, 16> specs{{
        {{1.4f, kFloor, 16.25f}, Mount::Floor},
        {{1.3f, kFloor, 14.1f}, Mount::Floor},
        {{-4.4f, kFloor, 16.65f}, Mount::Floor},
        {{-2.1f, -1.0f, kBack - 0.03f},
         Mount::Wall,
         0.f,
         {{{-0.9f, 0.f, 0.f}}, {{0.f, 0.3f, 0.f}}, {{0.9f, 0.f, 0.f}}}},
        {{-2.6f, kFloor, 12.1f}, Mount::Floor},
        {{3.55f, kFloor, 16.3f}, Mount::Floor},
        {{0.f, kFloor, 15.f}, Mount::Floor, 0.f, {{{-4.45f, 0.f, 0.f}}, {{4.25f, 0.f, -0.4f}}}},
        {{4.25f, -0.9f, kBack - 0.04f}, Mount::Wall},
        {{-2.6f, 2.5f, 12.1f}, Mount::Ceiling},
        {{-2.6f, kFloor, 12.1f},
         Mount::Floor,
         0.f,
         {},
         {{{{-0.42f, 0.f, 0.72f}}, {{0.42f, 0.f, 0.72f}}},
          {{{-0.42f, 0.f, -0.72f}, 180.f}, {{0.42f, 0.f, -0.72f}, 180.f}}}},
        {{-2.05f, kFloor, 16.6f}, Mount::Floor},
        {{3.2f, kFloor, 12.9f}, Mount::Floor},
        {{-0.5f, kFloor + 0.62f, 16.45f}, Mount::Table},
        {{0.95f, kFloor + 0.5f, 14.2f}, Mount::Table},
        {{1.2f, kFloor, 14.2f}, Mount::Floor},
        {{0.f, kFloor, 12.7f}, Mount::Floor, 0.f, {{{0.15f, 0.f, 0.f}}, {{2.45f, 0.f, -0.1f}}}},
    }};
    return specs;
}

// How far the panel model is lowered (in its own units) so the cell's pose centres it.
float PanelLift(int item) {
    switch (item) {
        case 3:
            return -0.32f;
        case 7:
            return -0.23f;
        case 8:
            return -0.5f;
        default:
            return 0.f;
    }
}

// How the panel model is turned so the cell's pose shows its front.
float PanelYaw(int item) {
    switch (item) {
        case 2:
        case 3:
        case 7:
            return 180.f;
        case 9:
            return 90.f;
        default:
            return 0.f;
    }
}

void SetLayerDeep(engine::GameObject& o, int layer) {
    o.Layer(layer);
    for (int i = 0; i < o.ChildCount(); ++i) SetLayerDeep(o.Child(i), layer);
}

engine::GameObject& Disc(engine::GameObject& parent, const char* name, vec3 at, float radius, vec3 euler,
                         glm::vec4 colour, float emission) {
    auto& o = parent.CreateChild(name);
    o.transform().LocalPosition(at);
    o.transform().LocalEulerAngles(euler);
    o.transform().LocalScale({radius * 2.f, 0.02f, radius * 2.f});
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = assets::CylinderMesh();
    auto m = assets::LitMaterial(colour);
    m->SetFloat("_Emission", emission);
    r.sharedMaterials = {m};
    return o;
}

// Where item k's pieces stand, relative to the item.
std::vector<vec3> PieceSpots(const ItemSpec& s) {
    std::vector<vec3> out;
    for (auto& p : s.pieces) out.push_back(p.at);
    for (auto& g : s.groups)
        for (auto& p : g) out.push_back(p.at);
    if (out.empty()) out.push_back(vec3(0.f));
    return out;
}

vec3 Centroid(const ItemSpec& s) {
    vec3 c{0.f};
    auto spots = PieceSpots(s);
    for (auto& p : spots) c += p;
    return s.at + c / float(spots.size());
}

// A marker: a glowing disc where the item goes and a small gem over it.
void Marker(engine::GameObject& parent, int item, BgController::Parts& parts) {
    const ItemSpec& s = Specs()[size_t(item)];
    auto& m = parent.CreateChild("Marker" + std::to_string(item));
    auto& visible = m.CreateChild("Visible");
    parts.markers.push_back(&m);
    parts.markerGlows.push_back(&visible);
    const glm::vec4 glow{1.f, 0.9f, 0.55f, 1.f};
    vec3 c = Centroid(s);
    float r = std::clamp(assets::FurnitureExtent(item) * 0.28f, 0.22f, 0.7f);
    if (s.mount == Mount::Wall) {
        Disc(visible, "Disc", c - vec3(0.f, 0.f, 0.02f), r, {90.f, 0.f, 0.f}, glow, 0.7f);
    } else if (s.mount == Mount::Ceiling) {
        Disc(visible, "Disc", c - vec3(0.f, 0.02f, 0.f), r, vec3(0.f), glow, 0.7f);
    } else {
        for (vec3 p : PieceSpots(s))
            Disc(visible, "Disc", s.at + p + vec3(0.f, 0.015f, 0.f), r, vec3(0.f), glow, 0.7f);
    }
    auto& gem = visible.CreateChild("Gem");
    vec3 gemAt = s.mount == Mount::Wall      ? c + vec3(0.f, 0.f, -0.3f)
                 : s.mount == Mount::Ceiling ? c + vec3(0.f, -0.4f, 0.f)
                                             : c + vec3(0.f, 0.45f, 0.f);
    gem.transform().LocalPosition(gemAt);
    gem.transform().LocalEulerAngles({45.f, 0.f, 45.f});
    gem.transform().LocalScale(glm::vec3(0.16f));
    auto& gr = gem.AddComponent<engine::MeshRenderer>();
    gr.mesh = assets::BoxMesh();
    auto gm = assets::LitMaterial({1.f, 0.78f, 0.3f, 1.f});
    gm->SetFloat("_Emission", 0.5f);
    gr.sharedMaterials = {gm};
    m.SetActive(false);
}

// The close-up pose of item k: in front of it and a little above, looking at it.
void CloseUpPose(engine::GameObject& parent, int item) {
    const ItemSpec& s = Specs()[size_t(item)];
    vec3 target = Centroid(s);
    vec3 eye;
    if (s.mount == Mount::Floor) {
        target += vec3(0.f, 0.7f, 0.f);
        eye = target + vec3(0.f, 1.8f, -5.f);
    } else {
        eye = target + vec3(0.f, 0.6f, -4.2f);
    }
    vec3 d = target - eye;
    float yaw = glm::degrees(std::atan2(d.x, d.z));
    float pitch = -glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
    auto& pose = parent.CreateChild("CloseUp" + std::to_string(item));
    pose.transform().LocalPosition(eye);
    pose.transform().LocalEulerAngles({pitch, yaw, 0.f});
}

engine::GameObject& Item(engine::Scene& scene, engine::GameObject& upgrade, int item, GameSceneRefs& refs) {
    const ItemSpec& s = Specs()[size_t(item)];
    auto& o = upgrade.CreateChild(std::string("Item") + std::to_string(item) + assets::FurnitureName(item));
    o.Tag(ItemTag(item));
    o.transform().LocalPosition(s.at);
    o.transform().LocalEulerAngles({0.f, s.yaw, 0.f});

    auto& slots = o.CreateChild("Slots");
    auto& placed = slots.CreateChild("Placed");
    auto& second = slots.CreateChild("Second");
    second.SetActive(false);
    auto& fx = o.CreateChild("FX");
    auto piece = [](engine::GameObject& parent, const Piece& p, const std::string& name) {
        auto& a = parent.CreateChild(name);
        a.transform().LocalPosition(p.at);
        a.transform().LocalEulerAngles({0.f, p.yaw, 0.f});
    };
    for (size_t i = 0; i < s.pieces.size(); ++i) {
        piece(placed, s.pieces[i], "Anchor" + std::to_string(i));
        piece(fx, s.pieces[i], "FX" + std::to_string(i));
    }
    for (size_t g = 0; g < s.groups.size(); ++g) {
        auto& group = placed.CreateChild("Group" + std::to_string(g));
        for (size_t i = 0; i < s.groups[g].size(); ++i) {
            piece(group, s.groups[g][i], "Anchor" + std::to_string(i));
            piece(fx, s.groups[g][i], "FX" + std::to_string(g) + std::to_string(i));
        }
    }
    if (fx.ChildCount() == 0 && s.mount == Mount::Floor) fx.transform().LocalPosition({0.f, 0.5f, 0.f});
    // Small table pieces get their own anchor, so their effect comes at a small scale.
    if (s.mount == Mount::Table) fx.CreateChild("FX0").transform().LocalPosition({0.f, 0.2f, 0.f});

    auto& sc = o.AddComponent<SetController>();
    sc.id = item;
    sc.Spawn_FX = SpawnEffectTemplate();
    sc.mesh = {PanelModelTemplate(item), RoomModelTemplate(item)};
    sc.SetParts({.placed = &placed, .second = &second, .fx = &fx});
    o.SetActive(false);  // until placed
    (void)scene;
    (void)refs;
    return o;
}

// The room's base decoration: two stools in front of the TV, swapped for a long cushioned bench.
engine::GameObject& BaseDecoration(engine::GameObject& room) {
    auto& base = room.CreateChild("BaseDeco");
    base.transform().LocalPosition({-2.05f, kFloor, 14.55f});
    base.transform().LocalEulerAngles({0.f, 180.f, 0.f});
    auto block = [](engine::GameObject& p, const char* name, vec3 at, vec3 size, glm::vec4 c,
                    engine::MeshPtr mesh = assets::BoxMesh()) {
        auto& b = p.CreateChild(name);
        b.transform().LocalPosition(at);
        b.transform().LocalScale(size);
        auto& r = b.AddComponent<engine::MeshRenderer>();
        r.mesh = std::move(mesh);
        r.sharedMaterials = {assets::LitMaterial(c)};
        return &b;
    };
    const glm::vec4 wood{0.45f, 0.3f, 0.2f, 1.f}, seat{0.86f, 0.5f, 0.42f, 1.f};
    std::vector<engine::GameObject*> chairs;
    for (float x : {-0.55f, 0.55f}) {
        auto& stool = base.CreateChild("Stool");
        stool.transform().LocalPosition({x, 0.f, 0.f});
        block(stool, "Leg", {0.f, 0.22f, 0.f}, {0.12f, 0.44f, 0.12f}, wood, assets::CylinderMesh());
        block(stool, "Seat", {0.f, 0.47f, 0.f}, {0.44f, 0.08f, 0.44f}, seat, assets::CylinderMesh());
        chairs.push_back(&stool);
    }
    auto& bench = base.CreateChild("LongChair");
    for (float x : {-0.85f, 0.85f})
        for (float z : {-0.2f, 0.2f}) block(bench, "Leg", {x, 0.18f, z}, {0.07f, 0.36f, 0.07f}, wood);
    block(bench, "Frame", {0.f, 0.4f, 0.f}, {1.95f, 0.1f, 0.55f}, wood);
    block(bench, "Cushion", {0.f, 0.5f, 0.f}, {1.85f, 0.12f, 0.5f}, seat);
    block(bench, "Bolster", {-0.82f, 0.6f, 0.f}, {0.16f, 0.16f, 0.48f}, {0.98f, 0.9f, 0.75f, 1.f},
          assets::CylinderMesh())
        ->transform()
        .LocalEulerAngles({90.f, 0.f, 0.f});
    bench.SetActive(false);
    auto& u = base.AddComponent<upgradeBaseDeco>();
    u.longchair = &bench;
    u.chair = chairs;
    return base;
}

}  // namespace

const char* ItemTag(int item) {
    if (item < 0 || item >= 16) return "Untagged";
    switch (Specs()[size_t(item)].mount) {
        case Mount::Floor:
            return "ground";
        case Mount::Table:
            return "intable";
        default:
            return "wall";
    }
}

engine::Template PanelModelTemplate(int item) {
    return [item](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
        auto& wrap = parent ? parent->CreateChild("PanelModel") : scene.CreateObject("PanelModel");
        // About a third of a unit across: the cell poses scale it to a cell.
        wrap.transform().LocalScale(glm::vec3(0.32f / assets::FurnitureExtent(item)));
        auto& piece = assets::BuildFurniture(scene, &wrap, item);
        // The ceiling lamp's cell looks up at it steeply; a quarter of that turn is enough.
        piece.transform().LocalEulerAngles({item == 8 ? -85.f : 0.f, PanelYaw(item), 0.f});
        piece.transform().LocalPosition({0.f, PanelLift(item), 0.f});
        SetLayerDeep(wrap, kUILayer);
        return wrap;
    };
}

engine::Template RoomModelTemplate(int item) {
    return [item](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
        return assets::BuildFurniture(scene, parent, item);
    };
}

engine::Template SpawnEffectTemplate() {
    return [](engine::Scene& scene, engine::GameObject* parent) -> engine::GameObject& {
        auto& o = parent ? parent->CreateChild("SpawnFX") : scene.CreateObject("SpawnFX");
        auto& ps = o.AddComponent<engine::ParticleSystem>();
        ps.main.playOnAwake = true;
        ps.main.duration = 0.6f;
        ps.main.startLifetime = 1.f;
        ps.main.startSpeed = 2.6f;
        ps.main.startSize = 0.14f;
        ps.main.startColor = {1.f, 0.84f, 0.35f, 1.f};
        ps.main.gravityModifier = 0.25f;
        ps.burstCount = 48;
        ps.rateOverTime = 20.f;
        ps.shape = engine::ParticleShape::Sphere;
        ps.shapeRadius = 0.4f;
        // One burst per claim: gone once its last particle is (0.6 s of emission, 1 s of life).
        o.AddComponent<AutoDestroy>();
        return o;
    };
}

void BuildRoomItems(engine::Scene& scene, engine::GameObject& room, GameSceneRefs& refs) {
    BgController::Parts parts;
    auto& upgrade = room.CreateChild("Upgrade");
    for (int i = 0; i < 16; ++i) parts.items.push_back(&Item(scene, upgrade, i, refs));
    auto& markers = room.CreateChild("Markers");
    for (int i = 0; i < 16; ++i) Marker(markers, i, parts);
    auto& poses = room.CreateChild("DecoNew");
    for (int i = 0; i < 16; ++i) CloseUpPose(poses, i);
    auto& base = BaseDecoration(room);

    auto& bg = room.AddComponent<BgController>();
    bg.Upgrade = &upgrade;
    bg.rootUpgrade = &upgrade.transform();
    bg.mesh = &markers;
    bg.basedeco = &base;
    bg.cam = refs.camera;
    if (refs.roomPose) bg.view = bg.currentView = &refs.roomPose->transform();
    bg.speed = 2.f;
    bg.SetParts(std::move(parts));
    refs.decoration = &bg;
    refs.upgrade = &upgrade;
    refs.markers = &markers;
    refs.baseDeco = &base;
    refs.decoNew = &poses;
}

}  // namespace decant
