#pragma once
// The room's decoration progression: restores the placed items at start, keeps the decorate
// button's look in step with the money, runs the buy and claim steps, pays the rewarded-ad money
// bonus and reopens the decoration preview after a paid claim.
//
// The buy and the claim are each one saved change (save/economy.h). Coins spent in the buy step are
// never lost: the buy panel has no way out but its claim, and a purchase the claim never saw (the
// app closed with the panel open) is refunded at the next start.
#include <string>
#include <vector>

#include "decoration/room_view.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/signal.h"
#include "platform/single_instance.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "save/economy.h"

namespace decant {

class BgController : public engine::SingleInstance<BgController> {
  public:
    BgController() : SingleInstance(this) {}

    // The decorate button: child 0 the pulsing icon (its child 2 the money sprite, its child 3 a
    // blocker); child 1 shows only while money is short.
    engine::GameObject* buttonUpgrade = nullptr;
    engine::GameObject* Upgrade = nullptr;     // parent of the sixteen items
    engine::GameObject* buttonDeco = nullptr;  // opens decorate mode
    engine::Camera* cam = nullptr;
    engine::GameObject* basedeco = nullptr;
    engine::Transform* view = nullptr;
    engine::Transform* currentView = nullptr;
    engine::GameObject* MenuGame = nullptr;
    engine::GameObject* UISceneView = nullptr;
    engine::GameObject* panel_preview_Deco = nullptr;
    float speed = 1.f;
    engine::GameObject* panel = nullptr;  // the buy panel; child 3 the claim control
    int currentUnlock = -1;
    engine::Label* TxtPrice = nullptr;
    bool full = false;
    bool isWatch = false;
    int currGround = -1, currentWall = -1, currentInTable = -1;
    engine::GameObject* mesh = nullptr;  // the markers: child i marks item i, its child 0 shows
    engine::Transform* rootUpgrade = nullptr;
    std::vector<engine::GameObject*> lisGround, lisWall, lisIntable;
    // Shown in the decorate button's place once every item is placed (set in the scene).
    engine::GameObject* roomComplete = nullptr;

    // Up to the camera (cameraTransition): reopen the preview panel after a paid claim.
    engine::Signal<> Show_panel_deco_preview;

    static constexpr int kItemCount = economy::kItemCount;
    static constexpr const char* kPaidKey = economy::kPaidKey;
    static std::string UnlockKey(int index) { return economy::UnlockKey(index); }
    // Not for sale: placed, or kept back for its gift.
    static bool IsPlaced(int index);
    // The item the option grid picks first when decorate mode opens; -1 when none is for sale.
    static int NextItem();

    void Awake() override;
    void Start() override;
    void Update() override;

    void upGradeBG_click();
    void Claim();
    void WatchAdToUpgrade();
    void Show_preview_deco();
    void zoomCam();
    void waitSpawn(engine::GameObject* obj);
    void wait();
    void DisableDecoClaimDone();
    // Every marker off: after a claim they have shown where the items go.
    void HideMarkers();
    void ScaleIcon();
    void findTag();

    // The buy panel holds nothing owed either way: no coins are paid for it, no gift waits in it.
    // Only then may it close without its claim (back to decorate mode).
    bool NothingOwed() const;
    void CloseBuyPanel();

    // The icon pulses: the item was affordable at the last refresh.
    bool IconPulsing() const;

  private:
    engine::Routine _wait_camZoom();
    engine::Routine waitspawn(engine::Weak<engine::GameObject> obj);
    engine::Routine ReopenPreview(RoomView::Ticket ticket);
    void _ClaimLv1();
    engine::GameObject* Item(int index) const;
    engine::GameObject* Icon() const;
    void ShowClaimControl();

    engine::TweenId iconTween_ = 0;
};

}  // namespace decant
