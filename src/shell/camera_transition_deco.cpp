// The camera's decoration views: decorate mode, the preview panel, the close-up after a claim and
// the return to play after a gift item. Which screen shows is the RoomView's; the delayed steps
// here act only while the view they were started in still holds.
#include <string>

#include "decoration/bg_controller.h"
#include "decoration/deco_preview_controller.h"
#include "decoration/room_view.h"
#include "platform/log.h"
#include "platform/parts.h"
#include "platform/touch_camera.h"
#include "save/prefs_utils.h"
#include "shell/camera_transition.h"

namespace decant {
namespace {
void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Items whose close-up is the room overview itself.
bool OverviewItem(int i) {
    return i == 0 || i == 1 || i == 8 || i == 9 || i == 12 || i == 13;
}
RoomView::Ticket TakeTicket() {
    return RoomView::Instance ? RoomView::Instance->Take() : RoomView::Ticket{};
}
bool StillHolds(RoomView::Ticket t) {
    return !RoomView::Instance || RoomView::Instance->Holds(t);
}
}  // namespace

void cameraTransition::SetTouchCamera(bool on) {
    if (auto* touch = GetComponent<engine::TouchCamera>()) touch->enabled(on);
}

void cameraTransition::Decoshow() {
    if (auto* room = RoomView::Instance) {
        if (!room->InRoom()) {
            engine::Log::Info(std::string("cameraTransition: decorate mode refused: ") + Name(room->state()));
            return;
        }
        room->ShowDecorate();
        return;
    }
    Show(Deco, true);
    Show(DecobacktoMain, true);
    Show(UISceneview, false);
}

void cameraTransition::DecoBack() {
    Show(Deco, false);
    engine::StartCoroutine(*this, _wait(true, 0.f));
    Move(nullptr);
    Show(Tube, false);
    Show(DecobacktoMain, false);
    if (!RoomView::Instance) Show(UISceneview, true);
}

void cameraTransition::Show_panel_deco_preview() {
    PrefsUtils::Free(3);
    transform().Position(overviewPosition);
    SetTouchCamera(false);
    // The preview looks at the room overview, whatever pose a close-up left as the target.
    if (!views.empty()) currentView = views[0];
    Move(nullptr);
    if (auto* room = RoomView::Instance) {
        room->ShowPreview();
    } else {
        Show(UISceneview, false);
        Show(panel_deco_preview, true);
    }
    if (auto* p = DecoPreviewController::Instance) {
        if (BgController::Instance && BgController::Instance->full) {
            p->DisableButtonUpgrade();
            p->EnableDecoMax();
        } else {
            p->EnableButtonUpgrade();
            p->DisableDecoMax();
        }
    }
}

void cameraTransition::back_deco_view() {
    SetTouchCamera(true);
    if (auto* room = RoomView::Instance) {
        room->ShowHome();
    } else {
        Show(UISceneview, true);
        Show(panel_deco_preview, false);
    }
    transform().Position(overviewPosition);
}

void cameraTransition::SetParts(Parts p) {
    PartsGiven();
    engine::CheckPartSlots("cameraTransition", "closeUps", p.closeUps, economy::kItemCount);
    parts_ = std::move(p);
}

void cameraTransition::Claim_move_cam() {
    SetTouchCamera(false);
    const int item = PrefsUtils::CurrenselectDeco();
    if (!OverviewItem(item) && item >= 0 && item < static_cast<int>(parts_.closeUps.size())) {
        currentView = parts_.closeUps[static_cast<size_t>(item)];
        if (RoomView::Instance) RoomView::Instance->StartCloseUp();
        engine::StartCoroutine(*this, CloseUp());
        return;
    }
    transform().Position(overviewPosition);
    SetTouchCamera(true);
    if (auto* room = RoomView::Instance)
        room->ShowHome();
    else
        Show(UISceneview, true);
}

// Ends with the home view only if nothing took the view meanwhile: the preview that reopens after
// a paid claim, a gift's return to play.
engine::Routine cameraTransition::CloseUp() {
    const RoomView::Ticket ticket = TakeTicket();
    Move(nullptr);
    co_await engine::Wait(1.5f);
    if (!StillHolds(ticket)) co_return;
    if (!views.empty()) currentView = views[0];
    co_await engine::Wait(1.f);
    if (!StillHolds(ticket)) co_return;
    Move(nullptr);
    if (auto* room = RoomView::Instance)
        room->ShowHome();
    else
        Show(UISceneview, true);
    SetTouchCamera(true);
}

void cameraTransition::CheckFreeDeco() {
    const int free = PrefsUtils::Free();
    if (free != 1 && free != 2) return;
    if (auto* room = RoomView::Instance)
        room->LeaveForBoard();
    else
        Show(UISceneview, false);
    engine::StartCoroutine(*this, BackToPlay());
}

engine::Routine cameraTransition::BackToPlay() {
    const RoomView::Ticket ticket = TakeTicket();
    co_await engine::Wait(1.5f);
    if (!StillHolds(ticket)) co_return;
    if (PrefsUtils::checkmode())
        _newmode();
    else
        _classic();
}

}  // namespace decant
