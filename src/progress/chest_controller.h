#pragma once
// One chest of the key-chest room: it spins in when shown, opens on a tap while the room has keys,
// draws its prize (coins paid at once, or a decoration icon marked "New") and shows it when the
// opening animation ends.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"

namespace decant {

class ChestPanelController;

class ChestController : public engine::Behaviour {
  public:
    bool canOpen = false;
    float scaleTime = 0.4f;
    float rotateTime = 1.0f;
    float distance = 10.0f;
    engine::GameObject* OpenEffect = nullptr;  // child 1
    engine::Transform* chest = nullptr;        // the model, child 0
    engine::Animator* anim = nullptr;
    engine::GameObject* reward = nullptr;  // child 0 the prize image, child 1 the prize text
    engine::GameObject* item = nullptr;    // child 0 the special-item image
    engine::GameObject* moneyFX = nullptr;
    // Prize pictures by sprite name: 0 the coin, 7..14 decoration icons 1..8.
    std::vector<std::string> sprites;
    int coinReward = 0;
    std::string itemName;

    // The tap goes on the chest's own button, so a press in the first frame already counts.
    void Awake() override;
    // Appearance: drop and spin in; taps count once the spin has started.
    void OnEnable() override;
    void OnDisable() override;

    // A pointer click on the chest.
    void OnPointerClick();
    // End of the "Open" animation: the model gives way to the prize.
    void OpenReward();
    // Puts tube skin `id` in use when it is not owned yet.
    void SetTube(int id);
    void RandomItem();

  private:
    ChestPanelController* Room() const;
    void CoinPrize();
    void DecoPrize(int d);
    engine::Routine SpinIn();
    engine::Routine CoinBurst();

    glm::vec3 rest_{0.f};  // the model's place in the layout
    bool restKnown_ = false;
};

}  // namespace decant
