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
#include "platform/parts.h"
#include "platform/routine.h"
#include "platform/signal.h"
#include "platform/single_instance.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "save/economy.h"

namespace decant {

class BgController : public engine::SingleInstance<BgController>, public engine::PartsUser {
  public:
    BgController() : SingleInstance(this) {}

    engine::GameObject* buttonUpgrade = nullptr;  // the decorate button
    engine::GameObject* Upgrade = nullptr;        // parent of the sixteen items
    engine::GameObject* buttonDeco = nullptr;     // opens decorate mode
    engine::Camera* cam = nullptr;
    engine::GameObject* basedeco = nullptr;
    engine::Transform* view = nullptr;
    engine::Transform* currentView = nullptr;
    engine::GameObject* MenuGame = nullptr;
    engine::GameObject* UISceneView = nullptr;
    engine::GameObject* panel_preview_Deco = nullptr;
    float speed = 1.f;
    engine::GameObject* panel = nullptr;  // the buy panel
    int currentUnlock = -1;
    engine::Label* TxtPrice = nullptr;
    bool full = false;
    bool isWatch = false;
    int currGround = -1, currentWall = -1, currentInTable = -1;
    engine::GameObject* mesh = nullptr;  // parent of the markers
    engine::Transform* rootUpgrade = nullptr;
    std::vector<engine::GameObject*> lisGround, lisWall, lisIntable;
    // Shown in the decorate button's place once every item is placed (set in the scene).
    engine::GameObject* roomComplete = nullptr;

    // The room's parts, one entry per item.
    struct Parts {
        std::vector<engine::GameObject*> items;        // under `Upgrade`
        std::vector<engine::GameObject*> markers;      // under `mesh`: where item i goes
        std::vector<engine::GameObject*> markerGlows;  // the visible part of each marker
    };
    void SetParts(Parts p);
    std::string_view PartsOwner() const override { return "BgController"; }
    int PartsExpected() const override { return 2; }
    // The decorate mode's parts.
    struct DecorateParts {
        engine::GameObject* icon = nullptr;         // on the decorate button; it pulses
        engine::Image* iconMoney = nullptr;         // the coin on the icon
        engine::GameObject* iconBlocker = nullptr;  // over the icon: presses do nothing
        engine::GameObject* watchAd = nullptr;      // shows only while money is short
        engine::GameObject* claim = nullptr;        // the buy panel's claim control
    };
    void SetParts(const DecorateParts& p);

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
    engine::GameObject* Marker(int index) const;
    engine::GameObject* MarkerGlow(int index) const;
    void ShowClaimControl();

    Parts parts_;
    DecorateParts decorate_;
    engine::TweenId iconTween_ = 0;
};

}  // namespace decant
