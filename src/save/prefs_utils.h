#pragma once
// The player's saved progress: one property per key of the preference store, read afresh on every
// access (no cache, no save step). The setters of Level and Level1 also pick the next level file.
#include <climits>
#include <functional>
#include <string>
#include <string_view>

#include "platform/signal.h"

namespace decant {

// a + b held at the int limits: saved values may be anything, and an overflow would be undefined.
constexpr int SaturatingAdd(int a, int b) {
    const long long s = static_cast<long long>(a) + b;
    return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : static_cast<int>(s);
}

class PrefsUtils {
  public:
    // checkmode false is classic, true is new mode.
    enum class PlayMode { Classic, New };

    static bool IsShowRate();
    static void IsShowRate(bool value);
    static int Money();
    // Every change of the money goes through here; the reason names who paid or spent ("win",
    // "x4", "chest", "deco", "shop", ...), so a run's coin book adds up to the saved value.
    static void Money(int value, std::string_view reason = "other");
    // Told of each change of the money once it is saved: the difference and its reason. The bot
    // and the trace print it; nothing in the game depends on it.
    static engine::Signal<int, std::string_view> onMoneyChanged;
    // Money(Money() + delta, reason), held at the int limits.
    static void AddMoney(int delta, std::string_view reason) { Money(SaturatingAdd(Money(), delta), reason); }
    static int Free();
    static void Free(int value);
    static int Exp();
    static void Exp(int value);
    static int Mode();
    static void Mode(int value);
    static bool IsLongChair();
    static void IsLongChair(bool value);
    // Shares the key of IsLongChair: writing 2 (new mode) makes IsLongChair read false.
    static int lastplayMode();
    static void lastplayMode(int value);
    static int LastDecoration();
    static void LastDecoration(int value);
    static int LevelDecoration();
    static void LevelDecoration(int value);
    static bool checkmode();
    static void checkmode(bool value);
    static int Price();
    static void Price(int value);
    static int CurrentPrice();
    static void CurrentPrice(int value);
    static int CurrenselectDeco();
    static void CurrenselectDeco(int value);
    static int currentGround();
    static void currentGround(int value);
    static int currentWall();
    static void currentWall(int value);
    static int currentInTable();
    static void currentInTable(int value);
    static int CurrentTubeId();
    static void CurrentTubeId(int value);
    static int CountGetTubeRandom();
    static void CountGetTubeRandom(int value);
    static int CountGetDecoRandom();
    static void CountGetDecoRandom(int value);

    // Classic level file number. The setter is the level-advance rule (threshold 150).
    static int Level();
    static void Level(int value);
    static int CurrentLevel1();
    static void CurrentLevel1(int value);
    // New-mode level file number. The setter is the level-advance rule (threshold 100).
    static int Level1();
    static void Level1(int value);
    static int CurrentLevel2();
    static void CurrentLevel2(int value);
    static int PreLevel();
    static void PreLevel(int value);

    static int VersionLevel();
    static void VersionLevel(int value);
    static int CurrentVersionLevel();
    static void CurrentVersionLevel(int value);
    static std::string LevelUrl();
    static void LevelUrl(std::string_view value);
    static bool SoundOn();
    static void SoundOn(bool value);
    static bool VibrateOn();
    static void VibrateOn(bool value);

    // checkmode as a play mode; the level files of each mode are named in save/level_files.h.
    static PlayMode CurrentPlayMode() { return checkmode() ? PlayMode::New : PlayMode::Classic; }

    // The level of a play mode, worked out here only: its level file number (Level or Level1), the
    // number shown to the player (CurrentLevel1 or CurrentLevel2), the key its file number is
    // stored under; and, for the mode in force, the step to the next level. Only that mode steps:
    // the advance rule counts the shown number of the mode in force, whichever setter runs.
    static int LevelOf(PlayMode mode);
    static int ShownLevelOf(PlayMode mode);
    static std::string_view LevelKey(PlayMode mode);
    static int CurrentModeLevel() { return LevelOf(CurrentPlayMode()); }
    static int CurrentShownLevel() { return ShownLevelOf(CurrentPlayMode()); }
    static void AdvanceCurrentLevel();

    // Ownership: "Tube_" + id (0 locked, 1 owned, 2 in use), "Deco_" + id (0 locked, 1 owned).
    static std::string TubeKey(int id);
    static std::string DecoKey(int id);
    static int TubeState(int id);
    static int DecoState(int id);
    // The previous skin's key becomes 1, the new one's 2, then CurrentTubeId names it.
    static void PutTubeInUse(int id);
    // First run: tube skin 1 in use and decoration icon 1 owned, where their keys are absent.
    static void SeedOwnershipKeys();
    // A saved level file number with no level behind it (zero, negative, beyond the pack) would
    // leave every start unplayable: it is brought back to what the level-advance rule allows (the
    // shown number while that has a file, else a random earlier level), and a shown number below 1
    // to 1. Each repair is logged.
    static void RepairLevelCounters();
    // The economy's invariants (room records and count, the skin in use, unlock counters, the
    // unclaimed room payment, experience, prices and states in range), mended in one transaction
    // with one warning each.
    static void RepairEconomy();
};

}  // namespace decant
