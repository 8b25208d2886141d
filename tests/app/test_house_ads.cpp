// What the house networks put on screen promotes the game itself, drawn with its own pictures: no
// card or banner reads as a stand-in, and one card after another shows the next promotion.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/assets/assets.h"
#include "app/game_scene.h"
#include "common/test_env.h"
#include "platform/ads_sdk.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace {

// Searches the game's own sprite list, so an empty name or one the list does not hold counts as
// not painted.
bool Painted(const std::string& sprite) {
    const auto& names = decant::assets::SpriteNames();
    return std::find(names.begin(), names.end(), sprite) != names.end();
}

// The three cards run first because their titles are collected in a set, and the banner is then
// held to that set: its text must be one of the titles the cards have just shown.
TEST(HouseAds, CardsAndBannerPromoteTheGameWithItsOwnPictures) {
    testenv::TestEnv env;
    engine::Scene scene;
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    scene.Tick();
    engine::GameObject* canvas = scene.Find("AdCanvas");
    ASSERT_NE(canvas, nullptr);
    // Uses EXPECT because a gtest ASSERT cannot stand in a lambda that returns a value. A missing
    // element is reported with its path and comes back as null, which text and sprite turn into an
    // empty string so that the remaining checks still run.
    auto find = [&](const std::string& path) {
        engine::GameObject* o = canvas->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    };
    auto text = [&](const char* path) {
        engine::GameObject* o = find(path);
        return o ? o->GetComponent<engine::Label>()->text : std::string();
    };
    auto sprite = [&](const std::string& path) {
        engine::GameObject* o = find(path);
        return o ? o->GetComponent<engine::Image>()->sprite : std::string();
    };
    std::set<std::string> titles;
    for (int shown = 0; shown < 3; ++shown) {
        ASSERT_TRUE(engine::AdStage::OpenCard({.format = engine::AdFormat::Interstitial, .network = "test"}));
        scene.Tick();
        const std::string title = text("AdCard/Title");
        EXPECT_FALSE(title.empty());
        EXPECT_FALSE(text("AdCard/Line").empty()) << title;
        titles.insert(title);
        for (int i = 0; i < 3; ++i) {
            const std::string picture = sprite("AdCard/Pictures/Frame" + std::to_string(i) + "/Picture");
            EXPECT_TRUE(Painted(picture)) << title << ": picture " << i << " is '" << picture << "'";
        }
        engine::AdStage::CloseCard();
        scene.Tick();
    }
    // The set drops repeats, so three entries mean that the three cards had three different
    // titles; one repeated promotion would leave two.
    EXPECT_EQ(titles.size(), 3u) << "each card shows the next promotion";

    engine::AdStage::SetBanner({.visible = true, .edge = engine::BannerEdge::Top, .network = "test"});
    scene.Tick();
    EXPECT_TRUE(titles.contains(text("AdBanner/Text")));
    EXPECT_TRUE(Painted(sprite("AdBanner/Icon")));
    engine::AdStage::ClearBanner("test");
}

}  // namespace
