/*
 * Maps typed properties onto the preference store and keeps no copy, so a value set here is what
 * the next read returns. Two macro tables generate the plain properties; money, the level
 * counters, ownership and the repairs are written out. Both level setters run through
 * AdvanceLevel, which raises the shown number of the mode in force, then stores a file number and
 * remembers it in PreLevel. The level repair writes its keys directly, because a call to a level
 * setter would count as an advance.
 */
#include "save/prefs_utils.h"

#include <algorithm>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "save/economy.h"
#include "save/level_files.h"

namespace decant {
namespace {
using engine::Prefs;

// Booleans are ints: true exactly when the stored value is 1; absent (or not an int) is the default.
bool GetBool(std::string_view key, bool def) {
    // The default is passed as an int so that one comparison covers both cases. A stored 2 reads
    // false even where the default is true.
    return Prefs::GetInt(key, def ? 1 : 0) == 1;
}
void SetBool(std::string_view key, bool value) {
    Prefs::SetInt(key, value ? 1 : 0);
}

// The level-advance rule shared by the Level and Level1 setters; they differ only in threshold
// and key. Everything else follows the play mode in force.
void AdvanceLevel(std::string_view key, int threshold, int requested) {
    // The mode comes from checkmode, not from the key, so checkmode must already name the mode
    // whose level is being advanced.
    const PrefsUtils::PlayMode mode = PrefsUtils::CurrentPlayMode();
    const bool classic = mode == PrefsUtils::PlayMode::Classic;
    // The shown number counts every call, also when the requested number is stored unchanged.
    int shown = SaturatingAdd(PrefsUtils::ShownLevelOf(mode), 1);
    if (classic)
        PrefsUtils::CurrentLevel1(shown);
    else
        PrefsUtils::CurrentLevel2(shown);

    int chosen = requested;
    // Up to the threshold the requested number is stored as it is. Beyond it the shown number
    // decides: in classic mode with file and shown number both at 150, a request for 151 raises
    // the shown number to 151 and loads file 151 if there is one, else a random replay.
    if (requested > threshold) {
        if (LevelFiles::Exists(mode, shown)) {
            chosen = shown;
        } else {
            // Past the authored levels: replay a random earlier one, never the one just played.
            const int upper = classic ? 150 : 100;
            const int previous = PrefsUtils::PreLevel();
            // Draws again while the result equals PreLevel. The range holds far more than one
            // number, so a different one turns up.
            do {
                chosen = engine::Random::Range(50, upper);
            } while (chosen == previous);
        }
    }
    // Remembered for the next draw, which must not repeat this level. One value serves both modes.
    PrefsUtils::PreLevel(chosen);
    Prefs::SetInt(key, chosen);
}

}  // namespace

// The plain saved values: property, key, default. Their keys are the saved format; several do
// not follow the property names.
#define DECANT_SAVED_INTS(X)                       \
    X(Free, "free", 0)                             \
    X(Exp, "Exp", 0)                               \
    X(Mode, "config_mode", 2)                      \
    X(lastplayMode, "IsLongChair", 0)              \
    X(LastDecoration, "Decoration", -1)            \
    X(LevelDecoration, "LevelDecoration", 1)       \
    X(Price, "Price", 50)                          \
    X(CurrentPrice, "CurrentPrice", 50)            \
    X(CurrenselectDeco, "CurrenselectDeco", -1)    \
    X(currentGround, "currentGround", -1)          \
    X(currentWall, "currentWall", -1)              \
    X(currentInTable, "currentInTable", -1)        \
    X(CurrentTubeId, "CurrentTubeId", 1)           \
    X(CountGetTubeRandom, "CountGetTubeRandom", 0) \
    X(CountGetDecoRandom, "CountGetDecoRandom", 0) \
    X(CurrentLevel1, "CurrentLevel2", 1)           \
    X(CurrentLevel2, "CurrentLevel", 1)            \
    X(PreLevel, "PreLevel", 1)                     \
    X(VersionLevel, "VersionLevel", 0)             \
    X(CurrentVersionLevel, "CurrentVersionLevel", 0)
// IsLongChair shares its key with lastplayMode but not its default: while the key is absent it
// reads true and lastplayMode reads 0.
#define DECANT_SAVED_BOOLS(X)           \
    X(IsShowRate, "IsShowRate", true)   \
    X(IsLongChair, "IsLongChair", true) \
    X(checkmode, "checkmode", true)     \
    X(SoundOn, "Sound", true)           \
    X(VibrateOn, "Vibrate", true)

// Makes a getter and a setter from one table row. The default is used on reading and is not
// written back, so an absent key stays absent. The row's key decides where the value lives:
// CurrentLevel1 reads and writes "CurrentLevel2".
#define DECANT_INT_PROPERTY(name, key, fallback) \
    int PrefsUtils::name() {                     \
        return Prefs::GetInt(key, fallback);     \
    }                                            \
    void PrefsUtils::name(int value) {           \
        Prefs::SetInt(key, value);               \
    }
#define DECANT_BOOL_PROPERTY(name, key, fallback) \
    bool PrefsUtils::name() {                     \
        return GetBool(key, fallback);            \
    }                                             \
    void PrefsUtils::name(bool value) {           \
        SetBool(key, value);                      \
    }
DECANT_SAVED_INTS(DECANT_INT_PROPERTY)
DECANT_SAVED_BOOLS(DECANT_BOOL_PROPERTY)
#undef DECANT_INT_PROPERTY
#undef DECANT_BOOL_PROPERTY

int PrefsUtils::Money() {
    return Prefs::GetInt("Money", 0);
}
engine::Signal<int, std::string_view> PrefsUtils::onMoneyChanged;

// The old value has to be read before the write, or the difference would be lost. It is taken in
// long long because two ints can lie further apart than an int holds: from -2 to 2147483647 is
// 2147483649, reported as 2147483647.
void PrefsUtils::Money(int value, std::string_view reason) {
    const int before = Money();
    Prefs::SetInt("Money", value);
    const long long delta = static_cast<long long>(value) - before;
    // With no listener, or no difference, the value is still written but nothing is queued. The
    // queued call owns a copy of the reason, since the caller's view may be gone by the time the
    // save is done.
    if (onMoneyChanged.empty() || delta == 0) return;
    // Told once the change is saved, so a book kept from these calls never counts coins a kill lost.
    Prefs::WhenSaved([d = static_cast<int>(std::clamp<long long>(delta, INT_MIN, INT_MAX)),
                      r = std::string(reason)] { onMoneyChanged.emit(d, r); });
}

// The level keys do not follow the property names; they are part of the saved format.
int PrefsUtils::Level() {
    return Prefs::GetInt(LevelKey(PlayMode::Classic), 1);
}
void PrefsUtils::Level(int value) {
    AdvanceLevel(LevelKey(PlayMode::Classic), 150, value);
}
int PrefsUtils::Level1() {
    return Prefs::GetInt(LevelKey(PlayMode::New), 1);
}
void PrefsUtils::Level1(int value) {
    AdvanceLevel(LevelKey(PlayMode::New), 100, value);
}

int PrefsUtils::LevelOf(PlayMode mode) {
    return mode == PlayMode::Classic ? Level() : Level1();
}
int PrefsUtils::ShownLevelOf(PlayMode mode) {
    return mode == PlayMode::Classic ? CurrentLevel1() : CurrentLevel2();
}
// The views point at string literals, so they stay valid for the whole run. RepairLevelCounters
// spells out the same two keys and must be kept in step with them.
std::string_view PrefsUtils::LevelKey(PlayMode mode) {
    return mode == PlayMode::Classic ? "Level2" : "Level";
}
// Picks the setter that belongs to the mode in force, so the file number and the shown number
// advance for the same mode.
void PrefsUtils::AdvanceCurrentLevel() {
    if (CurrentPlayMode() == PlayMode::Classic)
        Level(SaturatingAdd(Level(), 1));
    else
        Level1(SaturatingAdd(Level1(), 1));
}

std::string PrefsUtils::LevelUrl() {
    return Prefs::GetString("CurrentLevelUrl", "");
}
void PrefsUtils::LevelUrl(std::string_view value) {
    Prefs::SetString("CurrentLevelUrl", value);
}

std::string PrefsUtils::TubeKey(int id) {
    return "Tube_" + std::to_string(id);
}
std::string PrefsUtils::DecoKey(int id) {
    return "Deco_" + std::to_string(id);
}
// An id without a key reads 0, which is locked.
int PrefsUtils::TubeState(int id) {
    return Prefs::GetInt(TubeKey(id), 0);
}
int PrefsUtils::DecoState(int id) {
    return Prefs::GetInt(DecoKey(id), 0);
}

// With skin 3 in use and id 5, Tube_3 becomes 1, Tube_5 becomes 2 and CurrentTubeId 5. The old
// skin is written first so that choosing the skin already in use still ends at 2, and
// CurrentTubeId is changed last because the first write needs its old value.
void PrefsUtils::PutTubeInUse(int id) {
    Prefs::Batch together;
    Prefs::SetInt(TubeKey(CurrentTubeId()), 1);
    Prefs::SetInt(TubeKey(id), 2);
    CurrentTubeId(id);
}

// Tests for the key rather than its value, so a saved state is left alone whatever it is. Skin 1
// matches the default of CurrentTubeId.
void PrefsUtils::SeedOwnershipKeys() {
    if (!Prefs::HasKey(TubeKey(1))) Prefs::SetInt(TubeKey(1), 2);
    if (!Prefs::HasKey(DecoKey(1))) Prefs::SetInt(DecoKey(1), 1);
}

void PrefsUtils::RepairLevelCounters() {
    struct Counters {
        PlayMode mode;
        const char* fileKey;
        const char* shownKey;
        int upper;  // random replays are drawn below this
    };
    for (const Counters& c : {Counters{PlayMode::Classic, "Level2", "CurrentLevel2", 150},
                              Counters{PlayMode::New, "Level", "CurrentLevel", 100}}) {
        const std::string folder = LevelFiles::Folder(c.mode);
        int shown = Prefs::GetInt(c.shownKey, 1);
        // Mended before the file number, because the shown number is the first candidate to
        // replace it.
        if (shown < 1) {
            engine::Log::Warning("PrefsUtils: saved \"" + std::string(c.shownKey) + "\" was " +
                                 std::to_string(shown) + ", below 1; set to 1");
            shown = 1;
            Prefs::SetInt(c.shownKey, shown);
        }
        const int file = Prefs::GetInt(c.fileKey, 1);
        // A file number that has a level is kept, and PreLevel with it.
        if (file >= 1 && LevelFiles::Exists(c.mode, file)) continue;
        int chosen = shown;
        if (!LevelFiles::Exists(c.mode, chosen)) {
            const int previous = PreLevel();
            int tries = 0;
            // At most 64 draws, since nothing guarantees that a drawn number has a file. A draw
            // that only repeats PreLevel is accepted once the tries are used up; one without a
            // file falls back to level 1 below.
            do {
                chosen = engine::Random::Range(50, c.upper);
            } while ((chosen == previous || !LevelFiles::Exists(c.mode, chosen)) && ++tries < 64);
            if (!LevelFiles::Exists(c.mode, chosen)) chosen = 1;
        }
        engine::Log::Warning("PrefsUtils: saved \"" + std::string(c.fileKey) + "\" was " +
                             std::to_string(file) + ", a level " + folder + " does not have; set to " +
                             std::to_string(chosen));
        Prefs::SetInt(c.fileKey, chosen);
        // If both modes need a random level, the second draw therefore also avoids the number just
        // set for the first.
        PreLevel(chosen);
    }
}

void PrefsUtils::RepairEconomy() {
    std::vector<std::string> warnings;
    const economy::Change mend = economy::RepairSave(economy::SavedValues::Store(), &warnings);
    for (const auto& w : warnings) engine::Log::Warning("PrefsUtils: " + w);
    // An empty change is not applied, so a save that needs no mending opens no transaction.
    if (!mend.Writes().empty()) economy::Apply(mend);
}

}  // namespace decant
