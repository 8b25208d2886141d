// The ad facade with its network adapters, the SDK's scene objects, and what the house networks
// put on screen: a calm full-screen card (a countdown ring on rewarded cards, a close button) and
// a banner strip.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "ads/ads_admod.h"
#include "ads/ads_helper.h"
#include "ads/ads_iron.h"
#include "ads/ads_start.h"
#include "ads/my_ads_helper_bridge.h"
#include "app/scene/screens.h"
#include "app/scene/ui_kit.h"
#include "backend/analytic_common_param.h"
#include "backend/sdk_manager.h"
#include "platform/ads_sdk.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace decant {
using namespace uikit;

namespace {

// The house networks are the maker's own: they promote the game itself, with its own art.
struct Promo {
    const char* title;
    const char* line;
    const char* pictures[3];
};
constexpr Promo kPromos[] = {
    {"Decorate your room", "Every level brings the next piece closer", {"Deco_2", "bt_decorate", "Deco_5"}},
    {"Try classic mode", "Any colour onto any colour: 150 levels", {"Tube_1", "Tube_2", "Tube_4"}},
    {"New tube skins", "Unlock them in the shop", {"Tube_5", "Tube_6", "Tube_9"}},
};
constexpr int kPromoCount = static_cast<int>(std::size(kPromos));
constexpr float kBannerTurnSeconds = 8.f;  // the banner shows the next promotion this often

// Mirrors the house stage every frame.
class AdCardView : public engine::Behaviour {
  public:
    engine::GameObject* card = nullptr;
    engine::Label* title = nullptr;
    engine::Label* hint = nullptr;
    engine::GameObject* ring = nullptr;
    engine::Image* ringFill = nullptr;
    engine::Label* count = nullptr;
    engine::GameObject* banner = nullptr;
    engine::UIElement* bannerStrip = nullptr;
    engine::Label* bannerText = nullptr;
    engine::Image* bannerIcon = nullptr;
    engine::Label* line = nullptr;
    engine::GameObject* pictureRow = nullptr;
    std::vector<engine::Image*> pictures;
    engine::UIElement* gameCanvas = nullptr;  // the game's screens, kept clear of the banner
    int shown = 0;                            // cards opened so far: each shows the next promotion

    void Update() override {
        const engine::AdStage::Card c = engine::AdStage::CurrentCard();
        if (card->activeSelf() != c.open) {
            card->SetActive(c.open);
            if (c.open) ++shown;
        }
        if (c.open) {
            const bool rewarded = c.format == engine::AdFormat::Rewarded;
            const Promo& promo = kPromos[(shown + kPromoCount - 1) % kPromoCount];
            ring->SetActive(rewarded);
            pictureRow->SetActive(!rewarded);
            title->text = promo.title;
            line->text = promo.line;
            for (size_t i = 0; i < pictures.size(); ++i) pictures[i]->sprite = promo.pictures[i];
            if (rewarded) {
                const int left = static_cast<int>(std::ceil(c.secondsLeft));
                count->text = left > 0 ? std::to_string(left) : "";
                ringFill->fillAmount =
                    c.totalSeconds > 0 ? static_cast<float>(1.0 - c.secondsLeft / c.totalSeconds) : 1.f;
                hint->text = left > 0 ? "Your reward arrives when the ring is full"
                                      : "Reward earned: close to collect";
            } else {
                hint->text = "Close whenever you like";
            }
        }
        const engine::AdStage::Banner b = engine::AdStage::CurrentBanner();
        if (banner->activeSelf() != b.visible) banner->SetActive(b.visible);
        if (b.visible) {
            const int turn = static_cast<int>(engine::Time::time() / kBannerTurnSeconds);
            const Promo& promo = kPromos[turn % kPromoCount];
            bannerText->text = promo.title;
            bannerIcon->sprite = promo.pictures[1];
        }
        const float height = b.type == 1 ? 250.f : kStrip;
        const bool top = b.edge == engine::BannerEdge::Top;
        if (b.visible) {
            bannerStrip->anchor = {0.5f, top ? 1.f : 0.f};
            bannerStrip->pivot = {0.5f, top ? 1.f : 0.f};
            bannerStrip->size = {engine::kReferenceWidth, height};
        }
        // The standard strip's place at the top is kept free from the start, so the screens do not
        // jump when it arrives a moment in (or never, without fill); a banner of another size or
        // at the bottom makes the screens shrink away from it instead.
        if (!gameCanvas) return;
        const bool reserved = !b.visible || (top && height <= kStrip);
        const float band = reserved ? kStrip : height;
        const bool atTop = reserved || top;
        const float k = gameCanvas->Scale();
        const float w = static_cast<float>(scene().ScreenWidth()) / k;
        const float h = static_cast<float>(scene().ScreenHeight()) / k;
        gameCanvas->stretch = false;
        gameCanvas->anchor = gameCanvas->pivot = {0.5f, atTop ? 0.f : 1.f};
        gameCanvas->offset = {0.f, 0.f};
        gameCanvas->size = {w, std::max(h - band, 0.f)};
    }

    static constexpr float kStrip = 64.f;
};

}  // namespace

