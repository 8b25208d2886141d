// The frame loop: saves and clock first, then the scene, then a window (or none) until the run ends.
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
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
#include "app/layout_dump.h"
#include "app/shots.h"
#include "app/trace.h"
#include "platform/ads_sdk.h"
#include "backend/api_manager.h"
#include "platform/analytics_sdk.h"
#include "platform/http.h"
#include "platform/folder_lock.h"
#include "platform/image.h"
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
#include "save/calendar.h"
#include "save/level_files.h"

namespace decant {
namespace {

// The frame period the real-clock loop paces itself to when the display does not (no vsync, or
// nothing drawn).
constexpr double kFrameSeconds = 1.0 / 60.0;
// At rest (a few frames in a row with nothing drawn, or only a part: a bar filling, a breath) the
// loop steps at 20 frames a second, the rate such parts are drawn at; still (a second with nothing
// drawn at all, or only ambient motion) at 4, the rate ambient motion is drawn at. Input wakes it at once and
// the next whole frame brings back the full rate.
constexpr double kRestFrameSeconds = 1.0 / 20.0;
constexpr int kRestAfterFrames = 10;
constexpr double kStillFrameSeconds = 1.0 / 4.0;
constexpr int kStillAfterFrames = 20;
// A part drawn alone long after the last whole frame (an icon's turn, a label's change at rest)
// seldom has a next step within the second, unlike the aftermath of a whole frame: still sooner.
constexpr int kStillAfterPartFrames = 4;
// Nothing drawn at all for a few seconds: 2 steps a second (a change that is not input, such as an
// answer from the network, shows within half a second; ambient motion brings back the still rate).
constexpr double kDormantFrameSeconds = 1.0 / 2.0;
constexpr int kDormantAfterFrames = 12;
constexpr double kMaxStepSeconds = 0.6;
// --start-mode presses the mode button on this frame, once the home view is up.
constexpr long kStartPress = 10;
// Frames a bounded run may add at its end for requests still in flight (each is answered by the
// next frame under the simulated clock; answers may send more, as the event queue drains).
constexpr int kDrainFrames = 600;

// A frame longer than this is traced as a stall (three frames at 60 Hz).
constexpr double kStallMs = 50.0;

double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// A problem with the command line or the machine found before anything runs: said once, in the log
// (which the terminal shows).
int Refuse(const std::string& why, int status) {
    engine::Log::Error(why);
    return status;
}

// "" when files can be written in dir, else why not.
std::string WritableFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return "is not a folder";
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return "";
}

// The folder --screenshot-dir names (made if missing) or the one --screenshot writes into.
std::string CheckShotPaths(const AppOptions& opt) {
    if (!opt.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(opt.screenshotDir, ec);
        std::string why = ec ? ec.message() : WritableFolder(opt.screenshotDir);
        if (!why.empty()) return "--screenshot-dir " + opt.screenshotDir + " cannot be used: " + why;
    }
    if (!opt.screenshot.empty()) {
        std::filesystem::path parent = std::filesystem::path(opt.screenshot).parent_path();
        if (parent.empty()) parent = ".";
        std::error_code ec;
        if (std::filesystem::is_directory(opt.screenshot, ec))
            return "--screenshot " + opt.screenshot + " is a folder; name a .png file";
        if (std::string why = WritableFolder(parent); !why.empty())
            return "--screenshot " + opt.screenshot + " cannot be written: " + parent.string() + " " + why;
    }
    return "";
}

// The packaged level files: --resources DIR, else $DECANT_RESOURCES, else a resources folder with the
// new mode's levels beside the binary or up to three folders above it (an unpacked copy, the build
// tree), else the engine's default (the source tree it was built from). "" or why DIR cannot be used.
std::string UseResourceRoot(const AppOptions& opt) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const char* env = std::getenv("DECANT_RESOURCES");
    const std::string given = !opt.resources.empty() ? opt.resources : env ? env : "";
    if (!given.empty()) {
        if (!fs::is_directory(given, ec))
            return (opt.resources.empty() ? "DECANT_RESOURCES " : "--resources ") + given +
                   " is not a folder";
        engine::Resources::SetRoot(fs::weakly_canonical(given, ec));
        return "";
    }
    const fs::path exe = engine::Resources::ExecutableDir();
    const std::string levels = LevelFiles::Folder(PrefsUtils::PlayMode::New);
    for (const fs::path& c : {exe / "resources", exe / ".." / "resources", exe / ".." / ".." / "resources",
                              exe / ".." / ".." / ".." / "resources"})
        if (fs::is_directory(c / levels, ec)) {
            engine::Resources::SetRoot(fs::weakly_canonical(c, ec));
            break;
        }
    return "";
}

}  // namespace

