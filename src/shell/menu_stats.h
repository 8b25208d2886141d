#pragma once
// The menu's stats: levels won per mode, pours, stars and the daily streak, current while shown.
#include <string>

#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class MenuStats : public engine::Behaviour {
  public:
    engine::Label* label = nullptr;
    static std::string Text();
    void OnEnable() override;
    void Update() override;
};

}  // namespace decant
