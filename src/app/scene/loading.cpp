// The start-up loading screen: the title over three sorted tubes and a bar that fills over the first
// five seconds. It lies above every other screen and takes the presses meant for what loads behind.
#include "app/assets/assets.h"
#include "app/scene/screens.h"
#include "app/scene/ui_kit.h"
#include "shell/fake_loading.h"

namespace decant {
using namespace uikit;

namespace {
// A glass tube with its liquid filled to `filled` of four layers and a gloss stripe.
void LoadingTube(engine::GameObject& parent, const char* name, float x, int colour, int filled) {
    constexpr float kW = 72.f, kH = 214.f, kInset = 8.f;
    constexpr float kLayer = (kH - 2.f * kInset) / 4.f;
    auto& glass = Panel(parent, name, {.anchor = {0.5f, 0.5f}, .offset = {x, 0.f}, .size = {kW, kH}},
                        {1.f, 1.f, 1.f, 0.2f}, {1.f, 1.f, 1.f, 0.3f}, kW * 0.5f);
    auto& g = glass.gameObject();
    const glm::vec4 c = assets::LiquidColour(colour);
    const float w = kW - 2.f * kInset;
    auto& liquid = Panel(
        g, "Liquid",
        {.anchor = {0.5f, 0.f}, .offset = {0.f, kInset}, .size = {w, filled * kLayer}, .pivot = {0.5f, 0.f}},
        c, glm::mix(c, glm::vec4(1.f), 0.25f), w * 0.5f);
    liquid.order = 1;
    auto& gloss =
        Panel(g, "Gloss", {.anchor = {0.f, 0.5f}, .offset = {14.f, 10.f}, .size = {8.f, kH * 0.62f}},
              {1.f, 1.f, 1.f, 0.35f}, {1.f, 1.f, 1.f, 0.55f}, 4.f);
    gloss.order = 2;
    Panel(g, "Rim", {.anchor = {0.5f, 1.f}, .offset = {0.f, 0.f}, .size = {kW + 12.f, 14.f}},
          {1.f, 1.f, 1.f, 0.6f}, {1.f, 1.f, 1.f, 0.8f}, 7.f)
        .order = 3;
}
}  // namespace

void BuildLoadingScreen(engine::Scene& scene, GameSceneRefs& refs) {
    auto& root = scene.CreateObject("LoadingScreen");
    auto& back = root.AddComponent<engine::Image>();
    back.stretch = true;
    back.raycastTarget = true;  // nothing behind it takes a press while it shows
    back.order = 200;           // above the game's canvas
    back.color = {0.22f, 0.16f, 0.42f, 1.f};
    back.gradientTop = {0.36f, 0.55f, 0.86f, 1.f};

    Text(root, "Title", {.anchor = {0.5f, 1.f}, .offset = {0.f, -230.f}, .size = {480.f, 100.f}}, "decant",
         96.f);
    Text(root, "Subtitle", {.anchor = {0.5f, 1.f}, .offset = {0.f, -300.f}, .size = {480.f, 40.f}},
         "sort the colours", 30.f, {1.f, 1.f, 1.f, 0.85f}, false);

    LoadingTube(root, "TubeA", -110.f, 1, 4);
    LoadingTube(root, "TubeB", 0.f, 3, 3);
    LoadingTube(root, "TubeC", 110.f, 2, 2);

    auto& barObj = root.CreateChild("LoadingBar");
    auto& bar = barObj.AddComponent<engine::ProgressBar>();
    Apply(bar, {.anchor = {0.5f, 0.f}, .offset = {0.f, 190.f}, .size = {380.f, 34.f}});
    bar.color = {0.f, 0.f, 0.f, 0.28f};
    bar.fillColor = {1.f, 0.72f, 0.3f, 1.f};
    Text(root, "LoadingText", {.anchor = {0.5f, 0.f}, .offset = {0.f, 140.f}, .size = {380.f, 40.f}},
         "Loading...", 28.f, {1.f, 1.f, 1.f, 0.9f}, false);

    auto& loading = root.AddComponent<FakeLoading>();
    loading.Bar = &bar;
    refs.loading = &loading;
}

}  // namespace decant
