/*
 * Switches the room between its screens. The named transitions all go through Go, which stores the
 * state, raises the generation that tickets are compared with, and then turns each screen on or
 * off by comparing it with the new state.
 */
#include "decoration/room_view.h"

namespace decant {
namespace {
// A screen left unset in the scene is skipped, and one already in the wanted state gets no
// SetActive call.
void Show(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

const char* Name(RoomState s) {
    switch (s) {
        case RoomState::Home:
            return "home view";
        case RoomState::Decorate:
            return "decorate mode";
        case RoomState::BuyPanel:
            return "buy panel";
        case RoomState::CloseUp:
            return "close-up";
        case RoomState::Preview:
            return "preview";
        case RoomState::ToBoard:
            return "on the way to the board";
        case RoomState::AtBoard:
            return "at the board";
    }
    return "?";
}

void RoomView::Go(RoomState next) {
    // The state must change before InRoom is asked below, because InRoom reads state_.
    state_ = next;
    ++generation_;
    Show(home, next == RoomState::Home);
    Show(decorate, next == RoomState::Decorate);
    Show(decorateBack, next == RoomState::Decorate);
    Show(buyPanel, next == RoomState::BuyPanel);
    Show(preview, next == RoomState::Preview);
    // The play screen belongs to the board; the mode entry shows it.
    if (InRoom()) Show(ingame, false);
}

void RoomView::ShowHome() {
    Go(RoomState::Home);
}
void RoomView::ShowDecorate() {
    Go(RoomState::Decorate);
}
void RoomView::ShowBuyPanel() {
    Go(RoomState::BuyPanel);
}
void RoomView::StartCloseUp() {
    Go(RoomState::CloseUp);
}
void RoomView::ShowPreview() {
    Go(RoomState::Preview);
}
void RoomView::LeaveForBoard() {
    Go(RoomState::ToBoard);
}
void RoomView::ArriveAtBoard() {
    Go(RoomState::AtBoard);
}

}  // namespace decant
