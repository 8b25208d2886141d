// The SQLite preference store.
//
//   Store       one row per key in prefs(key, kind, value); reads from the mirror, writes go through
//               reused statements, each its own committed transaction (WAL, synchronous=FULL).
//   Batches     writes between BeginBatch and EndBatch are committed in one transaction; a write
//               of the value a key already holds writes nothing.
//   Failures    a write that cannot be saved (disk full, file-size limit) is tried again once the
//               WAL is checkpointed and truncated (which gives its space back); if that fails too,
//               it is logged once, told to the player once, kept in the mirror and saved with the
//               next write that succeeds, or at the latest when the store closes.
//   Opening     quick_check at open; a corrupt file is moved aside and a fresh one started; a file
//               that is sound but cannot be written (read-only folder or file system, full disk)
//               is read into a memory store without writing anything next to it.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/prefs_mirror.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kFileName = "prefs.sqlite3";

std::function<void()>& AfterCommit() {
    static std::function<void()> hook;
    return hook;
}
void Committed() {
    if (auto& hook = AfterCommit()) hook();
}

enum class OpenFailure { None, Corrupt, Access };

struct OpenError {
    OpenFailure kind = OpenFailure::None;
    std::string message;
};

bool IsCorruptCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

// Makes a rename or a newly created file in dir survive power loss.
void SyncDir(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

Stmt Prepare(sqlite3* db, const char* sql, int* rc) {
    sqlite3_stmt* s = nullptr;
    *rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return Stmt(s);
}

// Runs sql and returns the first column of its first row ("" when none).
int QueryText(sqlite3* db, const char* sql, std::string* out) {
    int rc = 0;
    Stmt s = Prepare(db, sql, &rc);
    if (rc != SQLITE_OK) return rc;
    out->clear();
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        if (const unsigned char* t = sqlite3_column_text(s.get(), 0)) *out = reinterpret_cast<const char*>(t);
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

OpenError Fail(sqlite3* db, int rc, std::string_view what) {
    std::string msg = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return {IsCorruptCode(rc) ? OpenFailure::Corrupt : OpenFailure::Access, msg};
}

// Reads every row into the mirror. Rows of an unknown kind are skipped with a warning.
OpenError LoadRows(sqlite3* db, PrefMirror* mirror) {
    int rc = 0;
    Stmt s = Prepare(db, "SELECT key, kind, value FROM prefs", &rc);
    if (rc != SQLITE_OK) {
        // A file without our table (or with another one of that name) is not our store.
        OpenError e = Fail(db, rc, "reading the prefs table");
        if ((rc & 0xff) == SQLITE_ERROR) e.kind = OpenFailure::Corrupt;
        return e;
    }
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        const char* kindText = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
        if (!key || !kindText) continue;
        std::string_view kind = kindText;
        int type = sqlite3_column_type(s.get(), 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(s.get(), 2);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                mirror->Put(key, static_cast<int32_t>(v));
                continue;
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            mirror->Put(key, static_cast<float>(sqlite3_column_double(s.get(), 2)));
            continue;
        } else if (kind == "string" && type != SQLITE_NULL) {
            const unsigned char* t = sqlite3_column_text(s.get(), 2);
            int n = sqlite3_column_bytes(s.get(), 2);
            mirror->Put(key, std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(n)));
            continue;
        }
        Log::Warning("prefs: ignoring saved key \"" + std::string(key) + "\" of kind \"" + std::string(kind) +
                     "\" with a value that does not fit it");
    }
    if (rc != SQLITE_DONE) return Fail(db, rc, "reading the prefs table");
    return {};
}

OpenError QuickCheck(sqlite3* db) {
    std::string result;
    int rc = QueryText(db, "PRAGMA quick_check", &result);
    if (rc != SQLITE_OK) return Fail(db, rc, "quick_check");
    if (result != "ok") return {OpenFailure::Corrupt, "quick_check: " + result};
    return {};
}

class SqlitePrefStore final : public MirroredPrefStore {
  public:
    // Opens (creating if needed) the store at path; on failure returns null and says why.
    static std::unique_ptr<SqlitePrefStore> Open(const fs::path& path, OpenError* err) {
        auto store = std::make_unique<SqlitePrefStore>(path);
        *err = store->Init();
        if (err->kind != OpenFailure::None) return nullptr;
        return store;
    }

