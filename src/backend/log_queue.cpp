/*
 * Turns queued events into one line of text and back. Writing joins the entries with ";", and
 * reading has to find the true entry borders again, since a body may hold the same separators.
 * HeadLength decides this: ParseLogQueue uses it to find where entries begin, and ParseEntry uses
 * it to split off the fixed fields. An entry that fails is counted, and reading goes on with the
 * next one.
 */
#include "backend/log_queue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace decant {
namespace {

// Serves both directions, and the names also go into the request URL. A name may hold only letters
// and "_", or HeadLength would not recognise the stored entry. A new kind needs a row here and a
// larger array size.
constexpr std::array<std::pair<MyEventLog, const char*>, 13> kNames = {{
    {MyEventLog::play_level, "play_level"},
    {MyEventLog::win_level, "win_level"},
    {MyEventLog::lose_level, "lose_level"},
    {MyEventLog::death_level, "death_level"},
    {MyEventLog::buy_skin, "buy_skin"},
    {MyEventLog::buy_gun, "buy_gun"},
    {MyEventLog::attack_win, "attack_win"},
    {MyEventLog::attack_lose, "attack_lose"},
    {MyEventLog::build_tower, "build_tower"},
    {MyEventLog::repair_tower, "repair_tower"},
    {MyEventLog::upgrade_atk, "upgrade_atk"},
    {MyEventLog::upgrade_money, "upgrade_money"},
    {MyEventLog::upgrade_def, "upgrade_def"},
}};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

// Length of "<digits>,<name>,<digits>" at the start of s (a "-" allowed before the count), else 0.
size_t HeadLength(std::string_view s) {
    // For "1,win_level,2,p:level=3" the result is 13, the length of "1,win_level,2".
    size_t i = 0;
    auto run = [&](auto pred) {
        size_t start = i;
        while (i < s.size() && pred(s[i])) ++i;
        // False when no character matched, so an empty field fails the head.
        return i > start;
    };
    if (!run(IsDigit) || i >= s.size() || s[i++] != ',') return 0;
    if (!run(IsNameChar) || i >= s.size() || s[i++] != ',') return 0;
    if (i < s.size() && s[i] == '-') ++i;
    if (!run(IsDigit)) return 0;
    // The count must end the text or be followed by a separator: "1,win_level,2x" is no head.
    if (i < s.size() && s[i] != ',' && s[i] != ';') return 0;
    return i;
}

// The whole text must be a number that fits an int. A head with too many digits passes HeadLength
// but fails here, and its entry is dropped.
bool ParseInt(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// Empty pieces are kept: "a=" gives "a" and "", a valid pair, while "a=b=c" gives three pieces and
// is refused by the caller. The views point into s.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

bool ParseEntry(std::string_view text, LogOb& out) {
    size_t head = HeadLength(text);
    if (head == 0) return false;
    auto fields = Split(text.substr(0, head), ',');
    if (fields.size() != 3 || !ParseInt(fields[0], out.idlog) || !EventFromName(fields[1], out.eventLog) ||
        !ParseInt(fields[2], out.countTry))
        return false;
    std::string_view rest = text.substr(head);
    // The body is cut off first, so that "&" and "=" inside its JSON are not taken for parameters.
    // From ",p:level=3,d:{}" the body is "{}" and ",p:level=3" remains.
    if (size_t d = rest.find(",d:"); d != std::string_view::npos) {
        out.data = std::string(rest.substr(d + 3));
        rest = rest.substr(0, d);
    }
    if (rest.rfind(",p:", 0) == 0) {
        for (std::string_view pair : Split(rest.substr(3), '&')) {
            auto kv = Split(pair, '=');
            // A pair holding ";" could read as the start of another entry once stored again.
            if (kv.size() != 2 || pair.find(';') != std::string_view::npos) continue;
            // Of two pairs with the same key the first one stays.
            bool seen =
                std::any_of(out.param.begin(), out.param.end(), [&](auto& p) { return p.first == kv[0]; });
            if (!seen) out.param.emplace_back(std::string(kv[0]), std::string(kv[1]));
        }
    }
    return true;
}

}  // namespace

const char* EventName(MyEventLog e) {
    for (auto& [kind, name] : kNames)
        if (kind == e) return name;
    // A kind without a row gives an empty name, and an entry stored that way would not parse.
    return "";
}

bool EventFromName(std::string_view name, MyEventLog& out) {
    for (auto& [kind, n] : kNames) {
        std::string_view candidate(n);
        // The sizes are compared first because std::equal takes its length from name alone and
        // could read past a shorter candidate.
        if (candidate.size() == name.size() &&
            std::equal(name.begin(), name.end(), candidate.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            out = kind;
            return true;
        }
    }
    return false;
}

// A lost level 4 gives "1,lose_level,1,p:level=4&typelevel=0,d:" and then the body.
std::string FormatLogEntry(const LogOb& log) {
    std::string s =
        std::to_string(log.idlog) + "," + EventName(log.eventLog) + "," + std::to_string(log.countTry);
    if (!log.param.empty()) {
        s += ",p:";
        for (size_t i = 0; i < log.param.size(); ++i) {
            if (i) s += "&";
            s += log.param[i].first + "=" + log.param[i].second;
        }
    }
    if (!log.data.empty()) s += ",d:" + log.data;
    return s;
}

std::string FormatLogQueue(const std::vector<LogOb>& queue) {
    std::string s;
    for (size_t i = 0; i < queue.size(); ++i) {
        if (i) s += ";";
        s += FormatLogEntry(queue[i]);
    }
    return s;
}

ParsedLogQueue ParseLogQueue(std::string_view text) {
    ParsedLogQueue out;
    // An entry ends only at a ";" that starts the next entry's head; any other ";" is its own text.
    size_t start = 0;
    auto take = [&](size_t end) {
        std::string_view part = text.substr(start, end - start);
        // Empty text, as on a first start, gives no entry and does not count as dropped.
        if (part.empty()) return;
        LogOb log;
        if (ParseEntry(part, log))
            out.entries.push_back(std::move(log));
        else
            ++out.dropped;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ';') continue;
        std::string_view next = text.substr(i + 1);
        // In "1,win_level,1;1,buy_gun,2" the ";" at index 13 is followed by a head, so the first
        // entry ends there and the next starts at 14.
        if (HeadLength(next) > 0) {
            take(i);
            start = i + 1;
        }
    }
    // The last entry has no ";" after it.
    take(text.size());
    return out;
}

}  // namespace decant
