#include "app/ui_driver.h"

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/tube.h"

namespace decant {

ButtonTarget FindButton(engine::Scene& scene, std::string_view objectName) {
    for (engine::UIElement* e : scene.ui().DrawList()) {
        auto* b = dynamic_cast<engine::Button*>(e);
        if (!b || b->gameObject().Name() != objectName) continue;
        ButtonTarget t{PressCheck::Ok, b->Rect().Center()};
        if (!b->interactable || !b->enabled() || scene.ui().HitTest(t.point) != b)
            t.check = PressCheck::Refused;
        return t;
    }
    return {};
}

std::optional<glm::vec2> TubeScreenPoint(int i) {
    LevelManager* lm = LevelManager::Instance;
    engine::Camera* cam = engine::Camera::main();
    if (!lm || !cam || i < 0 || i >= static_cast<int>(lm->tubes.size())) return std::nullopt;
    // Aim at the middle of the glass, where the collider is sure to be.
    glm::vec3 p = lm->tubes[i]->transform().TransformPoint({0.f, 1.f, 0.f});
    glm::vec3 s = cam->WorldToScreenPoint(p);
    if (s.z <= 0.f) return std::nullopt;
    return glm::vec2(s.x, s.y);
}

BoardGate BoardTakesTaps() {
    GameManager* gm = GameManager::Instance;
    LevelManager* lm = LevelManager::Instance;
    if (!gm || !lm) return {false, "no board in the scene"};
    std::string why = gm->BoardRefusal();
    return {why.empty(), std::move(why)};
}

void Finger::Tap(glm::vec2 p) {
    Down(p);
    up_ = p;
}

void Finger::Down(glm::vec2 p) {
    scene_.input().QueuePointerDown(p);
}

void Finger::Step() {
    if (!up_) return;
    scene_.input().QueuePointerUp(*up_);
    up_.reset();
}

}  // namespace decant