    explicit SqlitePrefStore(fs::path path) : path_(std::move(path)) {}
    ~SqlitePrefStore() override {
        // What could not be saved during play gets its last chance here, before the WAL goes.
        if (!pending_.empty() && db_) {
            if (FlushPendingMakingRoom() || ReopenAndFlush()) {
                Log::Info("prefs: saved the changes that were waiting, at close");
            } else {
                Log::Error("prefs: " + std::to_string(pending_.size()) + " changes could not be saved to " +
                           path_.string() + " before closing; they are lost");
            }
        }
        upsert_.reset();
        erase_.reset();
        db_.reset();
    }

    bool SetInt(std::string_view key, int32_t v) override { return Set(key, v); }
    bool SetFloat(std::string_view key, float v) override { return Set(key, v); }
    bool SetString(std::string_view key, std::string_view v) override { return Set(key, std::string(v)); }
    void DeleteKey(std::string_view key) override {
        if (!mirror_.Has(key) && !pending_.contains(key)) return;
        mirror_.Erase(key);
        Commit(key);
    }
    bool IsPersistent() const override { return true; }

    void BeginBatch() override { ++batchDepth_; }
    bool EndBatch() override {
        if (batchDepth_ == 0 || --batchDepth_ > 0) return true;
        if (batch_.empty()) return true;
        std::set<std::string, std::less<>> keys;
        keys.swap(batch_);
        std::string error;
        const bool ok = WriteMakingRoom(keys, &error);
        if (!ok) {
            pending_.insert(keys.begin(), keys.end());
            ReportFailure(*keys.begin(), error);
            return false;
        }
        for (const auto& k : keys)
            if (auto p = pending_.find(k); p != pending_.end()) pending_.erase(p);
        return Recovered();
    }

