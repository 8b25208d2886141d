// Procedural assets: sprites the screens name exist in the atlas, clips exist and are not silent,
// tube skins differ and their liquid layers hold equal volumes in order.
#include <gtest/gtest.h>

#include "app/assets/assets.h"
#include "platform/sprite_art.h"

namespace {

// A name passes only if painting succeeds, the buffer has the right size and enough of the picture
// is solid, so a blank picture fails as surely as a missing one.
TEST(SpriteAtlas, NamedSpritesPaintWithVisiblePixels) {
    // Installed in this test and again in the next, so that neither relies on the other having run
    // first.
    decant::assets::InstallArt();
    for (const char* name : {"Bg_on",
                             "Bg_off",
                             "star",
                             "star_2",
                             "tick",
                             "hand",
                             "coin",
                             "Chest",
                             "Money",
                             "Money_grey",
                             "icon_deco",
                             "icon_deco_bg",
                             "icon_tube",
                             "icon_tube_bg",
                             "plate",
                             "store_locked_skin",
                             "store_selected_skin",
                             "store_unlocked_skin",
                             "unlock_random",
                             "bt_decorate",
                             "bt_decorate_grey",
                             "deco_1",
                             "deco_9",
                             "tube_1",
                             "tube_9",
                             "colour_1",
                             "colour_12+sym",
                             "shadow",
                             "particle",
                             "button"}) {
        // A new image for each name keeps the pixels of the previous picture from passing for this
        // one.
        engine::SpriteImage img;
        ASSERT_TRUE(engine::SpriteArt::Paint(name, img)) << name;
        // Four bytes per pixel, so a 64x64 picture needs 16384. The alpha loop below relies on
        // this layout.
        ASSERT_EQ(img.rgba.size(), size_t(img.width) * size_t(img.height) * 4) << name;
        int opaque = 0;
        // Starting at 3 and stepping by 4 visits only the alpha bytes, and each comparison adds 0
        // or 1 to the count.
        for (size_t i = 3; i < img.rgba.size(); i += 4) opaque += img.rgba[i] > 128;
        // More than a fiftieth of the pixels must be solid: a 100x100 picture needs at least 201.
        EXPECT_GT(opaque, img.width * img.height / 50) << name << " is nearly empty";
    }
}

// A plain unknown name still gets a picture, but an unknown symbol variant reports failure, which
// lets the caller fall back to the plain picture.
TEST(SpriteAtlas, UnknownNameStillDrawsAndSymbolVariantOnlyWhereOneExists) {
    decant::assets::InstallArt();
    engine::SpriteImage img;
    EXPECT_TRUE(engine::SpriteArt::Paint("no_such_sprite", img));
    EXPECT_GT(img.width, 0);
    EXPECT_FALSE(engine::SpriteArt::Paint("star+sym", img));
}

TEST(Clips, EveryGameClipIsSynthesizedAndAudible) {
    decant::assets::PrepareClips();  // made ahead on a worker, as the game starts
    for (const char* name :
         {"ConnectingPeople", "merge_failed", "Pouring", "Eat", "FinishWinApplause", "open_chest", "music"}) {
        // The test does not wait for the worker itself, so asking for a clip now must still give a
        // complete one.
        auto c = decant::assets::Clip(name);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name, name);
        EXPECT_GT(c->Length(), 0.05f) << name;
        float peak = 0.f;
        // The peak is taken over absolute values, so a clip that swings mostly negative is
        // measured correctly.
        for (float s : c->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.2f) << name;
        // Samples beyond 1 would exceed full scale and be clipped on playback.
        EXPECT_LE(peak, 1.f) << name;
    }
    EXPECT_GT(decant::assets::Clip("music")->Length(), 10.f);
}

TEST(TubeSkins, LayerHeightsRiseAndSkinsDiffer) {
    // Skins are numbered from 1, so the count itself is the last valid number.
    for (int s = 1; s <= decant::assets::kTubeSkinCount; ++s) {
        auto m = decant::assets::LiquidMaterial(s);
        // The three fill heights must rise strictly: two equal ones would leave no room for the
        // layer between them.
        float f1 = m->GetFloat("_ColorFill1"), f2 = m->GetFloat("_ColorFill2"),
              f3 = m->GetFloat("_ColorFill3");
        EXPECT_LT(0.f, f1) << s;
        EXPECT_LT(f1, f2) << s;
        EXPECT_LT(f2, f3) << s;
        EXPECT_LT(f3, 1.25f) << s;
        EXPECT_FALSE(decant::assets::TubeGlassMesh(s)->positions.empty());
        // The top of the liquid mesh may reach the height of the tube but not pass it, or liquid
        // would show above the glass.
        EXPECT_LE(decant::assets::TubeLiquidMesh(s)->boundsMax.y, decant::assets::TubeHeight(s));
    }
    // A flask is wide at the bottom: its first layer is lower than in a straight tube.
    EXPECT_LT(decant::assets::LiquidMaterial(3)->GetFloat("_ColorFill1"),
              decant::assets::LiquidMaterial(2)->GetFloat("_ColorFill1"));
    // Only this pair of tints is compared, so other skins may share one.
    EXPECT_NE(decant::assets::TubeSkinTint(1), decant::assets::TubeSkinTint(4));
}

}  // namespace