void BuildAds(engine::Scene& scene, GameSceneRefs& refs) {
    scene.CreateObject("AnalyticCommonParam").AddComponent<AnalyticCommonParam>();
    scene.CreateObject("SDKManager").AddComponent<SDKManager>();
    scene.CreateObject("MyAdsHelperBridge").AddComponent<MyAdsHelperBridge>();

    auto& adsObj = scene.CreateObject("AdsHelper");
    auto& ads = adsObj.AddComponent<AdsHelper>();
    refs.ads = &ads;
    auto& iron = adsObj.CreateChild("AdsIron").AddComponent<AdsIron>();
    iron.adsType = 3;
    iron.android_app_id = "decant-house-mediation";
    iron.android_full_id = "interstitial";
    iron.android_gift_id = "rewarded";
    iron.android_bn_id = "banner";
    auto& admod = adsObj.CreateChild("AdsAdmod").AddComponent<AdsAdmod>();
    admod.adsType = 0;
    admod.android_app_id = "decant-house-second";
    admod.android_full_id = " interstitial ";
    admod.android_splash_id = "app-open";
    admod.android_gift_id = "rewarded";
    admod.android_bn_id = "banner";
    auto& start = adsObj.CreateChild("AdsStart").AddComponent<AdsStart>();
    start.adsType = 4;
    ads.SetSlot(3, &iron);
    ads.SetSlot(0, &admod);
    ads.SetSlot(4, &start);

    // Above every other UI root: a card covers the whole game.
    auto& root = scene.CreateObject("AdCanvas");
    auto& rootEl = root.AddComponent<engine::UIElement>();
    rootEl.stretch = true;
    rootEl.order = 300;
    auto& view = root.AddComponent<AdCardView>();

    auto& card = Panel(root, "AdCard", {}, {0.22f, 0.3f, 0.42f, 1.f}, {0.42f, 0.55f, 0.7f, 1.f}, 0.f);
    card.stretch = true;
    card.raycastTarget = true;
    card.order = 10;  // over the banner strip
    auto& c = card.gameObject();
    view.card = &c;
    view.title = &Text(c, "Title", {.anchor = {0.5f, 0.74f}, .size = {500.f, 70.f}}, "", 42.f);
    view.line = &Text(c, "Line", {.anchor = {0.5f, 0.67f}, .size = {500.f, 40.f}}, "", 24.f, kWhite, false);
    view.hint = &Text(c, "Hint", {.anchor = {0.5f, 0.3f}, .size = {500.f, 50.f}}, "", 24.f, kWhite, false);
    // The interstitial's pictures: the game's own art for what it promotes.
    auto& row = c.CreateChild("Pictures");
    auto& rowEl = row.AddComponent<engine::UIElement>();
    rowEl.size = {500.f, 160.f};
    for (int i = 0; i < 3; ++i) {
        auto& back = Panel(row, "Frame" + std::to_string(i),
                           {.offset = {(i - 1) * 165.f, 0.f}, .size = {150.f, 150.f}}, {1.f, 1.f, 1.f, 0.18f},
                           {1.f, 1.f, 1.f, 0.28f}, 26.f);
        view.pictures.push_back(&Sprite(back.gameObject(), "Picture", {.size = {120.f, 120.f}}, ""));
    }
    view.pictureRow = &row;
    auto& ring = c.CreateChild("Countdown");
    auto& ringEl = ring.AddComponent<engine::UIElement>();
    ringEl.size = {220.f, 220.f};
    ringEl.anchor = {0.5f, 0.5f};
    auto& track = Sprite(ring, "Track", {.size = {220.f, 220.f}}, "ad_ring");
    track.color = {1.f, 1.f, 1.f, 0.25f};
    auto& fill = Sprite(ring, "Fill", {.size = {220.f, 220.f}}, "ad_ring");
    fill.fillMethod = engine::FillMethod::Radial;
    fill.color = {1.f, 0.85f, 0.4f, 1.f};
    view.ring = &ring;
    view.ringFill = &fill;
    view.count = &Text(ring, "Seconds", {.size = {160.f, 100.f}}, "", 72.f);
    auto& close =
        SpriteButton(c, "Btn_AdClose", {.anchor = {1.f, 1.f}, .offset = {-44.f, -44.f}, .size = {64.f, 64.f}},
                     "button_grey", "icon_close");
    close.AddListener([] { engine::AdStage::PressClose(); });
    c.SetActive(false);

    auto& strip =
        Panel(root, "AdBanner", {.anchor = {0.5f, 0.f}, .size = {540.f, 64.f}, .pivot = {0.5f, 0.f}},
              {0.93f, 0.93f, 0.9f, 1.f}, {1.f, 1.f, 0.97f, 1.f}, 0.f);
    strip.raycastTarget = true;
    view.banner = &strip.gameObject();
    view.bannerStrip = &strip;
    if (refs.canvas) view.gameCanvas = refs.canvas->GetComponent<engine::UIElement>();
    view.bannerIcon =
        &Sprite(strip.gameObject(), "Icon",
                {.anchor = {0.f, 0.5f}, .offset = {44.f, 0.f}, .size = {48.f, 48.f}}, "bt_decorate");
    view.bannerText = &Text(strip.gameObject(), "Text", {.offset = {30.f, 0.f}, .size = {400.f, 46.f}},
                            kPromos[0].title, 26.f, kInk, true);
    strip.gameObject().SetActive(false);
    view.Update();  // the banner's band is kept from the first frame on
}

}  // namespace decant
