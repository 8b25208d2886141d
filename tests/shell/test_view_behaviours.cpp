// The small self-acting components on a bare scene: camera switch, tall-screen field of view, splash
// image, random backdrop, self-destruction, spin, the ad spinner and button, the colour field.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ads/ads_helper.h"
#include "ads/ads_iron.h"
#include "common/test_env.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "backend/main_thread_dispatcher.h"
#include "shell/ads_widgets.h"
#include "shell/fake_loading.h"
#include "shell/view_behaviours.h"

namespace {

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
    engine::Camera& CameraWithListener(const char* name) {
        auto& o = scene.CreateObject(name);
        o.AddComponent<engine::AudioListener>();
        return o.AddComponent<engine::Camera>();
    }
    testenv::TestEnv env;
    engine::Scene scene;
};

bool Listening(engine::Camera& c) {
    return c.GetComponent<engine::AudioListener>()->enabled();
}

TEST_F(ViewBehaviours, TheScreenShapePicksOneCameraAndOneListener) {
    auto& portrait = CameraWithListener("Portrait");
    auto& landscape = CameraWithListener("Landscape");
    auto& sv = scene.CreateObject("SwitchView").AddComponent<decant::SwitchView>();
    sv.PortraitCamera = &portrait;
    sv.LandscapeCamera = &landscape;
    struct Case {
        int w, h;
        bool portrait;
    };
    for (const Case& c : {Case{540, 960, true}, Case{960, 540, false}, Case{700, 700, true},
                          Case{1280, 720, false}, Case{720, 1280, true}}) {
        scene.SetScreenSize(c.w, c.h);
        Frames(1);
        EXPECT_EQ(portrait.enabled(), c.portrait) << c.w << "x" << c.h;
        EXPECT_EQ(landscape.enabled(), !c.portrait) << c.w << "x" << c.h;
        EXPECT_EQ(Listening(portrait), c.portrait);
        EXPECT_EQ(Listening(landscape), !c.portrait);
    }
}

TEST_F(ViewBehaviours, TallScreensGetTheWideFieldOfView) {
    struct Case {
        int w, h;
        float fov;
    };
    for (const Case& c :
         {Case{540, 1080, 92.f}, Case{540, 1200, 92.f}, Case{540, 960, 60.f}, Case{1080, 540, 60.f}}) {
        engine::Scene s;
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
    o.SetActive(true);
    EXPECT_FALSE(deco.activeSelf());
}

TEST_F(ViewBehaviours, AutoDestroyGoesTwoSecondsAfterItsFirstFrame) {
    auto id = scene.CreateObject("Burst").Id();
    scene.Get(id)->AddComponent<decant::AutoDestroy>();
    Frames(119);
    EXPECT_NE(scene.Get(id), nullptr);
    Frames(2);
    EXPECT_EQ(scene.Get(id), nullptr);
}

TEST_F(ViewBehaviours, RotateTurnsOneDegreeAFrameAboutItsUpAxis) {
    auto& o = scene.CreateObject("Spinner");
    o.transform().LocalEulerAngles({0.f, 0.f, 30.f});
    o.AddComponent<decant::Rotate>();
    const glm::vec3 up = o.transform().Up();
    Frames(90);
    EXPECT_NEAR(glm::length(o.transform().Up() - up), 0.f, 1e-4f) << "the up axis itself stays";
    glm::quat turned = glm::inverse(engine::EulerToQuat({0.f, 0.f, 30.f})) * o.transform().LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turned)), 90.f, 0.05f);
}

TEST_F(ViewBehaviours, TheAdSpinnerTurnsItsSpinnerAndHidesOnceAfterThreeSeconds) {
    auto& o = scene.CreateObject("AdsLoading");
    o.CreateChild("Ring");
    auto& spinner = o.CreateChild("Spinner");
    o.AddComponent<decant::AdsLoading>().SetParts({.spinner = &spinner});
    Frames(18);  // one turn a frame, from the first
    glm::quat q = spinner.transform().LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 90.f, 0.1f);
    EXPECT_NEAR(std::abs(glm::axis(q).z), 1.f, 1e-4f);
    Frames(3 * 60);
    EXPECT_FALSE(o.activeSelf());
    // Shown again it neither spins nor hides by itself.
    o.SetActive(true);
    q = spinner.transform().LocalRotation();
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
    while (scene.Get(id) && frames < 600) {
        EXPECT_LT(bar.value, 1.f) << "full while the screen still shows, frame " << frames;
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(bar.value, 1.f);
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

TEST_F(ViewBehaviours, TheColourFieldTintsTheSpriteWhenItParses) {
    auto& o = scene.CreateObject("ColourTest");
    auto& field = o.AddComponent<engine::InputField>();
    auto& sr = scene.CreateObject("Sprite").AddComponent<engine::SpriteRenderer>();
    o.AddComponent<decant::test>().spr = &sr;
    struct Case {
        const char* text;
        glm::vec4 colour;
    };
    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.f};
    sr.color = grey;
    for (const Case& c :
         {Case{"#12345", grey}, Case{"nonsense", grey}, Case{"#ff0000", {1, 0, 0, 1}},
          Case{"#0f08", {0, 1, 0, 0x88 / 255.f}}, Case{"Blue", {0, 0, 1, 1}}, Case{"#ggg", {0, 0, 1, 1}}}) {
        field.text = c.text;
        Frames(1);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(sr.color[i], c.colour[i], 1e-3f) << c.text;
    }
}

TEST_F(ViewBehaviours, TheBackdropIsOneOfTheList) {
    std::vector<engine::SpritePtr> list;
    for (const char* n : {"bg_a", "bg_b", "bg_c"})
        list.push_back(std::make_shared<engine::Sprite>(engine::Sprite{n}));
    auto& o = scene.CreateObject("Backdrop");
    auto& sr = o.AddComponent<engine::SpriteRenderer>();
    o.AddComponent<decant::BacgroundChanger>().listBackground = list;
    Frames(1);
    EXPECT_NE(std::find(list.begin(), list.end(), sr.sprite), list.end());
}

TEST_F(ViewBehaviours, TheSplashImageIsShownOnlyWhenItDecodes) {
    const std::string png(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08"
        "\x06"
        "\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x42\xff\x01"
        "\x0f"
        "\xf9\x03\xfd\x85\x11\x99\x76\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        71);
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file
        bool shown;
    };
    for (const Case& c :
         {Case{"none", "", false}, Case{"broken", "\x89PNG not really", false}, Case{"png", png, true}}) {
        const auto path = env.dataDir / "spr.png";
        std::filesystem::remove(path);
        if (!c.bytes.empty()) {
            ASSERT_TRUE(engine::file::WriteAllText(path, c.bytes));
        }
        auto scenery = std::make_shared<engine::Sprite>(engine::Sprite{"scene_sprite"});
        auto& o = scene.CreateObject(std::string("Splash_") + c.name);
        auto& sr = o.AddComponent<engine::SpriteRenderer>();
        sr.sprite = scenery;
        o.AddComponent<decant::LoadSprite>();
        Frames(1);
        EXPECT_EQ(sr.sprite != scenery, c.shown) << c.name;
        if (c.shown) {
            ASSERT_TRUE(sr.sprite->texture);
            EXPECT_EQ(sr.sprite->texture->width(), 2);
            EXPECT_EQ(sr.sprite->texture->height(), 1);
            EXPECT_NEAR(sr.sprite->texture->GetPixel(1, 0).b, 1.f, 1e-3f);
        }
    }
}

}  // namespace
