// The three-chest bonus panel: each open button opens the chest with its id once; claim pays the
// coin prize held, empties the experience bar and leaves for the main menu.
#include <memory>
#include <set>

#include "common/test_env.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "unplaced/glass_bonus.h"
#include "save/prefs_utils.h"

namespace {
using decant::PrefsUtils;

// Builds a canvas with a panel of chests, three open buttons beside the panel and a hidden menu,
// then plays it through pointer input. Build makes a fresh scene and has to come first in a test;
// Press finds a button by name and clicks it. Chests are looked up by id, since their order among
// the children may differ. The coin balance is kept outside the scene, so tests compare it with
// its value before the claim.
class ThreeChests : public ::testing::Test {
  protected:
    // Chests are children in the order of `ids`; each has its own open and claim buttons.
    void Build(std::vector<int> ids, std::vector<std::string> prizes) {
        // These point into the old scene, which the next line destroys.
        chests.clear();
        scene = std::make_unique<engine::Scene>();
        scene->SetScreenSize(540, 960);
        menu = &scene->CreateObject("MainMenu");
        menu->SetActive(false);
        auto& root = scene->CreateObject("Canvas");
        root.AddComponent<engine::UIElement>().stretch = true;
        panel = &root.CreateChild("GlassBonus");
        panel->AddComponent<engine::UIElement>().stretch = true;
        for (size_t i = 0; i < ids.size(); ++i) {
            auto& o = panel->CreateChild("Chest" + std::to_string(i));
            auto& own = o.AddComponent<engine::Button>();
            // Gives x offsets of -160, 0 and 160 for the three chests, so that each has its own
            // column and a press meets one button.
            own.offset = {(float(i) - 1.f) * 160.f, 100.f};
            own.sprite = own.normalSprite = "Chest";
            auto& sprObj = o.CreateChild("Prize");
            auto& spr = sprObj.AddComponent<engine::Image>();
            auto& q = o.CreateChild("Amount").AddComponent<engine::Label>();
            // The number in the name is the child's index, not the chest's id: with ids {2, 0, 1},
            // Btn_Claim0 belongs to the chest with id 2.
            auto& claim = o.CreateChild("Btn_Claim" + std::to_string(i)).AddComponent<engine::Button>();
            claim.offset = {0.f, -120.f};
            auto& c = o.AddComponent<decant::Chest>();
            c.id = ids[i];
            c.chestSpr = &spr;
            c.iconQ = &q;
            c.sprites = prizes;
            c.btnClaim = &claim;
            c.glassBonus = panel;
            c.mainMenu = menu;
            chests.push_back(&c);
        }
        auto& bonus = panel->AddComponent<decant::GlassBonus>();
        engine::Button* open[3];
        for (int k = 0; k < 3; ++k) {
            auto& b = root.CreateChild("Btn_Open" + std::to_string(k + 1)).AddComponent<engine::Button>();
            b.offset = {(k - 1) * 160.f, -300.f};
            open[k] = &b;
        }
        bonus.btnOpenChest1 = open[0];
        bonus.btnOpenChets2 = open[1];
        bonus.btnOpenChets3 = open[2];
        bonus.chests = chests;
        // The components start only now, with all their fields wired, and get one frame before the
        // first press.
        scene->AwakePending();
        scene->Tick(1.f / 60.f);
    }
    // Press and release go into separate frames, so the UI sees a full click. False means that the
    // UI has no point for that name; callers assert on it.
    bool Press(const std::string& name) {
        auto p = scene->ui().ButtonPoint(name);
        if (!p) return false;
        scene->input().QueuePointerDown(*p);
        scene->Tick(1.f / 60.f);
        scene->input().QueuePointerUp(*p);
        scene->Tick(1.f / 60.f);
        return true;
    }
    decant::Chest& ChestWithId(int id) {
        for (auto* c : chests)
            if (c->id == id) return *c;
        // There is no chest to refer to, so the exception ends the test.
        throw std::runtime_error("no chest");
    }

