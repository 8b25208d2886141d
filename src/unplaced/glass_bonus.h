#pragma once
// The three-chest bonus panel: each chest opens once by its own button and shows a random prize;
// claim pays a coin prize, empties the experience bar and leaves for the main menu.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace decant {

class Chest : public engine::Behaviour {
  public:
    int id = 0;  // which open button serves this chest: 0, 1 or 2
    engine::Image* chestSpr = nullptr;
    engine::Label* iconQ = nullptr;
    std::vector<std::string> sprites;  // the possible prizes by sprite name; empty: no prize
    std::string spr;                   // the prize drawn
    engine::Button* btnClaim = nullptr;
    engine::GameObject* glassBonus = nullptr;
    engine::GameObject* mainMenu = nullptr;
    int money = 0;  // coins of the last coin prize drawn

    void Awake() override;
    void chestOpen();
    void RandomItem();
    void Claim();
};

class GlassBonus : public engine::Behaviour {
  public:
    engine::Button* btnOpenChest1 = nullptr;
    engine::Button* btnOpenChets2 = nullptr;
    engine::Button* btnOpenChets3 = nullptr;
    engine::Button* btnOpenChets4 = nullptr;
    engine::Button* btnOpenChets5 = nullptr;
    engine::Button* btnOpenChets6 = nullptr;
    engine::Button* btnOpenChets7 = nullptr;
    engine::Button* btnOpenChets8 = nullptr;
    engine::Button* btnOpenChets9 = nullptr;
    std::vector<Chest*> chests;  // bounds the search among the panel's children

    void Awake() override;
    void UnlockChest1() { Unlock(0); }
    void UnlockChest2() { Unlock(1); }
    void UnlockChest3() { Unlock(2); }

  private:
    void Unlock(int id);
};

}  // namespace decant
