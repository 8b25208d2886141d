/*
 * Converts between level JSON, LevelData and plain boards. Parsing checks the structure and that
 * numbers fit 32 bits; ValidateLevel separately checks tube counts, slot counts, colours and gaps,
 * so a parsed level may still be unplayable. Both stop at the first problem and return its reason
 * as text, with an empty string meaning success. Serializing writes the keys that parsing reads.
 */
#include "puzzle/level_data.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace decant {

// A null array counts as size 0, so every index into it throws instead of dereferencing null.
int32_t& Data::Item(int index) {
    if (!_items || index < 0 || index >= static_cast<int>(_items->size()))
        throw std::out_of_range("Data::Item: index " + std::to_string(index) + " outside " +
                                std::to_string(size()) + " slots");
    return (*_items)[index];
}

// The cast drops const only to share the bounds check above; the value comes back as a copy and
// nothing is written.
int32_t Data::Item(int index) const {
    return const_cast<Data*>(this)->Item(index);
}

int Data::size() const {
    return _items ? static_cast<int>(_items->size()) : 0;
}

namespace {

// Reads one "requireData" or "data" array; returns a reason on failure.
std::string ReadTubes(const nlohmann::json& root, const char* key, std::vector<Data>& out) {
    auto it = root.find(key);
    if (it == root.end()) return std::string("missing key \"") + key + "\"";
    if (!it->is_array()) return std::string("\"") + key + "\" is not an array";
    for (size_t t = 0; t < it->size(); ++t) {
        const auto& entry = (*it)[t];
        const std::string where = std::string(key) + "[" + std::to_string(t) + "]";
        if (!entry.is_object()) return where + " is not an object";
        auto items = entry.find("_items");
        if (items == entry.end()) return where + " has no \"_items\"";
        if (!items->is_array()) return where + "._items is not an array";
        Data d;
        d._items->reserve(items->size());
        for (const auto& v : *items) {
            if (!v.is_number_integer()) return where + "._items holds a value that is not an integer";
            // Unsigned values are capped at 2^40 before the cast. Uncapped, 18446744073709551615
            // would turn into -1 and pass the 32-bit test; capped, it becomes 1099511627776 and is
            // refused below.
            const int64_t value =
                v.is_number_unsigned()
                    ? static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), 1ull << 40))
                    : v.get<int64_t>();
            if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
                return where + "._items holds a value outside 32 bits";
            d._items->push_back(static_cast<int32_t>(value));
        }
        // Tubes are added as they are read, so a later bad entry leaves `out` half filled;
        // ParseLevelData then drops the whole level.
        out.push_back(std::move(d));
    }
    return "";
}

std::string CheckSlots(const Data& d, const std::string& where, int paletteSize, bool checkGaps) {
    if (!d._items) return where + " has no _items";
    if (d.size() != kTubeSlots)
        return where + " has " + std::to_string(d.size()) + " slots, a tube has " +
               std::to_string(kTubeSlots);
    // Slot 0 is the bottom. With checkGaps, {3,0,0,0} passes, while {0,3,0,0} is refused at slot 1
    // because an empty slot lies beneath colour 3.
    bool seenEmpty = false;
    for (int s = 0; s < d.size(); ++s) {
        const int32_t v = (*d._items)[s];
        if (v < 0 || v > paletteSize)
            return where + " slot " + std::to_string(s) + " holds colour " + std::to_string(v) +
                   ", colours run from 1 to " + std::to_string(paletteSize);
        if (v == 0) {
            seenEmpty = true;
        } else if (seenEmpty && checkGaps) {
            return where + " has an empty slot below colour " + std::to_string(v) + " (slot " +
                   std::to_string(s) + "); layers must fill from the bottom";
        }
    }
    return "";
}

void WriteTubes(std::string& out, const std::vector<Data>& tubes) {
    out += '[';
    for (size_t t = 0; t < tubes.size(); ++t) {
        if (t) out += ',';
        out += "{\"_items\":[";
        // A null array has size 0 here, so it is written as an empty "_items" list.
        const int n = tubes[t].size();
        for (int s = 0; s < n; ++s) {
            if (s) out += ',';
            out += std::to_string((*tubes[t]._items)[s]);
        }
        out += "]}";
    }
    out += ']';
}

}  // namespace

