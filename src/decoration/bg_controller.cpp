/*
 * Runs the room's decoration from saved values: what is placed, affordable or owed is read from
 * the economy records and PrefsUtils, and the objects on screen follow. Start restores the placed
 * items, and Update refreshes the buttons and the price. upGradeBG_click applies the buy and opens
 * the buy panel; Claim then applies the claim, spawns the item and may reopen the preview. The ad
 * path pays its bonus from a callback and sets isWatch, which makes the next Claim only clear that
 * flag. Steps that must wait run as coroutines.
 */
#include "decoration/bg_controller.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_helper.h"
#include "backend/analytic_common_param.h"
#include "backend/fir_helper.h"
#include "decoration/option_grid.h"
#include "decoration/room_view.h"
#include "decoration/set_controller.h"
#include "platform/log.h"
#include "platform/parts.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "save/prefs_utils.h"
#include "puzzle/level_manager.h"

namespace decant {
namespace {
// An index outside the list gives null, so a selection of -1 or a list that is too short reads the
// same as an empty slot. Callers have to test the result.
engine::GameObject* At(const std::vector<engine::GameObject*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}
void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Short of money the decorate button looks disabled; its watch-ad child keeps its own state.
void SetInteractable(engine::GameObject* o, bool on) {
    if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) b->interactable = on;
}
SetController* Controller(engine::GameObject* item) {
    return item ? item->GetComponent<SetController>() : nullptr;
}
// The shortest way from a to b, by t (degrees).
float LerpAngle(float a, float b, float t) {
    // From 350 to 10 the raw difference is -340, which becomes 20 after adding 360, so t = 0.5
    // gives 360 and not 180. The result may lie outside 0 to 360, which is harmless for a
    // rotation.
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return a + d * t;
}
glm::vec3 LerpAngles(glm::vec3 a, glm::vec3 b, float t) {
    return {LerpAngle(a.x, b.x, t), LerpAngle(a.y, b.y, t), LerpAngle(a.z, b.z, t)};
}
}  // namespace

bool BgController::IsPlaced(int index) {
    return !economy::ForSale(economy::SavedValues::Store(), index);
}

int BgController::NextItem() {
    return dragGrid::FirstSelection([](int i) { return IsPlaced(i); });
}

void BgController::SetParts(Parts p) {
    PartsGiven();
    engine::CheckPartSlots("BgController", "items", p.items, kItemCount);
    engine::CheckPartSlots("BgController", "markers", p.markers, kItemCount);
    engine::CheckPartSlots("BgController", "markerGlows", p.markerGlows, kItemCount);
    parts_ = std::move(p);
}

void BgController::SetParts(const DecorateParts& p) {
    PartsGiven();
    decorate_ = p;
    engine::CheckParts("BgController", {{"icon", p.icon},
                                        {"iconMoney", p.iconMoney},
                                        {"iconBlocker", p.iconBlocker},
                                        {"watchAd", p.watchAd},
                                        {"claim", p.claim}});
}

engine::GameObject* BgController::Item(int index) const {
    return At(parts_.items, index);
}

engine::GameObject* BgController::Marker(int index) const {
    return At(parts_.markers, index);
}

engine::GameObject* BgController::MarkerGlow(int index) const {
    return At(parts_.markerGlows, index);
}

void BgController::Awake() {
    // -1 stands for no choice until Start loads the saved ones.
    currGround = currentWall = currentInTable = -1;
}

void BgController::findTag() {
    // The lists are emptied first so that a repeated call does not add the same children twice.
    // Only direct children of rootUpgrade are looked at.
    lisGround.clear();
    lisWall.clear();
    lisIntable.clear();
    if (!rootUpgrade) return;
    for (int i = 0; i < rootUpgrade->ChildCount(); ++i) {
        auto& o = rootUpgrade->GetChild(i).gameObject();
        if (o.Tag() == "ground") lisGround.push_back(&o);
        if (o.Tag() == "wall") lisWall.push_back(&o);
        if (o.Tag() == "intable") lisIntable.push_back(&o);
    }
}

