// The shop: a dim backdrop, the coin counter the free coins fly to, and a card with the two tabs,
// the 3x3 grid of cells (the skins as the board draws them, the decoration icons as the tick shows
// them, a "?" and a padlock on locked cells), the hopping highlight frame, the random unlock with
// its coin and price (or the sold-out face) and the free coins for a video.
#include <string>

#include "app/scene/shell_screens.h"
#include "app/scene/ui_kit.h"
#include "shell/ads_widgets.h"
#include "progress/money_fx.h"
#include "progress/pack.h"
#include "progress/shop_ui.h"

namespace decant {
using namespace uikit;

namespace {
constexpr int kCoins = 8;
constexpr float kUnitPixels = 100.f;  // the coin flight's transform units, in reference px
constexpr float kCell = 134.f, kPitch = 146.f;
constexpr glm::vec2 kCardAt{0.f, -35.f};          // the card's centre, from the screen centre
constexpr glm::vec2 kFreeCoinsAt{145.f, -305.f};  // on the card
constexpr glm::vec4 kMark{0.55f, 0.5f, 0.66f, 1.f};

engine::Button& Tab(engine::GameObject& card, const char* name, float x, const char* caption,
                    engine::Image*& icon) {
    auto& tab =
        SpriteButton(card, name, {.anchor = {0.5f, 1.f}, .offset = {x, -125.f}, .size = {220.f, 76.f}}, "a");
    // The icon the shop swaps, then the caption.
    icon = &Sprite(tab.gameObject(), "Icon",
                   {.anchor = {0.f, 0.5f}, .offset = {40.f, 0.f}, .size = {54.f, 54.f}}, "icon_tube_bg");
    Text(tab.gameObject(), "Caption", {.offset = {34.f, 0.f}, .size = {140.f, 50.f}}, caption, 30.f);
    return tab;
}

Pack& Cell(engine::GameObject& grid, int i) {
    const int row = i / 3, col = i % 3;
    auto& cell = SpriteButton(grid, "ShopCell_" + std::to_string(i),
                              {.offset = {(col - 1) * kPitch, (1 - row) * kPitch}, .size = {kCell, kCell}},
                              "store_locked_skin");
    auto& g = cell.gameObject();
    auto& item = Sprite(g, "Item", {.size = {112.f, 112.f}}, "");
    auto& mark = Text(g, "Mark", {.size = {kCell, kCell}}, "?", 64.f, kMark);
    Sprite(mark.gameObject(), "Lock", {.anchor = {1.f, 0.f}, .offset = {-24.f, 24.f}, .size = {38.f, 38.f}},
           "lock");
    auto& pack = g.AddComponent<Pack>();
    pack.id = i + 1;
    pack.tubeSprite = &item;
    pack.iconQ = &mark;
    return pack;
}
}  // namespace

void BuildShop(engine::GameObject& canvas, GameSceneRefs& refs, ShellScreens& s) {
    // Over the play screen and the win panel, under the menu.
    auto& back = ModalBackdrop(canvas, "Shop", 6, {0.05f, 0.08f, 0.16f, 0.72f}, {0.1f, 0.14f, 0.26f, 0.72f});
    auto& g = back.gameObject();

    CoinCounter(g, {.anchor = {0.5f, 1.f}, .offset = {0.f, -60.f}, .size = {190.f, 56.f}});

    auto& card = Panel(g, "ShopCard", {.offset = kCardAt, .size = {500.f, 810.f}}, {0.93f, 0.9f, 0.99f, 1.f},
                       {1.f, 0.99f, 1.f, 1.f}, 36.f);
    card.raycastTarget = true;
    auto& c = card.gameObject();
    Text(c, "Title", {.anchor = {0.5f, 1.f}, .offset = {0.f, -50.f}, .size = {300.f, 60.f}}, "Shop", 48.f,
         kInk);
    auto& close = SpriteButton(c, "Btn_ShopClose",
                               {.anchor = {1.f, 1.f}, .offset = {-50.f, -52.f}, .size = {68.f, 68.f}},
                               "button_pink", "icon_close");
    ShopUI::Parts parts;
    auto& tubes = Tab(c, "Btn_ShopTabSkins", -115.f, "Skins", parts.tabTubeIcon);
    auto& decos = Tab(c, "Btn_ShopTabDeco", 115.f, "Badges", parts.tabDecoIcon);

    auto& gridEl = Sprite(c, "Grid", {.offset = {0.f, 2.f}, .size = {3 * kPitch, 3 * kPitch}}, "");
    gridEl.color = glm::vec4(0.f);  // only a frame of reference for the cells
    auto& grid = gridEl.gameObject();
    std::vector<Pack*> packs;
    for (int i = 0; i < 9; ++i) packs.push_back(&Cell(grid, i));
    auto& highlight =
        Sprite(grid, "RandomHighlight", {.size = {kCell + 26.f, kCell + 26.f}}, "shop_highlight");
    highlight.order = 1;
    highlight.gameObject().SetActive(false);

    // The normal face (caption, coin, price) and the sold-out face.
    auto& random = SpriteButton(c, "Btn_ShopRandom", {.offset = {-100.f, -305.f}, .size = {270.f, 104.f}},
                                "unlock_random");
    auto& r = random.gameObject();
    auto& caption = Text(r, "Caption", {.offset = {0.f, 20.f}, .size = {250.f, 40.f}}, "Random", 34.f);
    auto& coin = Sprite(r, "Coin", {.offset = {-46.f, -22.f}, .size = {40.f, 40.f}}, "Money");
    auto& price = Text(r, "Price", {.offset = {26.f, -22.f}, .size = {110.f, 40.f}}, "3000", 32.f);
    auto& soldOut = Text(r, "SoldOut", {.size = {250.f, 60.f}}, "Sold out", 36.f);
    soldOut.gameObject().SetActive(false);
    parts.randomFace = {&caption.gameObject(), &coin.gameObject(), &price.gameObject()};
    parts.randomCoin = &coin;
    parts.randomSoldOut = &soldOut.gameObject();

    auto& free = SpriteButton(c, "Btn_ShopFreeCoins", {.offset = kFreeCoinsAt, .size = {180.f, 104.f}},
                              "button_green");
    Sprite(free.gameObject(), "Coin", {.offset = {-54.f, 0.f}, .size = {44.f, 44.f}}, "coin");
    Text(free.gameObject(), "Amount", {.offset = {18.f, 0.f}, .size = {110.f, 50.f}}, "+1000", 34.f);
    Sprite(free.gameObject(), "Video", {.anchor = {1.f, 1.f}, .offset = {-8.f, -8.f}, .size = {44.f, 44.f}},
           "badge_video");
    free.gameObject().AddComponent<ButtonAds>();

    // Flying coins: from the free-coins button to the counter, in units of kUnitPixels px.
    auto& fxLayer = Stretch(g, "ShopCoinFx");
    fxLayer.order = 2;
    auto& fxObj = fxLayer.gameObject();
    const glm::vec2 from = kCardAt + kFreeCoinsAt;
    MoneyFx::Parts coins;
    for (int i = 0; i < kCoins; ++i) {
        auto& coin = Sprite(fxObj, "FlyCoin" + std::to_string(i + 1), {.size = {50.f, 50.f}}, "coin");
        coin.gameObject().transform().LocalPosition({from.x / kUnitPixels, from.y / kUnitPixels, 0.f});
        coin.gameObject().SetActive(false);
        coins.coins.push_back(&coin.gameObject());
    }
    auto& target = g.CreateChild("ShopCoinTarget");
    target.transform().LocalPosition({-0.67f, 4.2f, 0.f});
    auto& fx = fxObj.AddComponent<MoneyFx>();
    fx.endPos = &target.transform();
    fx.unitPixels = kUnitPixels;
    fx.SetParts(std::move(coins));

    auto& shop = g.AddComponent<ShopUI>();
    shop.btnBack = &close;
    shop.btnTabDeco = &decos;
    shop.btnTabTube = &tubes;
    shop.btnGetMoney = &free;
    shop.btnGetRandom = &random;
    shop.coinRandom = &price;
    shop.moneyFx = &fxObj;
    // The shop opens from the play screen: closing it gives the play screen's controls back.
    shop.UISceneView = s.ingame;
    shop.packs = packs;
    shop.randomItem = &highlight.gameObject().transform();
    shop.SetParts(std::move(parts));
    refs.shop = &shop;
    g.SetActive(false);
}

}  // namespace decant
