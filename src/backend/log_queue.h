#pragma once
// The event log's queued events and their stored text ("mem_data_log"): entries joined by ";", each
// "<idlog>,<event name>,<countTry>", then ",p:" and the parameters as key=value joined by "&" when
// there are any, then ",d:" and the body when it is not empty.
//
// The body is JSON (it holds commas) and may hold ";", "&" or "=": it is read as everything after
// ",d:" up to the end of its entry, and an entry ends only at a ";" that starts the next entry's
// "<digits>,<name>,<digits>" head, so such an entry reads back whole. (A stray ";" elsewhere stays
// in the text of the entry before it.) A parameter pair is kept only with exactly one "=" and no
// ";", so whatever is read stores and reads again unchanged.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace decant {

enum class MyEventLog {
    play_level = 0,
    win_level = 1,
    lose_level = 2,
    death_level = 3,
    buy_skin = 5,
    buy_gun = 6,
    attack_win = 7,
    attack_lose = 8,
    build_tower = 9,
    repair_tower = 10,
    upgrade_atk = 11,
    upgrade_money = 12,
    upgrade_def = 13,
};

const char* EventName(MyEventLog e);
// Matched ignoring case; false when no kind has that name.
bool EventFromName(std::string_view name, MyEventLog& out);

struct LogOb {
    int idlog = 1;
    MyEventLog eventLog = MyEventLog::play_level;
    // In the order given; keys are unique.
    std::vector<std::pair<std::string, std::string>> param;
    std::string data;
    int countTry = 0;
};

std::string FormatLogEntry(const LogOb& log);
std::string FormatLogQueue(const std::vector<LogOb>& queue);

struct ParsedLogQueue {
    std::vector<LogOb> entries;  // oldest first
    int dropped = 0;             // entries that did not parse
};
// Never throws. Every entry that parses is kept, whatever its countTry.
ParsedLogQueue ParseLogQueue(std::string_view text);

}  // namespace decant
