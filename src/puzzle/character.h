#pragma once
// The animated character beside the board; it reacts to game events through animator triggers.
#include "platform/object.h"
#include "platform/render.h"

namespace decant {

class Character : public engine::Behaviour {
  public:
    engine::Animator* anim = nullptr;

    void OnHello();
    void OnWin();
    void OnCelebrate();
    void OnLose();
    void OnLongidle();
    // Turns away, walks off and is destroyed.
    void Out();

    void Awake() override;
    void Update() override;

  private:
    void Trigger(const char* name);
};

}  // namespace decant
