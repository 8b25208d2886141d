// The move controller: taps through the main camera's ray, lift, switch, refuse, the pour
// animation, and the scripted tutorials of the first levels.
#include <algorithm>
#include <limits>
#include <string>

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "puzzle/board_assist.h"
#include "puzzle/board_rules.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/tube.h"
#include "puzzle/tutorial_rules.h"
#include "save/prefs_utils.h"
#include "sound/sound_manager.h"

namespace decant {
namespace {

void Play(const char* clip) {
    if (SoundManager::Instance) SoundManager::Instance->PlayOneShot(clip);
}

// The tutorials teach the first levels once: a replay or the daily puzzle plays without them.
tutorial::Tutorial CurrentTutorial() {
    // With no LevelManager the board kind is unknown, and the saved progress alone decides the
    // tutorial.
    if (LevelManager::Instance && LevelManager::Instance->Choice().kind != BoardKind::Progress)
        return tutorial::Tutorial::None;
    return tutorial::For(PrefsUtils::checkmode(), PrefsUtils::CurrentModeLevel(), PrefsUtils::Mode());
}

// The daily board plays as a level past every free-pour level.
constexpr int kDailyPlayLevel = 1000;

}  // namespace

// Index is the lowest slot that has to pour out, 0 being the bottom, so the deeper the layer, the
// steeper the tilt: emptying from slot 0 needs 90 degrees, while slot 3 falls to the default and
// needs 36. The offset places the tilted tube relative to the target.
LevelManager::PourPose LevelManager::PourPoseFor(int index) {
    switch (index) {
        case 0:
            return {90.f, {1.35f, 3.125f}};
        case 1:
            return {70.f, {1.45f, 2.675f}};
        case 2:
            return {50.f, {1.25f, 2.225f}};
        default:
            return {36.f, {1.1f, 1.9f}};
    }
}

int LevelManager::CurrentLevel() const {
    switch (board_.kind) {
        case BoardKind::Replay:
            return board_.level;
        case BoardKind::Daily:
            return kDailyPlayLevel;
        case BoardKind::Progress:
            break;
    }
    return PrefsUtils::CurrentModeLevel();
}

// Compares pointers only and gives -1 for a tube that is not on the current board, which callers
// use to reject strangers.
int LevelManager::TubeIndex(const Tube* t) const {
    auto it = std::find(tubes.begin(), tubes.end(), t);
    return it == tubes.end() ? -1 : static_cast<int>(it - tubes.begin());
}

void LevelManager::Update() {
    // The kept tap is older than any tap of this frame, so it has to be played first.
    TakeKeptTap();
    auto& input = scene().input();
    if (!input.GetMouseButtonDown(0)) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Ray ray = cam->ScreenPointToRay(input.mousePosition());
    auto hit = engine::Physics::Raycast(scene(), ray, std::numeric_limits<float>::infinity(), layerMask);
    if (!hit) return;
    Tube* tapped = hit->collider->GetComponent<Tube>();
    if (!tapped || TubeIndex(tapped) < 0) return;
    const bool pouring = GameManager::Instance && GameManager::Instance->state() == SessionState::Pouring;
    // There is room for one kept tap: a later tap during the same wait replaces the earlier one.
    // This test comes before BoardRefusal, so a tap made during a pour is kept and not refused.
    if (pouring || MakingRoom()) {
        // A fast player need not wait for the pour: the tap is taken when it ends.
        keptTap_ = tapped;
        // The ray is kept with the tube because StartPour works out the pouring position from its
        // origin.
        keptRay_ = ray;
        // The load number lets TakeKeptTap discard the tap if another board has been loaded in the
        // meantime.
        keptLoad_ = loads_;
        engine::Log::Info("LevelManager: tap on tube " + std::to_string(TubeIndex(tapped)) +
                          " kept: it is taken when the " + (pouring ? "pour" : "board's move") + " ends");
        return;
    }
    if (GameManager::Instance) {
        if (std::string why = GameManager::Instance->BoardRefusal(); !why.empty()) {
            engine::Log::Info("LevelManager: tap on tube " + std::to_string(TubeIndex(tapped)) +
                              " refused: " + why);
            return;
        }
    }
    Tapped(tapped, ray);
}

// Fresh and kept taps both end here. Whether a tube is already selected decides if the tap picks a
// source or names a target.
void LevelManager::Tapped(Tube* tapped, const engine::Ray& ray) {
    if (BoardAssist::Instance) BoardAssist::Instance->ClearHint();
    if (!selectTube)
        FirstTap(tapped);
    else
        SecondTap(tapped, ray);
}

// Runs at the start of each Update and either waits, drops the tap or plays it. It waits while the
// board makes room or a pour runs, and drops the tap when the board was reloaded or the session is
// in any state but Playing.
void LevelManager::TakeKeptTap() {
    Tube* t = keptTap_.Get();
    if (!t) return;
    if (keptLoad_ != loads_ || TubeIndex(t) < 0) {
        keptTap_ = {};
        return;
    }
    if (MakingRoom()) return;
    if (GameManager::Instance) {
        const SessionState st = GameManager::Instance->state();
        if (st == SessionState::Pouring) return;
        if (st != SessionState::Playing) {
            engine::Log::Info("LevelManager: the kept tap on tube " + std::to_string(TubeIndex(t)) +
                              " is dropped: " + GameManager::Instance->BoardRefusal());
            keptTap_ = {};
            return;
        }
    }
    // Cleared before it is played, otherwise the next frame would play the same tap again.
    keptTap_ = {};
    Tapped(t, keptRay_);
}

// Lift and PutDown shift the height by the same amount relative to where the tube is, so they must
// be called in pairs; an extra call would leave the tube off its place.
void LevelManager::Lift(Tube* t) {
    auto p = t->transform().LocalPosition();
    t->transform().LocalPosition({p.x, p.y + up, p.z});
    t->SetShadowUp();
}

void LevelManager::PutDown(Tube* t) {
    auto p = t->transform().LocalPosition();
    t->transform().LocalPosition({p.x, p.y - up, p.z});
    t->SetShadowDown();
}

// Ends the selection as well as the lift, so the next tap counts as a first tap.
void LevelManager::Refuse() {
    if (selectTube) PutDown(selectTube);
    selectTube = nullptr;
    Play("merge_failed");
}

void LevelManager::FirstTap(Tube* tapped) {
    // An undo of the pour that follows gives back the tutorial as it stood before this tap.
    liftStep_ = stepTut;
    // The step and the hand have to be saved before FirstTapGate, because Apply overwrites both.
    liftHand_ = tutTap && tutTap->activeSelf();
    liftHandAt_ = tutTap ? tutTap->transform().Position() : glm::vec3(0.f);
    selectTube = tapped;
    if (!FirstTapGate(TubeIndex(tapped))) {
        selectTube = nullptr;
        return;
    }
    // The gate has already applied its answer here, so the tutorial step may have changed even
    // though nothing stays selected.
    if (tapped->IsNone()) {
        selectTube = nullptr;
        return;
    }
    Lift(tapped);
    Play("ConnectingPeople");
}

// The checks run from the strictest to the pour itself: tutorial, mode 3, same tube, switch of
// source, full target. If the tutorial turns the tap down, the source stays lifted and selected.
void LevelManager::SecondTap(Tube* d, const engine::Ray& ray) {
    Tube* s = selectTube;
    if (!SecondTapGate(TubeIndex(d), TubeIndex(s))) return;
    const int mode = PrefsUtils::Mode();
    if (mode == 3 && rules::Mode3Refuses(*s->tubeColors, *d->tubeColors)) {
        Refuse();
        return;
    }
    // Up to this level a pour is allowed even where CheckFill says no; past it such a tap changes
    // the selection instead.
    const bool freePour = CurrentLevel() <= rules::FreePourLimit(mode);
    if (d == s) {
        if (!freePour) {
            Refuse();
            return;
        }
        // A pour onto itself moves nothing: the tube just goes back down.
        PutDown(s);
        selectTube = nullptr;
        return;
    }
    // The lift passes from the old source to the tapped tube, which becomes the source for the
    // next tap, with no failure sound.
    if (!s->CheckFill(*d) && !freePour) {
        PutDown(s);
        Lift(d);
        selectTube = d;
        return;
    }
    // A free pour into a full tube has nothing to move.
    if (rules::FreeSlots(*d->tubeColors) == 0) {
        Refuse();
        return;
    }
    StartPour(s, d, ray);
}

// Works out the pose and starts the tilt; no colour moves until OnTiltDone. The source must still
// be lifted on entry, since its resting place is derived from its lifted one.
void LevelManager::StartPour(Tube* s, Tube* d, const engine::Ray& ray) {
    if (BoardAssist::Instance) BoardAssist::Instance->BeforePour();
    const auto run = s->GetFillCount();
    // Only what fits leaves the source; the tilt follows the lowest layer that actually moves.
    const int moved = std::min(run.count, rules::FreeSlots(*d->tubeColors));
    // Example: a run of 3 layers starting at slot 1 with 2 free slots in the target gives moved =
    // 2 and index = 1 + (3 - 2) = 2, so the tube tilts by 50 degrees.
    const int index = run.index + (run.count - moved);

    const glm::vec3 sp = s->transform().Position();
    const glm::vec3 dp = d->transform().Position();
    // True puts the source to the left of the target. The two comparisons differ only when both
    // tubes share an x: in a column left of zero the source hangs on the right, otherwise on the
    // left, so it leans in towards the middle.
    const bool right = sp.x < 0.f ? sp.x < dp.x : sp.x <= dp.x;
    PourPose pose = PourPoseFor(index);
    // Targets with a larger z need more height: z = 1 adds 0.25, z = 2 adds 0.6.
    pose.offset.y += dp.z < 1.5f ? dp.z * 0.25f : dp.z * 0.3f;

    PourContext ctx;
    ctx.source = s;
    ctx.tube = d;
    ctx.fillCount = moved;
    // The source is lifted at this point, so the lift is taken off to get the place it returns to.
    ctx.sepos = sp - glm::vec3(0.f, up, 0.f);
    // Both callbacks compare this with loads_ and stop if another board was loaded while the tube
    // was moving.
    ctx.level = loads_;
    s->SetFxDir(right ? 1 : -1);

    // The pouring x: where the ray from the camera towards the target passes at the target's depth
    // in front of the board.
    const glm::vec3 o = ray.origin;
    const glm::vec3 toward = dp - o;
    const float len = glm::length(toward);
    const glm::vec3 dir = len > 0.f ? toward / len : glm::vec3(0.f, 0.f, 1.f);
    // Example: with the camera at (0, 0, -10) and the target at (3, 0, 0), the direction's x is
    // about 0.287 and the distance to the point at z = -1 about 9.49, so px is about 2.73 rather
    // than 3.
    const float along = glm::length(o - glm::vec3(dp.x, dp.y, -1.f));
    const float px = (o + dir * along).x;
    const glm::vec3 p =
        UnderCeiling(*s, {right ? px - pose.offset.x : px + pose.offset.x, dp.y + pose.offset.y, -0.76f},
                     right ? -pose.angle : pose.angle);
    ctx.dis = glm::length(sp - p);
    // The time grows with the distance, but a distance over 10 counts as 10, so the duration stays
    // below 0.77.
    ctx.duration = std::clamp(ctx.dis, 0.f, 10.f) / 13.f;

    if (GameManager::Instance) GameManager::Instance->PourStarted();
    ++pours;
    if (s->shadow) s->shadow->SetActive(false);
    s->SetReComplete(-1);

    auto& tw = scene().tweens();
    auto& tr = s->transform();
    // The three tweens share one duration and end together, so only the rotation carries the
    // callback. The context is captured by value because it outlives this call.
    tw.RotateLocal(tr, {0.f, 0.f, right ? -pose.angle : pose.angle},
                   {.duration = ctx.duration, .ease = engine::Ease::OutQuad, .onComplete = [this, ctx] {
                        OnTiltDone(ctx);
                    }});
    tw.Move(tr, p, {.duration = ctx.duration, .ease = engine::Ease::OutQuad});
    tw.Scale(tr, glm::vec3(0.65f), {.duration = ctx.duration, .ease = engine::Ease::OutQuad});
}

void LevelManager::OnTiltDone(const PourContext& ctx) {
    Tube* s = ctx.source.Get();
    Tube* d = ctx.tube.Get();
    if (ctx.level != loads_ || !s || !d) return;
    // Read before SendColor changes the target, because AimStream needs the fill level from before
    // the pour.
    const float fillBefore = d->grassFill ? d->grassFill->material().GetFloat("_FillAmount") : 0.f;
    const int moved = s->SendColor(*d);
    if (moved > 0) AimStream(*s, *d, fillBefore);
    // The tube holds its tilt for half a unit of time per moved layer, so 3 layers wait 1.5. With
    // nothing moved it goes back at once.
    const float delay = static_cast<float>(moved) * 0.5f;
    auto& tw = scene().tweens();
    auto& tr = s->transform();
    tw.Move(tr, ctx.sepos, {.duration = ctx.duration, .delay = delay, .ease = engine::Ease::InOutQuad});
    tw.Scale(tr, glm::vec3(0.7f),
             {.duration = ctx.duration, .delay = delay, .ease = engine::Ease::InOutQuad});
    tw.RotateLocal(tr, glm::vec3(0.f),
                   {.duration = ctx.duration,
                    .delay = delay,
                    .ease = engine::Ease::InOutQuad,
                    .onComplete = [this, ctx] { OnReturnDone(ctx); }});
}

void LevelManager::OnReturnDone(const PourContext& ctx) {
    Tube* s = ctx.source.Get();
    Tube* d = ctx.tube.Get();
    if (ctx.level != loads_ || !s || !d) return;
    if (GameManager::Instance && GameManager::Instance->IsWin()) return;
    // Comes before CheckWin, which hides the hand on a win; the other way round the tutorial could
    // show it again.
    TutorialPourFinished(TubeIndex(d));
    if (s->shadow) s->shadow->SetActive(true);
    s->SetShadowDown();
    // Passing the target makes the completion effect play for the tube just poured into, not for
    // tubes that were complete before.
    CheckWin(d);
    if (GameManager::Instance) GameManager::Instance->PourEnded();
    // The source stayed selected for the whole pour. Clearing it makes the next tap, a kept one
    // included, a first tap.
    selectTube = nullptr;
    if (BoardAssist::Instance) BoardAssist::Instance->AfterPour();
}

// ---- tutorials --------------------------------------------------------------------------------

void LevelManager::HandTo(int t, bool prime) {
    if (!tutTap || t < 0 || t >= static_cast<int>(tubes.size())) return;
    glm::vec3 p = tubes[t]->transform().Position();
    if (prime) p.x -= 0.15f;
    tutTap->transform().Position(p);
}

void LevelManager::ShowHand(bool show) {
    if (tutTap) tutTap->SetActive(show);
}

// A negative handTo or an unset showHand leaves the hand as it is, but the step is written every
// time. The gates apply the answer before looking at accept, so a refused tap's answer must carry
// a valid step too.
void LevelManager::Apply(const tutorial::Answer& a) {
    if (a.handTo >= 0) HandTo(a.handTo, a.prime);
    if (a.showHand) ShowHand(*a.showHand);
    stepTut = a.step;
}

bool LevelManager::FirstTapGate(int t) {
    const tutorial::Answer a = tutorial::FirstTap(CurrentTutorial(), stepTut, t);
    Apply(a);
    return a.accept;
}

bool LevelManager::SecondTapGate(int t, int source) {
    const tutorial::Answer a = tutorial::SecondTap(CurrentTutorial(), stepTut, t, source);
    Apply(a);
    return a.accept;
}

// Finds the first tube from index 1 on that holds any colour, as the tutorial's next candidate.
// Tube 0 is left out, and next stays -1 when the others are all empty.
void LevelManager::TutorialPourFinished(int target) {
    int next = -1;
    for (int i = 1; i < static_cast<int>(tubes.size()) && next < 0; ++i)
        for (int32_t c : *tubes[static_cast<size_t>(i)]->tubeColors)
            if (c != 0) next = i;
    Apply(tutorial::PourFinished(CurrentTutorial(), stepTut, target, next));
}

}  // namespace decant
