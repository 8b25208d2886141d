#pragma once
// A queue of customer characters: one waiting, one being served; the space key serves the next.
#include <vector>

#include "platform/object.h"
#include "platform/scene.h"
#include "platform/single_instance.h"

namespace decant {

class Character;

class CharacterState : public engine::SingleInstance<CharacterState> {
  public:
    CharacterState() : SingleInstance(this) {}

    engine::GameObject* waitChar = nullptr;    // waiting spot (scene)
    engine::GameObject* oderChar = nullptr;    // serving spot (scene)
    std::vector<engine::Template> characters;  // templates of "charactercustomer" (scene)
    Character* character = nullptr;            // at the serving spot
    Character* Waitcharacter = nullptr;        // at the waiting spot

    void SpawnCharacter();
    void NextCharacter();

    void Awake() override;
    void Update() override;

  private:
    Character* Spawn(engine::GameObject* parent);
};

}  // namespace decant
