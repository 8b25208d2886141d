/*
 * Flies the camera between the room and the puzzle and swaps the screens around the flight.
 * EnterBoard saves the mode, aims currentView at pose 1, starts _wait for the screens and Move for
 * the camera, and loads the board when the move completes. back() runs the same pair towards pose
 * 0. Move takes its target from currentView, so that must be set first.
 */
#include "shell/camera_transition.h"

#include <string>

#include "decoration/room_view.h"
#include "platform/scene.h"
#include "platform/touch_camera.h"
#include "platform/tween.h"
#include "puzzle/character.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "save/prefs_utils.h"

namespace decant {
namespace {
engine::Button* ButtonOf(engine::GameObject* o) {
    return o ? o->GetComponent<engine::Button>() : nullptr;
}
}  // namespace

void cameraTransition::Awake() {
    if (!views.empty()) currentView = views[0];
}

void cameraTransition::ShowAll(const std::vector<engine::GameObject*>& objects, bool on) {
    for (auto* o : objects)
        if (o) o->SetActive(on);
}

void cameraTransition::SetModeButtons(bool on) {
    if (auto* b = ButtonOf(clasi)) b->interactable = on;
    if (auto* b = ButtonOf(newmod)) b->interactable = on;
}

// Without a target it returns and does not run the completion.
void cameraTransition::Move(std::function<void()> complete, Flight flight) {
    if (!currentView) return;
    auto& tweens = scene().tweens();
    // Ends an earlier flight first, so that two tweens do not pull at the same transform.
    tweens.KillTarget(transform());
    if (flight == Flight::Instant) {
        transform().Position(currentView->Position());
        transform().Rotation(currentView->Rotation());
        if (complete) complete();
        return;
    }
    float d = glm::distance(transform().Position(), currentView->Position());
    // Time follows distance: 240 units at a speed of 120 take 2 s. A speed of 0 gives duration 0
    // instead of a division by zero.
    float duration = transitionSpeed > 0.f ? d / transitionSpeed : 0.f;
    // Only the position tween carries the completion, so it runs once; the rotation has the same
    // duration.
    tweens.Move(transform(), currentView->Position(),
                {.duration = duration, .onComplete = std::move(complete)});
    tweens.Rotate(transform(), currentView->EulerAngles(), {.duration = duration});
}

engine::Routine cameraTransition::_wait(bool tru, float time) {
    RoomView* room = RoomView::Instance;
    if (room) {
        if (tru)
            room->ShowHome();
        else
            room->LeaveForBoard();
    } else if (UISceneview) {
        UISceneview->SetActive(tru);
    }
    if (Ingame) Ingame->SetActive(!tru);
    if (GameManager::Instance) GameManager::Instance->isInGame(!tru);
    // Taken after the swap above, so the ticket stands for the view this call opened and not the
    // one it replaced.
    const RoomView::Ticket ticket = room ? room->Take() : RoomView::Ticket{};
    co_await engine::Wait(time);
    // The room's buttons come back only to the home view this swap showed; the board's side holds
    // until the room is shown again.
    if (room && (tru ? !room->Holds(ticket) : room->InRoom())) co_return;
    if (auto* touch = GetComponent<engine::TouchCamera>()) touch->enabled(tru);
    SetModeButtons(tru);
}

// modeIndex 0: classic, 1: new mode.
void cameraTransition::Enter(int modeIndex) {
    EnterBoard(modeIndex, {});
}

void cameraTransition::EnterBoard(int modeIndex, BoardChoice board, Flight flight) {
    isPlay = true;
    int shown =
        PrefsUtils::ShownLevelOf(modeIndex == 0 ? PrefsUtils::PlayMode::Classic : PrefsUtils::PlayMode::New);
    if (txtLevel_main)
        txtLevel_main->text = board.kind == BoardKind::Daily    ? "Daily " + board.date
                              : board.kind == BoardKind::Replay ? "Level " + std::to_string(board.level)
                                                                : "Level " + std::to_string(shown);
    // The mode's label keeps the saved progress number, also when a replay or the daily puzzle is
    // entered.
    if (static_cast<int>(mode.size()) > modeIndex && mode[modeIndex])
        mode[modeIndex]->text = std::to_string(shown);

    PrefsUtils::lastplayMode(modeIndex + 1);
    // Blocks a second press of the same entry at once; _wait turns off both buttons later.
    if (auto* b = ButtonOf(modeIndex == 0 ? clasi : newmod)) b->interactable = false;
    // Must be set before Move: the arrival reads the level through checkmode, and an instant
    // flight arrives within that call.
    PrefsUtils::checkmode(modeIndex == 1);
    PrefsUtils::Mode(2);

    if (views.size() > 1) currentView = views[1];
    engine::StartCoroutine(*this, _wait(false, 0.f));
    if (character) character->OnHello();
    ShowAll(DecoDisable, false);

    // Held weakly, because the tube object may be destroyed while the camera is still flying.
    engine::Weak<engine::GameObject> tube(Tube);
    Move(
        [tube, board = std::move(board)] {
            if (auto* t = tube.Get()) t->SetActive(true);
            if (RoomView::Instance) RoomView::Instance->ArriveAtBoard();
            if (!LevelManager::Instance) return;
            // The mode is read on arrival: a later entry may have changed it.
            if (board.kind == BoardKind::Progress)
                LevelManager::Instance->LoadLevel(PrefsUtils::CurrentModeLevel());
            else
                LevelManager::Instance->LoadBoard(board);
        },
        flight);
}

void cameraTransition::_classic() {
    Enter(0);
}

void cameraTransition::_newmode() {
    Enter(1);
}

void cameraTransition::back() {
    isPlay = false;
    if (LevelManager::Instance && LevelManager::Instance->tutTap)
        LevelManager::Instance->tutTap->SetActive(false);
    // On a won board the call stops here: isPlay is cleared and the tap hint hidden, but camera
    // and screens stay.
    if (GameManager::Instance && GameManager::Instance->IsWin()) return;

    if (!mode.empty() && mode[0])
        mode[0]->text = std::to_string(PrefsUtils::ShownLevelOf(PrefsUtils::PlayMode::Classic));
    if (mode.size() > 1 && mode[1])
        mode[1]->text = std::to_string(PrefsUtils::ShownLevelOf(PrefsUtils::PlayMode::New));

    if (!views.empty()) currentView = views[0];
    engine::StartCoroutine(*this, _wait(true, 1.f));
    // Also cancels an entry flight still under way, so its arrival cannot show the tube or load a
    // level behind the room.
    Move(nullptr);
    if (Tube) Tube->SetActive(false);
    ShowAll(DecoDisable, true);
}

}  // namespace decant
