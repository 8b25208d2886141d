// The start-up loading screen in the real scene: it covers five seconds with its bar filling, and
// nothing behind it takes a press meanwhile.
#include "app/scene/screens.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzle/level_manager.h"
#include "shell/fake_loading.h"
#include "shell_fixture.h"

namespace {

class LoadingScreen : public shelltest::GameSceneTest {
  protected:
    void SetUp() override {
        scene = std::make_unique<engine::Scene>();
        decant::BuildGameScene(*scene, refs);
        decant::BuildLoadingScreen(*scene, refs);
        scene->AwakePending();
    }
};

TEST_F(LoadingScreen, CoversTheFirstFiveSecondsWithItsBarFilling) {
    Seconds(2.5f);
    ASSERT_NE(scene->Find("LoadingScreen"), nullptr);
    EXPECT_NEAR(refs.loading->Bar->value, 0.5f, 0.01f);
    Seconds(2.45f);
    ASSERT_NE(scene->Find("LoadingScreen"), nullptr);
    Seconds(0.1f);
    EXPECT_EQ(scene->Find("LoadingScreen"), nullptr);
}

TEST_F(LoadingScreen, NothingBehindItTakesAPress) {
    Frames(1);
    ASSERT_TRUE(Press("Btn_NewMode"));
    Seconds(2.f);
    EXPECT_TRUE(refs.levelManager->tubes.empty()) << "the press went through the loading screen";
    Seconds(3.f);
    ASSERT_TRUE(Press("Btn_NewMode"));
    EXPECT_TRUE(Until([&] { return !refs.levelManager->tubes.empty(); }));
}

}  // namespace
