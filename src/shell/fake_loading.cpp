/*
 * Runs a timed cover: Start notes the clock, Update moves the bar and, once Wait has passed,
 * destroys the object it sits on.
 */
#include "shell/fake_loading.h"

#include <algorithm>
#include <functional>

#include "ads/ads_helper.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace decant {
namespace {
void ActivateAll(engine::GameObject& o) {
    o.SetActive(true);
    for (int i = 0; i < o.ChildCount(); ++i) ActivateAll(o.Child(i));
}
}  // namespace

void FakeLoading::Start() {
    begin = static_cast<float>(engine::Time::realtimeSinceStartup());
    if (Bar) ActivateAll(Bar->gameObject());
    if (AdsHelper::Instance) AdsHelper::Instance->loadFull4ThisTurn(false, 0, true, nullptr);
}

void FakeLoading::Update() {
    // Keeps a further call from destroying the object a second time.
    if (_isPlay) return;
    const float elapsed = static_cast<float>(engine::Time::realtimeSinceStartup()) - begin;
    // With Wait at 5, 2 seconds give 0.4; a late frame at 5.3 is held at 1.
    if (Bar) Bar->value = std::clamp(elapsed / Wait, 0.f, 1.f);
    if (elapsed >= Wait) {
        _isPlay = true;
        scene().Destroy(gameObject());
    }
}

}  // namespace decant
