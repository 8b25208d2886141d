// The camera's decoration views: decorate mode, the preview panel, the close-up after a claim and
// the return to play after a gift item.
#include "decoration/bg_controller.h"
#include "decoration/deco_preview_controller.h"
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
}  // namespace

void cameraTransition::SetTouchCamera(bool on) {
    if (auto* touch = GetComponent<engine::TouchCamera>()) touch->enabled(on);
}

void cameraTransition::Decoshow() {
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
    Show(UISceneview, true);
}

void cameraTransition::Show_panel_deco_preview() {
    PrefsUtils::Free(3);
    transform().Position(overviewPosition);
    SetTouchCamera(false);
    Move(nullptr);
    Show(UISceneview, false);
    Show(panel_deco_preview, true);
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
    Show(UISceneview, true);
    transform().Position(overviewPosition);
    Show(panel_deco_preview, false);
}

void cameraTransition::Claim_move_cam() {
    SetTouchCamera(false);
    const int item = PrefsUtils::CurrenselectDeco();
    if (!OverviewItem(item) && DecoNew && item >= 0 && item < DecoNew->ChildCount()) {
        currentView = &DecoNew->Child(item).transform();
        engine::StartCoroutine(*this, CloseUp());
        return;
    }
    transform().Position(overviewPosition);
    SetTouchCamera(true);
    Show(UISceneview, true);
}

engine::Routine cameraTransition::CloseUp() {
    Move(nullptr);
    co_await engine::Wait(1.5f);
    if (!views.empty()) currentView = views[0];
    co_await engine::Wait(1.f);
    Move(nullptr);
    Show(UISceneview, true);
    SetTouchCamera(true);
}

void cameraTransition::CheckFreeDeco() {
    const int free = PrefsUtils::Free();
    if (free != 1 && free != 2) return;
    Show(UISceneview, false);
    engine::StartCoroutine(*this, BackToPlay());
}

engine::Routine cameraTransition::BackToPlay() {
    co_await engine::Wait(1.5f);
    if (PrefsUtils::checkmode())
        _newmode();
    else
        _classic();
}

}  // namespace decant
