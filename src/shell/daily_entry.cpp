/*
 * Turns a date and the current play mode into one board and hands it to the camera transition.
 * Play asks Today for the date, gets the board from BoardFor and enters it as a daily choice. The
 * boards made so far sit in a map inside BoardFor, so both modes of a day can be held side by
 * side.
 */
#include "shell/daily_entry.h"

#include <map>
#include <utility>

#include "platform/log.h"
#include "puzzle/daily_puzzle.h"
#include "save/calendar.h"
#include "save/prefs_utils.h"
#include "shell/camera_transition.h"

namespace decant {

std::shared_ptr<const LevelData> DailyEntry::BoardFor(const std::string& date) {
    const bool newMode = PrefsUtils::checkmode();
    // Made once: the generator's proof costs a few milliseconds, a restart costs nothing.
    static std::map<std::pair<std::string, bool>, std::shared_ptr<const LevelData>> made;
    auto key = std::make_pair(date, newMode);
    if (auto it = made.find(key); it != made.end()) return it->second;
    std::shared_ptr<const LevelData> board;
    if (auto level = DailyLevel(date, newMode ? PlayMode::New : PlayMode::Classic))
        board = std::make_shared<const LevelData>(std::move(*level));
    // A null board is stored too, so a day whose generation failed is not tried again while the
    // program runs.
    made.emplace(std::move(key), board);
    return board;
}

bool DailyEntry::Play() {
    const std::string today = Today();
    auto board = BoardFor(today);
    if (!board) {
        engine::Log::Error("DailyEntry: no daily puzzle with a proven par for " + today +
                           "; the button does nothing today");
        return false;
    }
    auto* ct = cameraTransition::Instance;
    if (!ct) return false;
    ct->EnterBoard(PrefsUtils::checkmode() ? 1 : 0, BoardChoice::Daily(today, std::move(board)));
    return true;
}

}  // namespace decant