void BgController::Start() {
    findTag();
    currentUnlock = PrefsUtils::LastDecoration();
    currGround = PrefsUtils::currentGround();
    currentWall = PrefsUtils::currentWall();
    currentInTable = PrefsUtils::currentInTable();

    // (A purchase the app closed on before its claim was refunded by the start-up repair.)
    if (PrefsUtils::LastDecoration() < 0) return;
    for (int i = 0; i < kItemCount; ++i) {
        engine::GameObject* item = Item(i);
        if (!item) {
            engine::Log::Error("decoration: Upgrade has no item " + std::to_string(i));
            continue;
        }
        // Recorded is asked here and not IsPlaced, because IsPlaced is also true for an item kept
        // back for its gift, and that one must not appear in the room yet.
        const bool placed = economy::Recorded(economy::SavedValues::Store(), i);
        item->SetActive(placed);
        if (placed)
            if (auto* sc = Controller(item)) sc->ShowDecoretion();
    }
}

// `full` is only ever set here, not cleared, so once the room is complete ScaleIcon stays on its
// finished branch. It is set before ScaleIcon runs, so the finished look appears in the same
// update.
void BgController::Update() {
    // From the records, not the count: a count that ran ahead would end the room an item short.
    if (economy::RoomFull(economy::SavedValues::Store())) full = true;

    if (auto* b = buttonDeco ? buttonDeco->GetComponent<engine::Button>() : nullptr) {
        if (economy::DecoratingOpen(economy::SavedValues::Store())) {
            // While the game menu is open the button keeps whatever state it had; only the
            // enabling is held back, not the disabling below.
            if (!(MenuGame && MenuGame->activeSelf())) b->interactable = true;
            b->color = glm::vec4(1.f);
        } else {
            b->interactable = false;
        }
    }
    if (TxtPrice) TxtPrice->text = std::to_string(PrefsUtils::CurrentPrice());
    ScaleIcon();
}

bool BgController::IconPulsing() const {
    return iconTween_ != 0 && scene().tweens().IsActive(iconTween_);
}

// Called on every update, so each branch must be harmless when repeated. The pulse does more than
// decorate: upGradeBG_click takes a running pulse as the sign that the item is affordable, so
// changing when it starts or stops also changes when a press counts.
void BgController::ScaleIcon() {
    engine::GameObject* icon = decorate_.icon;
    if (full) {
        // A finished room says so: no price, no pulse, nothing to press.
        if (IconPulsing()) scene().tweens().Kill(iconTween_);
        iconTween_ = 0;
        // A killed tween leaves the icon at whatever size it had reached, up to 1.08, so the scale
        // is put back by hand.
        if (icon) icon->transform().LocalScale(glm::vec3(1.f));
        Show(buttonUpgrade, false);
        Show(roomComplete, true);
        return;
    }
    Show(roomComplete, false);
    // With the scene view open the button keeps its last look and the pulse is neither started nor
    // stopped.
    if (UISceneView && UISceneView->activeSelf()) return;
    if (!icon) return;
    auto* iconImage = icon->GetComponent<engine::Image>();
    engine::Image* money = decorate_.iconMoney;
    const bool shortOfMoney = !economy::Affordable(economy::SavedValues::Store(), PrefsUtils::CurrentPrice());
    if (shortOfMoney) {
        if (IconPulsing()) {
            scene().tweens().Kill(iconTween_);
            icon->transform().LocalScale(glm::vec3(1.f));
        }
        iconTween_ = 0;
        if (iconImage) iconImage->sprite = "bt_decorate_grey";
        if (money) money->sprite = "Money_grey";
        Show(decorate_.watchAd, true);
        SetInteractable(buttonUpgrade, false);
    } else {
        // Started only when none is running; otherwise every update would add another endless
        // tween on the same icon. The pulse swings between the icon's scale and 1.08, half a
        // second each way.
        if (!IconPulsing())
            iconTween_ = scene().tweens().Scale(icon->transform(), glm::vec3(1.08f),
                                                {.duration = 0.5f,
                                                 .ease = engine::Ease::InOutSine,
                                                 .loops = -1,
                                                 .loopType = engine::LoopType::Yoyo});
        if (iconImage) iconImage->sprite = "bt_decorate";
        if (money) money->sprite = "Money";
        Show(decorate_.watchAd, false);
        SetInteractable(buttonUpgrade, true);
    }
}

