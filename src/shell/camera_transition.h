#pragma once
// The camera moves between the room (home view) and the puzzle, and the play-mode entries.
// The decoration views use Move and _wait too.
#include <functional>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/single_instance.h"
#include "platform/ui.h"

namespace decant {

class Character;

class cameraTransition : public engine::SingleInstance<cameraTransition> {
  public:
    cameraTransition() : SingleInstance(this) {}

    // Pose 0: room overview; pose 1: puzzle.
    std::vector<engine::Transform*> views;
    float transitionSpeed = 1.f;  // world units per second; above 0
    engine::Transform* currentView = nullptr;
    engine::Label* txtLevel_main = nullptr;
    // True from a mode entry until back().
    bool isPlay = false;
    Character* character = nullptr;
    engine::GameObject* UISceneview = nullptr;
    engine::GameObject* panel_deco_preview = nullptr;
    engine::GameObject* Ingame = nullptr;
    engine::GameObject* DecobacktoMain = nullptr;
    engine::GameObject* Deco = nullptr;
    engine::GameObject* Tube = nullptr;
    engine::GameObject* DecoNew = nullptr;
    std::vector<engine::GameObject*> DecoDisable;
    engine::GameObject* clasi = nullptr;
    engine::GameObject* newmod = nullptr;
    std::vector<engine::Label*> mode;  // 0: classic level, 1: new-mode level

    void Awake() override;

    void _classic();
    void _newmode();
    void back();
    // Tweens the camera to currentView; a move started later kills this one and its completion.
    void Move(std::function<void()> complete);
    // UI swap: room UI if tru, else the in-game UI; buttons and touch camera follow after `time`.
    engine::Routine _wait(bool tru, float time);

  private:
    void Enter(int modeIndex);
    void SetModeButtons(bool on);
    void ShowAll(const std::vector<engine::GameObject*>& objects, bool on);
};

}  // namespace decant
