// The bot's room visit when an ad card comes up between one of its presses and the release: the
// card takes the press, the bot presses again once the card is closed, and the visit ends with the
// item bought and placed instead of giving up. No two parts of the bot hold the pointer at once.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/autoplay.h"
#include "app/game_scene.h"
#include "common/test_env.h"
#include "decoration/bg_controller.h"
#include "platform/ads_sdk.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "save/prefs_utils.h"

namespace {

TEST(BotRoom, AnAdCardThatTakesEachRoomPressIsSurvivedByPressingAgain) {
    testenv::TestEnv env;
    // Past level 2 with the gifts placed and enough coins for the grid's pick (item 2, 360).
    engine::Prefs::SetInt("Level", 6);
    decant::PrefsUtils::CurrentLevel2(6);
    decant::PrefsUtils::Free(3);
    engine::Prefs::SetInt(decant::BgController::UnlockKey(1), 1);
    decant::PrefsUtils::LastDecoration(1);
    engine::Prefs::SetInt("Money", 424);

    engine::Scene scene;
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    decant::Autoplay bot(scene, refs, {.levels = 2, .classic = false});
    int paid = 424;
    engine::ScopedConnection<int, std::string_view> book(decant::PrefsUtils::onMoneyChanged,
                                                         [&](int delta, std::string_view) { paid += delta; });

    // The first press of each room button gets a card over it before its release.
    const std::set<std::string> room{"Btn_Back",  "Btn_DecoMode",     "Btn_Decorate",
                                     "Btn_Claim", "Btn_PreviewClose", "Btn_DecoBack"};
    std::set<std::string> taken;
    for (int frame = 0; frame < 60 * 60 * 10 && bot.Step(); ++frame) {
        scene.Tick();
        for (engine::UIElement* e : scene.ui().DrawList()) {
            auto* b = dynamic_cast<engine::Button*>(e);
            if (!b || !b->IsPressed()) continue;
            const std::string& name = b->gameObject().Name();
            if (room.count(name) && taken.insert(name).second)
                engine::AdStage::OpenCard({.format = engine::AdFormat::Interstitial,
                                           .network = "test",
                                           .rewardSeconds = 0,
                                           .onClose = {}});
        }
    }
    book.reset();
    EXPECT_TRUE(bot.Succeeded());
    EXPECT_FALSE(engine::Log::Contains("the room visit gave up"));
    for (const char* name : {"Btn_Back", "Btn_DecoMode", "Btn_Decorate", "Btn_Claim"})
        EXPECT_TRUE(taken.count(name)) << name << " was pressed under a card";
    EXPECT_TRUE(decant::BgController::IsPlaced(2)) << "the visit still bought and placed the item";
    EXPECT_EQ(paid, decant::PrefsUtils::Money()) << "the coin lines add up to the stored money";
}

}  // namespace
