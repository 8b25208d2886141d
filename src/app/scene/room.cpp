// The room of the home view: floor, walls, a window, a rug and a sofa, the room character, and on
// the camera the moves between room and board and the hand-steered room view.
#include <glm/glm.hpp>

#include "app/assets/assets.h"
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
    f.transform().LocalScale(glm::vec3(1.5f));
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

    // Local frame: x right, y up (the eye at 0), z away from the eye. The room is 10 x 10.
    const float floorY = -5.f;
    const float depth = 12.f;  // from the eye to the back wall
    glm::vec4 floorC{0.78f, 0.6f, 0.44f, 1.f};
    glm::vec4 wallC{0.96f, 0.9f, 0.8f, 1.f};
    glm::vec4 sideC{0.9f, 0.82f, 0.72f, 1.f};
    Block(room, "Floor", {0.f, floorY - 0.1f, depth - 5.f}, {12.f, 0.2f, 12.f}, floorC);
    Block(room, "BackWall", {0.f, floorY + 4.f, depth + 1.f}, {12.f, 8.f, 0.2f}, wallC);
    Block(room, "WallLeft", {-6.f, floorY + 4.f, depth - 5.f}, {0.2f, 8.f, 12.f}, sideC);
    Block(room, "WallRight", {6.f, floorY + 4.f, depth - 5.f}, {0.2f, 8.f, 12.f}, sideC);
    Block(room, "Skirting", {0.f, floorY + 0.15f, depth + 0.85f}, {12.f, 0.3f, 0.1f},
          {0.6f, 0.45f, 0.32f, 1.f});

    // The window on the back wall: frame, sky, cross bars.
    auto& window = room.CreateChild("Window");
    window.transform().LocalPosition({-2.2f, floorY + 4.6f, depth + 0.85f});
    glm::vec4 frameC{0.98f, 0.98f, 0.96f, 1.f};
    Block(window, "Frame", {0.f, 0.f, 0.f}, {3.2f, 2.6f, 0.1f}, frameC);
    Block(window, "Sky", {0.f, 0.f, -0.06f}, {2.9f, 2.3f, 0.05f}, {0.55f, 0.78f, 0.96f, 1.f});
    Block(window, "BarV", {0.f, 0.f, -0.1f}, {0.1f, 2.3f, 0.05f}, frameC);
    Block(window, "BarH", {0.f, 0.f, -0.1f}, {2.9f, 0.1f, 0.05f}, frameC);
    Block(window, "Sill", {0.f, -1.35f, -0.15f}, {3.5f, 0.15f, 0.4f}, frameC);

    // Props that would stand between the camera and the board: hidden while the board shows.
    auto& props = room.CreateChild("RoomProps");
    Block(props, "Rug", {0.5f, floorY + 0.02f, depth - 4.f}, {5.f, 0.04f, 3.2f}, {0.42f, 0.62f, 0.58f, 1.f});
    auto& sofa = props.CreateChild("Sofa");
    sofa.transform().LocalPosition({2.6f, floorY, depth - 0.6f});
    glm::vec4 sofaC{0.36f, 0.5f, 0.78f, 1.f};
    Block(sofa, "Seat", {0.f, 0.45f, 0.f}, {3.f, 0.5f, 1.1f}, sofaC);
    Block(sofa, "Back", {0.f, 1.1f, 0.45f}, {3.f, 1.0f, 0.25f}, sofaC);
    Block(sofa, "ArmL", {-1.5f, 0.75f, 0.f}, {0.3f, 0.7f, 1.1f}, sofaC);
    Block(sofa, "ArmR", {1.5f, 0.75f, 0.f}, {0.3f, 0.7f, 1.1f}, sofaC);
    Block(props, "Plant", {-4.6f, floorY + 0.5f, depth - 0.5f}, {0.6f, 1.0f, 0.6f}, {0.7f, 0.42f, 0.3f, 1.f},
          assets::CylinderMesh());
    Block(props, "Leaves", {-4.6f, floorY + 1.5f, depth - 0.5f}, {1.1f, 1.2f, 1.1f},
          {0.36f, 0.66f, 0.38f, 1.f}, assets::SphereMesh());
    Figure(scene, props, {-1.6f, floorY, depth - 2.2f});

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

    auto& touch = refs.cameraObject->AddComponent<engine::TouchCamera>();
    glm::vec3 reach{3.f, 1.5f, 4.f};
    touch.boundsMin = glm::min(eye - reach, eye + reach);
    touch.boundsMax = glm::max(eye - reach, eye + reach);
}

}  // namespace decant
