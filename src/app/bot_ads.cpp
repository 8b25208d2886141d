#include "app/bot_ads.h"

#include "ads/ads_helper.h"
#include "app/scene/scene_refs.h"
#include "app/ui_driver.h"
#include "platform/ads_sdk.h"

namespace decant {
namespace {

// How long the bot looks at an interstitial, and lingers after a countdown ran out (frames).
constexpr int kLookFrames = 30;
constexpr int kLingerFrames = 12;
// A video it asked for that does not open within this many frames was refused.
constexpr int kOpenFrames = 120;
// After a rewarded card closes the adapter may wait for a late reward event.
constexpr int kSettleFrames = 40;

}  // namespace

struct BotAds::Impl {
    engine::Scene& scene;
    const GameSceneRefs& refs;
    Finger finger;
    int cardFrames = 0;   // frames the current card has been open
    int lingered = 0;     // frames since its countdown ran out
    int waiting = -1;     // frames since the bot asked for a video; -1 when it did not
    bool opened = false;  // that video's card opened
    int settle = 0;
    int lastWin = -1;

    Impl(engine::Scene& s, const GameSceneRefs& r) : scene(s), refs(r), finger(s) {}

    bool Press(const char* name) {
        ButtonTarget b = FindButton(scene, name);
        if (b.check != PressCheck::Ok) return false;
        finger.Tap(b.point);
        return true;
    }

    void Ask() {
        waiting = 0;
        opened = false;
        settle = 0;
    }

    bool Step() {
        // A release of the ad bot's finger takes the frame: nothing else presses in it.
        const bool releasing = finger.Busy();
        finger.Step();
        const engine::AdStage::Card card = engine::AdStage::CurrentCard();
        if (card.open) {
            opened = true;
            ++cardFrames;
            const bool rewarded = card.format == engine::AdFormat::Rewarded;
            if (rewarded && card.secondsLeft > 0) return true;
            if (++lingered < (rewarded ? kLingerFrames : kLookFrames)) return true;
            if (!finger.Busy()) Press("Btn_AdClose");
            return true;
        }
        cardFrames = lingered = 0;
        if (waiting >= 0) {
            ++waiting;
            if (opened ? ++settle < kSettleFrames : waiting < kOpenFrames) return true;
            waiting = -1;
        }
        return releasing || finger.Busy();
    }

    bool GiftReady() const { return refs.ads && refs.ads->isGift4Show(true); }

    bool WatchOnWinPanel(int win) {
        if (waiting >= 0 || engine::AdStage::CurrentCard().open) return true;
        if (win == lastWin || !GiftReady()) return false;
        if (!Press("Btn_X4")) return false;
        lastWin = win;
        Ask();
        return true;
    }
};

BotAds::BotAds(engine::Scene& scene, const GameSceneRefs& refs)
    : impl_(std::make_unique<Impl>(scene, refs)) {}
BotAds::~BotAds() = default;
bool BotAds::Step() {
    return impl_->Step();
}
bool BotAds::WatchOnWinPanel(int win) {
    return impl_->WatchOnWinPanel(win);
}

}  // namespace decant