// The run itself, on an installed save: the scene, a window (or none) and the frame loop. Everything
// it makes is gone when it returns, so the save outlives the scene's last writes.
static int Play(const AppOptions& opt, std::unique_ptr<ShotScript> shot, std::vector<ScriptAction> actions,
                std::chrono::steady_clock::time_point t0) {
    // The sounds take longest of the scene to make: they are made while the window opens.
    assets::PrepareClips();
    if (shot) shot->Prepare();
    std::string settingsError;
    if (!ApiManager::LoadSettings(engine::Resources::persistentDataPath() + "/backend.json", settingsError))
        engine::Log::Warning("backend settings ignored: " + settingsError);
    if (!opt.backend.empty()) ApiManager::SetBaseAddress(opt.backend);
    TodayOverride(opt.date);
    engine::Random::Seed(opt.seed ? *opt.seed
                                  : static_cast<unsigned long long>(
                                        std::chrono::system_clock::now().time_since_epoch().count()));

    // A window needs a display; without one the game plays its headless demo instead of failing.
    bool wantWindow = !opt.headless;
    engine::WindowMode mode = opt.offscreen ? engine::WindowMode::Offscreen : engine::WindowMode::Window;
    if (wantWindow && mode == engine::WindowMode::Window && !engine::HasDisplay()) {
        engine::Log::Info("no display found: running offscreen");
        mode = engine::WindowMode::Offscreen;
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
    // The local ad networks: --ads names a preset, else ads.json of the data folder, else they fill.
    engine::LocalAdSettings adSettings = engine::ReadLocalAdSettings({});
    if (!opt.ads.empty()) {
        adSettings = *engine::LocalAdPreset(opt.ads);
        if (engine::file::Exists(engine::Resources::persistentDataPath() + "/ads.json"))
            engine::Log::Info("ads: --ads " + opt.ads + " is used instead of ads.json");
    }
    if (opt.seed) adSettings.seed = *opt.seed;
    engine::Ads::UseLocalSettings(adSettings);
    if (window) engine::ScreenCapture::Install([w = window.get()] { return w->ReadScreen(); });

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
                std::error_code ec;
                std::filesystem::create_directories(dir, ec);  // checked at start; a failure is logged below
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
    // Frames in a row that drew nothing whole; nothing but ambient motion; nothing at all.
    int restFrames = 0, stillFrames = 0, dormantFrames = 0;
    long frame = 0;
    engine::RunFrames([&] {
        if (frameLimit >= 0 && frame >= frameLimit) return false;
        const auto frameStart = std::chrono::steady_clock::now();
        double sleptMs = 0.0;
        if (window && !window->PumpEvents(scene)) return false;
        if (bot && !bot->Step()) return false;
        if (shot && !shot->Step(scene, refs)) return false;
        if (script && !script->Step()) return false;
        if (opt.startClassic) PressButtonAt(scene, ModeButton(*opt.startClassic), frame, kStartPress);
        if (simulated) {
            answeredBefore = engine::Http::Answered();
            scene.Tick(fixedDt);
        } else {
            double now = engine::Time::clock().Now();
            // A stall's step is bounded, but above the slowest period: at rest the scene keeps to the
            // real clock, and ambient motion plays at its speed at the still rate.
            float dt = static_cast<float>(std::min(now - last, kMaxStepSeconds));
            last = now;
            scene.Tick(dt);
        }
        if (trace) trace->AfterFrame();
        if (window) {
            scene.SetScreenSize(window->Width(), window->Height());
            const engine::Present shown = window->Render(scene);
            restFrames = shown == engine::Present::Drawn ? 0 : restFrames + 1;
            // Ambient motion alone (a breath, a long-idle sway) is drawn at the still rate anyway.
            const bool still = shown == engine::Present::Unchanged || shown == engine::Present::Ambient;
            stillFrames = still ? stillFrames + 1 : 0;
            dormantFrames = shown == engine::Present::Unchanged ? dormantFrames + 1 : 0;
            // With the real clock the rest of the frame is slept away (woken early by input): an
            // idle board, whose frames are not drawn again, costs next to nothing. A drawn frame
            // under vsync has already waited in the swap.
            if (!simulated) {
                const int stillAfter =
                    restFrames - stillFrames > kStillAfterFrames ? kStillAfterPartFrames : kStillAfterFrames;
                const double period = dormantFrames >= stillAfter + kDormantAfterFrames ? kDormantFrameSeconds
                                      : stillFrames >= stillAfter                       ? kStillFrameSeconds
                                      : restFrames >= kRestAfterFrames                  ? kRestFrameSeconds
                                                                                        : kFrameSeconds;
                double left = period - (engine::Time::clock().Now() - last);
                if (left >= 0.001) {
                    const auto sleep = std::chrono::steady_clock::now();
                    window->WaitEvents(static_cast<int>(left * 1000.0));
                    sleptMs = MsSince(sleep);
                }
            }
        }
        // A frame's own work on the real clock, so a stall shows from outside, whatever the clock.
        if (trace) {
            const double workMs = MsSince(frameStart) - sleptMs;
            if (workMs > kStallMs) Trace::Line("stall " + std::to_string(static_cast<int>(workMs)));
        }
        if (firstFrame) {
            firstFrame = false;
            engine::Log::Info("first frame after " + std::to_string(static_cast<int>(MsSince(t0))) +
                              " ms (window at " + std::to_string(static_cast<int>(windowMs)) + ", scene at " +
                              std::to_string(static_cast<int>(sceneMs)) + ")");
        }
        ++frame;
        return true;
    });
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
    if (opt.layout)
        for (const LayoutLine& l : LayoutOf(scene)) std::printf("%s\n", FormatLayout(l).c_str());
    int status = 0;
    // The window logs why a screenshot failed; the run then fails too.
    if (!opt.screenshot.empty() && !(window && window->Screenshot(opt.screenshot))) {
        if (!window) engine::Log::Error("screenshot " + opt.screenshot + ": no renderer, nothing was drawn");
        status = 1;
    }
    if ((bot && !bot->Succeeded()) || (shot && shot->Failed()) || (script && script->Missing() > 0))
        status = 1;
    engine::Ads::Shutdown();
    engine::SystemTimers::StopAllForShutdown();
    engine::Analytics::Service().Flush();
    return status;
}

int RunApp(const AppOptions& opt) {
    auto t0 = std::chrono::steady_clock::now();
    // Past a file-size limit a write fails (and takes the full-disk path) instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
#ifdef __GLIBC__
    // Buffers of a megabyte and more (server answers, level packs) go back to the system when
    // freed; glibc would otherwise raise this bound after the first such free and keep them.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
    if (std::string why = CheckShotPaths(opt); !why.empty()) return Refuse(why, 2);
    if (std::string why = UseResourceRoot(opt); !why.empty()) return Refuse(why, 2);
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
    std::filesystem::path data = opt.dataDir.empty() ? engine::Resources::DefaultPersistentDataPath()
                                                     : std::filesystem::path(opt.dataDir);
    if (data.empty()) return Refuse("no data folder: set HOME or XDG_DATA_HOME, or pass --data-dir DIR", 2);
    std::unique_ptr<ShotScript> shot;
    if (!opt.shot.empty()) shot = std::make_unique<ShotScript>(opt.shot, opt.classic);
    // A shot without --data-dir starts from a fresh save in memory: the picture does not depend on
    // this machine's progress, and the shot's level choice does not overwrite it.
    const bool memorySave = shot && opt.dataDir.empty();
    // One copy of the game per data folder: a second one would overwrite the first one's progress.
    std::optional<engine::FolderLock> lock;
    if (!memorySave) {
        lock.emplace(data.string());
        if (lock->state() == engine::FolderLock::State::Busy) return Refuse(lock->message(), 3);
        if (lock->state() == engine::FolderLock::State::Unavailable)
            engine::Log::Warning("data folder: " + lock->message());
    }
    engine::Resources::SetPersistentDataPath(data);
    if (memorySave)
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
    else
        engine::Prefs::Install(engine::OpenPrefStore(engine::Resources::persistentDataPath()));
    const int status = Play(opt, std::move(shot), std::move(actions), t0);
    // The save is closed while the folder is still ours.
    engine::Prefs::Install(nullptr);
    return status;
}

}  // namespace decant
