// The data side of rendering: material instances, textures, particle emission and lifetime,
// animator triggers and states. None of it needs a GPU.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/render.h"
#include "platform/sprite_art.h"
#include "scene_fixture.h"

using engine::Animator;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::ParticleSystem;
using enginetest::SceneTest;
using ::testing::ElementsAre;

namespace {

// The material test needs a scene because a MeshRenderer is a component and is obtained by adding
// it to a game object. The property, texture, mipmap and mesh tests further down use plain TEST,
// since those types work without any scene.
class RenderData : public SceneTest {};

TEST_F(RenderData, MaterialInstancesAreIndependentOfEachOtherAndOfTheShared) {
    auto shared = std::make_shared<Material>("liquid", "tube");
    auto tex = std::make_shared<engine::Texture>("c0", 4, 4);
    shared->SetFloat("_FillAmount", 0.5f);
    shared->SetTexture("_ColorTexture0", tex);
    shared->renderQueue = 3000;
    auto& a = scene.CreateObject("a").AddComponent<MeshRenderer>();
    auto& b = scene.CreateObject("b").AddComponent<MeshRenderer>();
    // Both renderers now point at one Material, so until each is given its own copy a change made
    // through the shared object is a change for both.
    a.sharedMaterials = b.sharedMaterials = {shared};
    a.InstantiateMaterials();
    b.InstantiateMaterials();
    // These two are assertions because the rest of the test writes through a. Were the pointers
    // equal, those writes would land in the shared material and every later check would mislead.
    ASSERT_NE(a.materialPtr(), shared);
    ASSERT_NE(a.materialPtr(), b.materialPtr());
    EXPECT_EQ(a.material().name(), "tube (Instance)");
    EXPECT_EQ(a.material().shader(), "liquid");
    EXPECT_EQ(a.material().renderQueue, 3000);
    // Compared as a pointer: the instance refers to the same texture and does not duplicate its
    // pixels.
    EXPECT_EQ(a.material().GetTexture("_ColorTexture0"), tex);

    a.material().SetFloat("_FillAmount", 0.9f);
    a.material().color = glm::vec4(1.f, 0.f, 0.f, 1.f);
    // b and the shared material must still hold the 0.5 set before instancing, and b keeps the
    // default white.
    EXPECT_EQ(b.material().GetFloat("_FillAmount"), 0.5f);
    EXPECT_EQ(shared->GetFloat("_FillAmount"), 0.5f);
    EXPECT_EQ(b.material().color, glm::vec4(1.f));

    // Instancing again keeps the renderer's own copy.
    auto mine = a.materialPtr();
    // A second copy would drop the 0.9 and the red just written, and could also gain a second "
    // (Instance)" suffix, which the name check would catch.
    a.InstantiateMaterials();
    EXPECT_EQ(a.materialPtr(), mine);
    EXPECT_EQ(a.material().name(), "tube (Instance)");
}

TEST(MaterialProperties, AbsentPropertiesReadAsDefaults) {
    Material m;
    EXPECT_FALSE(m.HasProperty("_FillAmount"));
    // An absent float reads the same as a stored 0, so HasProperty is the way to tell the two
    // apart.
    EXPECT_EQ(m.GetFloat("_FillAmount"), 0.f);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    m.SetFloat("_FillAmount", 0.25f);
    // The second write replaces the first. The size of 1 below shows that no duplicate entry is
    // kept under the same name.
    m.SetFloat("_FillAmount", 0.75f);
    EXPECT_TRUE(m.HasProperty("_FillAmount"));
    EXPECT_EQ(m.GetFloat("_FillAmount"), 0.75f);
    EXPECT_EQ(m.Floats().size(), 1u);
}

TEST(TextureData, PixelsReadBackClampedToTheEdges) {
    engine::Texture t("grad", 3, 2, glm::vec4(0.f, 0.f, 0.f, 1.f));
    // Taken before the write, so that the write can be seen to raise it. The test asks only that
    // the number grows, not by how much.
    uint64_t v = t.Version();
    t.SetPixel(2, 1, {1.f, 0.5f, 0.f, 1.f});
    EXPECT_GT(t.Version(), v);
    EXPECT_EQ(t.Rgba().size(), 3u * 2u * 4u);
    glm::vec4 px = t.GetPixel(2, 1);
    // The tolerance is one step of an 8-bit channel, as 0.5 falls between 127 / 255 and 128 / 255.
    EXPECT_NEAR(px.g, 0.5f, 1.f / 255.f);
    // With 3 columns and 2 rows, (99, 99) clamps to (2, 1), the pixel just written, and (-5, -5)
    // clamps to (0, 0), which still has the fill colour.
    EXPECT_EQ(t.GetPixel(99, 99), px);
    EXPECT_EQ(t.GetPixel(-5, -5), glm::vec4(0.f, 0.f, 0.f, 1.f));
    // Writing does not clamp as reading does. If it did, this would turn (2, 0) white, which is
    // the pixel checked next.
    t.SetPixel(3, 0, glm::vec4(1.f));  // outside: ignored
    EXPECT_EQ(t.GetPixel(2, 0), glm::vec4(0.f, 0.f, 0.f, 1.f));
}

// A picture of one grey value per column (v = 10 * x), alpha from the row.
engine::SpriteImage Columns(int w, int h) {
    engine::SpriteImage img;
    img.width = w;
    img.height = h;
    // Rows are appended one after another, so pixel (x, y) starts at byte 4 * (y * w + x). The
    // grey wraps from column 26 on (260 becomes 4), which does no harm: the 135 wide picture is
    // checked for its sizes alone.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.rgba.insert(img.rgba.end(),
                            {uint8_t(10 * x), uint8_t(10 * x), uint8_t(10 * x), uint8_t(y % 2 ? 255 : 0)});
    return img;
}

