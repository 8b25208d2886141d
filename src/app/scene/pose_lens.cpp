#include "app/scene/pose_lens.h"

#include <glm/glm.hpp>

namespace decant {
namespace {
// Where on the way from the room (0) to the board (1) the lens starts and ends its change: the
// room's own views (the hand pan, the close-ups, the overview) stay within the first quarter.
constexpr float kRoomEnd = 0.25f, kBoardEnd = 0.9f;
}  // namespace

float PoseLens::FieldOfViewAt(glm::vec3 position) const {
    const float room = roomLens->fieldOfView, board = puzzleLens->fieldOfView;
    if (room == board) return room;
    const glm::vec3 a = roomLens->transform().Position(), b = puzzleLens->transform().Position();
    const float len2 = glm::dot(b - a, b - a);
    const float s = len2 > 0.f ? glm::dot(position - a, b - a) / len2 : 0.f;
    return room + (board - room) * glm::smoothstep(kRoomEnd, kBoardEnd, s);
}

void PoseLens::Update() {
    if (!camera || !roomLens || !puzzleLens) return;
    const float fov = FieldOfViewAt(camera->transform().Position());
    if (camera->fieldOfView != fov) camera->fieldOfView = fov;
}

}  // namespace decant
