#include "puzzle/character.h"

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "puzzle/game_manager.h"

namespace decant {

void Character::Awake() {
    anim = GetComponentInChildren<engine::Animator>(engine::IncludeInactive::Yes);
}

void Character::Trigger(const char* name) {
    if (anim) anim->SetTrigger(name);
}

void Character::OnHello() {
    Trigger("waving");
}
void Character::OnWin() {
    Trigger("victory");
}
void Character::OnCelebrate() {
    Trigger("celebrate");
}
void Character::OnLose() {
    Trigger("lose");
}
void Character::OnLongidle() {
    Trigger("longidle");
}

void Character::Update() {
    const bool won = GameManager::Instance && GameManager::Instance->IsWin();
    // Every 20 s without input, for that whole second, by the scene's clock: a run replays the same
    // reactions (and the same pictures) whatever the wall clock says.
    const float idle = scene().input().SecondsSinceInput();
    if (!won && idle >= 20.f && static_cast<int64_t>(idle) % 20 == 0) OnLongidle();
}

void Character::Out() {
    auto& tweens = scene().tweens();
    tweens.RotateLocal(transform(), {0.f, 150.f, 0.f}, {.duration = 0.75f});
    engine::Weak<engine::GameObject> self(&gameObject());
    tweens.MoveLocal(transform(), {55.f, 0.f, -76.f}, {.duration = 2.f, .delay = 0.25f, .onComplete = [self] {
                                                           if (auto* o = self.Get()) o->scene().Destroy(*o);
                                                       }});
}

}  // namespace decant
