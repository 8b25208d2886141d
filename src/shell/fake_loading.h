#pragma once
// The start-up loading screen: covers the first `Wait` seconds of real time whatever loads behind it,
// its bar filling meanwhile, and asks the ad facade to preload an interstitial.
#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class FakeLoading : public engine::Behaviour {
  public:
    float Wait = 5.f;
    engine::ProgressBar* Bar = nullptr;
    bool _isPlay = false;
    float begin = 0.f;

    void Start() override;
    void Update() override;
};

}  // namespace decant
