// The browser's preference store on localStorage (node stands in with tests/web/local_storage.js).
#include <emscripten.h>
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/prefs.h"

namespace {

// clang-format off
EM_JS(void, storage_fail_after, (int n), { globalThis.decantStorage.failAfter = n; });
// Writes an entry without the store's own encoding, so that a test can plant text the store cannot
// read. UTF8ToString stops at the first zero byte, so keys and values must be plain text without
// one.
EM_JS(void, storage_put_raw, (const char* k, const char* v), {
    globalThis.decantStorage.items.set(UTF8ToString(k), UTF8ToString(v));
});
// clang-format on

class WebPrefs : public ::testing::Test {
  protected:
    // Each test its own folder, so its save starts empty.
    std::string dir = "/data/" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    void TearDown() override { storage_fail_after(-1); }
};

// The inner block closes the first store before the second opens the same folder, so the values
// read back have to come from the storage.
TEST_F(WebPrefs, ValuesOutliveTheStoreWithTheirTypes) {
    {
        auto s = engine::OpenPrefStore(dir);
        EXPECT_TRUE(s->IsPersistent());
        EXPECT_TRUE(s->SetInt("Money", 120));
        EXPECT_TRUE(s->SetFloat("volume", 0.3f));
        // The length 6 keeps the zero byte and what follows it; from the bare literal the string
        // would end after the a. The byte 0xff is not valid UTF-8, so text passed through
        // unencoded would not survive.
        EXPECT_TRUE(s->SetString("name", std::string("a\0b\xff|\"", 6)));
        EXPECT_TRUE(s->SetInt("gone", 1));
        s->DeleteKey("gone");
    }
    auto s = engine::OpenPrefStore(dir);
    EXPECT_EQ(s->GetInt("Money", 0), 120);
    EXPECT_EQ(s->GetFloat("volume", 0.f), 0.3f);
    EXPECT_EQ(s->GetString("name", ""), std::string("a\0b\xff|\"", 6));  // any bytes, unchanged
    EXPECT_FALSE(s->HasKey("gone"));
    EXPECT_EQ(s->GetString("Money", "def"), "def");  // another type reads as the default
    // Another data folder is another save.
    EXPECT_FALSE(engine::OpenPrefStore(dir + "-other")->HasKey("Money"));
}

TEST_F(WebPrefs, ABatchCutOffAfterItsJournalIsFinishedOnTheNextStart) {
    {
        auto s = engine::OpenPrefStore(dir);
        s->SetInt("Level1", 1);
        s->BeginBatch();
        s->SetInt("Level1", 2);
        s->SetInt("Money", 64);
        s->SetInt("CurrentLevel2", 2);
        // The journal and one value get in; then the storage stops taking writes.
        storage_fail_after(2);
        // False tells that not every write got in during this run, although the next start can
        // still finish the batch.
        EXPECT_FALSE(s->EndBatch());
        EXPECT_EQ(s->GetInt("Money", 0), 64);  // kept in memory, as any failed write
    }
    storage_fail_after(-1);
    engine::Log::Clear();
    auto s = engine::OpenPrefStore(dir);
    // At most one of the three values had been written, so the others can only come from the
    // journal.
    EXPECT_EQ(s->GetInt("Level1", 0), 2);
    EXPECT_EQ(s->GetInt("Money", 0), 64);
    EXPECT_EQ(s->GetInt("CurrentLevel2", 0), 2);
    EXPECT_TRUE(engine::Log::Contains("cut off"));
}

TEST_F(WebPrefs, ABatchWhoseJournalCouldNotBeWrittenLeavesTheOldValues) {
    {
        auto s = engine::OpenPrefStore(dir);
        s->SetInt("Money", 10);
        s->BeginBatch();
        s->SetInt("Money", 74);
        s->SetInt("Level1", 2);
        // With no write allowed even the journal fails, and no value may be written without it.
        storage_fail_after(0);
        EXPECT_FALSE(s->EndBatch());
    }
    storage_fail_after(-1);
    auto s = engine::OpenPrefStore(dir);
    EXPECT_EQ(s->GetInt("Money", 0), 10);  // none of the batch, not half of it
    EXPECT_FALSE(s->HasKey("Level1"));
}

TEST_F(WebPrefs, AFullStorageFailsTheWriteButKeepsTheValueForThisRun) {
    auto s = engine::OpenPrefStore(dir);
    // Set after the store is open, so only the write below meets the limit.
    storage_fail_after(0);
    engine::Log::Clear();
    EXPECT_FALSE(s->SetInt("Money", 5));
    EXPECT_EQ(s->GetInt("Money", 0), 5);
    EXPECT_TRUE(engine::Log::Contains("could not be saved"));
}

TEST_F(WebPrefs, UnreadableEntriesReadAsUnsetAndAreReported) {
    // A stored key is this prefix, a V and the name; the value starts with a letter for its type,
    // i for a whole number.
    const std::string prefix = "decant:" + dir + ":";
    storage_put_raw((prefix + "VMoney").c_str(), "i12abc");
    storage_put_raw((prefix + "VLevel1").c_str(), "x3");
    // Well formed, but beyond the largest 32-bit int, 2147483647. The two entries above fail on
    // trailing letters and on an unknown type letter.
    storage_put_raw((prefix + "VBig").c_str(), "i99999999999");
    storage_put_raw((prefix + "VGood").c_str(), "i7");
    engine::Log::Clear();
    auto s = engine::OpenPrefStore(dir);
    EXPECT_FALSE(s->HasKey("Money"));
    EXPECT_FALSE(s->HasKey("Level1"));
    EXPECT_FALSE(s->HasKey("Big"));
    EXPECT_EQ(s->GetInt("Good", 0), 7);
    EXPECT_TRUE(engine::Log::Contains("3 unreadable saved values"));
    // Opening the store has not cleared the bad entries from the report: the same three are still
    // counted.
    EXPECT_EQ(engine::CheckPrefStoreIntegrity(dir), "3 unreadable values");
}

}  // namespace
