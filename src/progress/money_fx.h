#pragma once
// Flying coins: PlayFx sends the coin sprites straight to endPos one after another; PlayFx2 bursts
// them outwards first.
//
// The coins are UI images: their transforms move in canvas units (unitPixels reference px each,
// from the centre of this element), and every frame each coin's UI offset follows its transform.
#include <vector>

#include <glm/glm.hpp>

#include "platform/object.h"
#include "platform/parts.h"

namespace decant {

class MoneyFx : public engine::Behaviour, public engine::PartsUser {
  public:
    engine::Transform* endPos = nullptr;
    float moveTime = 0.35f;
    float maxDistance = 0.35f;  // scatter radius of the burst
    glm::vec3 firstPos{0.f};    // the coins' common local start position
    float unitPixels = 100.f;   // reference px per transform unit

    struct Parts {
        std::vector<engine::GameObject*> coins;  // in flight order; they start where the first is
    };
    void SetParts(Parts p);
    std::string_view PartsOwner() const override { return "MoneyFx"; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void PlayFx();
    void PlayFx2();
    void ResetFx();

  private:
    void Follow();
    Parts parts_;
};

}  // namespace decant
