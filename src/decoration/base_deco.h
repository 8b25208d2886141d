#pragma once
// Two small behaviours of the room: the base decoration that swaps its chairs for the long chair,
// and the water tap that shows its running water.
#include <vector>

#include "platform/object.h"
#include "platform/parts.h"
#include "platform/routine.h"

namespace decant {

class upgradeBaseDeco : public engine::Behaviour {
  public:
    engine::GameObject* longchair = nullptr;
    std::vector<engine::GameObject*> chair;

    void OnEnable() override;
    void upLongChair();

  private:
    engine::Routine DelayedSwap();
    engine::Routine RememberSwap();
};

class watertap : public engine::Behaviour, public engine::PartsUser {
  public:
    engine::GameObject* tap = nullptr;
    struct Parts {
        engine::GameObject* water = nullptr;  // the running water on the tap
    };
    void SetParts(const Parts& p);
    std::string_view PartsOwner() const override { return "watertap"; }
    void OnEnable() override;

  private:
    Parts parts_;
};

}  // namespace decant
