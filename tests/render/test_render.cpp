// The offscreen renderer draws what the scene holds: each tube's liquid in its slot colours at the
// screen point the camera projects it to, and labels as text.
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "app/assets/assets.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

using decant::assets::ColourTexture;

struct Board {
    engine::Scene scene;
    engine::Camera* cam = nullptr;
    std::vector<engine::GameObject*> tubes;
    engine::Label* label = nullptr;

    // A tube as the board builds one: liquid ("tube"), surface layer ("tube2"), glass.
    engine::GameObject& AddTube(glm::vec3 pos, std::vector<int> colours, int skin) {
        auto& t = scene.CreateObject("Tube");
        t.transform().LocalPosition(pos);
        auto liquid = [&](const char* name, engine::MaterialPtr mat) -> engine::Material& {
            auto& o = scene.CreateObject(name, &t);
            auto& mr = o.AddComponent<engine::MeshRenderer>();
            mr.mesh = decant::assets::TubeLiquidMesh(skin);
            mr.sharedMaterials = {mat};
            mr.InstantiateMaterials();
            return mr.material();
        };
        engine::Material& fill = liquid("tube", decant::assets::LiquidMaterial(skin));
        engine::Material& fake = liquid("tube2", decant::assets::LiquidSurfaceMaterial(skin));
        int n = 0;
        for (size_t j = 0; j < colours.size(); ++j) {
            if (!colours[j]) continue;
            n = int(j) + 1;
            if (j == 0) fill.SetTexture("_ColorTexture0", ColourTexture(colours[j]));
            fill.SetTexture("_ColorTexture" + std::to_string(j + 1), ColourTexture(colours[j]));
            fake.SetTexture("_ColorTexture1", ColourTexture(colours[j]));
        }
        float h = n == 4 ? 1.25f : n == 0 ? 0.f : fill.GetFloat("_ColorFill" + std::to_string(n));
        fill.SetFloat("_FillAmount", h);
        fake.SetFloat("_FillAmount", h);
        auto& glass = scene.CreateObject("glass", &t);
        auto& g = glass.AddComponent<engine::MeshRenderer>();
        g.mesh = decant::assets::TubeGlassMesh(skin);
        g.sharedMaterials = {decant::assets::TubeGlassMaterial(skin)};
        tubes.push_back(&t);
        return t;
    }

    Board() {
        decant::assets::InstallArt();
        auto& c = scene.CreateObject("Main Camera");
        c.Tag("MainCamera");
        cam = &c.AddComponent<engine::Camera>();
        cam->fieldOfView = 40.f;
        cam->backgroundColor = {0.62f, 0.8f, 0.98f, 1.f};
        c.transform().LocalPosition({2.6f, 6.f, -16.f});
        c.transform().LocalEulerAngles({12.f, 0.f, 0.f});
        const std::vector<std::vector<int>> contents = {
            {1, 2, 3, 4}, {2, 2, 0, 0}, {3, 1, 1, 0}, {4, 0, 0, 0}};
        for (int k = 0; k < 4; ++k) AddTube({1.75f * float(k), 2.45f, 0.f}, contents[size_t(k)], k + 1);
        auto& lo = scene.CreateObject("level");
        label = &lo.AddComponent<engine::Label>();
        label->anchor = {0.5f, 1.f};
        label->pivot = {0.5f, 1.f};
        label->offset = {0.f, -40.f};
        label->size = {300.f, 70.f};
        label->text = "Level 1";
        label->fontSize = 48.f;
        label->bold = true;
        label->color = {1, 1, 1, 1};
        label->outline = {0.3f, 0.2f, 0.5f, 1.f};
        scene.AwakePending();
    }
};

