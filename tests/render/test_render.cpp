// The offscreen renderer draws what the scene holds: on the real game scene at a packaged level,
// each tube's liquid in its bottom colour at the screen point the camera projects it to, the level
// title as text, and the tubes in the skin a random unlock in the shop put in use; on a hand-built
// board, drained tubes and the colour-symbol option.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "app/assets/assets.h"
#include "app/game_scene.h"
#include "backend/delayed_start_launcher.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/timers.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "progress/shop_ui.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "puzzle/tube.h"
#include "save/prefs_utils.h"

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

// The game scene as a launch builds it, with a fresh memory save at new-mode level 13 (six tubes,
// four of them filled), entered through the home view's button like a player does.
class GameBoardRender : public OffscreenRender {
  protected:
    static constexpr int kLevel = 13;
    void SetUp() override {
        engine::Time::Install(std::make_shared<engine::SimulatedClock>());
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        dataDir_ = std::filesystem::temp_directory_path() / ("decant_render_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);
        engine::Resources::SetPersistentDataPath(dataDir_);
        engine::Audio::Install(std::make_shared<engine::RecordingAudioDevice>());
        engine::Random::Seed(3);
        decant::DelayedStartLauncher::ResetForTests();
        engine::Prefs::SetInt("Level", kLevel);  // the new-mode level file number
        decant::PrefsUtils::CurrentLevel2(kLevel);
        OffscreenRender::SetUp();
        if (IsSkipped()) return;
        decant::assets::InstallArt();
        scene = std::make_unique<engine::Scene>();
        scene->SetScreenSize(window->Width(), window->Height());
        decant::BuildGameScene(*scene, refs);
        scene->Tick();
        EnterNewMode();
    }
    void TearDown() override {
        scene.reset();
        decant::DelayedStartLauncher::ResetForTests();
        engine::SystemTimers::StopAllForShutdown();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    void EnterNewMode() {
        auto* lm = refs.levelManager;
        ASSERT_NE(lm, nullptr);
        const uint64_t loads = lm->LoadCount();
        scene->TickUntil([&] { return scene->ui().ButtonPoint("Btn_NewMode").has_value(); }, 120);
        auto p = scene->ui().ButtonPoint("Btn_NewMode");
        ASSERT_TRUE(p) << "the home view shows no new-mode button";
        scene->input().QueuePointerDown(*p);
        scene->Tick();
        scene->input().QueuePointerUp(*p);
        // Loaded, input open, and the camera at rest at the board.
        glm::vec3 last(1e9f);
        bool settled = scene->TickUntil(
            [&] {
                glm::vec3 now = refs.cameraObject->transform().Position();
                bool still = glm::distance(now, last) < 1e-5f;
                last = now;
                return lm->LoadCount() != loads && !lm->tubes.empty() && refs.gameManager &&
                       !refs.gameManager->IsWait() && still;
            },
            60 * 10);
        ASSERT_TRUE(settled) << "the board did not open within ten simulated seconds";
        scene->TickUntil([] { return false; }, 60);  // tubes and labels finish their entry
        ASSERT_EQ(decant::PrefsUtils::CurrentLevel2(), kLevel);
    }
    std::unique_ptr<engine::Scene> scene;
    decant::GameSceneRefs refs;

  private:
    std::filesystem::path dataDir_;
};

TEST_F(GameBoardRender, EachTubeShowsItsBottomColourWhereTheCameraProjectsIt) {
    int w = 0, h = 0;
    auto px = Shoot(*scene, w, h);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    int checked = 0;
    const auto& tubes = refs.levelManager->tubes;
    for (size_t k = 0; k < tubes.size(); ++k) {
        decant::Tube* t = tubes[k];
        const int bottom = (*t->tubeColors)[0];
        if (bottom == 0) continue;
        // A little above the bottom of the liquid, on the tube's axis: the middle of the lowest layer.
        engine::Material& m = t->tube->GetComponent<engine::MeshRenderer>()->material();
        float y = m.GetFloat("_LiquidBottom") + 0.5f * m.GetFloat("_ColorFill1") * m.GetFloat("_LiquidScale");
        glm::vec3 s = cam->WorldToScreenPoint(t->tube->transform().TransformPoint({0.f, y, 0.f}));
        ASSERT_GT(s.z, 0.f);
        ASSERT_TRUE(s.x >= 0 && s.x < float(w) && s.y >= 0 && s.y < float(h)) << "tube off screen";
        glm::vec3 c = At(px, w, h, {s.x, s.y});
        EXPECT_EQ(NearestPalette(c), bottom)
            << "tube " << k << " at (" << s.x << ", " << s.y << ") shows " << c.r << " " << c.g << " " << c.b;
        ++checked;
    }
    EXPECT_EQ(checked, 4) << "level " << kLevel << " has four filled tubes";
}

TEST_F(GameBoardRender, LevelTitleRectangleHoldsDrawnText) {
    engine::GameObject* title = scene->Find("LevelTitle");
    ASSERT_NE(title, nullptr);
    engine::Label* label = title->GetComponent<engine::Label>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->text.find(std::to_string(kLevel)), std::string::npos) << label->text;
    int w = 0, h = 0;
    auto px = Shoot(*scene, w, h);
    engine::ScreenRect r = label->Rect();
    ASSERT_GT(r.max.x - r.min.x, 20.f);
    ASSERT_GT(r.max.y - r.min.y, 20.f);
    // The background behind the title: per row, the pixel at the rectangle's left edge (the text is
    // centred, the edge is clear of it). Glyph pixels differ from it clearly.
    int ink = 0, inkLeft = 0, inkRight = 0;
    const int x0 = std::max(0, int(r.min.x)), x1 = std::min(w, int(r.max.x));
    const int mid = (x0 + x1) / 2;
    for (int y = std::max(0, int(r.min.y)); y < std::min(h, int(r.max.y)); ++y) {
        glm::vec3 bg = At(px, w, h, {float(x0), float(y)});
        for (int x = x0; x < x1; ++x) {
            glm::vec3 d = glm::abs(At(px, w, h, {float(x), float(y)}) - bg);
            if (d.r + d.g + d.b < 0.3f) continue;
            ++ink;
            (x < mid ? inkLeft : inkRight)++;
        }
    }
    // "Level 13" at its font size covers well over a few hundred pixels, on both sides of the middle.
    EXPECT_GT(ink, 300);
    EXPECT_GT(inkLeft, 50);
    EXPECT_GT(inkRight, 50);
}

// Skin 4 (the round bulb) is much wider than skin 1 where the bulb is widest: beside skin 1's
// glass, where the board behind shows with skin 1, the liquid shows once the shop's random unlock
// put skin 4 in use and the shop closed. The unlock can draw only skin 4: the other candidates are
// owned.
TEST_F(GameBoardRender, AfterARandomSkinUnlockAndClosingTheShopTheTubesDrawTheNewSkin) {
    constexpr int kSkin = 4;
    engine::Prefs::SetInt("Money", 3000);
    for (int id : {2, 5, 6}) engine::Prefs::SetInt(decant::PrefsUtils::TubeKey(id), 1);
    auto press = [&](const char* name) {
        auto p = scene->ui().ButtonPoint(name);
        ASSERT_TRUE(p) << name;
        scene->input().QueuePointerDown(*p);
        scene->Tick();
        scene->input().QueuePointerUp(*p);
        scene->Tick();
    };
    // The middle of the layer of skin 4's liquid where the bulb is widest beside skin 1.
    auto skin = decant::assets::LiquidMaterial(kSkin);
    const float bottom = skin->GetFloat("_LiquidBottom"), scale = skin->GetFloat("_LiquidScale");
    size_t layer = 0;
    float kY = 0.f, best = -1.f;
    for (size_t j = 0; j < 4; ++j) {
        float lo = j == 0 ? 0.f : skin->GetFloat("_ColorFill" + std::to_string(j));
        float hi = j == 3 ? 1.f : skin->GetFloat("_ColorFill" + std::to_string(j + 1));
        float y = bottom + 0.5f * (lo + hi) * scale;
        float gap = decant::assets::TubeRadiusAt(kSkin, y) - decant::assets::TubeRadiusAt(1, y);
        if (gap > best) best = gap, kY = y, layer = j;
    }
    // Points on both sides of each tube at kY: outside skin 1's glass, inside skin 4's liquid. The
    // tubes keep their places whatever the skin.
    const float inner = decant::assets::TubeRadiusAt(kSkin, kY) - 0.06f;
    const float outer1 = decant::assets::TubeRadiusAt(1, kY);
    ASSERT_GT(inner - outer1, 0.06f);
    const auto& tubes = refs.levelManager->tubes;
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    struct Point {
        glm::vec2 at;
        int colour;
        bool inward;  // on the side towards the screen's middle, where the glass faces the camera
        bool operator==(const Point&) const = default;
    };
    std::vector<Point> points;
    auto sides = [&] {
        points.clear();
        for (decant::Tube* t : tubes) {
            const int colour = (*t->tubeColors)[layer];
            if (colour == 0) continue;
            const float axis = cam->WorldToScreenPoint(t->tube->transform().TransformPoint({0.f, kY, 0.f})).x;
            for (float side : {-1.f, 1.f}) {
                glm::vec3 w = t->tube->transform().TransformPoint({side * (inner + outer1) * 0.5f, kY, 0.f});
                glm::vec3 s = cam->WorldToScreenPoint(w);
                ASSERT_GT(s.z, 0.f);
                points.push_back({glm::vec2(s.x, s.y), colour, (s.x - axis) * (270.f - axis) > 0.f});
            }
        }
    };
    sides();
    const auto before = points;
    ASSERT_GE(before.size(), 6u);
    int w = 0, h = 0;
    auto old = Shoot(*scene, w, h);
    for (const Point& p : before) {
        if (!p.inward) continue;
        EXPECT_NE(NearestPalette(At(old, w, h, p.at)), p.colour)
            << "skin 1 reaches (" << p.at.x << ", " << p.at.y << ")";
    }

    press("Btn_Shop");
    press("Btn_ShopRandom");
    decant::ShopUI* shop = refs.shop;
    ASSERT_TRUE(shop->isWaitRandom);
    ASSERT_TRUE(scene->TickUntil([&] { return !shop->isWaitRandom; }, 60 * 10));
    ASSERT_EQ(decant::PrefsUtils::CurrentTubeId(), kSkin);
    auto* lm = refs.levelManager;
    const uint64_t loads = lm->LoadCount();
    press("Btn_ShopClose");
    ASSERT_EQ(lm->LoadCount(), loads + 1);
    ASSERT_TRUE(scene->TickUntil([&] { return !refs.gameManager->IsWait(); }, 60 * 10));
    scene->TickUntil([] { return false; }, 60);  // the tubes finish their entry
    sides();
    ASSERT_EQ(points, before) << "the tubes moved with the skin";
    auto now = Shoot(*scene, w, h);
    // Beside skin 1's glass the new liquid shows, in the layer's colour. Only the inward sides are
    // judged: the outer sides catch the glass's reflections at this slant.
    int judged = 0;
    for (const Point& p : points) {
        if (!p.inward) continue;
        ++judged;
        EXPECT_EQ(NearestPalette(At(now, w, h, p.at)), p.colour) << "at (" << p.at.x << ", " << p.at.y << ")";
    }
    EXPECT_GE(judged, 3);
}

TEST_F(OffscreenRender, DrainedTubeShowsNoLiquidAndSymbolOptionChangesTheLayers) {
    Board b;
    int w = 0, h = 0;
    engine::Material& m = b.tubes[0]->Find("tube")->GetComponent<engine::MeshRenderer>()->material();
    float y = m.GetFloat("_LiquidBottom") + 0.5f * m.GetFloat("_ColorFill1") * m.GetFloat("_LiquidScale");
    glm::vec3 s = b.cam->WorldToScreenPoint(b.tubes[0]->transform().TransformPoint({0.f, y, 0.f}));
    auto before = Shoot(b.scene, w, h);
    b.scene.SetRenderSettings({.colourSymbols = true});
    auto symbols = Shoot(b.scene, w, h);
    b.scene.SetRenderSettings({});
    EXPECT_NE(before, symbols) << "the symbol option changed nothing on screen";
    for (const char* name : {"tube", "tube2"})
        b.tubes[0]->Find(name)->GetComponent<engine::MeshRenderer>()->material().SetFloat("_FillAmount",
                                                                                          -0.5f);
    auto drained = Shoot(b.scene, w, h);
    EXPECT_NE(NearestPalette(At(drained, w, h, {s.x, s.y})), 1);
}

// A model shown inside a UI panel draws in its canvas's place: a higher canvas (an ad card) covers
// it, and without that canvas it shows.
TEST_F(OffscreenRender, APanelModelDrawsUnderAHigherCanvas) {
    engine::Scene scene;
    decant::assets::InstallArt();
    auto& main = scene.CreateObject("Main Camera");
    main.Tag("MainCamera");
    main.AddComponent<engine::Camera>().cullingMask = 1u;
    auto& canvas = scene.CreateObject("Canvas");
    auto& canvasEl = canvas.AddComponent<engine::UIElement>();
    canvasEl.stretch = true;
    canvasEl.order = 100;
    auto& ads = scene.CreateObject("AdCanvas");
    auto& adsEl = ads.AddComponent<engine::UIElement>();
    adsEl.stretch = true;
    adsEl.order = 300;
    auto& card = scene.CreateObject("AdCard", &ads).AddComponent<engine::Image>();
    card.stretch = true;
    card.color = {0.9f, 0.1f, 0.1f, 1.f};

    constexpr int kPanelLayer = 5;
    auto& camObj = scene.CreateObject("PanelCamera");
    camObj.transform().Position({0.f, 0.f, -100.f});
    auto& cam = camObj.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 5.f;
    cam.cullingMask = 1u << kPanelLayer;
    cam.overlay = true;
    cam.overlayRoot = &canvas;
    auto& model = scene.CreateObject("Model");
    model.Layer(kPanelLayer);
    model.transform().LocalScale(glm::vec3(4.f));
    model.transform().LocalEulerAngles({20.f, 30.f, 0.f});
    auto& mr = model.AddComponent<engine::MeshRenderer>();
    mr.mesh = decant::assets::BoxMesh();
    auto mat = decant::assets::LitMaterial({0.1f, 0.2f, 0.95f, 1.f});
    mat->SetFloat("_Emission", 1.f);
    mr.sharedMaterials = {mat};
    scene.AwakePending();

    int w = 0, h = 0;
    const glm::vec2 middle{270.f, 480.f};
    auto covered = Shoot(scene, w, h);
    const glm::vec3 under = At(covered, w, h, middle);
    EXPECT_GT(under.r, 0.7f) << "the ad card covers the model";
    EXPECT_LT(under.b, 0.3f);
    ads.SetActive(false);
    auto open = Shoot(scene, w, h);
    EXPECT_GT(At(open, w, h, middle).b, 0.5f) << "with the card gone the model shows";
}

}  // namespace
