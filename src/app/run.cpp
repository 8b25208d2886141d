// The frame loop: saves and clock first, then the scene, then a window (or none) until the run ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "app/app.h"
#include "app/assets/assets.h"
#include "app/autoplay.h"
#include "app/game_scene.h"
#include "app/scene/screens.h"
#include "app/script_runner.h"
#include "app/shots.h"
#include "app/trace.h"
#include "backend/api_manager.h"
#include "platform/analytics_sdk.h"
#include "platform/http.h"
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

// The frame period the real-clock loop paces itself to when the display does not (no vsync, or
// nothing drawn).
constexpr double kFrameSeconds = 1.0 / 60.0;
// --start-mode presses the mode button on this frame, once the home view is up.
constexpr long kStartPress = 10;
// Frames a bounded run may add at its end for requests still in flight (each is answered by the
// next frame under the simulated clock; answers may send more, as the event queue drains).
constexpr int kDrainFrames = 600;

double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int RunApp(const AppOptions& opt) {
    auto t0 = std::chrono::steady_clock::now();
    std::filesystem::path data = opt.dataDir.empty() ? engine::Resources::DefaultPersistentDataPath()
                                                     : std::filesystem::path(opt.dataDir);
    engine::Resources::SetPersistentDataPath(data);
    std::unique_ptr<ShotScript> shot;
    if (!opt.shot.empty()) shot = std::make_unique<ShotScript>(opt.shot, opt.classic);
    // A shot without --data-dir starts from a fresh save in memory: the picture does not depend on
    // this machine's progress, and the shot's level choice does not overwrite it.
    if (shot && opt.dataDir.empty())
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
    else
        engine::Prefs::Install(engine::OpenPrefStore(engine::Resources::persistentDataPath()));
    if (shot) shot->Prepare();
    std::string settingsError;
    if (!ApiManager::LoadSettings(engine::Resources::persistentDataPath() + "/backend.json", settingsError))
        engine::Log::Warning("backend settings ignored: " + settingsError);
    if (!opt.backend.empty()) ApiManager::SetBaseAddress(opt.backend);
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
    // The script is read before anything starts, so a broken one changes nothing.
    std::vector<ScriptAction> actions;
    if (!opt.script.empty()) {
        std::ifstream in(opt.script);
        if (!in) {
            std::fprintf(stderr, "decant: cannot read the script %s\n", opt.script.c_str());
            return 2;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), error;
        auto parsed = ParseScript(text, error);
        if (!parsed) {
            std::fprintf(stderr, "decant: %s: %s\n", opt.script.c_str(), error.c_str());
            return 2;
        }
        actions = std::move(*parsed);
    }
    bool bounded = opt.frames || opt.seconds || opt.autoplay || !opt.shot.empty() || !opt.script.empty();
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

    const double windowMs = MsSince(t0);
    assets::InstallArt();
    engine::Scene scene;
    scene.SetScreenSize(window ? window->Width() : opt.width, window ? window->Height() : opt.height);
    GameSceneRefs refs;
    BuildGameScene(scene, refs);
    // A player's start shows the loading screen; the bot, the shots and scripts drive the screens at
    // once.
    if ((!opt.autoplay && opt.shot.empty() && opt.script.empty() && !opt.startClassic &&
         (window || bounded)) ||
        opt.shot == "loading")
        BuildLoadingScreen(scene, refs);
    const double sceneMs = MsSince(t0);

    std::unique_ptr<Trace> trace;
    if (opt.trace) trace = std::make_unique<Trace>(scene, refs);
    std::unique_ptr<ScriptRunner> script;
    if (!opt.script.empty()) {
        script = std::make_unique<ScriptRunner>(scene, refs, std::move(actions));
        script->screenshot = [&window](const std::string& file) {
            return window && window->Screenshot(file);
        };
    }
    std::unique_ptr<Autoplay> bot;
    bool isDemo = !bounded && !window;  // nothing to show and nothing asked: play the demo
    if (opt.autoplay || isDemo) {
        AutoplayOptions ao{.levels = opt.autoplay ? *opt.autoplay : 3, .classic = opt.classic};
        bot = std::make_unique<Autoplay>(scene, refs, ao);
        bot->onLevelWon = [&, dir = opt.screenshotDir](int level, int pours) {
            (void)pours;
            if (window && !dir.empty()) {
                std::filesystem::create_directories(dir);
                char name[64];
                std::snprintf(name, sizeof name, "/level_%03d.png", level);
                window->Screenshot(dir + name);
            }
        };
    }

    const float fixedDt = 1.f / 60.f;
    long frameLimit = opt.frames ? *opt.frames : -1;
    if (opt.seconds) frameLimit = static_cast<long>(*opt.seconds / fixedDt + 0.5);
    bool firstFrame = true;
    double last = engine::Time::clock().Now();
    uint64_t answeredBefore = 0;  // answers handed over before the last frame
    for (long frame = 0;; ++frame) {
        if (frameLimit >= 0 && frame >= frameLimit) break;
        if (window && !window->PumpEvents(scene)) break;
        if (bot && !bot->Step()) break;
        if (shot && !shot->Step(scene, refs)) break;
        if (script && !script->Step()) break;
        if (opt.startClassic) PressButtonAt(scene, ModeButton(*opt.startClassic), frame, kStartPress);
        if (simulated) {
            answeredBefore = engine::Http::Answered();
            scene.Tick(fixedDt);
        } else {
            double now = engine::Time::clock().Now();
            float dt = static_cast<float>(std::min(now - last, 0.1));
            last = now;
            scene.Tick(dt);
        }
        if (trace) trace->AfterFrame();
        if (window) {
            scene.SetScreenSize(window->Width(), window->Height());
            window->Render(scene);
            // With the real clock the rest of the frame is slept away (woken early by input): an
            // idle board, whose frames are not drawn again, costs next to nothing. A drawn frame
            // under vsync has already waited in the swap.
            if (!simulated) {
                double left = kFrameSeconds - (engine::Time::clock().Now() - last);
                if (left >= 0.001) window->WaitEvents(static_cast<int>(left * 1000.0));
            }
        }
        if (firstFrame) {
            firstFrame = false;
            engine::Log::Info("first frame after " + std::to_string(static_cast<int>(MsSince(t0))) +
                              " ms (window at " + std::to_string(static_cast<int>(windowMs)) + ", scene at " +
                              std::to_string(static_cast<int>(sceneMs)) + ")");
        }
    }
    // A bounded run ends once its requests in flight have been answered or timed out (a download
    // started near the end still installs); their answers may start more, up to a bound.
    if (simulated) {
        // Until two frames in a row passed with nothing in flight and no answer handed over: the
        // answers' own work (a routine that resumes on the frame after its answer) is done too.
        uint64_t answered = engine::Http::Answered();
        int quiet = answered > answeredBefore ? 0 : 2;
        for (int extra = 0; extra < kDrainFrames && (engine::Http::InFlight() > 0 || quiet < 2); ++extra) {
            scene.Tick(fixedDt);
            const uint64_t now = engine::Http::Answered();
            quiet = now != answered || engine::Http::InFlight() > 0 ? 0 : quiet + 1;
            answered = now;
        }
    }
    if (window && !opt.screenshot.empty() && !window->Screenshot(opt.screenshot))
        engine::Log::Error("screenshot " + opt.screenshot + " could not be written");
    int status = 0;
    if ((bot && !bot->Succeeded()) || (shot && shot->Failed()) || (script && script->Missing() > 0))
        status = 1;
    engine::SystemTimers::StopAllForShutdown();
    engine::Analytics::Service().Flush();
    return status;
}

}  // namespace decant