TEST(SpriteMipmaps, EachLevelHalvesTheSizeAndAveragesWhatItCovers) {
    struct Case {
        int w, h, halfW, halfH;
        int levels;  // down to 1 x 1, the picture itself included
    };
    // Each side is halved rounding down, but never below 1: 135 gives 67, 5 gives 2, 1 stays 1.
    // The eight levels of 135 x 240 are itself, 67 x 120, 33 x 60, 16 x 30, 8 x 15, 4 x 7, 2 x 3
    // and 1 x 1.
    for (const Case& c : {Case{4, 4, 2, 2, 3}, Case{135, 240, 67, 120, 8}, Case{1, 5, 1, 2, 3},
                          Case{3, 1, 1, 1, 2}, Case{1, 1, 1, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::SpriteImage img = Columns(c.w, c.h);
        // Four different values, so a border that was halved, reordered or lost would show in the
        // comparison below.
        img.border = {1, 2, 3, 4};
        engine::SpriteImage half;
        engine::HalfSize(img, half);
        EXPECT_EQ(half.width, c.halfW);
        EXPECT_EQ(half.height, c.halfH);
        EXPECT_EQ(half.rgba.size(), size_t(c.halfW * c.halfH * 4));
        EXPECT_EQ(half.border, img.border);
        int levels = 1;
        // Each round halves l into next and swaps them, so the output becomes the next input and
        // the old storage is reused. A 1 x 1 picture never enters the loop and counts as one
        // level.
        for (engine::SpriteImage l = img, next; l.width > 1 || l.height > 1; ++levels) {
            engine::HalfSize(l, next);
            std::swap(l, next);
        }
        EXPECT_EQ(levels, c.levels);
    }
    // Two columns meet in each pixel; the odd last column joins the pair before it. Rows pair an
    // alpha of 0 with one of 255.
    engine::SpriteImage half;
    engine::HalfSize(Columns(5, 2), half);
    ASSERT_EQ(half.width, 2);
    EXPECT_EQ(half.rgba[0], 5);   // columns 0, 1: (0 + 10) / 2
    EXPECT_EQ(half.rgba[4], 30);  // columns 2, 3, 4: (20 + 30 + 40) / 3
    // The pixel covers two alphas of 0 and two of 255: 510 / 4 = 127.5, which rounds up to 128.
    EXPECT_EQ(half.rgba[3], 128);
    // A picture without its pixels gives a level of the right size, blank, whatever the storage
    // held before.
    engine::SpriteImage broken;
    // half still holds the 2 x 1 result from above, so bytes left over from it would be noticed
    // among the 4 * 4 * 4 = 64 zeros expected.
    broken.width = broken.height = 8;
    engine::HalfSize(broken, half);
    EXPECT_EQ(half.rgba, std::vector<uint8_t>(4 * 4 * 4, 0));
}

TEST(MeshData, BoundsCoverEveryVertex) {
    engine::Mesh m;
    // The extremes are spread over the vertices: the largest x comes from the first, the largest y
    // from the second and the largest z from the third. Each axis must therefore be tracked on its
    // own.
    m.positions = {{1.f, 2.f, 3.f}, {-1.f, 5.f, 0.f}, {0.f, -2.f, 4.f}};
    m.RecalculateBounds();
    EXPECT_EQ(m.boundsMin, glm::vec3(-1.f, -2.f, 0.f));
    EXPECT_EQ(m.boundsMax, glm::vec3(1.f, 5.f, 4.f));
}

class Particles : public SceneTest {
  protected:
    // Starts from a system that emits nothing by itself: with the rate at 0, particles come only
    // from a burst or a rate the test sets. The lifetime of 0.5 s is 30 frames. Tests adjust the
    // fields first and then call Play.
    ParticleSystem& MakeSystem() {
        auto& ps = scene.CreateObject("fx").AddComponent<ParticleSystem>();
        ps.rateOverTime = 0.f;
        ps.main.startLifetime = 0.5f;
        return ps;
    }
};

TEST_F(Particles, BurstEmitsAtOnceAndAgesOutAtItsLifetime) {
    ParticleSystem& ps = MakeSystem();
    ps.burstCount = 12;
    Frames(1);
    EXPECT_TRUE(ps.Particles().empty());
    ps.Play();
    // Play emits the burst before it returns, with no frame in between.
    EXPECT_EQ(ps.Particles().size(), 12u);
    EXPECT_TRUE(ps.isPlaying());
    // After 29 frames the particles are 29 / 60 = 0.483 s old and still alive; the 30th frame
    // brings them to 0.5 s and removes them.
    Frames(29);
    EXPECT_EQ(ps.Particles().size(), 12u);
    Frames(1);
    EXPECT_TRUE(ps.Particles().empty());
    Frames(31);  // past its one-second duration with nothing left: done
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(Particles, BurstIsCappedByMaxParticles) {
    ParticleSystem& ps = MakeSystem();
    ps.burstCount = 500;
    ps.main.maxParticles = 50;
    ps.Play();
    EXPECT_EQ(ps.Particles().size(), 50u);
}

TEST_F(Particles, RateEmitsOverTheDurationOnlyUnlessLooping) {
    for (bool loop : {false, true}) {
        ParticleSystem& ps = MakeSystem();
        ps.rateOverTime = 60.f;
        ps.main.duration = 1.f;
        ps.main.loop = loop;
        // A lifetime of 10 s outlasts the two simulated seconds and the cap of 1000 is out of
        // reach, so the number of live particles equals the number emitted.
        ps.main.startLifetime = 10.f;
        ps.main.maxParticles = 1000;
        ps.Play();
        Frames(120);
        // 60 per second for the one second of its duration, or for both seconds when looping.
        EXPECT_NEAR(static_cast<double>(ps.Particles().size()), loop ? 120.0 : 60.0, 1.0) << "loop " << loop;
        // Destroy takes effect at the end of a frame, hence the extra frame before the next pass
        // makes its own system.
        scene.Destroy(ps.gameObject());
        Frames(1);
    }
}

TEST_F(Particles, ParticlesFlyUpTheObjectsConeAndFallWithGravity) {
    ParticleSystem& ps = MakeSystem();
    ps.burstCount = 100;
    ps.shapeAngle = 15.f;
    ps.main.startSpeed = 2.f;
    ps.transform().LocalEulerAngles({180.f, 0.f, 0.f});  // upside down: the cone points down
    ps.Play();
    // Read after the turn, so it points down. Velocities are checked before any frame runs, while
    // they are still as emitted.
    glm::vec3 axis = ps.transform().Up();
    for (const auto& p : ps.Particles()) {
        glm::vec3 dir = glm::normalize(p.velocity);
        // For unit vectors the dot product is the cosine of the angle between them, so at least
        // cos 15 = 0.966 means within 15 degrees of the axis.
        EXPECT_GE(glm::dot(dir, axis), std::cos(glm::radians(15.f)) - 1e-4f);
        EXPECT_NEAR(glm::length(p.velocity), 2.f, 1e-4f);
    }

    ParticleSystem& drop = MakeSystem();
    drop.burstCount = 1;
    drop.main.startSpeed = 0.f;
    drop.main.gravityModifier = 1.f;
    // Must outlast the 60 frames below; the 0.5 s from MakeSystem would remove the particle
    // halfway.
    drop.main.startLifetime = 2.f;
    drop.Play();
    Frames(60);
    ASSERT_EQ(drop.Particles().size(), 1u);
    EXPECT_NEAR(drop.Particles()[0].velocity.y, -9.81f, 1e-2f);
    // Stepping at 1/60 s misses the exact 4.905 by up to 9.81 / 120 = 0.082 after one second,
    // depending on whether speed or position is advanced first. The tolerance leaves room for
    // either.
    EXPECT_NEAR(drop.Particles()[0].position.y, -0.5f * 9.81f, 0.1f);  // stepped, so roughly
}

TEST_F(Particles, StopKeepsLiveParticlesClearAndDisableRemoveThem) {
    ParticleSystem& ps = MakeSystem();
    ps.rateOverTime = 60.f;
    ps.main.loop = true;
    ps.Play();
    Frames(10);
    size_t live = ps.Particles().size();
    ASSERT_GT(live, 0u);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    // The oldest particle is about 11 frames old here, well short of its 30, so none ages out and
    // the count must hold.
    Frames(1);
    EXPECT_EQ(ps.Particles().size(), live);
    ps.Clear();
    EXPECT_TRUE(ps.Particles().empty());
    ps.Play();
    Frames(5);
    // Takes effect inside the call: the checks below run without another frame.
    ps.gameObject().SetActive(false);
    EXPECT_TRUE(ps.Particles().empty());
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(Particles, PlayOnAwakePlaysWhenTheObjectFirstBecomesActive) {
    GameObject& g = scene.CreateObject("fx");
    // Deactivated before the component is added, so the fields can be set before the system awakes
    // and reads them.
    g.SetActive(false);
    auto& ps = g.AddComponent<ParticleSystem>();
    ps.main.playOnAwake = true;
    ps.burstCount = 5;
    Frames(2);
    EXPECT_FALSE(ps.isPlaying());
    g.SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.Particles().size(), 5u);
}

class Animators : public SceneTest {
  protected:
    // Builds a small state graph. "Open" leads from idle to open, which moves on to opened after
    // 0.5 s; "Shake" leads from idle to shake, which returns to idle after 0.25 s; "Reset" leads
    // to idle from anywhere. States without an exitState hold until a trigger moves them.
    Animator& MakeChest() {
        auto& a = scene.CreateObject("chest").AddComponent<Animator>();
        a.AddState({.name = "idle", .length = 0.f});
        a.AddState({.name = "open", .length = 0.5f, .exitState = "opened"});
        a.AddState({.name = "opened", .length = 0.f});
        a.AddState({.name = "shake", .length = 0.25f, .exitState = "idle"});
        a.AddTransition("Open", "open", "idle");
        a.AddTransition("Shake", "shake", "idle");
        a.AddTransition("Reset", "idle");  // from any state
        return a;
    }
};

TEST_F(Animators, TriggerEntersTheStateWhichExitsAfterItsLength) {
    Animator& a = MakeChest();
    EXPECT_EQ(a.CurrentState(), "");
    // The first update enters the default state, "idle", though MakeChest never names it as such.
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "idle");
    a.SetTrigger("Open");
    EXPECT_EQ(a.CurrentState(), "idle") << "triggers are taken in the animator's update";
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "open");
    // The frame that enters a state leaves its time at 0, so 29 more frames give 29 / 30 of the
    // 0.5 s, and the 30th completes it.
    Frames(29);
    EXPECT_EQ(a.CurrentState(), "open");
    EXPECT_NEAR(a.NormalizedTime(), 29.f / 30.f, 1e-3f);
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "opened");
    Frames(120);
    EXPECT_EQ(a.CurrentState(), "opened");  // no exit state: stays
}

