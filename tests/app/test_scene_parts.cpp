// Components take their parts by name from the scene builders. The built scene leaves none empty
// (also the parts of templates made later, the room's furniture); a part left empty is named in the
// log once, and the component goes on without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "common/test_env.h"
#include "decoration/bg_controller.h"
#include "platform/log.h"
#include "platform/parts.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progress/chest_panel_controller.h"
#include "progress/money_fx.h"
#include "save/prefs_utils.h"
#include "shell/ads_widgets.h"

namespace {

std::vector<std::string> MissingPartLines() {
    std::vector<std::string> out;
    for (const std::string& l : engine::Log::Lines())
        if (l.find(engine::kMissingPartLog) != std::string::npos) out.push_back(l);
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

TEST(SceneParts, TheBuiltSceneLeavesNoPartEmpty) {
    testenv::TestEnv env;
    // Every item placed: the room builds its furniture (a template with parts of its own) at start.
    for (int i = 0; i < decant::BgController::kItemCount; ++i)
        engine::Prefs::SetInt(decant::BgController::UnlockKey(i), i);
    decant::PrefsUtils::LastDecoration(decant::BgController::kItemCount - 1);
    auto scene = std::make_unique<engine::Scene>();
    decant::GameSceneRefs refs;
    decant::BuildGameScene(*scene, refs);
    for (int i = 0; i < 3; ++i) scene->Tick();

    EXPECT_TRUE(MissingPartLines().empty()) << Joined(MissingPartLines());
    // The check saw the components that take parts, not an empty scene.
    std::set<std::string> owners;
    for (engine::PartsUser* u : scene->FindAll<engine::PartsUser>(engine::IncludeInactive::Yes))
        owners.insert(std::string(u->PartsOwner()));
    for (const char* name : {"LevelManager", "ChestController", "ChestPanelController", "BgController",
                             "SetController", "watertap", "dragGrid", "spawnOption", "ShopUI", "AdsLoading",
                             "cameraTransition", "UIManager", "MoneyFx"})
        EXPECT_TRUE(owners.count(name)) << name << " is not in the built scene";
}

TEST(SceneParts, AnEmptyPartIsNamedOnceAndTheComponentGoesOnWithoutIt) {
    testenv::TestEnv env;
    engine::Scene scene;

    // A single part left empty, and parts never set at all.
    auto& spinnerObj = scene.CreateObject("AdsLoading");
    auto& spinner = spinnerObj.AddComponent<decant::AdsLoading>();
    spinner.SetParts({});
    scene.CreateObject("CoinFx").AddComponent<decant::MoneyFx>();
    // One of two part structs given; a list with a hole in it.
    auto& bgObj = scene.CreateObject("Room");
    auto& bg = bgObj.AddComponent<decant::BgController>();
    auto& icon = bgObj.CreateChild("Icon");
    icon.AddComponent<engine::Image>();
    bg.SetParts(decant::BgController::DecorateParts{.icon = &icon});
    auto& roomObj = scene.CreateObject("ChestRoom");
    roomObj.SetActive(false);
    auto& room = roomObj.AddComponent<decant::ChestPanelController>();
    auto& key0 = roomObj.CreateChild("Key0");
    auto& key2 = roomObj.CreateChild("Key2");
    room.SetParts({.chests = {}, .keys = {&key0, nullptr, &key2}});
    EXPECT_EQ(engine::ReportUnsetParts(scene), 2) << "MoneyFx and half of BgController";

    const std::vector<std::string> named = MissingPartLines();
    for (const char* part :
         {"AdsLoading.spinner", "BgController.iconMoney", "BgController.claim", "ChestPanelController.chests",
          "ChestPanelController.keys[1]", "MoneyFx (its scene builder set no parts)",
          "BgController (its scene builder set no parts)"}) {
        EXPECT_EQ(std::count_if(named.begin(), named.end(),
                                [&](const std::string& l) { return l.find(part) != std::string::npos; }),
                  1)
            << part << " in\n"
            << Joined(named);
    }
    EXPECT_EQ(std::count_if(named.begin(), named.end(),
                            [](const std::string& l) {
                                return l.find("ChestPanelController.keys") != std::string::npos;
                            }),
              1)
        << "the keys that are there are not named";

    // The components run without the missing parts, and name them no more.
    decant::PrefsUtils::Money(100000, "test");
    roomObj.SetActive(true);
    for (int i = 0; i < 4 * 60; ++i) scene.Tick();
    bg.upGradeBG_click();
    bg.wait();
    bg.HideMarkers();
    bg.DisableDecoClaimDone();
    scene.Tick();
    EXPECT_TRUE(bg.IconPulsing()) << "the icon it has still pulses";
    EXPECT_FALSE(spinnerObj.activeSelf()) << "the spinner still hides after three seconds";
    EXPECT_TRUE(key0.activeSelf() && key2.activeSelf()) << "the keys it has show";
    EXPECT_EQ(MissingPartLines(), named);
}

}  // namespace
