// What undo, the extra tube and hints need of the board: its colours as plain values, a snapshot
// before each pour and its exact return, and one more empty tube with the layout making room.
#include <algorithm>

#include "platform/log.h"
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
    b.reserve(tubes.size());
    for (const Tube* t : tubes) b.push_back(*t->tubeColors);
    return b;
}

BoardSnapshot LevelManager::TakeSnapshot() const {
    BoardSnapshot s;
    s.board = CurrentBoard();
    s.complete = complete;
    for (const Tube* t : tubes) s.ticks.push_back(TickOf(t));
    for (const Tube* t : requireTubes) s.requireTicks.push_back(TickOf(t));
    s.stepTut = liftStep_;
    s.handShown = liftHand_;
    s.handAt = liftHandAt_;
    return s;
}

void LevelManager::PutDownSelected() {
    if (!selectTube) return;
    PutDown(selectTube);
    selectTube = nullptr;
}

void LevelManager::RestoreSnapshot(const BoardSnapshot& s) {
    PutDownSelected();
    auto& tw = scene().tweens();
    for (size_t k = 0; k < tubes.size(); ++k) {
        Tube* t = tubes[k];
        // A tube added after the snapshot was empty then.
        std::vector<int32_t> want =
            k < s.board.size() ? s.board[k] : std::vector<int32_t>(t->tubeColors->size(), 0);
        if (*t->tubeColors == want) continue;
        const float before = FillOf(t);
        *t->tubeColors = std::move(want);  // in place: the level's arrays stay shared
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
    engine::GameObject* board = gameObject().ChildCount() > 0 ? &gameObject().Child(0) : &gameObject();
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

}  // namespace decant
