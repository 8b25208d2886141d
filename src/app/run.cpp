// The frame loop: saves and clock first, then the scene, then a window (or none) until the run ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/app.h"
#include "app/assets/assets.h"
#include "app/autoplay.h"
#include "app/game_scene.h"
#include "platform/analytics_sdk.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/timers.h"
#include "platform/ui.h"
#include "platform/input.h"
#include "platform/window.h"

namespace decant {
namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int RunApp(const AppOptions& opt) {
    auto t0 = std::chrono::steady_clock::now();
    std::filesystem::path data = opt.dataDir.empty() ? engine::Resources::DefaultPersistentDataPath()
                                                     : std::filesystem::path(opt.dataDir);
    engine::Resources::SetPersistentDataPath(data);
    engine::Prefs::Install(engine::OpenPrefStore(engine::Resources::persistentDataPath()));
    engine::Random::Seed(opt.seed ? *opt.seed
                                  : static_cast<unsigned long long>(
                                        std::chrono::system_clock::now().time_since_epoch().count()));

    // A window needs a display; without one the game plays its headless demo instead of failing.
    bool wantWindow = !opt.headless;
    engine::WindowMode mode = opt.offscreen ? engine::WindowMode::Offscreen : engine::WindowMode::Window;
    if (wantWindow && mode == engine::WindowMode::Window && !HasDisplay()) {
        engine::Log::Info("no display found: running offscreen");
        mode = engine::WindowMode::Offscreen;
    }
    bool bounded = opt.frames || opt.seconds || opt.autoplay || !opt.shot.empty();
    bool simulated = bounded || mode == engine::WindowMode::Offscreen || opt.headless;
    if (simulated)
        engine::Time::Install(std::make_shared<engine::SimulatedClock>());
    else
        engine::Time::Install(std::make_shared<engine::RealClock>());

    std::unique_ptr<engine::Window> window;
    if (wantWindow) {
        window = engine::CreateWindow({.mode = mode, .width = opt.width, .height = opt.height});
        if (!window) engine::Log::Warning("no renderer available: running headless");
    }

    assets::InstallArt();
    engine::Scene scene;
    scene.SetScreenSize(window ? window->Width() : opt.width, window ? window->Height() : opt.height);
    GameSceneRefs refs;
    BuildGameScene(scene, refs);

    // --shot: presses that open the screen (button, frame), then frames to let it settle. The win
    // panel comes from the bot winning one level.
    std::vector<std::pair<std::string, long>> shotPresses;
    long shotEnd = -1;
    const char* modeButton = opt.classic ? "Btn_Classic" : "Btn_NewMode";
    if (opt.shot == "home") shotEnd = 30;
    if (opt.shot == "play") shotPresses = {{modeButton, 10}}, shotEnd = 160;
    if (opt.shot == "menu") shotPresses = {{modeButton, 10}, {"Btn_Menu", 150}}, shotEnd = 180;
    long shotSettle = opt.shot == "win" ? 40 : 0;  // frames after the bot ends: the coins fly

    std::unique_ptr<Autoplay> bot;
    AutoplayOptions demo;
    bool isDemo = !bounded && !window;  // nothing to show and nothing asked: play the demo
    if (opt.autoplay || isDemo || opt.shot == "win") {
        AutoplayOptions ao{.levels = opt.autoplay        ? *opt.autoplay
                                     : opt.shot == "win" ? 1
                                                         : 3,
                           .classic = opt.classic};
        bot = std::make_unique<Autoplay>(scene, refs, ao);
        int shot = 0;
        bot->onLevelWon = [&, dir = opt.screenshotDir](int level, int pours) {
            (void)pours;
            if (window && !dir.empty()) {
                std::filesystem::create_directories(dir);
                char name[64];
                std::snprintf(name, sizeof name, "/level_%03d.png", level);
                window->Screenshot(dir + name);
                ++shot;
            }
        };
    }

    const float fixedDt = 1.f / 60.f;
    long frameLimit = opt.frames ? *opt.frames : shotEnd;
    if (opt.seconds) frameLimit = static_cast<long>(*opt.seconds / fixedDt + 0.5);
    bool firstFrame = true;
    double last = engine::Time::clock().Now();
    for (long frame = 0;; ++frame) {
        if (frameLimit >= 0 && frame >= frameLimit) break;
        if (window && !window->PumpEvents(scene)) break;
        if (bot && !bot->Step()) {
            if (shotSettle-- <= 0) break;
        }
        for (const auto& [button, at] : shotPresses) {
            if (frame != at && frame != at + 1) continue;
            if (auto p = scene.ui().ButtonPoint(button)) {
                if (frame == at)
                    scene.input().QueuePointerDown(*p);
                else
                    scene.input().QueuePointerUp(*p);
            }
        }
        if (simulated) {
            scene.Tick(fixedDt);
        } else {
            double now = engine::Time::clock().Now();
            float dt = static_cast<float>(std::min(now - last, 0.1));
            last = now;
            scene.Tick(dt);
        }
        if (window) {
            scene.SetScreenSize(window->Width(), window->Height());
            window->Render(scene);
        }
        if (firstFrame) {
            firstFrame = false;
            auto ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            engine::Log::Info("first frame after " + std::to_string(static_cast<int>(ms)) + " ms");
        }
    }
    if (window && !opt.screenshot.empty() && !window->Screenshot(opt.screenshot))
        engine::Log::Error("screenshot " + opt.screenshot + " could not be written");
    int status = 0;
    if (bot && !bot->Succeeded()) status = 1;
    engine::SystemTimers::StopAllForShutdown();
    engine::Analytics::Service().Flush();
    return status;
}

}  // namespace decant
