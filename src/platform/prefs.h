#pragma once
// The preference store: 32-bit ints, floats and strings by key. Reads come from an in-memory
// mirror; each write is durable when it returns. A key read with another type than it was stored
// with gives the default.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/signal.h"

namespace engine {

class PrefStore {
  public:
    virtual ~PrefStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual int32_t GetInt(std::string_view key, int32_t def) const = 0;
    virtual float GetFloat(std::string_view key, float def) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view def) const = 0;
    // Returns false when the write could not be made durable (logged); the mirror still holds it.
    virtual bool SetInt(std::string_view key, int32_t v) = 0;
    virtual bool SetFloat(std::string_view key, float v) = 0;
    virtual bool SetString(std::string_view key, std::string_view v) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // True when values outlive the process (a file store); false for the memory store.
    virtual bool IsPersistent() const { return false; }
    // Between these, writes reach the mirror at once and the file together at EndBatch, in one
    // transaction: all of them or none survive a crash. Batches nest; the outermost one commits.
    // EndBatch returns false when the batch could not be saved (kept in memory, as a failed write).
    virtual void BeginBatch() {}
    virtual bool EndBatch() { return true; }
};

// In-memory store, for tests and as the fallback when no file can be opened at all.
std::unique_ptr<PrefStore> MakeMemoryPrefStore();
// SQLite file store (prefs.sqlite3 in dir). A corrupt or unopenable file is moved aside and a fresh
// one started; if even that fails, a memory store is returned. Never null.
std::unique_ptr<PrefStore> OpenPrefStore(const std::string& dir);
// Full integrity check of the store file in dir, without opening it for writing: "ok" when sound,
// otherwise the problems found (or why the file could not be read).
std::string CheckPrefStoreIntegrity(const std::string& dir);

// The installed store, as game code reads it (main thread). Until a store is installed, a memory
// store serves, so code that runs before start-up (tests, tools) still works.
class Prefs {
  public:
    // Installing null puts back an empty memory store.
    static void Install(std::unique_ptr<PrefStore> store);
    static PrefStore& Store();
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static int32_t GetInt(std::string_view key, int32_t def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0.f) { return Store().GetFloat(key, def); }
    static std::string GetString(std::string_view key, std::string_view def = "") {
        return Store().GetString(key, def);
    }
    static void SetInt(std::string_view key, int32_t v) { Store().SetInt(key, v); }
    static void SetFloat(std::string_view key, float v) { Store().SetFloat(key, v); }
    static void SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }

    // Writes made while one lives are saved together, in one transaction, when it ends.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        PrefStore& store_;
    };
    // Runs fn once what was written so far is saved: at once, or when the open batch ends. Whoever
    // reports a change outside (a log line, a printed coin book) reports only what a kill keeps.
    static void WhenSaved(std::function<void()> fn);

    // Told once when saving stops working for lack of space even after the store made room (the
    // changes are kept in memory and saved once writing works): the player should hear of it.
    static inline Signal<> saveFailed;
};

// Test seam: runs after each transaction a file store commits. A fault test ends the process there
// to stop the game between two durable writes.
void SetAfterCommitHook(std::function<void()> hook);

}  // namespace engine
