#pragma once
// Which of the room's screens shows: the home view, decorate mode, the buy panel, the close-up of
// a claimed item, the preview of the next one, or none because the camera is on its way to the
// board or there. One owner, as SessionState owns the puzzle: every change is a named transition,
// and each transition shows its own screen and hides the others, so two never show at once.
//
// A delayed step (the preview 1.5 s after a paid claim, the close-up's end, the gift's return to
// play) takes a Ticket when it starts and acts only while Holds(ticket): any transition since then
// voids it, so a step never lands on a screen the player has left.
#include <cstdint>

#include "platform/object.h"
#include "platform/single_instance.h"

namespace decant {

enum class RoomState {
    Home,      // the home view: the mode buttons, the way into decorate mode
    Decorate,  // decorate mode: the option grid and the decorate button
    BuyPanel,  // the buy panel (a purchase or a gift) until its claim
    CloseUp,   // the camera shows the item just claimed; no screen until it ends
    Preview,   // the preview panel of the next item
    ToBoard,   // the camera leaves (or is about to leave) for the board
    AtBoard,   // the camera is at the board: the puzzle's session state rules
};
const char* Name(RoomState s);

class RoomView : public engine::SingleInstance<RoomView> {
  public:
    RoomView() : SingleInstance(this) {}

    // The screens (set in the scene).
    engine::GameObject* home = nullptr;
    engine::GameObject* decorate = nullptr;
    engine::GameObject* decorateBack = nullptr;
    engine::GameObject* buyPanel = nullptr;
    engine::GameObject* preview = nullptr;
    engine::GameObject* ingame = nullptr;  // hidden while a room screen shows

    RoomState state() const { return state_; }

    struct Ticket {
        RoomState state = RoomState::Home;
        uint64_t generation = 0;
    };
    Ticket Take() const { return {state_, generation_}; }
    bool Holds(Ticket t) const { return t.generation == generation_ && t.state == state_; }

    // The transitions; each one counts as a change even when the state stays the same (a second
    // claim, a second mode entry), so tickets taken before it are void.
    void ShowHome();
    void ShowDecorate();
    void ShowBuyPanel();
    void StartCloseUp();
    void ShowPreview();
    void LeaveForBoard();
    void ArriveAtBoard();

    // True while one of the room's own screens (or the close-up) holds the view.
    bool InRoom() const { return state_ != RoomState::ToBoard && state_ != RoomState::AtBoard; }

  private:
    void Go(RoomState next);

    RoomState state_ = RoomState::Home;
    uint64_t generation_ = 0;
};

}  // namespace decant
