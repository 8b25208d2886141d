#pragma once
// Which board a level load builds: the mode's next level (the level counters' own), a won level
// played again from the level map, or the day's daily puzzle. Only the first advances the level
// counters and reports the level's analytics; the others pay only what they add (see GameManager).
#include <memory>
#include <string>

#include "puzzle/level_data.h"

namespace decant {

enum class BoardKind { Progress, Replay, Daily };

struct BoardChoice {
  public:
    BoardKind kind = BoardKind::Progress;
    int level = 0;                           // the level file number (Progress, Replay)
    std::string date;                        // Daily: YYYY-MM-DD
    std::shared_ptr<const LevelData> daily;  // Daily: the board, made from the date

    static BoardChoice Progress(int level) { return Make(BoardKind::Progress, level, "", nullptr); }
    static BoardChoice Replay(int level) { return Make(BoardKind::Replay, level, "", nullptr); }
    static BoardChoice Daily(std::string date, std::shared_ptr<const LevelData> board) {
        return Make(BoardKind::Daily, 0, std::move(date), std::move(board));
    }

  private:
    static BoardChoice Make(BoardKind k, int n, std::string d, std::shared_ptr<const LevelData> b) {
        BoardChoice c;
        c.kind = k;
        c.level = n;
        c.date = std::move(d);
        c.daily = std::move(b);
        return c;
    }
};

// What a win earned, worked out by GameManager::OnWin: the trace and the win panel show it.
struct WinRecord {
    int stars = 0;
    int pours = 0;
    int par = 0;
    bool improved = false;       // better stars than the saved best (a first win always is)
    bool paysExperience = true;  // the chest progress screen follows the win panel
};

}  // namespace decant