// Marks where items can still go: a marker and its glow show for each item that is for sale, and
// the marker is hidden for the rest. The glow is switched on again because _ClaimLv1 turns off the
// glow of the item it places.
void BgController::DisableDecoClaimDone() {
    for (int i = 0; i < kItemCount; ++i) {
        engine::GameObject* marker = Marker(i);
        if (!marker) continue;
        if (IsPlaced(i)) {
            marker->SetActive(false);
        } else {
            marker->SetActive(true);
            Show(MarkerGlow(i), true);
        }
    }
}

void BgController::HideMarkers() {
    for (int i = 0; i < kItemCount; ++i) Show(Marker(i), false);
}

void BgController::ShowClaimControl() {
    Show(decorate_.claim, true);
}

// The buy step. It needs a running pulse and no active blocker over the icon, then a selection
// from 0 to 15. The saved change comes first and the screen follows, so a refused buy returns with
// nothing shown. After a successful one the markers are refreshed, the item's mesh is shown and
// the buy panel opens.
void BgController::upGradeBG_click() {
    engine::GameObject* blocker = decorate_.iconBlocker;
    if (!IconPulsing() || (blocker && blocker->activeSelf())) return;
    if (!Upgrade) return;
    if (!economy::RoomFull(economy::SavedValues::Store())) {
        const int selected = PrefsUtils::CurrenselectDeco();
        if (selected < 0 || selected >= kItemCount) {
            engine::Log::Error("decoration: the buy step needs a selected item, not " +
                               std::to_string(selected));
            return;
        }
        // Whether this is the gift is decided from the values before the buy, since the buy itself
        // may change them.
        const economy::SavedValues saved = economy::SavedValues::Store();
        // Only the open gift's own item is free; an item placed already is never charged again.
        const bool gift = selected == economy::GiftItem(saved);
        if (!economy::Apply(economy::RoomBuy(saved, selected))) return;
        DisableDecoClaimDone();
        if (auto* sc = Controller(Item(selected))) sc->showMesh();
        if (auto* room = RoomView::Instance) {
            room->ShowBuyPanel();
        } else {
            Show(panel, true);
            Show(panel_preview_Deco, false);
        }
        // A gift buy ends here without the claim control; a paid one goes on and shows it at once.
        if (gift) return;
    }
    ShowClaimControl();
}

// Both conditions are needed: no coins recorded under kPaidKey, and a Free state other than 1 and
// 2. With 0 paid but Free at 1 the panel stays open.
bool BgController::NothingOwed() const {
    const int free = PrefsUtils::Free();
    return engine::Prefs::GetInt(kPaidKey, 0) == 0 && free != 1 && free != 2;
}

void BgController::CloseBuyPanel() {
    if (!NothingOwed()) return;
    if (auto* room = RoomView::Instance)
        room->ShowDecorate();
    else
        Show(panel, false);
}

// After a rewarded ad the first call only uses up isWatch and claims nothing; the call after that
// does the real claim. Free is read after _ClaimLv1, so it reflects the saved change that step
// applied.
void BgController::Claim() {
    if (isWatch) {
        isWatch = false;
        return;
    }
    if (PrefsUtils::LevelDecoration() == 1) _ClaimLv1();
    const int free = PrefsUtils::Free();
    // The ticket is taken now, before the coroutine waits, so that it stands for the view the
    // claim left. Taken after the wait it would match wherever the player had gone by then.
    if (free == 3 && (PrefsUtils::CurrentLevel1() > 2 || PrefsUtils::CurrentLevel2() > 2))
        engine::StartCoroutine(
            *this, ReopenPreview(RoomView::Instance ? RoomView::Instance->Take() : RoomView::Ticket{}));
}

void BgController::_ClaimLv1() {
    const int selected = PrefsUtils::CurrenselectDeco();
    engine::GameObject* item = Item(selected);
    if (!item) {
        engine::Log::Error("decoration: nothing to claim, the selection is " + std::to_string(selected));
        return;
    }
    // The record, the placed count and the settled payment in one save. An item placed already
    // is not placed again (what was held for it goes back); the panel closes either way.
    const economy::SavedValues saved = economy::SavedValues::Store();
    const bool placedAlready = economy::Recorded(saved, selected);
    // Apply has to stand before the || so that it also runs for an item placed already. The other
    // way round, the short circuit would skip it and what was held for the item would not go back.
    if (!economy::Apply(economy::RoomClaim(saved, selected)) || placedAlready) {
        Show(panel, false);
        return;
    }
    Show(panel, false);
    Show(basedeco, true);
    // Read again after Apply, because the claim has just changed the placed count.
    currentUnlock = PrefsUtils::LastDecoration();
    if (auto* sc = Controller(item)) sc->Spawn();
    item->SetActive(true);
    // Spawn comes first and ShowDecoretion follows half a second later from the coroutine.
    engine::StartCoroutine(*this, waitspawn(item));
    if (LevelManager::Instance && LevelManager::Instance->tutTap)
        LevelManager::Instance->tutTap->SetActive(false);
    if (Marker(selected)) Show(MarkerGlow(selected), false);
    // The markers guided this purchase; left on they would glow for the rest of the session.
    HideMarkers();
}