  private:
    OpenError Init() {
        bool existed = fs::exists(fs::symlink_status(path_));
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) return Fail(raw, rc, "opening");
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, 1000);
        // SQLite opens a file it may not write read-only; every later write would fail.
        if (sqlite3_db_readonly(raw, "main") == 1) return {OpenFailure::Access, "the file is read-only"};
        if (OpenError e = QuickCheck(raw); e.kind != OpenFailure::None) return e;
        std::string mode;
        rc = QueryText(raw, "PRAGMA journal_mode=WAL", &mode);
        if (rc != SQLITE_OK) return Fail(raw, rc, "setting the WAL journal");
        if (mode != "wal")
            return {OpenFailure::Access, "the WAL journal is not available (journal_mode " + mode + ")"};
        // FULL: the WAL is synced at every commit, so a returned write survives power loss. A small
        // WAL, checkpointed often and cut back after, never takes a nearly full disk for itself.
        rc = sqlite3_exec(raw,
                          "PRAGMA synchronous=FULL;"
                          "PRAGMA wal_autocheckpoint=64;"
                          "PRAGMA journal_size_limit=65536;"
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(raw, rc, "creating the prefs table");
        if (OpenError e = LoadRows(raw, &mirror_); e.kind != OpenFailure::None) return e;
        upsert_ = Prepare(raw, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &rc);
        if (rc != SQLITE_OK) return Fail(raw, rc, "preparing the write");
        erase_ = Prepare(raw, "DELETE FROM prefs WHERE key = ?1", &rc);
        if (rc != SQLITE_OK) return Fail(raw, rc, "preparing the delete");
        if (!existed) SyncDir(path_.parent_path());
        return {};
    }

    // Same type and the same bits: nothing to write.
    static bool SameValue(const PrefValue& a, const PrefValue& b) {
        if (a.index() != b.index()) return false;
        if (const float* f = std::get_if<float>(&a))
            return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
        return a == b;
    }

    bool Set(std::string_view key, PrefValue v) {
        if (const PrefValue* old = mirror_.Find(key); old && SameValue(*old, v) && !pending_.contains(key))
            return true;
        mirror_.Put(key, std::move(v));
        return Commit(key);
    }

    // Saves the mirror's current state of key (its value, or its absence); inside a batch, at its end.
    bool Commit(std::string_view key) {
        if (batchDepth_ > 0) {
            batch_.emplace(key);
            return true;
        }
        std::string error;
        if (!WriteMakingRoom(std::set<std::string, std::less<>>{std::string(key)}, &error)) {
            pending_.emplace(key);
            ReportFailure(key, error);
            return false;
        }
        if (auto it = pending_.find(key); it != pending_.end()) pending_.erase(it);
        return Recovered();
    }

    void ReportFailure(std::string_view key, const std::string& error) {
        if (!failing_) {
            Log::Error("prefs: could not save \"" + std::string(key) + "\" to " + path_.string() + " (" +
                       error +
                       "); is the disk full? Changes are kept in memory and saved again once writing works");
            failing_ = true;
            Prefs::saveFailed.emit();
        }
    }

    // One transaction over keys (their mirror state); false when it did not commit.
    bool WriteAll(const std::set<std::string, std::less<>>& keys, std::string* error) {
        bool ok = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) *error = sqlite3_errmsg(db_.get());
        for (auto it = keys.begin(); ok && it != keys.end(); ++it) ok = Write(*it, error);
        if (ok && sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            *error = sqlite3_errmsg(db_.get());
            ok = false;
        }
        if (!sqlite3_get_autocommit(db_.get()))
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        if (ok) Committed();
        return ok;
    }

    // A WAL only grows until it is checkpointed and truncated: on a full disk that is where the
    // space is, so a failed write moves the WAL into the file, truncates it and tries once more.
    bool WriteMakingRoom(const std::set<std::string, std::less<>>& keys, std::string* error) {
        if (WriteAll(keys, error)) return true;
        const int rc =
            sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            *error += std::string("; checkpoint: ") + sqlite3_errmsg(db_.get());
            return false;
        }
        return WriteAll(keys, error);
    }

    // The last resort at close: closing moves the WAL into the file and removes it, which may free
    // the space the waiting changes need; a fresh connection then writes them.
    bool ReopenAndFlush() {
        upsert_.reset();
        erase_.reset();
        db_.reset();
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) return false;
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, 1000);
        if (sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        upsert_ = Prepare(raw, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &rc);
        if (rc != SQLITE_OK) return false;
        erase_ = Prepare(raw, "DELETE FROM prefs WHERE key = ?1", &rc);
        if (rc != SQLITE_OK) return false;
        return FlushPendingMakingRoom();
    }

    bool FlushPendingMakingRoom() {
        std::string error;
        if (!WriteMakingRoom(pending_, &error)) return false;
        pending_.clear();
        return true;
    }

    // After a write that worked: saves what earlier failures left behind.
    bool Recovered() {
        FlushPending();
        if (failing_ && pending_.empty()) {
            failing_ = false;
            Log::Info("prefs: saving to " + path_.string() + " works again");
        }
        return true;
    }

    // In one transaction, so values saved together stay together.
    void FlushPending() {
        if (!pending_.empty()) FlushPendingMakingRoom();
    }

    bool Write(std::string_view key, std::string* error) {
        const PrefValue* v = mirror_.Find(key);
        sqlite3_stmt* s = v ? upsert_.get() : erase_.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (v) {
            if (const int32_t* i = std::get_if<int32_t>(v)) {
                sqlite3_bind_text(s, 2, "int", 3, SQLITE_STATIC);
                sqlite3_bind_int(s, 3, *i);
            } else if (const float* f = std::get_if<float>(v)) {
                sqlite3_bind_text(s, 2, "float", 5, SQLITE_STATIC);
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            } else {
                const std::string& str = std::get<std::string>(*v);
                sqlite3_bind_text(s, 2, "string", 6, SQLITE_STATIC);
                sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
            }
        }
        int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) *error = sqlite3_errmsg(db_.get());
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }

    fs::path path_;
    Db db_;
    Stmt upsert_;
    Stmt erase_;
    std::set<std::string, std::less<>> pending_;  // keys whose latest state is not on disk yet
    std::set<std::string, std::less<>> batch_;    // keys written in the open batch
    int batchDepth_ = 0;
    bool failing_ = false;
};

std::string Timestamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames the store (and its WAL) out of the way; returns the new name, or "" when it failed.
std::string MoveAside(const fs::path& path) {
    std::string base = path.string() + ".corrupt-" + Timestamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return "";
    fs::path wal = path.string() + "-wal";
    if (fs::exists(fs::symlink_status(wal, ec))) fs::rename(wal, target.string() + "-wal", ec);
    fs::remove(path.string() + "-shm", ec);
    SyncDir(path.parent_path());
    return target.string();
}

// "file:" URI of path, for the URI parameters below.
std::string FileUri(const fs::path& path) {
    std::string uri = "file:";
    for (char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* kHex = "0123456789abcdef";
            uri += '%';
            uri += kHex[(c >> 4) & 15];
            uri += kHex[c & 15];
        } else {
            uri += c;
        }
    }
    return uri;
}