class OffscreenRender : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = engine::CreateWindow({.mode = engine::WindowMode::Offscreen, .width = 540, .height = 960});
        if (!window)
            GTEST_SKIP() << "no GL ES 3 context could be created (SDL offscreen + EGL/Mesa missing?)";
    }
    // Renders and reads the picture back from the PNG the player-facing screenshot path writes.
    std::vector<uint8_t> Shoot(engine::Scene& scene, int& w, int& h) {
        scene.SetScreenSize(window->Width(), window->Height());
        scene.Tick();
        window->Render(scene);
        auto path =
            std::filesystem::temp_directory_path() / ("decant_render_" + std::to_string(::getpid()) + ".png");
        EXPECT_TRUE(window->Screenshot(path.string()));
        int n = 0;
        unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
        std::vector<uint8_t> px;
        if (data) px.assign(data, data + size_t(w) * size_t(h) * 4);
        stbi_image_free(data);
        // DECANT_RENDER_KEEP=DIR keeps the pictures for looking at.
        if (const char* keep = std::getenv("DECANT_RENDER_KEEP"))
            std::filesystem::copy_file(path,
                                       std::filesystem::path(keep) / (std::to_string(shots_++) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(path);
        return px;
    }
    static glm::vec3 At(const std::vector<uint8_t>& px, int w, int h, glm::vec2 screen) {
        int x = int(screen.x), y = h - 1 - int(screen.y);  // screen points are bottom-left, rows top-down
        const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return glm::vec3(p[0], p[1], p[2]) / 255.f;
    }
    std::unique_ptr<engine::Window> window;
    int shots_ = 0;
};

// The liquid is shaded (lighting, glass in front), so "shows the colour" means: nearer to this
// tube's bottom colour than to any other palette colour.
int NearestPalette(glm::vec3 c) {
    int best = 0;
    float bestD = 1e9f;
    for (int k = 1; k <= 12; ++k) {
        glm::vec3 p = glm::vec3(decant::assets::LiquidColour(k));
        float d = glm::length(p - c);
        if (d < bestD) bestD = d, best = k;
    }
    return best;
}

TEST_F(OffscreenRender, EachTubeShowsItsBottomColourWhereTheCameraProjectsIt) {
    Board b;
    int w = 0, h = 0;
    auto px = Shoot(b.scene, w, h);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    const int bottoms[] = {1, 2, 3, 4};
    for (size_t k = 0; k < b.tubes.size(); ++k) {
        // The middle of the bottom layer, on the tube's axis.
        engine::Material& m = b.tubes[k]->Find("tube")->GetComponent<engine::MeshRenderer>()->material();
        float y = m.GetFloat("_LiquidBottom") + 0.5f * m.GetFloat("_ColorFill1") * m.GetFloat("_LiquidScale");
        glm::vec3 world = b.tubes[k]->transform().TransformPoint({0.f, y, 0.f});
        glm::vec3 s = b.cam->WorldToScreenPoint(world);
        glm::vec3 c = At(px, w, h, {s.x, s.y});
        EXPECT_EQ(NearestPalette(c), bottoms[k])
            << "tube " << k << " at (" << s.x << ", " << s.y << ") shows " << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(OffscreenRender, LevelLabelRectangleHoldsDrawnText) {
    Board b;
    int w = 0, h = 0;
    auto px = Shoot(b.scene, w, h);
    engine::ScreenRect r = b.label->Rect();
    int white = 0, dark = 0;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
        for (int x = int(r.min.x); x < int(r.max.x); ++x) {
            glm::vec3 c = At(px, w, h, {float(x), float(y)});
            if (c.r > 0.95f && c.g > 0.95f && c.b > 0.95f) ++white;
            if (c.r < 0.45f && c.b < 0.6f) ++dark;
        }
    // White glyphs with a dark outline: both must be there in a fair amount.
    EXPECT_GT(white, 400);
    EXPECT_GT(dark, 200);
    // And nothing like it outside the label, above the board.
    b.label->text = "";
    auto empty = Shoot(b.scene, w, h);
    int whiteAfter = 0;
    for (int y = int(r.min.y); y < int(r.max.y); ++y)
        for (int x = int(r.min.x); x < int(r.max.x); ++x) {
            glm::vec3 c = At(empty, w, h, {float(x), float(y)});
            if (c.r > 0.95f && c.g > 0.95f && c.b > 0.95f) ++whiteAfter;
        }
    EXPECT_LT(whiteAfter, white / 10);
}

TEST_F(OffscreenRender, DrainedTubeShowsNoLiquidAndSymbolOptionChangesTheLayers) {
    Board b;
    int w = 0, h = 0;
    engine::Material& m = b.tubes[0]->Find("tube")->GetComponent<engine::MeshRenderer>()->material();
    float y = m.GetFloat("_LiquidBottom") + 0.5f * m.GetFloat("_ColorFill1") * m.GetFloat("_LiquidScale");
    glm::vec3 s = b.cam->WorldToScreenPoint(b.tubes[0]->transform().TransformPoint({0.f, y, 0.f}));
    auto before = Shoot(b.scene, w, h);
    engine::Prefs::SetInt("ColourSymbols", 1);
    auto symbols = Shoot(b.scene, w, h);
    engine::Prefs::SetInt("ColourSymbols", 0);
    EXPECT_NE(before, symbols) << "the symbol option changed nothing on screen";
    for (const char* name : {"tube", "tube2"})
        b.tubes[0]->Find(name)->GetComponent<engine::MeshRenderer>()->material().SetFloat("_FillAmount",
                                                                                          -0.5f);
    auto drained = Shoot(b.scene, w, h);
    EXPECT_NE(NearestPalette(At(drained, w, h, {s.x, s.y})), 1);
}

}  // namespace
