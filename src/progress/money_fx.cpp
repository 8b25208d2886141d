/*
 * Flies a set of coin images to a target by tweening their transforms and copying each transform
 * into its UI offset every frame. Both play methods first put the coins back at the shared start,
 * then activate them and start one tween per coin with a growing delay, and a coin hides itself
 * when its last tween ends. Disabling the object kills the running tweens and resets the coins.
 * The parts have to be set before Awake, which takes the start position from the first coin.
 */
#include "progress/money_fx.h"

#include "platform/parts.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace decant {
namespace {
// The callback keeps only a weak reference, so a coin destroyed in flight is skipped when its
// tween ends.
std::function<void()> HideWhenDone(engine::GameObject& coin) {
    return [coin = engine::Weak<engine::GameObject>(&coin)] {
        if (auto* c = coin.Get()) c->SetActive(false);
    };
}
}  // namespace

void MoneyFx::SetParts(Parts p) {
    PartsGiven();
    engine::CheckPartList("MoneyFx", "coins", p.coins);
    parts_ = std::move(p);
}

void MoneyFx::Awake() {
    if (!parts_.coins.empty()) firstPos = parts_.coins.front()->transform().LocalPosition();
}

void MoneyFx::Update() {
    Follow();
}

void MoneyFx::Follow() {
    // Transform units become reference pixels: a coin at local (1.5, -0.5) with unitPixels 100
    // gets the offset (150, -50).
    for (engine::GameObject* coin : parts_.coins)
        if (auto* e = coin->GetComponent<engine::UIElement>())
            e->offset = glm::vec2(coin->transform().LocalPosition()) * unitPixels;
}

void MoneyFx::OnDisable() {
    // An interrupted burst starts over from the start position next time.
    for (engine::GameObject* coin : parts_.coins) scene().tweens().KillTarget(coin->transform());
    ResetFx();
}

void MoneyFx::ResetFx() {
    for (engine::GameObject* coin : parts_.coins) coin->transform().LocalPosition(firstPos);
    // Copies the offsets at once, so a coin activated in this frame does not wait at its old place
    // for the next Update.
    Follow();
}

void MoneyFx::PlayFx() {
    ResetFx();
    if (!endPos) return;
    auto& tweens = scene().tweens();
    for (size_t i = 0; i < parts_.coins.size(); ++i) {
        engine::GameObject& coin = *parts_.coins[i];
        coin.SetActive(true);
        tweens.Move(coin.transform(), endPos->Position(),
                    {.duration = moveTime,
                     .delay = 0.09f * static_cast<float>(i),
                     .ease = engine::Ease::InOutCubic,
                     .onComplete = HideWhenDone(coin)});
    }
}

void MoneyFx::PlayFx2() {
    ResetFx();
    if (!endPos) return;
    auto& tweens = scene().tweens();
    for (size_t i = 0; i < parts_.coins.size(); ++i) {
        engine::GameObject& coin = *parts_.coins[i];
        float dx = engine::Random::Range(-maxDistance, maxDistance);
        float dy = engine::Random::Range(-maxDistance, maxDistance);
        coin.SetActive(true);
        // x and y are drawn separately, so the coins scatter over a square reaching maxDistance to
        // each side.
        glm::vec3 scatter = coin.transform().Position() + glm::vec3(dx, dy, 0.f);
        engine::Weak<engine::GameObject> target(&endPos->gameObject());
        engine::Weak<engine::GameObject> weakCoin(&coin);
        // Copied by value, because the callback runs later and does not hold this object.
        float flyTime = moveTime;
        tweens.Move(coin.transform(), scatter,
                    {.duration = moveTime * 0.5f,
                     .delay = 0.05f * static_cast<float>(i),
                     .ease = engine::Ease::InOutCubic,
                     .onComplete = [weakCoin, target, flyTime] {
                         auto* c = weakCoin.Get();
                         auto* to = target.Get();
                         if (!c || !to) return;
                         // The second leg starts when the burst ends. With moveTime 0.35, coin 2
                         // waits 0.1 s, bursts for 0.175 s, rests 0.7 s and flies 0.35 s, so it
                         // hides after about 1.33 s.
                         c->scene().tweens().Move(c->transform(), to->transform().Position(),
                                                  {.duration = flyTime,
                                                   .delay = 0.7f,
                                                   .ease = engine::Ease::InOutCubic,
                                                   .onComplete = HideWhenDone(*c)});
                     }});
    }
}

}  // namespace decant
