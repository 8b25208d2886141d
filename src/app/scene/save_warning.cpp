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

void BuildSaveWarning(engine::Scene& scene) {
    auto& strip = Panel(scene.CreateObject("Canvas_SaveWarning"), "SaveWarning",
                        {.anchor = {0.5f, 1.f}, .offset = {0.f, -250.f}, .size = {620.f, 96.f}},
                        {0.55f, 0.08f, 0.1f, 0.92f}, {0.72f, 0.14f, 0.16f, 0.92f}, 20.f);
    strip.order = 250;  // above the game's screens and the loading screen
    strip.raycastTarget = false;
    Text(strip.gameObject(), "Message", {.size = {600.f, 80.f}}, SaveWarning::kText, 28.f);
    strip.gameObject().AddComponent<SaveWarning>();
    strip.gameObject().SetActive(false);
}

}  // namespace decant
