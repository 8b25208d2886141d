/*
 * Takes level JSON through parsing, validation and writing, all in memory. ParseLevelData judges
 * the form of the text and gives either a level or an error. ValidateLevel then judges whether the
 * parsed tubes can be played, and an empty string means that it found no objection. Colour 13 or
 * an empty item list therefore parses well and fails only in the second step. The remaining tests
 * cover how tubes share their items and how a written level reads back.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "puzzle/level_data.h"

using namespace decant;

namespace {
// SerializeLevelData's output is compared with this text character for character, so the key order
// and the lack of spaces matter.
const char* kThreeTubes =
    R"({"requireData":[{"_items":[1,1,1,1]},{"_items":[2,2,2,2]},{"_items":[0,0,0,0]}],)"
    R"("data":[{"_items":[1,2,1,2]},{"_items":[2,1,2,1]},{"_items":[0,0,0,0]}]})";

// A failed parse is recorded but does not stop the test: the caller gets an empty level. Check the
// size before indexing into the result.
LevelData Parsed(const std::string& json) {
    auto r = ParseLevelData(json);
    EXPECT_TRUE(r.level) << r.error;
    return r.level ? *r.level : LevelData{};
}
}  // namespace

TEST(ParseLevelData, ReadsBothArraysInFileOrder) {
    const LevelData level = Parsed(kThreeTubes);
    ASSERT_EQ(level.data.size(), 3u);
    ASSERT_EQ(level.requireData.size(), 3u);
    EXPECT_EQ(*level.data[0]._items, (std::vector<int32_t>{1, 2, 1, 2}));
    EXPECT_EQ(*level.data[1]._items, (std::vector<int32_t>{2, 1, 2, 1}));
    EXPECT_EQ(*level.requireData[1]._items, (std::vector<int32_t>{2, 2, 2, 2}));
    EXPECT_EQ(ValidateLevel(level), "");
}

TEST(ParseLevelData, IgnoresExtraKeys) {
    const LevelData level = Parsed(
        R"({"name":"x","requireData":[{"_items":[0,0,0,0],"k":1}],"data":[{"_items":[0,0,0,0]}],"v":[1]})");
    EXPECT_EQ(level.data.size(), 1u);
}

TEST(ParseLevelData, RejectsMalformedFilesWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason is a part of the message, so the wording around it may change. The two large
    // numbers guard against narrowing: 4294967296 is 2^32 and would wrap to 0, an empty slot,
    // while 18446744073709551615 is 2^64 - 1 and would turn into -1.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"data\":[", "not valid JSON"},
        {"[1,2,3]", "not a JSON object"},
        {R"({"data":[{"_items":[0,0,0,0]}]})", "missing key \"requireData\""},
        {R"({"requireData":[]})", "missing key \"data\""},
        {R"({"requireData":{},"data":[]})", "\"requireData\" is not an array"},
        {R"({"requireData":[],"data":[5]})", "data[0] is not an object"},
        {R"({"requireData":[],"data":[{"items":[1]}]})", "data[0] has no \"_items\""},
        {R"({"requireData":[],"data":[{"_items":"1111"}]})", "data[0]._items is not an array"},
        {R"({"requireData":[],"data":[{"_items":[1,1.5,0,0]}]})", "not an integer"},
        {R"({"requireData":[],"data":[{"_items":[1,"2",0,0]}]})", "not an integer"},
        {R"({"requireData":[],"data":[{"_items":[4294967296,0,0,0]}]})", "outside 32 bits"},
        {R"({"requireData":[],"data":[{"_items":[18446744073709551615,0,0,0]}]})", "outside 32 bits"},
    };
    for (const auto& c : cases) {
        const auto r = ParseLevelData(c.json);
        EXPECT_FALSE(r.level) << c.json;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.json << " -> " << r.error;
    }
}

TEST(ValidateLevel, NamesWhatMakesALevelUnplayable) {
    auto tubes = [](int n, const std::string& items) {
        std::string s = "[";
        for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::string("{\"_items\":") + items + "}";
        return s + "]";
    };
    // The text goes through the parser first, so each case must be well-formed JSON and fail only
    // on its content.
    auto level = [&](const std::string& req, const std::string& data) {
        return Parsed("{\"requireData\":" + req + ",\"data\":" + data + "}");
    };
    struct Case {
        LevelData level;
        const char* reason;
    };
    // Both arrays have 17 entries in the tube-count case, so a mismatch between them cannot be the
    // cause. The case with 1 and 2 entries tests that mismatch by itself.
    const Case cases[] = {
        {level("[]", "[]"), "no tubes"},
        {level(tubes(17, "[0,0,0,0]"), tubes(17, "[0,0,0,0]")), "17 tubes, at most 16"},
        {level(tubes(1, "[0,0,0,0]"), tubes(1, "[1,1,1]")), "data[0] has 3 slots"},
        {level(tubes(1, "[0,0,0,0]"), tubes(1, "[]")), "data[0] has 0 slots"},
        {level(tubes(1, "[0,0,0,0]"), tubes(1, "[1,0,2,0]")), "empty slot below colour 2"},
        {level(tubes(1, "[0,0,0,0]"), tubes(1, "[13,0,0,0]")), "colour 13"},
        {level(tubes(1, "[0,0,0,0]"), tubes(1, "[-1,0,0,0]")), "colour -1"},
        {level(tubes(1, "[0,0,0,0]"), tubes(2, "[1,0,0,0]")), "requireData has 1 entries for 2 tubes"},
        {level(tubes(1, "[0,0,0,99]"), tubes(1, "[0,0,0,0]")), "requireData[0] slot 3 holds colour 99"},
    };
    for (const auto& c : cases) {
        const std::string why = ValidateLevel(c.level);
        EXPECT_NE(why.find(c.reason), std::string::npos)
            << "expected '" << c.reason << "', got '" << why << "'";
    }
    // These are the largest values that pass; 17 tubes and colour 13 are refused above.
    EXPECT_EQ(ValidateLevel(level(tubes(16, "[0,0,0,0]"), tubes(16, "[12,0,0,0]"))), "")
        << "16 tubes and colour 12";
    // The second argument lowers the highest colour allowed: 3 is within the default 12 but above
    // 2.
    EXPECT_NE(ValidateLevel(level(tubes(1, "[0,0,0,0]"), tubes(1, "[3,0,0,0]")), 2), "")
        << "a smaller palette";
}

TEST(LevelData, ItemsAreSharedNotCopied) {
    LevelData level = Parsed(kThreeTubes);
    Data tube = level.data[0];  // what a board tube holds
    // Copying a Data copies the pointer to its items. Slot 3 held a 2, and clearing it through the
    // copy clears it in the level too, so code that needs the starting layout must keep its own
    // copy of the numbers.
    tube.Item(3) = 0;
    EXPECT_EQ(level.data[0].Item(3), 0);
    EXPECT_EQ(level.data[0]._items.get(), tube._items.get());
}

TEST(LevelData, ItemOutsideTheArrayThrowsOutOfRange) {
    LevelData level = Parsed(kThreeTubes);
    EXPECT_EQ(level.data[1].Item(0), 2);
    EXPECT_THROW(level.data[1].Item(4), std::out_of_range);
    // The index is signed, so the lower end needs the same guard as the upper one.
    EXPECT_THROW(level.data[1].Item(-1), std::out_of_range);
    const Data empty;
    EXPECT_EQ(empty.size(), 0);
    EXPECT_THROW(empty.Item(0), std::out_of_range);
}

TEST(SerializeLevelData, WritesTheFileFormatAndReadsBack) {
    const LevelData level = Parsed(kThreeTubes);
    const std::string text = SerializeLevelData(level);
    EXPECT_EQ(text, kThreeTubes);
    const LevelData again = Parsed(text);
    // The two levels own separate item arrays. ToBoard turns them into plain numbers, so layers
    // are compared and not pointers.
    EXPECT_EQ(ToBoard(again.data), ToBoard(level.data));
    EXPECT_EQ(ToBoard(again.requireData), ToBoard(level.requireData));
}
