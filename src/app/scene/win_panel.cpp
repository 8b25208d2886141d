// The win panel: the level just won, the coins earned, the x4 video offer and Next; coins fly
// from the panel to the coin counter at its top.
#include <array>
#include <string>

#include "app/scene/shell_screens.h"
#include "app/scene/ui_kit.h"
#include "progress/complete_ui.h"
#include "progress/money_bar.h"
#include "progress/money_fx.h"

namespace decant {
using namespace uikit;

namespace {
constexpr int kCoins = 8;
constexpr float kUnitPixels = 100.f;         // the coin flight's transform units, in reference px
constexpr glm::vec2 kCounterAt{0.f, 400.f};  // the counter's centre, from the screen centre
}  // namespace

// Builds the tree from the outside in, then gives CompleteUI plain pointers to the parts it works
// on. Those parts are children of the same backdrop, so removing or replacing one later means
// updating the matching field too. The labels start with stand-by text such as "0" and "Level 1".
void BuildWinPanel(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s) {
    auto& back =
        ModalBackdrop(canvas, "WinPanel", 5, {0.05f, 0.08f, 0.16f, 0.7f}, {0.1f, 0.14f, 0.26f, 0.7f});
    auto& g = back.gameObject();
    s.win = &g;

    // The counter the coins fly to.
    auto& counter = Panel(g, "WinCoinCounter", {.offset = kCounterAt, .size = {200.f, 60.f}},
                          {0.12f, 0.14f, 0.22f, 0.8f}, {0.2f, 0.22f, 0.32f, 0.8f}, 30.f);
    Sprite(counter.gameObject(), "Coin", {.anchor = {0.f, 0.5f}, .offset = {30.f, 0.f}, .size = {50.f, 50.f}},
           "coin");
    // Anchor and pivot are both on the left, so the amount starts 64 px inside the pill and grows
    // to the right, clear of the coin, which spans 5 to 55 px.
    auto& total =
        Text(counter.gameObject(), "Amount",
             {.anchor = {0.f, 0.5f}, .offset = {64.f, 0.f}, .size = {130.f, 60.f}, .pivot = {0.f, 0.5f}}, "0",
             34.f);
    total.align = engine::TextAlign::Left;
    counter.gameObject().AddComponent<MoneyBar>().txtMoney = &total;

    auto& panel = Panel(g, "WinCard", {.offset = {0.f, -10.f}, .size = {460.f, 600.f}},
                        {0.99f, 0.93f, 0.82f, 1.f}, {1.f, 0.99f, 0.95f, 1.f}, 36.f);
    auto& p = panel.gameObject();
    Panel(p, "Ribbon", {.anchor = {0.5f, 1.f}, .offset = {0.f, 0.f}, .size = {400.f, 110.f}},
          {0.97f, 0.55f, 0.25f, 1.f}, {1.f, 0.72f, 0.35f, 1.f}, 30.f);
    auto& levelLabel = Text(p, "Level", {.anchor = {0.5f, 1.f}, .offset = {0.f, 10.f}, .size = {380.f, 60.f}},
                            "Level 1", 48.f);
    Text(p, "Done", {.anchor = {0.5f, 1.f}, .offset = {0.f, -40.f}, .size = {380.f, 40.f}}, "Completed!",
         30.f);
    std::array<engine::Image*, 3> stars{};
    // The x offsets come out as -100, 0 and 100; the middle star sits 15 px above its neighbours,
    // which bends the row into an arc.
    for (int i = 0; i < 3; ++i)
        stars[i] = &Sprite(p, "Star" + std::to_string(i + 1),
                           {.anchor = {0.5f, 1.f},
                            .offset = {(i - 1) * 100.f, i == 1 ? -130.f : -145.f},
                            .size = {90.f, 90.f}},
                           "star");

    Sprite(p, "EarnedCoin", {.anchor = {0.5f, 0.5f}, .offset = {-60.f, 20.f}, .size = {80.f, 80.f}}, "coin");
    // kInk has a red of 0.16, below the 0.8 above which Text adds its dark outline, so this number
    // is drawn without one.
    auto& earned = Text(p, "Money", {.anchor = {0.5f, 0.5f}, .offset = {40.f, 20.f}, .size = {160.f, 80.f}},
                        "0", 60.f, kInk);

    auto& x4 = SpriteButton(
        p, "Btn_X4", {.anchor = {0.5f, 0.f}, .offset = {0.f, 190.f}, .size = {320.f, 96.f}}, "button_orange");
    Sprite(x4.gameObject(), "Video", {.anchor = {0.f, 0.5f}, .offset = {50.f, 0.f}, .size = {56.f, 56.f}},
           "icon_video");
    Text(x4.gameObject(), "Caption", {.offset = {26.f, 0.f}, .size = {220.f, 60.f}}, "Coins x4", 38.f);
    // The shot script finds this button by name to tell that the win panel is up, so a rename has
    // to be made there too.
    auto& next = SpriteButton(
        p, "Btn_Next", {.anchor = {0.5f, 0.f}, .offset = {0.f, 75.f}, .size = {320.f, 96.f}}, "button_green");
    Text(next.gameObject(), "Caption", {.size = {300.f, 60.f}}, "Next", 44.f);

    // Flying coins: a full-screen layer above the card; positions in units of kUnitPixels px.
    auto& fxLayer = Stretch(g, "CoinFx");
    // Stretch was called without `blocks`, so this layer lies over the card yet leaves taps to the
    // two buttons.
    fxLayer.order = 1;
    auto& fxObj = fxLayer.gameObject();
    MoneyFx::Parts coins;
    for (int i = 0; i < kCoins; ++i) {
        auto& coin = Sprite(fxObj, "FlyCoin" + std::to_string(i + 1), {.size = {56.f, 56.f}}, "coin");
        // In pixels this is -60, 20 from the screen centre, over the EarnedCoin picture; the card
        // itself sits 10 px low, so the picture's centre is at -60, 10.
        coin.gameObject().transform().LocalPosition({-0.6f, 0.2f, 0.f});
        coin.gameObject().SetActive(false);
        coins.coins.push_back(&coin.gameObject());
    }
    auto& target = g.CreateChild("CoinTarget");
    // The counter's coin, not its centre: the pill is 200 px wide, so its left edge is at -100 and
    // the coin, 30 px in, at -70. Divided by kUnitPixels the target is (-0.7, 4).
    target.transform().LocalPosition({(kCounterAt.x - 70.f) / kUnitPixels, kCounterAt.y / kUnitPixels, 0.f});
    auto& fx = fxObj.AddComponent<MoneyFx>();
    fx.endPos = &target.transform();
    fx.unitPixels = kUnitPixels;
    fx.SetParts(std::move(coins));

    auto& pours = Text(p, "Pours", {.anchor = {0.5f, 1.f}, .offset = {0.f, -214.f}, .size = {380.f, 32.f}},
                       "", 24.f, kInk, false);

    auto& ui = g.AddComponent<CompleteUI>();
    ui.stars = stars;
    ui.poursLabel = &pours;
    ui.moneyFx = &fxObj;
    ui.nextButton = &next;
    ui.x3Button = &x4;
    ui.money = &earned;
    ui.level = &levelLabel;
    refs.winPanel = &ui;
    // Hidden only after everything is wired; s.win keeps the object and refs.winPanel the
    // component for showing it later.
    g.SetActive(false);
}

}  // namespace decant
