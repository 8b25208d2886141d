// What undo, the extra tube and hints need of the board: its colours as plain values, a snapshot
// before each pour and its exact return, and one more empty tube with the layout making room.
#include <algorithm>
#include <limits>

#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "puzzle/decorate.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/tube.h"
#include "save/prefs_utils.h"

namespace decant {
namespace {

constexpr float kUndoSeconds = 0.35f;
constexpr float kMakeRoomSeconds = 0.3f;

int TickOf(const Tube* t) {
    if (!t->tick || !t->tick->gameObject().activeSelf()) return -1;
    return t->tick->id;
}

float FillOf(const Tube* t) {
    return t->grassFill ? t->grassFill->material().GetFloat("_FillAmount") : 0.f;
}

}  // namespace

Board LevelManager::CurrentBoard() const {
    Board b;
    CurrentBoard(b);
    return b;
}

void LevelManager::CurrentBoard(Board& into) const {
    into.resize(tubes.size());
    for (size_t k = 0; k < tubes.size(); ++k) into[k] = *tubes[k]->tubeColors;
}

void LevelManager::TakeSnapshot(BoardSnapshot& s) const {
    CurrentBoard(s.board);
    s.complete = complete;
    s.ticks.clear();
    for (const Tube* t : tubes) s.ticks.push_back(TickOf(t));
    s.requireTicks.clear();
    for (const Tube* t : requireTubes) s.requireTicks.push_back(TickOf(t));
    s.stepTut = liftStep_;
    s.pours = pours;
    s.handShown = liftHand_;
    s.handAt = liftHandAt_;
}

void LevelManager::PutDownSelected() {
    if (!selectTube) return;
    PutDown(selectTube);
    selectTube = nullptr;
}

void LevelManager::RestoreSnapshot(const BoardSnapshot& s) {
    PutDownSelected();
    pours = s.pours;
    auto& tw = scene().tweens();
    for (size_t k = 0; k < tubes.size(); ++k) {
        Tube* t = tubes[k];
        // A tube added after the snapshot was empty then.
        const std::vector<int32_t>* saved = k < s.board.size() ? &s.board[k] : nullptr;
        const bool same = saved ? *t->tubeColors == *saved
                                : std::all_of(t->tubeColors->begin(), t->tubeColors->end(),
                                              [](int32_t v) { return v == 0; });
        if (same) continue;
        const float before = FillOf(t);
        // In place: the level's arrays stay shared.
        if (saved)
            *t->tubeColors = *saved;
        else
            std::fill(t->tubeColors->begin(), t->tubeColors->end(), 0);
        t->Init(true);
        if (!t->grassFill || !t->grassFake) continue;
        // Animated back: from the height it showed to the one of its restored layers.
        const float after = FillOf(t);
        for (auto* r : {t->grassFill, t->grassFake}) {
            r->material().SetFloat("_FillAmount", std::max(before, 0.f));
            tw.MaterialFloat(t->gameObject(), r->materialPtr(), "_FillAmount", after,
                             {.duration = kUndoSeconds, .ease = engine::Ease::OutQuad});
        }
    }
    complete = s.complete;
    for (size_t k = 0; k < tubes.size(); ++k) tubes[k]->SetReComplete(k < s.ticks.size() ? s.ticks[k] : -1);
    for (size_t j = 0; j < requireTubes.size(); ++j)
        requireTubes[j]->SetReComplete(j < s.requireTicks.size() ? s.requireTicks[j] : -1);
    stepTut = s.stepTut;
    if (tutTap) {
        tutTap->SetActive(s.handShown);
        if (s.handShown) tutTap->transform().Position(s.handAt);
    }
}

bool LevelManager::MakingRoom() const {
    return engine::Time::time() < layoutUntil_;
}

bool LevelManager::AddTube() {
    const int m = static_cast<int>(tubes.size()) + 1;
    if (m > kMaxTubes || tubes.empty() || tubeTemplates.empty()) return false;
    PutDownSelected();
    engine::GameObject* board = parts_.board ? parts_.board : &gameObject();
    int skin = PrefsUtils::CurrentTubeId();
    if (skin < 1 || skin > static_cast<int>(tubeTemplates.size())) skin = 1;
    Tube* t = TakeSpareTube(skin, *board);
    if (!t) {
        engine::GameObject& obj = scene().Instantiate(tubeTemplates[skin - 1], board);
        t = obj.GetComponent<Tube>();
        if (!t) return false;
        t->RecordFresh();
    }
    const size_t slots = tubes.front()->tubeColors->size();
    Data entry;
    entry._items = std::make_shared<std::vector<int32_t>>(slots, 0);
    leveData.data.push_back(entry);
    Data req;
    req._items = std::make_shared<std::vector<int32_t>>(slots, 0);
    require.push_back(req);
    t->tubeColors = entry._items;
    tubes.push_back(t);

    auto& tw = scene().tweens();
    for (int k = 0; k < m - 1; ++k)
        tw.MoveLocal(tubes[k]->transform(), BoardPosition(k, m),
                     {.duration = kMakeRoomSeconds, .ease = engine::Ease::InOutQuad});
    t->transform().LocalPosition(BoardPosition(m - 1, m));
    t->Init(true);
    const glm::vec3 scale = t->transform().LocalScale();
    t->transform().LocalScale(glm::vec3(0.01f));
    tw.Scale(t->transform(), scale, {.duration = kMakeRoomSeconds, .ease = engine::Ease::OutBack});
    layoutUntil_ = engine::Time::time() + kMakeRoomSeconds;
    engine::Log::Info("LevelManager: an extra tube joins the board (" + std::to_string(m) + " tubes)");
    return true;
}

// ---- pour feel --------------------------------------------------------------------------------

namespace {

// The world height of a liquid level `fill` (material units) in the tube's liquid mesh, as the
// liquid shader draws it.
float SurfaceY(const Tube& t, float fill) {
    if (!t.grassFill) return t.transform().Position().y;
    const auto& m = t.grassFill->material();
    const float bottom = m.HasProperty("_LiquidBottom") ? m.GetFloat("_LiquidBottom") : 0.f;
    const float scale = m.HasProperty("_LiquidScale") ? m.GetFloat("_LiquidScale") : 1.f;
    const glm::mat4 model = t.grassFill->transform().LocalToWorldMatrix();
    return (model * glm::vec4(0.f, bottom + std::max(fill, 0.f) * scale, 0.f, 1.f)).y;
}

}  // namespace

void LevelManager::AimStream(Tube& s, const Tube& d, float targetFillBefore) {
    engine::ParticleSystem* fx = s.fx;
    if (!fx) return;
    // Beads leave upwards at the start speed and fall for their whole lifetime. A pour of one layer
    // streams for only half a second, so they must land well within it: their flight is fitted so
    // that they end, kFlight seconds after leaving, where the target's liquid stood when the pour
    // began (the surface rises into them from there).
    constexpr float kFlight = 0.3f;
    const float drop = fx->transform().Position().y - SurfaceY(d, targetFillBefore);
    const float g = glm::length(fx->main.gravity);
    if (g <= 0.f || drop <= 0.f) return;
    fx->main.startLifetime = kFlight;
    const float modifier = 2.f * (drop + fx->main.startSpeed * kFlight) / (g * kFlight * kFlight);
    fx->main.gravityModifier = std::clamp(modifier, 0.5f, 15.f);
}

glm::vec3 LevelManager::UnderCeiling(const Tube& s, glm::vec3 place, float angle) const {
    engine::Camera* cam = engine::Camera::main();
    if (!pourCeiling || !cam) return place;
    const float ceiling = pourCeiling();
    const auto* box = s.GetComponent<engine::BoxCollider>();
    const glm::vec3 c = box ? box->center : glm::vec3(0.f, 1.25f, 0.f);
    const glm::vec3 half = box ? box->size * 0.5f : glm::vec3(0.65f, 1.35f, 0.65f);
    // The tube at its pouring pose, scaled to 0.65 and tilted about z: the corners of its outline.
    const glm::quat tilt = glm::quat(glm::radians(glm::vec3(0.f, 0.f, angle)));
    glm::vec3 corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] =
            tilt * (0.65f * (c + glm::vec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, 0.f)));
    for (int step = 0; step < 200; ++step) {
        float top = -std::numeric_limits<float>::infinity();
        for (const glm::vec3& k : corners) top = std::max(top, cam->WorldToScreenPoint(place + k).y);
        if (top <= ceiling) break;
        place.y -= 0.05f;
    }
    return place;
}

}  // namespace decant