    // Declared before the scene, so that it outlives it.
    testenv::TestEnv env;
    std::unique_ptr<engine::Scene> scene;
    engine::GameObject* menu = nullptr;
    engine::GameObject* panel = nullptr;
    std::vector<decant::Chest*> chests;
};

TEST_F(ThreeChests, EachButtonOpensTheChestWithItsIdOnce) {
    Build({2, 0, 1}, {"Money"});
    for (int k = 1; k <= 3; ++k) {
        // Button k opens id k - 1. With the ids above, Btn_Open1 opens the second child, Btn_Open2
        // the third and Btn_Open3 the first, which tells a lookup by id from one by position.
        decant::Chest& c = ChestWithId(k - 1);
        ASSERT_TRUE(Press("Btn_Open" + std::to_string(k)));
        auto* b = c.GetComponent<engine::Button>();
        EXPECT_EQ(b->sprite, "store_unlocked_skin") << k;
        EXPECT_EQ(b->normalSprite, "store_unlocked_skin") << k;
        EXPECT_FALSE(b->interactable) << k;
        EXPECT_EQ(c.spr, "Money");
        EXPECT_TRUE(c.iconQ->enabled());
        // The amount is drawn at random, so only its range is fixed; the label must show the very
        // number drawn.
        EXPECT_GE(c.money, 50);
        EXPECT_LE(c.money, 99);
        EXPECT_EQ(c.iconQ->text, std::to_string(c.money));
        // Ids from k upwards have not had their button pressed yet, so those chests must still be
        // closed.
        for (int later = k; later < 3; ++later)
            EXPECT_TRUE(ChestWithId(later).GetComponent<engine::Button>()->interactable) << later;
    }
}

TEST_F(ThreeChests, ClaimPaysTheCoinPrizeEmptiesTheBarAndShowsTheMenu) {
    Build({0, 1, 2}, {"Money"});
    // Starts above zero, so that emptying the bar can be seen.
    PrefsUtils::Exp(60);
    ASSERT_TRUE(Press("Btn_Open2"));
    decant::Chest& c = ChestWithId(1);
    // Read after the chest is opened, so the difference is what the claim alone pays.
    const int before = PrefsUtils::Money();
    ASSERT_TRUE(Press("Btn_Claim1"));
    EXPECT_EQ(PrefsUtils::Money(), before + c.money);
    EXPECT_EQ(PrefsUtils::Exp(), 0);
    EXPECT_EQ(c.chestSpr->sprite, "Chest");
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ThreeChests, OtherPrizesPayNothingAndAnEmptyEntryGivesNoPrize) {
    struct Case {
        std::vector<std::string> prizes;
        std::string shown;  // the prize sprite after opening
    };
    // A list of one entry leaves the random draw a single outcome.
    for (const Case& k : {Case{{"deco_3"}, "deco_3"}, Case{{""}, ""}}) {
        Build({0, 1, 2}, k.prizes);
        ASSERT_TRUE(Press("Btn_Open1"));
        decant::Chest& c = ChestWithId(0);
        EXPECT_EQ(c.chestSpr->sprite, k.shown);
        EXPECT_FALSE(c.iconQ->enabled());
        EXPECT_EQ(c.money, 0);
        const int before = PrefsUtils::Money();
        ASSERT_TRUE(Press("Btn_Claim0"));
        EXPECT_EQ(PrefsUtils::Money(), before);
    }
}

TEST_F(ThreeChests, AButtonWithoutItsChestDoesNothing) {
    // Id 0 occurs twice and id 2 not at all, which covers the duplicate and the missing chest in
    // one panel.
    Build({0, 0, 1}, {"Money"});
    ASSERT_TRUE(Press("Btn_Open3"));  // id 2: no such chest
    for (auto* c : chests) EXPECT_TRUE(c->GetComponent<engine::Button>()->interactable);
    ASSERT_TRUE(Press("Btn_Open1"));  // the first child with id 0 only
    EXPECT_FALSE(chests[0]->GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(chests[1]->GetComponent<engine::Button>()->interactable);
}

TEST_F(ThreeChests, AChestKeepsItsLastCoinPrize) {
    Build({0, 1, 2}, {"Money", "deco_2"});
    decant::Chest& c = ChestWithId(0);
    // Draw until a coin prize, then until another prize: money still holds the coins.
    for (int i = 0; i < 50 && c.spr != "Money"; ++i) c.RandomItem();
    ASSERT_EQ(c.spr, "Money");
    // The limit of 50 draws keeps the loop finite; the assertion after it reports a prize that
    // never came.
    for (int i = 0; i < 50 && c.spr == "Money"; ++i) c.RandomItem();
    ASSERT_EQ(c.spr, "deco_2");
    const int before = PrefsUtils::Money();
    c.Claim();
    EXPECT_GE(c.money, 50);
    // The claim goes by the money held, not by the prize last drawn.
    EXPECT_EQ(PrefsUtils::Money(), before + c.money);
}

}  // namespace
