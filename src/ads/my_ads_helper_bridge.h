#pragma once
// The scene object "MyAdsHelperBridge": the platform side sends it the app-open request by
// object and method name. It survives scene changes; a second copy destroys its own object.
#include <string>

#include "platform/object.h"
#include "platform/single_instance.h"

namespace decant {

class MyAdsHelperBridge : public engine::SingleInstance<MyAdsHelperBridge> {
  public:
    MyAdsHelperBridge() : SingleInstance(this, engine::Keep::First) {}
    void Awake() override;
    void showOpenAds(const std::string& description);
};

}  // namespace decant
