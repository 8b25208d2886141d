#pragma once
// The level file record: the starting arrangement `data` and the required arrangement `requireData`, one
// `Data` per tube. The `_items` arrays are shared, not copied: the board's tubes write into the very
// arrays parsed from the file, so a reload (a fresh parse) restores the start.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/palette.h"

namespace decant {

inline constexpr int kTubeSlots = 4;
inline constexpr int kMaxTubes = 16;
// A level of the largest board, written out with generous spacing, is a few kilobytes; a file far
// past that is not a level and is not read.
inline constexpr size_t kMaxLevelFileBytes = 64 * 1024;
// No board of at most kMaxTubes tubes needs more pours than this; a larger "par" is not believed.
inline constexpr int kMaxPar = 999;

struct Data {
    std::shared_ptr<std::vector<int32_t>> _items = std::make_shared<std::vector<int32_t>>();

    // Throws std::out_of_range outside the array.
    int32_t& Item(int index);
    int32_t Item(int index) const;
    int size() const;
    std::span<int32_t> Slots() { return *_items; }
    std::span<const int32_t> Slots() const { return *_items; }
};

struct LevelData {
    std::vector<Data> requireData;
    std::vector<Data> data;
    // The fewest pours that win it, 0 when not known. The packaged files carry it ("par", checked
    // by decant-levels verify); other boards get it from the solver when they load.
    int par = 0;
};

struct LevelParseResult {
    std::optional<LevelData> level;
    std::string error;
};

// Never throws: non-JSON, a missing "requireData" or "data" array, an entry without an "_items" array or
// an item that is not a 32-bit integer gives no level and a reason. Extra keys are ignored; a "par" that
// is not a whole number from 1 to kMaxPar reads as unknown (0).
LevelParseResult ParseLevelData(std::string_view json);

// "" when the level can be played, else the first reason it cannot.
std::string ValidateLevel(const LevelData& level, int paletteSize = kColourCount);

// The file format: {"requireData":[{"_items":[...]},...],"data":[{"_items":[...]},...]}, then ,"par":N
// when the par is known.
std::string SerializeLevelData(const LevelData& level);

// Convenience for tools and tests: plain copies of the arrays, and the reverse.
std::vector<std::vector<int32_t>> ToBoard(const std::vector<Data>& tubes);
std::vector<Data> FromBoard(const std::vector<std::vector<int32_t>>& board);

}  // namespace decant