TEST_F(Animators, AnyStateTransitionAndTriggersWithoutATransitionWait) {
    Animator& a = MakeChest();
    Frames(1);
    a.SetTrigger("Open");
    // One frame to take the trigger and 30 for the length of "open".
    Frames(31);
    ASSERT_EQ(a.CurrentState(), "opened");
    a.SetTrigger("Shake");  // no transition from "opened": stays set
    Frames(3);
    EXPECT_EQ(a.CurrentState(), "opened");
    // Without this the pending "Shake" would fire once "Reset" has led back to idle. It would then
    // hold "shake" for 15 frames, so the check three frames later would see it.
    a.ResetTrigger("Shake");
    a.SetTrigger("Reset");
    Frames(1);
    EXPECT_EQ(a.CurrentState(), "idle");
    Frames(3);
    EXPECT_EQ(a.CurrentState(), "idle") << "a reset trigger fired later";
    // The history lists triggers as they were set, including the one that was reset before it
    // could fire.
    EXPECT_THAT(a.TriggerHistory(), ElementsAre("Open", "Shake", "Reset"));
}

TEST_F(Animators, WithoutItsDefaultStateTheAnimatorStaysInNoState) {
    auto& a = scene.CreateObject("plain").AddComponent<Animator>();
    a.AddState({.name = "spin", .length = 1.f});
    Frames(2);
    EXPECT_EQ(a.CurrentState(), "");
    // Play enters the state at once, unlike a trigger, which waits for the next update.
    a.Play("spin");
    EXPECT_EQ(a.CurrentState(), "spin");
    EXPECT_EQ(a.StateTime(), 0.f);
}

}  // namespace
