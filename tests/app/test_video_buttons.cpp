// The buttons that pay with a video take a press only while a video is ready, and look it; a press
// the script runner finds refused says so.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_scene.h"
#include "app/script_runner.h"
#include "app/trace.h"
#include "common/script_session.h"
#include "common/test_env.h"
#include "platform/draw_look.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

using scripttest::DocScript;
using scripttest::HasLine;

// Video buttons settle within two minutes.
std::string RunScript(const std::string& text) {
    return scripttest::RunScript(text, 120);
}

TEST(VideoButtons, SkipIsRefusedWithoutAVideoAndSkipsTheLevelWithOne) {
    {
        testenv::TestEnv env;
        env.UseAds(false);
        const std::string out = RunScript(DocScript("skip_video.txt"));
        EXPECT_TRUE(HasLine(out, "press Btn_Skip refused")) << out;
        EXPECT_FALSE(HasLine(out, "ad gift start")) << out;
        EXPECT_FALSE(HasLine(out, "load new 2")) << out;
    }
    {
        testenv::TestEnv env;
        env.UseAds(true);
        const std::string out = RunScript(DocScript("skip_video.txt"));
        EXPECT_TRUE(HasLine(out, "press Btn_Skip ok")) << out;
        EXPECT_TRUE(HasLine(out, "ad gift start")) << out;
        EXPECT_TRUE(HasLine(out, "load new 2")) << out;
    }
}

TEST(VideoButtons, ShopFreeCoinsTakesAPressOnlyWhileAVideoIsReady) {
    const std::string script =
        "press Btn_NewMode\nwait 3\npress Btn_Shop\nwait 1\npress Btn_ShopFreeCoins\nwait 3\n";
    for (bool fill : {false, true}) {
        testenv::TestEnv env;
        env.UseAds(fill);
        const std::string out = RunScript(script);
        EXPECT_TRUE(HasLine(out, fill ? "press Btn_ShopFreeCoins ok" : "press Btn_ShopFreeCoins refused"))
            << out;
        EXPECT_EQ(HasLine(out, "ad gift start"), fill) << out;
    }
}

TEST(VideoButtons, EveryVideoButtonLooksDisabledWhileNoVideoIsReady) {
    testenv::TestEnv env;
    env.UseAds(false);
    engine::Scene scene;
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    for (int i = 0; i < 120; ++i) scene.Tick();
    for (const char* name : {"Btn_Skip", "Btn_GetMoreKeys", "Btn_ShopFreeCoins", "Btn_WatchAdUpgrade"}) {
        engine::GameObject* o = scene.Find(name);
        ASSERT_NE(o, nullptr) << name;
        // Shown for a frame so its behaviours run, as the screen that holds it would.
        std::vector<engine::GameObject*> hidden;
        for (engine::GameObject* p = o; p; p = p->Parent())
            if (!p->activeSelf()) {
                p->SetActive(true);
                hidden.push_back(p);
            }
        scene.Tick();
        if (!o->activeSelf()) {  // the key-chest room hides it until its keys are used
            o->SetActive(true);
            hidden.insert(hidden.begin(), o);
        }
        auto* b = o->GetComponent<engine::Button>();
        EXPECT_FALSE(b->interactable) << name;
        const auto look = engine::LookOf(*b);
        ASSERT_TRUE(look) << name;
        EXPECT_LT(look->color.a, b->color.a) << name << " should look disabled";
        // What it holds fades with it.
        for (auto* e : o->GetComponentsInChildren<engine::UIElement>())
            if (e != b) {
                EXPECT_LT(e->color.a, 0.5f) << name << "/" << e->gameObject().Name();
            }
        for (engine::GameObject* p : hidden) p->SetActive(false);
    }
}

}  // namespace
