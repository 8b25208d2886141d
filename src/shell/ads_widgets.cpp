/*
 * Keeps a button pressable and its contents at full colour only while AdsHelper reports a video,
 * and turns a spinner until its object hides itself. ButtonAds asks on each Update but recolours
 * only when the answer changes.
 */
#include "shell/ads_widgets.h"

#include "ads/ads_helper.h"
#include "platform/parts.h"

namespace decant {

void ButtonAds::Start() {
    btn = GetComponent<engine::Button>();
}

void ButtonAds::OnEnable() {
    // Fetched here too, so the Update below has a button even if Start has not run.
    if (!btn) btn = GetComponent<engine::Button>();
    Update();
}

void ButtonAds::Update() {
    if (!btn) return;
    const bool ready = AdsHelper::Instance && AdsHelper::Instance->isGift4Show(true);
    btn->interactable = ready;
    if (shownReady_ == ready) return;
    // Colours are recorded once, before the first fade, so fades do not add up: alpha 0.8 drops to
    // 0.36 and returns to 0.8.
    if (!shownReady_)
        for (auto* e : gameObject().GetComponentsInChildren<engine::UIElement>(engine::IncludeInactive::Yes))
            if (e != btn) held_.emplace_back(e, e->color);
    shownReady_ = ready;
    for (auto& [e, colour] : held_)
        e->color = ready ? colour : glm::vec4(glm::vec3(colour), colour.a * 0.45f);
}

void AdsLoading::SetParts(const Parts& p) {
    PartsGiven();
    parts_ = p;
    engine::CheckParts("AdsLoading", {{"spinner", p.spinner}});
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
        if (parts_.spinner) {
            engine::Transform& t = parts_.spinner->transform();
            t.LocalRotation(t.LocalRotation() * glm::angleAxis(glm::radians(5.f), glm::vec3(0, 0, 1)));
        }
        co_await engine::NextFrame();
    }
}

}  // namespace decant
