// The ad cards as a player meets them: a rewarded card blocks the game, counts down and pays
// only when the player closes it after the countdown; the banner strip keeps the screens clear.
#include "platform/ads_sdk.h"
#include "save/prefs_utils.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "shell/shell_fixture.h"

namespace {
using decant::PrefsUtils;

class AdCards : public shelltest::GameSceneTest {
  protected:
    void BeforeBuild() override {
        engine::LocalAdSettings s;  // a player's networks: fill, 5 s countdown, no automatic viewer
        s.loadLatencyMs = 50;
        engine::Ads::UseLocalSettings(s);
        PrefsUtils::Free(3);  // the gift items are given: no offer covers the play screen
    }
    void Enter() {
        ASSERT_TRUE(Press("Btn_NewMode"));
        ASSERT_TRUE(Until([&] {
            return !refs.levelManager->tubes.empty() && !refs.gameManager->IsWait() &&
                   engine::AdStage::CurrentBanner().visible;
        }));
        Frames(1);  // the screens follow the strip on the next frame
    }
};

TEST_F(AdCards, ARewardedCardPaysOnlyWhenClosedAfterItsCountdown) {
    Enter();
    ASSERT_TRUE(Press("Btn_Skip"));
    ASSERT_TRUE(Until([] { return engine::AdStage::CurrentCard().open; }, 1.f));
    EXPECT_TRUE(Obj("AdCard").activeInHierarchy());
    auto restart = scene->ui().ButtonPoint("Btn_Restart");
    ASSERT_TRUE(restart);
    EXPECT_NE(scene->ui().HitTest(*restart), &Btn("Btn_Restart")) << "the card covers the game";
    Seconds(2.f);
    EXPECT_EQ(Obj("Seconds").GetComponent<engine::Label>()->text, "3");
    Seconds(3.2f);
    ASSERT_TRUE(Press("Btn_AdClose"));
    ASSERT_TRUE(Until([] { return PrefsUtils::Level1() == 2; }, 2.f)) << "watched to the end: skipped";
    EXPECT_FALSE(Obj("AdCard").activeInHierarchy());

    // The next video closed after two seconds pays nothing.
    ASSERT_TRUE(Until([&] { return refs.ads->isGift4Show(true); }, 40.f));
    Seconds(30.f);  // the least time between two videos
    ASSERT_TRUE(Press("Btn_Skip"));
    ASSERT_TRUE(Until([] { return engine::AdStage::CurrentCard().open; }, 1.f));
    Seconds(2.f);
    ASSERT_TRUE(Press("Btn_AdClose"));
    Seconds(2.f);
    EXPECT_EQ(PrefsUtils::Level1(), 2);
}

TEST_F(AdCards, TheBannerStripLeavesEveryPlayScreenButtonPressable) {
    Enter();
    const auto strip = Obj("AdBanner").GetComponent<engine::UIElement>()->Rect();
    for (const char* name : {"Btn_Back", "Btn_Menu", "Btn_Restart", "Btn_Skip", "Btn_Shop"}) {
        const auto r = Btn(name).Rect();
        EXPECT_TRUE(r.max.y <= strip.min.y || r.min.y >= strip.max.y) << name << " lies under the banner";
    }
    ASSERT_TRUE(Press("Btn_Menu"));
    EXPECT_TRUE(scene->ui().ButtonPoint("Btn_Resume").has_value()) << "the menu opened";
}

}  // namespace
