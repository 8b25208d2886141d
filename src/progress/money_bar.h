#pragma once
// The coin counter: shows the saved coins every frame.
#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class MoneyBar : public engine::Behaviour {
  public:
    engine::Label* txtMoney = nullptr;
    void Update() override;
};

}  // namespace decant
