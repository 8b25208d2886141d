#pragma once
// A bar that spaces its active children evenly along its width, so a screen can gain a button
// without every other one being moved by hand. A bar too narrow for its children at their built
// size shrinks each of them (with what it holds: icons, captions) to the room there is.
#include <unordered_map>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class RowLayout : public engine::Behaviour {
  public:
    float spacing = 14.f;      // reference px between neighbours, at least
    float widestSlot = 150.f;  // a few commands spread out no further than this apart
    void Start() override { Arrange(); }
    void Update() override { Arrange(); }
    void Arrange();

  private:
    struct Built {
        glm::vec2 size{0.f}, offset{0.f};
        float fontSize = 0.f;
    };
    // Every element's size as built, so shrinking never compounds and a wider bar gives it back.
    std::unordered_map<const engine::UIElement*, Built> built_;
    std::vector<engine::GameObject*> items_;  // arranged every frame: kept, not allocated anew
    void Scale(engine::GameObject& o, float k, bool top);
};

}  // namespace decant