// Only onto the view the claim left (its close-up or the home view): a player who has moved on
// meanwhile (to the board, into decorate mode) does not get the preview over it.
engine::Routine BgController::ReopenPreview(RoomView::Ticket ticket) {
    co_await engine::Wait(1.5f);
    if (RoomView::Instance && !RoomView::Instance->Holds(ticket)) co_return;
    Show_panel_deco_preview.emit();
}

// The object is held weakly because it may be destroyed during the wait; Get then gives null and
// nothing happens.
engine::Routine BgController::waitspawn(engine::Weak<engine::GameObject> obj) {
    co_await engine::Wait(0.5f);
    if (auto* o = obj.Get())
        if (auto* sc = Controller(o)) sc->ShowDecoretion();
}

void BgController::waitSpawn(engine::GameObject* obj) {
    if (obj) engine::StartCoroutine(*this, waitspawn(obj));
}

void BgController::wait() {
    ShowClaimControl();
}

// Pays 1000 coins for a watched ad. The callback can arrive long after this method has returned,
// so it holds the controller weakly and does nothing if it is gone or if the state is not
// AD_REWARD_OK. isWatch is set before the claim control shows, so the first press on that control
// only clears the flag.
void BgController::WatchAdToUpgrade() {
    FIRhelper::logEvent("watch_ad_to_upgrade");
    AdsHelper* ads = AdsHelper::Instance;
    if (!ads || !ads->isGift4Show(true)) return;
    engine::Weak<BgController> self(this);
    const GiftResult started = ads->showGift([self](AD_State state) {
        BgController* bg = self.Get();
        if (!bg || state != AD_REWARD_OK) return;
        bg->isWatch = true;
        economy::Apply(economy::Payout(economy::SavedValues::Store(), 1000, "bonus"));
        bg->ShowClaimControl();
    });
    // Only an ad that really started is counted, and SaturatingAdd keeps the counter from wrapping
    // at its limit.
    if (started == GiftResult::Started)
        AnalyticCommonParam::countGiftUpgrade(SaturatingAdd(AnalyticCommonParam::countGiftUpgrade(), 1));
}

// The item the option grid will pick next, so the preview's model and name match what decorate
// mode then offers (placing out of index order makes it differ from the placed count).
void BgController::Show_preview_deco() {
    const int next = NextItem();
    // With the room full no spot shows; any item's controller clears them.
    if (auto* sc = Controller(Item(next >= 0 ? next : 0))) sc->showMesh_preview();
}

void BgController::zoomCam() {
    engine::StartCoroutine(*this, _wait_camZoom());
}

// Two single steps with a pause, not a smooth move. With a frame of 0.02 s and speed 1, t is 0.02:
// the camera jumps to view's position and turns 2% of the way towards currentView. Three seconds
// later the blend starts from currentView, so the camera lands 98% of the way there.
engine::Routine BgController::_wait_camZoom() {
    if (!cam || !view || !currentView) co_return;
    auto& c = cam->transform();
    float t = std::clamp(engine::Time::deltaTime() * speed, 0.f, 1.f);
    c.Position(view->Position());
    c.EulerAngles(LerpAngles(c.EulerAngles(), currentView->EulerAngles(), t));
    co_await engine::Wait(3.f);
    // Taken afresh, since the frame after the wait has its own length. The clamp keeps a long
    // frame from overshooting the target.
    t = std::clamp(engine::Time::deltaTime() * speed, 0.f, 1.f);
    c.Position(glm::mix(currentView->Position(), c.Position(), t));
    c.EulerAngles(LerpAngles(currentView->EulerAngles(), c.EulerAngles(), t));
}

}  // namespace decant
