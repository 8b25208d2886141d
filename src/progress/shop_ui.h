#pragma once
// The shop: two tabs (tube skins, decoration icons) over one grid of cells. One button spends coins
// on a random locked item of the open tab, shown by a highlight that hops over the grid and lands
// on the prize; an owned skin is put in use by tapping its cell; a rewarded video pays 1000 coins.
// Closing the shop reloads the level, so the skin in use shows on the board.
#include <vector>

#include "platform/object.h"
#include "platform/parts.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace decant {

class Pack;

class ShopUI : public engine::Behaviour, public engine::PartsUser {
  public:
    engine::Button* btnBack = nullptr;
    // Each tab's hit area is off while it is the open tab.
    engine::Button* btnTabDeco = nullptr;
    engine::Button* btnTabTube = nullptr;
    engine::Button* btnGetMoney = nullptr;
    engine::Button* btnGetRandom = nullptr;
    engine::Label* coinRandom = nullptr;
    engine::GameObject* moneyFx = nullptr;
    // The controls shown again when the shop closes.
    engine::GameObject* UISceneView = nullptr;
    std::vector<Pack*> packs;  // in grid order: cell i holds item i + 1
    engine::Transform* randomItem = nullptr;
    int curUnLock = 0;
    std::vector<int> lstLock;
    bool isWaitRandom = false;
    bool isDeco = false;
    int price = 0;

    struct Parts {
        engine::Image* tabDecoIcon = nullptr;  // the tab icons the open tab swaps
        engine::Image* tabTubeIcon = nullptr;
        std::vector<engine::GameObject*> randomFace;  // the random button's normal face
        engine::Image* randomCoin = nullptr;          // on the normal face; greys while short
        engine::GameObject* randomSoldOut = nullptr;  // the face once nothing is left to draw
    };
    void SetParts(Parts p);
    std::string_view PartsOwner() const override { return "ShopUI"; }

    static constexpr int kFreeCoins = 1000;
    // 3000 + 750 n, n the random unlocks bought so far on that tab.
    static int PriceOf(bool deco);
    // Items the random unlock may draw from a tab, while their key reads 0.
    static std::vector<int> Candidates(bool deco);

    // Binds the buttons and cells, then draws the grid.
    void Awake() override;
    // Each time the shop shows: no unlock running, opens on the tube tab.
    void OnEnable() override;

    void Show();
    void Hide();
    void GetMoney();
    void GetRandom();
    void GotoTab(int id);
    void SetTube(int id);
    void InitPack();
    void CheckFullDeco();
    void CheckPriceRandom();

  private:
    Parts parts_;
    engine::Routine RandomRoutine();
    engine::Routine SoldOutNextFrame();
    void MoveHighlightTo(int cellIndex);
    void ShowHighlight(bool on);
    void NormalFace();
};

}  // namespace decant
