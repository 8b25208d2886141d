/*
 * Checks the received texts and passes the good ones on to PrefsUtils. The two settings are
 * handled independently, so a bad one does not hold back the other. A missing or empty value is
 * skipped without a warning.
 */
#include "backend/remote_config.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/log.h"
#include "save/prefs_utils.h"

namespace decant {
namespace {

// A decimal integer, surrounding blanks allowed (as the remote service formats numbers).
std::optional<int> ParseInt(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n";
    size_t b = text.find_first_not_of(kBlank);
    if (b == std::string_view::npos) return std::nullopt;
    text = text.substr(b, text.find_last_not_of(kBlank) - b + 1);
    // from_chars refuses a leading "+", so it is removed: " +3 " gives 3. In "+-3" it stays, so
    // that the text fails instead of reading as -3.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Trailing text such as "3a" and numbers too large for an int are refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace

void RemoteConfig::Apply(const std::map<std::string, std::string>& values) {
    if (auto it = values.find("config_mode"); it != values.end() && !it->second.empty()) {
        if (std::optional<int> mode = ParseInt(it->second))
            PrefsUtils::Mode(*mode);
        else
            engine::Log::Warning("remote config: \"config_mode\" value \"" + it->second +
                                 "\" is not an integer; keeping rule variant " +
                                 std::to_string(PrefsUtils::Mode()));
    }
    if (auto it = values.find("level_data"); it != values.end() && !it->second.empty()) {
        const std::string& text = it->second;
        size_t bar = text.find('|');
        // Exactly one bar is allowed: "7" and "7|a|b" both change nothing.
        if (bar == std::string::npos || text.find('|', bar + 1) != std::string::npos) {
            engine::Log::Warning("remote config: \"level_data\" value \"" + text +
                                 "\" is not <version>|<url>; level pack settings unchanged");
        } else if (std::optional<int> version = ParseInt(std::string_view(text).substr(0, bar))) {
            PrefsUtils::VersionLevel(*version);
            PrefsUtils::LevelUrl(std::string_view(text).substr(bar + 1));
        } else {
            engine::Log::Warning("remote config: \"level_data\" version \"" + text.substr(0, bar) +
                                 "\" is not an integer; level pack settings unchanged");
        }
    }
}

}  // namespace decant
