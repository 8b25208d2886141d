// The small self-acting components on a bare scene: tall-screen field of view, self-destruction, the
// loading bar, the ad spinner and button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ads/ads_helper.h"
#include "ads/ads_iron.h"
#include "common/test_env.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "backend/main_thread_dispatcher.h"
#include "shell/ads_widgets.h"
#include "shell/fake_loading.h"
#include "shell/view_behaviours.h"

namespace {

// Runs each small component on a nearly empty scene and checks what it does to its object as
// frames pass. SetUp gives the shared scene a dispatcher and an ads facade with one network, and
// Frames steps it by the default tick. The timing checks take that tick as a sixtieth of a second,
// so another tick length would shift them. The field-of-view test builds its own scene for each
// screen size instead.
class ViewBehaviours : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.CreateObject("MainThreadDispatcher").AddComponent<decant::MainThreadDispatcher>();
        auto& adsObj = scene.CreateObject("AdsHelper");
        auto& ads = adsObj.AddComponent<decant::AdsHelper>();
        // One local network behind the facade, so that a rewarded video can be ready.
        auto& iron = adsObj.CreateChild("AdsIron").AddComponent<decant::AdsIron>();
        iron.adsType = 3;
        iron.android_app_id = "decant-house-mediation";
        iron.android_full_id = "interstitial";
        iron.android_gift_id = "rewarded";
        iron.android_bn_id = "banner";
        ads.SetSlot(3, &iron);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Tick();
    }
    // Declared before the scene, so it is built first and destroyed last: components still have it
    // while the scene goes down.
    testenv::TestEnv env;
    engine::Scene scene;
};

TEST_F(ViewBehaviours, TallScreensGetTheWideFieldOfView) {
    struct Case {
        int w, h;
        float fov;
    };
    // Height over width is 2.0, about 2.22, about 1.78 and 0.5 here, so the wide view must start
    // above 1.78 and at 2.0 or below.
    for (const Case& c :
         {Case{540, 1080, 92.f}, Case{540, 1200, 92.f}, Case{540, 960, 60.f}, Case{1080, 540, 60.f}}) {
        engine::Scene s;
        // Set before the component exists, so it finds this size whenever it first reads it.
        s.SetScreenSize(c.w, c.h);
        auto& o = s.CreateObject("Camera");
        auto& cam = o.AddComponent<engine::Camera>();
        o.AddComponent<decant::CameraSetup>();
        s.Tick();
        EXPECT_EQ(cam.fieldOfView, c.fov) << c.w << "x" << c.h;
    }
}

TEST_F(ViewBehaviours, EnablingTheCameraSetupHidesTheBaseDecoration) {
    auto& deco = scene.CreateObject("BaseDeco");
    auto& o = scene.CreateObject("Camera");
    o.AddComponent<engine::Camera>();
    o.AddComponent<decant::CameraSetup>().baseDeco = &deco;
    Frames(1);
    EXPECT_FALSE(deco.activeSelf());
    o.SetActive(false);
    deco.SetActive(true);
    Frames(1);
    EXPECT_TRUE(deco.activeSelf());
    // No frame follows: enabling must hide the decoration at once, while the frame run with the
    // object off left it visible.
    o.SetActive(true);
    EXPECT_FALSE(deco.activeSelf());
}

TEST_F(ViewBehaviours, AutoDestroyGoesTwoSecondsAfterItsFirstFrame) {
    // Only the id is kept, because a reference would dangle once the object has destroyed itself.
    auto id = scene.CreateObject("Burst").Id();
    scene.Get(id)->AddComponent<decant::AutoDestroy>();
    // 119 frames are about 1.98 s and 121 about 2.02 s, so the two-second mark falls between the
    // two checks.
    Frames(119);
    EXPECT_NE(scene.Get(id), nullptr);
    Frames(2);
    EXPECT_EQ(scene.Get(id), nullptr);
}

TEST_F(ViewBehaviours, TheAdSpinnerTurnsItsSpinnerAndHidesOnceAfterThreeSeconds) {
    auto& o = scene.CreateObject("AdsLoading");
    o.CreateChild("Ring");
    auto& spinner = o.CreateChild("Spinner");
    o.AddComponent<decant::AdsLoading>().SetParts({.spinner = &spinner});
    Frames(18);  // one turn a frame, from the first
    glm::quat q = spinner.transform().LocalRotation();
    // 18 steps of 5 degrees each make the 90.
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 90.f, 0.1f);
    // Either direction of turn is accepted; only the z axis is required.
    EXPECT_NEAR(std::abs(glm::axis(q).z), 1.f, 1e-4f);
    // With the 18 frames before, this makes 198 frames or 3.3 s, just past the hiding time.
    Frames(3 * 60);
    EXPECT_FALSE(o.activeSelf());
    // Shown again it neither spins nor hides by itself.
    o.SetActive(true);
    q = spinner.transform().LocalRotation();
    // Four seconds, longer than the delay that hid it the first time.
    Frames(4 * 60);
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(spinner.transform().LocalRotation(), q);
}

TEST_F(ViewBehaviours, TheLoadingBarIsFullExactlyWhenTheLoadingScreenGoes) {
    auto& barObj = scene.CreateObject("Bar");  // apart from the screen, so it can be read after it went
    auto& bar = barObj.AddComponent<engine::ProgressBar>();
    barObj.SetActive(false);
    auto id = scene.CreateObject("LoadingScreen").Id();
    auto& loading = scene.Get(id)->AddComponent<decant::FakeLoading>();
    loading.Bar = &bar;
    Frames(1);
    EXPECT_TRUE(barObj.activeSelf()) << "the bar is shown when the screen starts";
    int frames = 1;
    // The limit of 600 frames, ten seconds, ends the loop when the screen never goes.
    while (scene.Get(id) && frames < 600) {
        EXPECT_LT(bar.value, 1.f) << "full while the screen still shows, frame " << frames;
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(bar.value, 1.f);
    // The first frame only starts the screen, so it is taken off: 301 counted frames give 300 / 60
    // = 5 s, with a frame and a half of tolerance.
    EXPECT_NEAR((frames - 1) / 60.f, 5.f, 1.5f / 60.f);
}

TEST_F(ViewBehaviours, TheAdButtonIsEnabledOnlyWhileARewardedVideoIsReady) {
    auto& o = scene.CreateObject("Btn_Video");
    auto& btn = o.AddComponent<engine::Button>();
    o.AddComponent<decant::ButtonAds>();
    // A loaded video stays loaded until it is shown: no fill first, then fill.
    for (bool ready : {false, true}) {
        testenv::TestEnv::AdsNow(ready);
        if (decant::AdsHelper::Instance) decant::AdsHelper::Instance->loadGift4ThisTurn(nullptr);
        Frames(30);
        EXPECT_EQ(btn.interactable, ready);
    }
}

}  // namespace
