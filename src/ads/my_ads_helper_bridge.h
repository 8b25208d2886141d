#pragma once
// The scene object "MyAdsHelperBridge": the platform side sends it the app-open request by
// object and method name. It survives scene changes; a second copy destroys its own object.
#include <string>

#include "platform/object.h"

namespace decant {

class MyAdsHelperBridge : public engine::Behaviour {
  public:
    static inline MyAdsHelperBridge* Instance = nullptr;
    ~MyAdsHelperBridge() override;
    void Awake() override;
    void showOpenAds(const std::string& description);
};

}  // namespace decant
