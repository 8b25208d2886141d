/*
 * Turns script text into a list of actions, or into one error message for the first line that
 * doesn't fit. Each line loses its comment, is split at white space, has its argument count
 * checked against its verb, and then has its arguments converted by the small readers above the
 * parser. One bad line rejects the whole script, so no action runs from a script that is partly
 * wrong.
 */
#include "app/script_parse.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace decant {
namespace {

// Taps further out than this are no window point of any screen.
constexpr double kMaxPixel = 1e6;

// Ignores case by lowering the name first, so the table's own names must stay in lower case.
std::optional<engine::Key> KeyNamed(const std::string& name) {
    static const std::pair<const char*, engine::Key> keys[] = {
        {"escape", engine::Key::Escape}, {"space", engine::Key::Space},
        {"enter", engine::Key::Enter},   {"backspace", engine::Key::Backspace},
        {"left", engine::Key::Left},     {"right", engine::Key::Right},
        {"up", engine::Key::Up},         {"down", engine::Key::Down},
    };
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto& [n, k] : keys)
        if (lower == n) return k;
    return std::nullopt;
}

// The whole word must be a number: "5px" stops early and fails. from_chars also reads "inf" and
// "nan", which the last test turns away.
bool Number(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// A whole decimal number that fits an int: "1e20", "1.0" and "99999999999" are not tube indices.
bool Index(const std::string& s, int& out) {
    // "1.0" stops at the point and "99999999999" is out of range, so both fail; "-1" parses and is
    // refused by the sign test. Whether the board has such a tube is left to the runner.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0;
}

bool Pixel(const std::string& s, float& out) {
    double v = 0;
    // The range is checked while the value is still a double, so the cast to float can't overflow.
    if (!Number(s, v) || std::fabs(v) > kMaxPixel) return false;
    out = static_cast<float>(v);  // a tiny value rounds to 0, as a finger would
    return true;
}

// How many arguments each verb takes.
int Arity(const std::string& verb) {
    // A new verb needs its count here as well as a branch in the runner; -1 marks an unknown one.
    if (verb == "press" || verb == "tube" || verb == "key" || verb == "wait" || verb == "shot") return 1;
    if (verb == "tap") return 2;
    if (verb == "solve" || verb == "hint" || verb == "undo") return 0;
    return -1;
}

}  // namespace

std::optional<std::vector<ScriptAction>> ParseScript(const std::string& text, std::string& error) {
    std::vector<ScriptAction> out;
    std::istringstream in(text);
    std::string raw;
    for (int n = 1; std::getline(in, raw); ++n) {
        // Without a "#", find gives npos and substr keeps the whole line. An argument can't
        // contain "#", even in a file name.
        std::string body = raw.substr(0, raw.find('#'));
        std::istringstream words(body);
        ScriptAction a;
        a.line = n;
        // Blank and comment-only lines are skipped but still counted in n, so errors name the line
        // an editor shows.
        if (!(words >> a.verb)) continue;
        for (std::string w; words >> w;) a.args.push_back(w);
        const int arity = Arity(a.verb);
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(n) + ": " + why + " (" + body + ")";
            return std::nullopt;
        };
        if (arity < 0) return fail("unknown action " + a.verb);
        // Must come before the checks below, which index args without looking at its size.
        if (static_cast<int>(a.args.size()) != arity)
            return fail(a.verb + " takes " + std::to_string(arity) + " argument" + (arity == 1 ? "" : "s"));
        if (a.verb == "tap" && (!Pixel(a.args[0], a.x) || !Pixel(a.args[1], a.y)))
            return fail("tap takes two numbers of window pixels");
        if (a.verb == "wait" && (!Number(a.args[0], a.seconds) || a.seconds < 0 || a.seconds > 24 * 3600))
            return fail("wait takes a number of seconds");
        if (a.verb == "tube" && !Index(a.args[0], a.tube)) return fail("tube takes a tube index");
        if (a.verb == "key") {
            auto k = KeyNamed(a.args[0]);
            if (!k) return fail("unknown key " + a.args[0]);
            a.key = *k;
        }
        // Rebuilt from the words, so "tap   5  7" is reported as "tap 5 7".
        a.text = a.verb;
        for (auto& w : a.args) a.text += " " + w;
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace decant
