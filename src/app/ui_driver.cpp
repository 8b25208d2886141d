/*
 * Finds things on the screen and taps them through the scene's input queue. BoardView reads the
 * level and game managers afresh on each call, and gives an empty or negative answer when the one
 * it needs is null. Finger turns a button name or tube index into a screen point, queues the press
 * at once and keeps the point, so that the next Step can queue the release.
 */
#include "app/ui_driver.h"

#include <cmath>

#include "app/scene/scene_refs.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/tube.h"
#include "save/prefs_utils.h"

namespace decant {

ButtonTarget FindButton(engine::Scene& scene, std::string_view objectName) {
    for (engine::UIElement* e : scene.ui().DrawList()) {
        auto* b = dynamic_cast<engine::Button*>(e);
        if (!b || b->gameObject().Name() != objectName) continue;
        ButtonTarget t{PressCheck::Ok, b->Rect().Center()};
        // The hit test asks what a press at the centre would really reach, so a button covered by
        // a panel is Refused even though it is enabled.
        if (!b->interactable || !b->enabled() || scene.ui().HitTest(t.point) != b)
            t.check = PressCheck::Refused;
        return t;
    }
    return {};
}

BoardView::BoardView(const GameSceneRefs& refs) : lm_(refs.levelManager), gm_(refs.gameManager) {}

int BoardView::TubeCount() const {
    return lm_ ? static_cast<int>(lm_->tubes.size()) : 0;
}

Board BoardView::Colours() const {
    Board b;
    if (lm_)
        for (const Tube* t : lm_->tubes) b.push_back(*t->tubeColors);
    return b;
}

Board BoardView::Require() const {
    return lm_ ? ToBoard(lm_->require) : Board{};
}

bool BoardView::Lifted(int tube) const {
    return lm_ && tube >= 0 && tube < TubeCount() && lm_->selectTube == lm_->tubes[tube];
}

int BoardView::HandTube() const {
    const engine::GameObject* hand = lm_ ? lm_->tutTap : nullptr;
    if (!hand || !hand->activeInHierarchy()) return -1;
    glm::vec3 h = hand->transform().Position() + glm::vec3(0.15f, 0.f, 0.f);
    int best = -1;
    float bestD = 1e9f;
    for (size_t i = 0; i < lm_->tubes.size(); ++i) {
        glm::vec3 p = lm_->tubes[i]->transform().Position();
        // Height counts a tenth as much as distance in the x-z plane: a tube 1 unit aside scores
        // 1.0, one 2 units higher scores 0.2 and wins. On a tie the lower index stays.
        float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(h.x, h.z)) + std::abs(p.y - h.y) * 0.1f;
        if (d < bestD) bestD = d, best = static_cast<int>(i);
    }
    return best;
}

bool BoardView::Pouring() const {
    return lm_ && lm_->isMove();
}

bool BoardView::Won() const {
    return gm_ && gm_->IsWin();
}

bool BoardView::Held() const {
    return gm_ && gm_->IsWait();
}

uint64_t BoardView::Loads() const {
    return lm_ ? lm_->LoadCount() : 0;
}

rules::RuleSet BoardView::Rules() const {
    return {PrefsUtils::checkmode(), PrefsUtils::Mode()};
}

std::optional<glm::vec2> BoardView::TubePoint(int i) const {
    engine::Camera* cam = engine::Camera::main();
    if (!lm_ || !cam || i < 0 || i >= TubeCount()) return std::nullopt;
    // Aim at the middle of the glass, where the collider is sure to be.
    glm::vec3 p = lm_->tubes[i]->transform().TransformPoint({0.f, 1.f, 0.f});
    glm::vec3 s = cam->WorldToScreenPoint(p);
    // A point at or behind the camera has no usable screen position.
    if (s.z <= 0.f) return std::nullopt;
    return glm::vec2(s.x, s.y);
}

BoardGate BoardView::Gate() const {
    if (!Present()) return {false, "no board in the scene"};
    std::string why = gm_->BoardRefusal();
    // Braced initialisers are evaluated left to right, so the text is tested for emptiness before
    // it is moved away.
    return {why.empty(), std::move(why)};
}

bool Finger::Press(std::string_view button) {
    auto p = scene_.ui().ButtonPoint(button);
    if (!p) return false;
    Tap(*p);
    return true;
}

bool Finger::TapTube(const BoardView& board, int i) {
    auto p = board.TubePoint(i);
    if (!p) return false;
    Tap(*p);
    return true;
}

void Finger::Tap(glm::vec2 p) {
    Down(p);
    up_ = p;
}

void Finger::Down(glm::vec2 p) {
    scene_.input().QueuePointerDown(p);
}

// Run it before the frame's new taps; called after Tap in the same frame, it would queue press and
// release together.
void Finger::Step() {
    if (!up_) return;
    scene_.input().QueuePointerUp(*up_);
    up_.reset();
}

}  // namespace decant
