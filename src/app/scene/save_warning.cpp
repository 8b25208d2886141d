// The note that progress cannot be saved: a strip over every screen, shown when the store says
// saving stopped for lack of space, gone by itself after a few seconds. It takes no presses.
#include "app/scene/save_warning.h"

#include "app/scene/ui_kit.h"

namespace decant {
using namespace uikit;

namespace {
constexpr float kShownSeconds = 6.f;
}  // namespace

void SaveWarning::Show() {
    gameObject().SetActive(true);
    Invoke(
        [this] {
            // The strip may have been shown again meanwhile: each showing keeps it for its own time.
            if (--showings_ == 0) gameObject().SetActive(false);
        },
        kShownSeconds);
    ++showings_;
}

SaveWarning& BuildSaveWarning(engine::Scene& scene) {
    // A root of its own over the whole screen, as the loading screen is, so it draws over every
    // canvas; it takes no presses.
    auto& root = scene.CreateObject("SaveWarning");
    auto& area = root.AddComponent<engine::UIElement>();
    area.stretch = true;
    area.raycastTarget = false;
    area.order = 250;  // above the game's screens and the loading screen
    auto& strip =
        Panel(root, "Strip", {.anchor = {0.5f, 1.f}, .offset = {0.f, -250.f}, .size = {640.f, 80.f}},
              {0.55f, 0.08f, 0.1f, 0.92f}, {0.72f, 0.14f, 0.16f, 0.92f}, 20.f);
    Text(strip.gameObject(), "Message", {.size = {620.f, 70.f}}, SaveWarning::kText, 25.f);
    auto& warning = root.AddComponent<SaveWarning>();
    root.SetActive(false);
    return warning;
}

}  // namespace decant