LevelParseResult ParseLevelData(std::string_view json) {
    LevelParseResult result;
    try {
        const auto root =
            nlohmann::json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
        // With exceptions turned off, a syntax error comes back as a discarded value; the catch
        // below handles whatever else throws, such as a failed allocation.
        if (root.is_discarded()) {
            result.error = "not valid JSON";
            return result;
        }
        if (!root.is_object()) {
            result.error = "the level is not a JSON object";
            return result;
        }
        LevelData level;
        // The assignment also stores the empty string on success, so result.error stays clear when
        // both arrays are read.
        if (result.error = ReadTubes(root, "requireData", level.requireData); !result.error.empty())
            return result;
        if (result.error = ReadTubes(root, "data", level.data); !result.error.empty()) return result;
        if (auto par = root.find("par"); par != root.end() && par->is_number_integer()) {
            // The cap of 1000 keeps a huge unsigned value within the cast's range and still fails
            // the limit of 999, so par stays 0. An unusable par does not reject the level.
            const int64_t v =
                par->is_number_unsigned()
                    ? static_cast<int64_t>(std::min<uint64_t>(par->get<uint64_t>(), kMaxPar + 1))
                    : par->get<int64_t>();
            if (v >= 1 && v <= kMaxPar) level.par = static_cast<int>(v);
        }
        result.level = std::move(level);
    } catch (const std::exception& e) {
        // Keeps the result to one outcome: an error never comes with a level.
        result.level.reset();
        result.error = std::string("unreadable level: ") + e.what();
    }
    return result;
}

std::string ValidateLevel(const LevelData& level, int paletteSize) {
    if (level.data.empty()) return "the level has no tubes";
    if (level.data.size() > static_cast<size_t>(kMaxTubes))
        return "the level has " + std::to_string(level.data.size()) + " tubes, at most " +
               std::to_string(kMaxTubes) + " fit the board";
    // Extra required entries are allowed, but the loop below checks them too.
    if (level.requireData.size() < level.data.size())
        return "requireData has " + std::to_string(level.requireData.size()) + " entries for " +
               std::to_string(level.data.size()) + " tubes";
    for (size_t t = 0; t < level.data.size(); ++t) {
        auto why = CheckSlots(level.data[t], "data[" + std::to_string(t) + "]", paletteSize, true);
        if (!why.empty()) return why;
    }
    for (size_t t = 0; t < level.requireData.size(); ++t) {
        // Gaps are accepted in the required arrangement, unlike in the starting one.
        auto why =
            CheckSlots(level.requireData[t], "requireData[" + std::to_string(t) + "]", paletteSize, false);
        if (!why.empty()) return why;
    }
    return "";
}

std::string SerializeLevelData(const LevelData& level) {
    std::string out = "{\"requireData\":";
    WriteTubes(out, level.requireData);
    out += ",\"data\":";
    WriteTubes(out, level.data);
    // An unknown par is left out, and parsing reads a missing key back as 0.
    if (level.par > 0) out += ",\"par\":" + std::to_string(level.par);
    out += '}';
    return out;
}

std::vector<std::vector<int32_t>> ToBoard(const std::vector<Data>& tubes) {
    std::vector<std::vector<int32_t>> board;
    board.reserve(tubes.size());
    // A null array becomes an empty tube, so tube indexes still match the level's.
    for (const auto& d : tubes) board.push_back(d._items ? *d._items : std::vector<int32_t>{});
    return board;
}

std::vector<Data> FromBoard(const std::vector<std::vector<int32_t>>& board) {
    std::vector<Data> tubes;
    tubes.reserve(board.size());
    // Each tube gets its own new array, so later writes to it do not reach `board`.
    for (const auto& t : board) tubes.push_back(Data{std::make_shared<std::vector<int32_t>>(t)});
    return tubes;
}

}  // namespace decant
