#pragma once
// The five-star rating dialog. The chosen number of stars is shown, never sent.
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class RateUI : public engine::Behaviour {
  public:
    engine::Button* rateButton = nullptr;
    std::vector<engine::Button*> starButton;  // index 0 = first star
    engine::Button* closeButton = nullptr;

    void Awake() override;

    void Show();
    void SetStar(int a);
    void ClickRate();
    void ClickClose();
};

}  // namespace decant