bool ReadRows(const std::string& name, int flags, PrefMirror* mirror) {
    *mirror = PrefMirror();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return false;
    sqlite3_extended_result_codes(raw, 1);
    if (LoadRows(raw, mirror).kind == OpenFailure::None) return true;
    *mirror = PrefMirror();
    return false;
}

// Reads a sound store that cannot be written, writing nothing next to it. A WAL store is read in
// place only where its shared-memory file exists or can be made; otherwise the file and its WAL are
// copied to a private temporary folder and read there (the copy holds every saved change); as a last
// resort the main file alone is read, which misses changes still in the WAL after a crash. Returns
// how the values were read, or "" when they could not be.
std::string ReadWithoutWriting(const fs::path& path, PrefMirror* mirror) {
    if (ReadRows(path.string(), SQLITE_OPEN_READONLY, mirror)) return "read in place";
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "decant-prefs-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data())) {
        fs::path tmp = pattern;
        fs::path copy = tmp / kFileName;
        bool copied = fs::copy_file(path, copy, ec) && !ec;
        fs::path wal = path.string() + "-wal";
        if (copied && fs::exists(wal, ec)) copied = fs::copy_file(wal, copy.string() + "-wal", ec) && !ec;
        bool read = copied && ReadRows(copy.string(), SQLITE_OPEN_READWRITE, mirror);
        fs::remove_all(tmp, ec);
        if (read) return "read from a private copy";
    }
    if (ReadRows(FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, mirror))
        return "read from the main file only; changes after its last clean close may be missing";
    return "";
}

}  // namespace

std::unique_ptr<PrefStore> OpenPrefStore(const std::string& dir) {
    const std::string memoryOnly = "; progress is kept in memory only and is lost when the game closes";
    if (dir.empty()) {
        Log::Error("prefs: no data folder" + memoryOnly);
        return MakeMemoryPrefStore();
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        Log::Error("prefs: data folder " + dir + " cannot be used (" +
                   (ec ? ec.message() : std::string("not a folder")) + ")" + memoryOnly);
        return MakeMemoryPrefStore();
    }
    fs::path path = fs::path(dir) / kFileName;
    OpenError err;
    if (auto store = SqlitePrefStore::Open(path, &err)) return store;

    bool isFile = fs::is_regular_file(path, ec);
    if (err.kind == OpenFailure::Corrupt || (!isFile && fs::exists(fs::symlink_status(path, ec)))) {
        std::string moved = MoveAside(path);
        if (moved.empty()) {
            Log::Error("prefs: store " + path.string() + " is corrupt (" + err.message +
                       ") and cannot be moved aside" + memoryOnly);
            return MakeMemoryPrefStore();
        }
        Log::Error("prefs: store " + path.string() + " is corrupt (" + err.message + "); moved it to " +
                   moved + " and started a fresh one");
        if (auto store = SqlitePrefStore::Open(path, &err)) return store;
        Log::Error("prefs: cannot create a fresh store " + path.string() + " (" + err.message + ")" +
                   memoryOnly);
        return MakeMemoryPrefStore();
    }
    PrefMirror mirror;
    std::string how = isFile ? ReadWithoutWriting(path, &mirror) : "";
    if (!how.empty()) {
        Log::Error("prefs: cannot write " + path.string() + " (" + err.message + "); its " +
                   std::to_string(mirror.Size()) + " saved values are " + how +
                   " and play goes on, but nothing will be saved: changes are lost when the game closes");
        return MakeMemoryPrefStore(std::move(mirror));
    }
    Log::Error("prefs: cannot open " + path.string() + " (" + err.message + ")" +
               (isFile ? ", nor read its saved values" : "") + memoryOnly);
    return MakeMemoryPrefStore();
}

std::string CheckPrefStoreIntegrity(const std::string& dir) {
    fs::path path = fs::path(dir) / kFileName;
    if (!fs::is_regular_file(path)) return "no store file at " + path.string();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK)
        return std::string("cannot open: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    Stmt s = Prepare(raw, "PRAGMA integrity_check", &rc);
    if (rc != SQLITE_OK) return std::string("integrity_check: ") + sqlite3_errmsg(raw);
    std::string out;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        if (!out.empty()) out += "\n";
        const unsigned char* t = sqlite3_column_text(s.get(), 0);
        out += t ? reinterpret_cast<const char*>(t) : "";
    }
    if (rc != SQLITE_DONE) return std::string("integrity_check: ") + sqlite3_errmsg(raw);
    return out;
}

void SetAfterCommitHook(std::function<void()> hook) {
    AfterCommit() = std::move(hook);
}

}  // namespace engine
