#pragma once
// Two widgets tied to the ad facade: a button that is enabled only while a rewarded video is ready,
// and a self-hiding spinner shown while an ad opens.
#include <optional>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/parts.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace decant {

class ButtonAds : public engine::Behaviour {
  public:
    engine::Button* btn = nullptr;  // its own button, taken at start
    void Start() override;
    void OnEnable() override;  // right from the frame it shows, not one frame later
    void Update() override;

  private:
    // What the button holds (icon, caption, video badge) fades with it while no video is ready.
    std::vector<std::pair<engine::UIElement*, glm::vec4>> held_;
    std::optional<bool> shownReady_;
};

// Hides its object 3 s after it first starts; until then turns its spinner by 5 degrees a frame.
// Showing the object again does not start it again.
class AdsLoading : public engine::Behaviour, public engine::PartsUser {
  public:
    struct Parts {
        engine::GameObject* spinner = nullptr;  // turns while the ad opens
    };
    void SetParts(const Parts& p);
    std::string_view PartsOwner() const override { return "AdsLoading"; }
    void Start() override;
    void Disable();

  private:
    engine::Routine Spin();
    Parts parts_;
};

}  // namespace decant
