#pragma once
// The camera moves between the room (home view) and the puzzle, and the play-mode entries.
// The decoration views use Move and _wait too.
#include <functional>
#include <vector>

#include "platform/object.h"
#include "platform/parts.h"
#include "platform/routine.h"
#include "platform/single_instance.h"
#include "platform/ui.h"
#include "puzzle/board_choice.h"

namespace decant {

class Character;

class cameraTransition : public engine::SingleInstance<cameraTransition>, public engine::PartsUser {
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
    engine::GameObject* DecoNew = nullptr;  // holds the close-up poses
    struct Parts {
        std::vector<engine::Transform*> closeUps;  // the close-up pose of item i
    };
    void SetParts(Parts p);
    std::string_view PartsOwner() const override { return "cameraTransition"; }
    std::vector<engine::GameObject*> DecoDisable;
    engine::GameObject* clasi = nullptr;
    engine::GameObject* newmod = nullptr;
    std::vector<engine::Label*> mode;  // 0: classic level, 1: new-mode level
    // Where the camera stands for the room overview of the decoration views (no tween).
    glm::vec3 overviewPosition{0.f, -85.f, -480.f};

    // How the camera reaches the board: the tween a player watches, or at once (the pose set, the
    // arrival run in the same call) for the bot, screenshots and test fixtures. Either way the
    // entry changes the same state.
    enum class Flight { Tween, Instant };

    void Awake() override;

    void _classic();
    void _newmode();
    void back();
    // The mode entry with the board named: modeIndex 0 classic, 1 new mode; a Progress choice is
    // the mode button's own entry, a replay or the daily puzzle loads that board on arrival.
    void EnterBoard(int modeIndex, BoardChoice board, Flight flight = Flight::Tween);
    // Tweens the camera to currentView (or puts it there at once); a move started later kills this
    // one and its completion.
    void Move(std::function<void()> complete, Flight flight = Flight::Tween);
    // UI swap: room UI if tru, else the in-game UI; buttons and touch camera follow after `time`.
    engine::Routine _wait(bool tru, float time);

    // Decoration views (camera_transition_deco.cpp).
    void Decoshow();
    void DecoBack();
    void Show_panel_deco_preview();
    void back_deco_view();
    // The close-up of the item just claimed, and back.
    void Claim_move_cam();
    // After a gift item: back to play.
    void CheckFreeDeco();

  private:
    Parts parts_;
    engine::Routine CloseUp();
    engine::Routine BackToPlay();
    void SetTouchCamera(bool on);
    void Enter(int modeIndex);
    void SetModeButtons(bool on);
    void ShowAll(const std::vector<engine::GameObject*>& objects, bool on);
};

}  // namespace decant
