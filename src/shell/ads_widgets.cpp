#include "shell/ads_widgets.h"

#include "ads/ads_helper.h"

namespace decant {

void ButtonAds::Start() {
    btn = GetComponent<engine::Button>();
}

void ButtonAds::OnEnable() {
    if (!btn) btn = GetComponent<engine::Button>();
    Update();
}

void ButtonAds::Update() {
    if (btn) btn->interactable = AdsHelper::Instance && AdsHelper::Instance->isGift4Show(true);
}

void AdsLoading::Start() {
    engine::StartCoroutine(*this, Spin());
}

void AdsLoading::Disable() {
    gameObject().SetActive(false);
}

engine::Routine AdsLoading::Spin() {
    Invoke([this] { Disable(); }, 3.f);
    for (;;) {
        if (gameObject().ChildCount() > 1) {
            engine::Transform& t = gameObject().Child(1).transform();
            t.LocalRotation(t.LocalRotation() * glm::angleAxis(glm::radians(5.f), glm::vec3(0, 0, 1)));
        }
        co_await engine::NextFrame();
    }
}

}  // namespace decant
