/*
 * Turns the argument list into an AppOptions, or into one error text and no options at all.
 * ParseArgs walks the list once, left to right, and stops at the first argument it cannot accept;
 * a repeated option keeps its last value. Values are checked here, before anything starts, because
 * the run uses several of them without checking again.
 */
#include <charconv>
#include <cmath>
#include <string_view>

#include "app/app.h"
#include "app/shots.h"
#include "platform/ads_sdk.h"
#include "save/calendar.h"

namespace decant {
namespace {
// Comes to 31536000, the figure the --seconds error prints.
constexpr long kMaxSeconds = 365L * 24 * 3600;

// True only when the whole text is one number that fits T: "12x", an empty text, a leading space
// or plus sign and an overflow are all refused. On "12x" out already holds 12, so callers must not
// use it after a false.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

// Written by hand apart from the parser, so an option added to or changed in ParseArgs has to be
// changed here too.
std::string Usage() {
    return "usage: decant [options]\n"
           "  --data-dir DIR        where saves live (default $XDG_DATA_HOME/decant)\n"
           "  --offscreen           render without a display\n"
           "  --headless            no renderer at all\n"
           "  --size WxH            window size (default 540x960)\n"
           "  --seed N              seed the random generator\n"
           "  --frames N            run N simulated frames, then exit\n"
           "  --seconds S           run S simulated seconds, then exit\n"
           "  --screenshot FILE     write a PNG of the last frame\n"
           "  --screenshot-dir DIR  while autoplaying, a PNG after each won level\n"
           "  --autoplay N|all      play N levels (or all) through real taps, then exit\n"
           "  --mode classic|new    the mode to autoplay (default new)\n"
           "  --start-mode classic|new  press that mode's button at start: opens the board\n"
           "  --shot NAME           open a screen (home, play, menu, win, shop, shop_deco, chest_progress,\n"
           "                        key_chests, loading) or reach a board state (level1, pour,\n"
           "                        complete, tubes14, symbols), the level map, the daily puzzle or a\n"
           "                        rules card (level_map, daily, rules), then end; without --data-dir\n"
           "                        it starts from a fresh save in memory\n"
           "  --script FILE         run the actions of FILE (press, tap, tube, key, wait, solve, shot)\n"
           "  --ads none|fill|flaky  how the local ad networks behave (default: ads.json in the data\n"
           "                        folder, else fill)\n"
           "  --trace               print one line per observable event (sounds, panels, loads, money)\n"
           "  --backend URL         the backend's base address (default: backend.json in the data\n"
           "                        folder, else none: nothing is sent)\n"
           "  --date YYYY-MM-DD     the day it is for the daily puzzle (default: today, UTC)\n"
           "  --resources DIR       the packaged level files (default $DECANT_RESOURCES, else the\n"
           "                        resources folder beside the binary or the source tree's)\n"

           "  --layout              at the end, print one line per UI element drawn:\n"
           "                        layout <path> <kind> <x> <y> <w> <h>\n";
}

std::optional<AppOptions> ParseArgs(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read it again as an
        // option. It is taken whatever it looks like: "--seed --trace" offers "--trace" as the
        // seed, which is then refused. At the end of the list it sets the error and returns null,
        // so callers just return.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--ads") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // Play dereferences the preset for this name unchecked, so an unknown name has to stop
            // here.
            if (!engine::LocalAdPreset(*v)) {
                error = "--ads takes none, fill or flaky";
                return std::nullopt;
            }
            o.ads = *v;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--layout") {
            o.layout = true;
        } else if (a == "--data-dir" || a == "--screenshot" || a == "--screenshot-dir" || a == "--mode" ||
                   a == "--shot" || a == "--start-mode" || a == "--script" || a == "--backend" ||
                   a == "--resources") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // RunApp treats an empty path as an option not given, so an empty string, say from an
            // unset shell variable, would quietly fall back to the default.
            if ((a == "--data-dir" || a == "--screenshot" || a == "--screenshot-dir" || a == "--resources") &&
                v->empty()) {
                error = a + " needs a path, not an empty string";
                return std::nullopt;
            }
            if (a == "--data-dir") o.dataDir = *v;
            if (a == "--screenshot") o.screenshot = *v;
            if (a == "--screenshot-dir") o.screenshotDir = *v;
            if (a == "--script") o.script = *v;
            if (a == "--resources") o.resources = *v;
            if (a == "--backend") {
                const size_t scheme = v->rfind("http://", 0) == 0 ? 7 : v->rfind("https://", 0) == 0 ? 8 : 0;
                // A host must follow the scheme: "http://" alone would send every request nowhere.
                if (scheme == 0 || v->size() == scheme || (*v)[scheme] == '/' || (*v)[scheme] == ':' ||
                    (*v)[scheme] == '?' || (*v)[scheme] == '#') {
                    error = "--backend takes an http:// or https:// address with a host";
                    return std::nullopt;
                }
                o.backend = *v;
            }
            if (a == "--shot") {
                if (!ShotScript::Known(*v)) {
                    error = "--shot takes one of " + std::string(ShotScript::kNames);
                    return std::nullopt;
                }
                o.shot = *v;
            }
            if (a == "--mode" || a == "--start-mode") {
                if (*v != "classic" && *v != "new") {
                    error = a + " takes classic or new";
                    return std::nullopt;
                }
                if (a == "--mode") o.classic = *v == "classic";
                // "new" stores false, which still differs from not given: the run presses a mode
                // button whenever this is set.
                if (a == "--start-mode") o.startClassic = *v == "classic";
            }
        } else if (a == "--date") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (!IsDate(*v)) {
                error = "--date takes a day written YYYY-MM-DD, e.g. 2026-12-26";
                return std::nullopt;
            }
            o.date = *v;
        } else if (a == "--size") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            size_t x = v->find('x');
            int w = 0, h = 0;
            // The missing 'x' is tested first, since npos + 1 would wrap to 0. "540x960" splits
            // into 540 and 960; "540x960x2" fails because the second part is not wholly a number.
            // Both sides may run from 64 to 8192, ends included.
            if (x == std::string::npos || !ParseNumber(std::string_view(*v).substr(0, x), w) ||
                !ParseNumber(std::string_view(*v).substr(x + 1), h) || w < 64 || h < 64 || w > 8192 ||
                h > 8192) {
                error = "--size takes WxH, e.g. 540x960";
                return std::nullopt;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--seed") {
            const std::string* v = value();
            unsigned long long s = 0;
            // The number is unsigned, so "-5" does not parse. When the value is missing, value()
            // has already set the error and it is left as it is.
            if (!v || !ParseNumber(std::string_view(*v), s)) {
                if (v) error = "--seed takes a whole number";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--frames") {
            const std::string* v = value();
            long n = 0;
            // Parsed as signed, so "-1" is read and then refused by the range test. 0 is accepted
            // and ends the run before its first frame.
            if (!v || !ParseNumber(std::string_view(*v), n) || n < 0) {
                if (v) error = "--frames takes a whole number";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            // stod throws on text that is no number or is out of range, and the throw below joins
            // the same handler, so each bad value gets one message. Comparing used with the length
            // refuses trailing text: "10s" uses 2 of 3 characters. Fractions pass, so 1.5 gives 90
            // frames.
            try {
                size_t used = 0;
                double s = std::stod(*v, &used);
                // nan and inf would never end the run; a year of frames is plenty.
                if (used != v->size() || !std::isfinite(s) || s < 0 || s > kMaxSeconds) throw 0;
                o.seconds = s;
            } catch (...) {
                error = "--seconds takes a number of seconds from 0 to " + std::to_string(kMaxSeconds);
                return std::nullopt;
            }
        } else if (a == "--autoplay") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            int n = 0;
            if (*v == "all") {
                // -1 stands for all levels. It cannot be typed as a count, since the branch below
                // takes only numbers above 0.
                o.autoplay = -1;
            } else if (ParseNumber(std::string_view(*v), n) && n > 0) {
                o.autoplay = n;
            } else {
                error = "--autoplay takes a count or all";
                return std::nullopt;
            }
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace decant
