/*
 * Keeps two characters, one waiting and one at the serving spot, and moves the queue along one
 * place at a press of space. Awake fills both spots; NextCharacter then sends the served one off,
 * promotes the waiting one and spawns a replacement.
 */
#include "puzzle/character_state.h"

#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "puzzle/character.h"

namespace decant {

void CharacterState::Awake() {
    SpawnCharacter();
}

Character* CharacterState::Spawn(engine::GameObject* parent) {
    if (characters.empty() || !parent) return nullptr;
    const auto& tmpl =
        characters[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(characters.size())))];
    engine::GameObject& obj = scene().Instantiate(tmpl, parent);
    Character* c = obj.GetComponent<Character>();
    // A template may lack the component; callers get null only without templates or a parent.
    if (!c) c = &obj.AddComponent<Character>();
    return c;
}

void CharacterState::SpawnCharacter() {
    if (characters.empty()) {
        engine::Log::Warning("CharacterState: no character templates in \"charactercustomer\"");
        return;
    }
    Waitcharacter = Spawn(waitChar);
    character = Spawn(oderChar);
}

void CharacterState::NextCharacter() {
    // Out destroys the object itself once its walk ends, so the pointer is simply overwritten
    // next.
    if (character) character->Out();
    character = Waitcharacter;
    if (character && oderChar) character->gameObject().SetParent(oderChar);
    Waitcharacter = Spawn(waitChar);
    if (Waitcharacter) Waitcharacter->transform().LocalPosition({-200.f, 0.f, 60.f});
}

void CharacterState::Update() {
    if (scene().input().GetKeyDown(engine::Key::Space)) NextCharacter();
}

}  // namespace decant
