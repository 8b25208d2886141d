// The room of the home view: floor, walls, ceiling, a window and a side table, the room character,
// the decoration items (room_items.cpp), and on the camera the moves between room and board and
// the hand-steered room view.
#include <glm/glm.hpp>

#include "app/assets/assets.h"
#include "app/scene/room_items.h"
#include "app/scene/screens.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/touch_camera.h"
#include "shell/camera_transition.h"

namespace decant {
namespace {

// The flight between the two poses takes about this long.
constexpr float kFlightSeconds = 1.f;

engine::GameObject& Block(engine::GameObject& parent, const char* name, glm::vec3 at, glm::vec3 size,
                          glm::vec4 colour, engine::MeshPtr mesh = assets::BoxMesh()) {
    auto& o = parent.CreateChild(name);
    o.transform().LocalPosition(at);
    o.transform().LocalScale(size);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterials = {assets::LitMaterial(colour)};
    return o;
}

// The room's character: the same friendly figure as beside the board, a little bigger. Hidden
// with the rest of the room props while the board shows.
void Figure(engine::Scene& scene, engine::GameObject& parent, glm::vec3 at) {
    auto& f = parent.CreateChild("RoomCharacter");
    f.transform().LocalPosition(at);
    f.transform().LocalEulerAngles({0.f, 20.f, 0.f});
    f.transform().LocalScale(glm::vec3(1.3f));
    assets::BuildCharacter(scene, &f);
}

}  // namespace

void BuildRoom(engine::Scene& scene, GameSceneRefs& refs) {
    // The room stands in front of the room pose, built in its frame (turned about y only), so it
    // fills the home view wherever the board sits.
    glm::vec3 eye{0.f, 6.f, -14.f};
    float yaw = 0.f;
    if (refs.roomPose) {
        eye = refs.roomPose->transform().Position();
        yaw = refs.roomPose->transform().EulerAngles().y;
    }
    auto& room = scene.CreateObject("Room");
    room.transform().Position(eye);
    room.transform().EulerAngles({0.f, yaw, 0.f});
    refs.room = &room;

    // Local frame: x right, y up (the eye at 0), z away from the eye. The room is 10.8 wide and
    // 17 deep, so the back wall fills the portrait view and the floor shows from z = 5.5 on.
    const float floorY = -5.f;
    const float back = 17.f;     // the back wall
    const float half = 5.4f;     // the side walls
    const float ceiling = 2.5f;  // the ceiling shows as a band at the top
    const glm::vec4 floorC{0.8f, 0.62f, 0.45f, 1.f};
    const glm::vec4 wallC{0.97f, 0.91f, 0.82f, 1.f};
    const glm::vec4 sideC{0.92f, 0.84f, 0.74f, 1.f};
    const glm::vec4 trimC{0.62f, 0.46f, 0.33f, 1.f};
    const float span = back - 1.f;
    Block(room, "Floor", {0.f, floorY - 0.1f, 1.f + span / 2}, {2 * half + 0.4f, 0.2f, span}, floorC);
    for (int i = 0; i < 11; ++i)  // floor boards
        Block(room, "Board", {-half + 0.5f + i * 1.f, floorY + 0.001f, 1.f + span / 2}, {0.02f, 0.002f, span},
              {0.7f, 0.52f, 0.37f, 1.f});
    Block(room, "BackWall", {0.f, (floorY + ceiling) / 2, back + 0.1f},
          {2 * half + 0.4f, ceiling - floorY, 0.2f}, wallC);
    Block(room, "Wainscot", {0.f, floorY + 0.9f, back - 0.01f}, {2 * half, 1.8f, 0.02f},
          {0.86f, 0.9f, 0.84f, 1.f});
    Block(room, "Rail", {0.f, floorY + 1.82f, back - 0.03f}, {2 * half, 0.06f, 0.05f}, trimC);
    // Lit from below by nothing: it glows a little so it reads as a pale ceiling, not a shadow.
    auto& ceilingObj =
        Block(room, "Ceiling", {0.f, ceiling + 0.1f, 1.f + span / 2}, {2 * half + 0.4f, 0.2f, span}, wallC);
    ceilingObj.GetComponent<engine::MeshRenderer>()->material().SetFloat("_Emission", 0.55f);
    for (float x : {-half - 0.1f, half + 0.1f})
        Block(room, x < 0 ? "WallLeft" : "WallRight", {x, (floorY + ceiling) / 2, 1.f + span / 2},
              {0.2f, ceiling - floorY, span}, sideC);
    Block(room, "Skirting", {0.f, floorY + 0.12f, back - 0.04f}, {2 * half, 0.24f, 0.06f}, trimC);

    // The window on the back wall, above where the sofa goes: frame, sky, cross bars, curtains.
    auto& window = room.CreateChild("Window");
    window.transform().LocalPosition({1.4f, floorY + 3.8f, back - 0.06f});
    const glm::vec4 frameC{0.98f, 0.98f, 0.96f, 1.f};
    Block(window, "Frame", {0.f, 0.f, 0.f}, {2.9f, 2.3f, 0.1f}, frameC);
    Block(window, "Sky", {0.f, 0.f, -0.06f}, {2.6f, 2.f, 0.05f}, {0.55f, 0.78f, 0.96f, 1.f});
    Block(window, "Hills", {0.f, -0.75f, -0.08f}, {2.6f, 0.5f, 0.02f}, {0.56f, 0.76f, 0.5f, 1.f});
    Block(window, "BarV", {0.f, 0.f, -0.1f}, {0.08f, 2.f, 0.05f}, frameC);
    Block(window, "BarH", {0.f, 0.1f, -0.1f}, {2.6f, 0.08f, 0.05f}, frameC);
    Block(window, "Sill", {0.f, -1.2f, -0.15f}, {3.2f, 0.12f, 0.36f}, frameC);
    for (float x : {-1.65f, 1.65f})
        Block(window, "Curtain", {x, 0.05f, -0.2f}, {0.5f, 3.f, 0.08f}, {0.9f, 0.56f, 0.46f, 1.f});
    Block(window, "CurtainRod", {0.f, 1.55f, -0.22f}, {4.f, 0.05f, 0.05f}, trimC);

    // A small side table that is always there: the table lamp goes on it.
    auto& side = room.CreateChild("SideTable");
    side.transform().LocalPosition({-0.5f, floorY, 16.45f});
    Block(side, "Top", {0.f, 0.6f, 0.f}, {0.62f, 0.05f, 0.62f}, {0.55f, 0.36f, 0.22f, 1.f},
          assets::CylinderMesh());
    Block(side, "Stem", {0.f, 0.3f, 0.f}, {0.07f, 0.58f, 0.07f}, {0.4f, 0.26f, 0.17f, 1.f},
          assets::CylinderMesh());
    Block(side, "Foot", {0.f, 0.02f, 0.f}, {0.36f, 0.04f, 0.36f}, {0.4f, 0.26f, 0.17f, 1.f},
          assets::CylinderMesh());

    // The decoration items, their markers, the base decoration and the close-up poses.
    BuildRoomItems(scene, room, refs);

    // Props that would stand between the camera and the board: hidden while the board shows.
    auto& props = room.CreateChild("RoomProps");
    Figure(scene, props, {-0.85f, floorY, 12.3f});

    // The camera: moves between the poses, and the room view steered by hand within the room.
    if (!refs.cameraObject) return;
    auto& ct = refs.cameraObject->AddComponent<cameraTransition>();
    refs.transition = &ct;
    if (refs.roomPose) ct.views.push_back(&refs.roomPose->transform());
    if (refs.puzzlePose) ct.views.push_back(&refs.puzzlePose->transform());
    if (ct.views.size() == 2) {
        float d = glm::distance(ct.views[0]->Position(), ct.views[1]->Position());
        ct.transitionSpeed = d > 0.f ? d / kFlightSeconds : 1.f;
    }
    ct.character = refs.character;
    ct.Tube = refs.board;
    ct.DecoDisable = {&props};
    ct.DecoNew = refs.decoNew;
    cameraTransition::Parts ctParts;
    if (refs.decoNew)
        for (const auto& pose : refs.decoNew->Children()) ctParts.closeUps.push_back(&pose->transform());
    ct.SetParts(std::move(ctParts));
    ct.overviewPosition = eye;

    auto& touch = refs.cameraObject->AddComponent<engine::TouchCamera>();
    glm::vec3 reach{3.f, 1.5f, 4.f};
    touch.boundsMin = glm::min(eye - reach, eye + reach);
    touch.boundsMax = glm::max(eye - reach, eye + reach);
}

}  // namespace decant
