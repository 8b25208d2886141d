#pragma once
// One chest of the key-chest room: it spins in when shown, opens on a tap while the room has keys,
// draws its prize (coins paid at once, or a decoration icon marked "New") and shows it when the
// opening animation ends.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/parts.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace decant {

class ChestPanelController;

class ChestController : public engine::Behaviour, public engine::PartsUser {
  public:
    bool canOpen = false;
    float scaleTime = 0.4f;
    float rotateTime = 1.0f;
    float distance = 10.0f;
    engine::GameObject* OpenEffect = nullptr;
    engine::Transform* chest = nullptr;  // the model
    engine::Animator* anim = nullptr;
    engine::GameObject* reward = nullptr;  // the prize panel
    engine::GameObject* item = nullptr;    // a special item's panel
    engine::GameObject* moneyFX = nullptr;
    // Prize pictures by sprite name: 0 the coin, 7..14 decoration icons 1..8.
    std::vector<std::string> sprites;
    int coinReward = 0;
    std::string itemName;

    struct Parts {
        engine::GameObject* model = nullptr;       // becomes `chest`
        engine::GameObject* openEffect = nullptr;  // becomes `OpenEffect`
        engine::Image* prizeImage = nullptr;       // on the prize panel
        engine::Label* prizeText = nullptr;        // on the prize panel
        engine::Image* itemPicture = nullptr;      // on the special item's panel
    };
    void SetParts(const Parts& p);
    std::string_view PartsOwner() const override { return "ChestController"; }
    const Parts& parts() const { return parts_; }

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
    Parts parts_;
    ChestPanelController* Room() const;
    void CoinPrize();
    void DecoPrize(int d);
    engine::Routine SpinIn();
    engine::Routine CoinBurst();

    glm::vec3 rest_{0.f};  // the model's place in the layout
    bool restKnown_ = false;
};

}  // namespace decant
