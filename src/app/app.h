#pragma once
// The game binary: command line, saves, clock, window or headless, the frame loop.
#include <optional>
#include <string>
#include <vector>

namespace decant {

struct AppOptions {
    std::string dataDir;                     // --data-dir DIR
    bool offscreen = false;                  // --offscreen
    bool headless = false;                   // --headless
    int width = 540, height = 960;           // --size WxH
    std::optional<unsigned long long> seed;  // --seed N
    std::optional<long> frames;              // --frames N (simulated)
    std::optional<double> seconds;           // --seconds S (simulated)
    std::string screenshot;                  // --screenshot FILE.png, at the end of the run
    std::string screenshotDir;               // --screenshot-dir DIR, one per won level while autoplaying
    std::optional<int> autoplay;             // --autoplay N|all (all = -1)
    bool classic = false;                    // --mode classic|new
    std::string shot;                        // --shot NAME (shots.h): reach that screen or state, then end
    std::optional<bool> startClassic;        // --start-mode classic|new: enter that mode at start
    std::string script;                      // --script FILE: run a session from a file of actions
    bool trace = false;                      // --trace: one line per observable event on stdout
    std::string ads;                         // --ads none|fill|flaky: the local ad networks
    std::string backend;                     // --backend URL: the backend's base address
    bool layout = false;                     // --layout: print the UI elements drawn at the end
    std::string resources;                   // --resources DIR: the packaged level files
    bool showHelp = false;
    std::string date;  // --date YYYY-MM-DD: the day of the daily puzzle and its streak
};

// Parses argv; on a bad argument returns nothing and fills error.
std::optional<AppOptions> ParseArgs(const std::vector<std::string>& args, std::string& error);
std::string Usage();

// Runs the game; the process exit status.
int RunApp(const AppOptions& options);

}  // namespace decant
