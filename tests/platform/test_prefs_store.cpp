// The preference store: typed values, the file format, durability under SIGKILL, and start-up on a
// corrupt file, an unusable data folder and a full disk.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/prefs.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::OpenPrefStore;
using engine::PrefStore;

namespace {

// Owns a fresh folder for one test and removes it with everything in it at the end of the scope.
// The tests declare their stores after it, so those are closed first.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "decant-prefs-XXXXXX").string();
        if (char* p = mkdtemp(pattern.data())) path_ = p;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

  private:
    fs::path path_;
};

fs::path StoreFile(const TempDir& dir) {
    return dir.path() / "prefs.sqlite3";
}

std::vector<fs::path> CorruptCopies(const TempDir& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) out.push_back(e.path());
    return out;
}

void WriteBytes(const fs::path& p, const std::string& bytes, std::ios::openmode mode = std::ios::trunc) {
    std::ofstream out(p, std::ios::binary | std::ios::out | mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

// Runs body in a forked child; it returns "" on success or what went wrong. The parent gets that text
// (or a note that the child died).
std::string RunInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Objects local to body are destroyed when it returns, so a store opened there is closed
        // before the child exits.
        std::string result = body();
        (void)!write(fds[1], result.data(), result.size());
        // _exit skips the exit handlers and the destructors of objects copied by fork, so the
        // child does not delete the parent's TempDir or carry on with the test run.
        _exit(0);
    }
    // While the parent itself holds a write end open, read would never see the end of the pipe.
    close(fds[1]);
    std::string text;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    // The pipe is drained before waiting; the other way round, a child with more text than the
    // pipe holds would block in write and both would hang.
    int status = 0;
    waitpid(pid, &status, 0);
    // A signal or a nonzero exit code wins over any text, so an early _exit(3) in body is not
    // taken for success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child died, status " + std::to_string(status);
    return text;
}

size_t CountLogLines(std::string_view fragment) {
    auto lines = Log::Lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

// Runs each test against the file store (true) and the memory store (false), so both must keep the
// same rules.
class PrefStoreBothKinds : public ::testing::TestWithParam<bool> {
  protected:
    std::unique_ptr<PrefStore> Make() {
        return GetParam() ? OpenPrefStore(dir_.str()) : engine::MakeMemoryPrefStore();
    }
    // The file store is reopened so the check covers what was saved, not just the mirror.
    std::unique_ptr<PrefStore> Reopen(std::unique_ptr<PrefStore> s) {
        // A memory store would lose its values if it were recreated, so it is handed back as it
        // is.
        if (!GetParam()) return s;
        // The old store is closed before the file is opened again, so the two never share the file
        // here.
        s.reset();
        return OpenPrefStore(dir_.str());
    }
    TempDir dir_;
};

}  // namespace

TEST_P(PrefStoreBothKinds, ReadingAnotherTypeThanStoredGivesTheDefault) {
    auto s = Make();
    s->SetInt("i", 7);
    s->SetFloat("f", 2.5f);
    s->SetString("s", "text");
    s = Reopen(std::move(s));
    EXPECT_EQ(s->GetInt("i", -1), 7);
    // No conversion takes place: the int 7 read as a float gives the default -1, not 7.0.
    EXPECT_EQ(s->GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(s->GetString("i", "def"), "def");
    EXPECT_EQ(s->GetFloat("f", -1.f), 2.5f);
    EXPECT_EQ(s->GetInt("f", -1), -1);
    EXPECT_EQ(s->GetString("f", "def"), "def");
    EXPECT_EQ(s->GetString("s", "def"), "text");
    EXPECT_EQ(s->GetInt("s", -1), -1);
    EXPECT_EQ(s->GetFloat("s", -1.f), -1.f);
    EXPECT_TRUE(s->HasKey("s"));
    EXPECT_FALSE(s->HasKey("absent"));
    EXPECT_EQ(s->GetInt("absent", 42), 42);
}

TEST_P(PrefStoreBothKinds, ValuesKeepExactBitsAndTheLastTypeWritten) {
    auto s = Make();
    s->SetInt("max", INT32_MAX);
    s->SetInt("min", INT32_MIN);
    s->SetFloat("third", 1.f / 3.f);
    // 1e-40f is below the smallest normal float, about 1.18e-38, so a store that flushes such
    // values to zero fails here.
    s->SetFloat("tiny", 1e-40f);
    s->SetString("empty", "");
    // The length is given because a plain literal would end at the NUL: a, NUL, b, the bar and two
    // UTF-8 bytes make 6.
    s->SetString("bytes", std::string("a\0b|\xc3\xa9", 6));
    s->SetInt("retyped", 1);
    s->SetString("retyped", "now text");
    s->SetString("gone", "x");
    s->DeleteKey("gone");
    s = Reopen(std::move(s));
    EXPECT_EQ(s->GetInt("max", 0), INT32_MAX);
    EXPECT_EQ(s->GetInt("min", 0), INT32_MIN);
    EXPECT_EQ(s->GetFloat("third", 0.f), 1.f / 3.f);
    EXPECT_EQ(s->GetFloat("tiny", 0.f), 1e-40f);
    EXPECT_TRUE(s->HasKey("empty"));
    EXPECT_EQ(s->GetString("empty", "def"), "");
    EXPECT_EQ(s->GetString("bytes", ""), std::string("a\0b|\xc3\xa9", 6));
    EXPECT_EQ(s->GetString("retyped", ""), "now text");
    EXPECT_EQ(s->GetInt("retyped", -1), -1);
    EXPECT_FALSE(s->HasKey("gone"));
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefStoreBothKinds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST(PrefStoreFile, RowsCarryTheirKindForTheSqliteTool) {
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 tool installed";
    TempDir dir;
    {
        // The inner scope closes the store before the tool reads the file.
        auto s = OpenPrefStore(dir.str());
        ASSERT_TRUE(s->IsPersistent());
        s->SetInt("Money", 120);
        s->SetFloat("Volume", 0.5f);
        s->SetString("CurrentLevelUrl", "http://127.0.0.1/pack");
    }
    // Sorting by key makes the output independent of the write order, and 2>&1 puts the tool's
    // errors into the compared text.
    std::string cmd = "sqlite3 -separator , '" + StoreFile(dir).string() +
                      "' 'select key, kind, value from prefs order by key' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    EXPECT_EQ(out, "CurrentLevelUrl,string,http://127.0.0.1/pack\nMoney,int,120\nVolume,float,0.5\n");
}

// A child writes numbered values and reports each write that returned; the parent kills it at a
// random point. Every reported write must be there afterwards, and the file must stay sound.
TEST(PrefStoreDurability, WriteThatReturnedSurvivesSigkill) {
    TempDir dir;
    std::mt19937 rng(20240611);
    std::vector<int> lastReported;  // per round
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // Forked by hand rather than through RunInChild, because the parent has to kill the writer
        // while it is running.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto s = OpenPrefStore(dir.str());
            if (!s->IsPersistent()) _exit(3);
            for (int i = 0; i < 100000; ++i) {
                std::string key = "r" + std::to_string(round) + "_" + std::to_string(i);
                if (!s->SetInt(key, i)) _exit(4);
                if (!s->SetString("last", std::to_string(round) + ":" + std::to_string(i))) _exit(4);
                // The report goes out after both saves have returned, so the parent never counts a
                // number whose saving had not finished. An int is small enough for the pipe to
                // take it whole.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(5);
            }
            _exit(0);
        }
        close(fds[1]);
        // The kill comes after 1 to 40 reports, far fewer than the 100000 rounds of the writer's
        // loop.
        const int killAfter = std::uniform_int_distribution<int>(1, 40)(rng);
        int reported = -1, value = 0, got = 0;
        while (got < killAfter && read(fds[0], &value, sizeof value) == sizeof value) {
            reported = value;
            ++got;
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended on its own, status " << status;
        while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        // Reports still in the pipe at the kill have been counted as well by now, since those
        // writes had returned too.
        close(fds[0]);
        ASSERT_GE(reported, 0);
        lastReported.push_back(reported);

        // The check comes before OpenPrefStore, so that a repair on opening could not hide damage.
        ASSERT_EQ(engine::CheckPrefStoreIntegrity(dir.str()), "ok") << "round " << round;
        auto s = OpenPrefStore(dir.str());
        ASSERT_TRUE(s->IsPersistent());
        // All rounds share one folder, so the values of earlier rounds must also outlive each
        // later kill.
        for (int r = 0; r <= round; ++r)
            for (int i = 0; i <= lastReported[r]; ++i)
                ASSERT_EQ(s->GetInt("r" + std::to_string(r) + "_" + std::to_string(i), -1), i)
                    << "round " << r << " write " << i << " was reported but is lost";
        // The kill may land after a write returned but before it was reported.
        std::string last = s->GetString("last", "");
        std::string expectA = std::to_string(round) + ":" + std::to_string(reported);
        // With round 2 and 17 reported, "2:17" and "2:18" are allowed. Nothing further is
        // possible, as the writer reports 18 before it starts on 19.
        std::string expectB = std::to_string(round) + ":" + std::to_string(reported + 1);
        EXPECT_TRUE(last == expectA || last == expectB) << last;
    }
}

// One way to break a store: damage gets an empty folder and leaves something unusable where the
// store file belongs; name becomes the test's suffix.
struct CorruptCase {
    const char* name;
    std::function<void(const TempDir&)> damage;
};

class PrefStoreCorrupt : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(PrefStoreCorrupt, IsMovedAsideAndAFreshStoreStarts) {
    engine::ScopedLogSilence quiet;
    TempDir dir;
    GetParam().damage(dir);
    // Some of the damage functions open a store of their own first, so the log is cleared to leave
    // just the lines of the opening under test.
    Log::Clear();
    {
        auto s = OpenPrefStore(dir.str());
        ASSERT_TRUE(s->IsPersistent());
        EXPECT_TRUE(Log::Contains("prefs: store " + StoreFile(dir).string() + " is corrupt"))
            << (Log::Lines().empty() ? "" : Log::Lines().back());
        EXPECT_TRUE(Log::Contains("started a fresh one"));
        EXPECT_EQ(CorruptCopies(dir).size(), 1u);
        EXPECT_TRUE(s->SetInt("Money", 5));
    }
    EXPECT_EQ(engine::CheckPrefStoreIntegrity(dir.str()), "ok");
    Log::Clear();
    auto s = OpenPrefStore(dir.str());
    EXPECT_EQ(s->GetInt("Money", 0), 5);
    EXPECT_FALSE(Log::Contains("corrupt")) << "the fresh store must open cleanly";
}

namespace {
// A sound store with enough rows to span several pages.
void WriteManyKeys(const TempDir& dir) {
    auto s = OpenPrefStore(dir.str());
    // 400 values of 40 bytes are 16000 bytes even without the keys, enough to reach past offset
    // 12288, where the junk of DamagedPages ends.
    for (int i = 0; i < 400; ++i) s->SetString("key_" + std::to_string(i), std::string(40, 'v'));
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Files, PrefStoreCorrupt,
    ::testing::Values(
        CorruptCase{"RandomBytes", [](const TempDir& d) { WriteBytes(StoreFile(d), RandomBytes(16384, 7)); }},
        CorruptCase{"DamagedPages",
                    [](const TempDir& d) {
                        WriteManyKeys(d);
                        // Opening for both reading and writing keeps the existing content; out
                        // alone would truncate the file.
                        std::fstream f(StoreFile(d), std::ios::binary | std::ios::in | std::ios::out);
                        // The first 4096 bytes stay intact, header included, so the file still
                        // starts like a database; bytes 4096 to 12287 become junk.
                        f.seekp(4096);
                        std::string junk = RandomBytes(8192, 11);
                        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                    }},
        CorruptCase{"Truncated",
                    [](const TempDir& d) {
                        WriteManyKeys(d);
                        // Leaves 4196 bytes, so the intact header describes a file much longer
                        // than what is left.
                        fs::resize_file(StoreFile(d), 4096 + 100);
                    }},
        CorruptCase{"FolderInItsPlace", [](const TempDir& d) { fs::create_directory(StoreFile(d)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefStoreStartup, UnusableDataFolderFallsBackToMemory) {
    engine::ScopedLogSilence quiet;
    TempDir dir;
    // A regular file in the path stops the folder from being created even for root, whom
    // permissions would not stop.
    WriteBytes(dir.path() / "afile", "not a folder");
    for (std::string folder : {(dir.path() / "afile" / "sub").string(), std::string()}) {
        Log::Clear();
        auto s = OpenPrefStore(folder);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->IsPersistent());
        EXPECT_TRUE(Log::Contains("kept in memory only")) << folder;
        EXPECT_TRUE(s->SetInt("Money", 3));
        EXPECT_EQ(s->GetInt("Money", 0), 3);
    }
}

// The file-size limit makes every write that grows the files fail as a full disk would.
TEST(PrefStoreStartup, FullDiskKeepsValuesInMemoryAndSavesThemOnceWritingWorks) {
    TempDir dir;
    // The size limit and the ignored signal apply to the whole process, so a child takes them on
    // and the other tests stay unaffected.
    std::string failure = RunInChild([&]() -> std::string {
        Log::SetEcho(Log::Echo::Silent);
        auto s = OpenPrefStore(dir.str());
        if (!s->SetInt("kept", 7)) return "first write failed";
        // Going over the limit raises SIGXFSZ, which kills the process by default; with the signal
        // ignored, the write fails with EFBIG instead.
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{};
        getrlimit(RLIMIT_FSIZE, &lim);
        rlimit tight = lim;
        // The limit becomes the size of the largest file in the folder. Only the soft limit
        // changes, so it can be raised again later without privileges.
        tight.rlim_cur = 0;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.is_regular_file()) tight.rlim_cur = std::max<rlim_t>(tight.rlim_cur, e.file_size());
        setrlimit(RLIMIT_FSIZE, &tight);
        Log::Clear();
        const std::string big(64 * 1024, 'x');
        if (s->SetString("big", big)) return "write past the size limit reported success";
        if (s->SetString("big2", big)) return "second write past the size limit reported success";
        if (s->GetString("big", "") != big || s->GetString("big2", "") != big)
            return "mirror lost a failed write";
        if (s->GetInt("kept", 0) != 7) return "earlier value unreadable";
        // Two saves failed, yet one line is expected: a repeated failure is not logged again.
        if (CountLogLines("prefs: could not save") != 1) return "expected one log line for the failure";
        if (!Log::Contains("is the disk full?")) return "log line does not name the likely cause";
        setrlimit(RLIMIT_FSIZE, &lim);
        if (!s->SetInt("later", 1)) return "write after space came back failed";
        if (!Log::Contains("works again")) return "recovery not logged";
        return "";
    });
    EXPECT_EQ(failure, "");
    EXPECT_EQ(engine::CheckPrefStoreIntegrity(dir.str()), "ok");
    auto s = OpenPrefStore(dir.str());
    EXPECT_EQ(s->GetInt("kept", 0), 7);
    EXPECT_EQ(s->GetInt("later", 0), 1);
    // Values that failed to save were saved with the first write that worked.
    EXPECT_EQ(s->GetString("big", "").size(), 64u * 1024u);
    EXPECT_EQ(s->GetString("big2", "").size(), 64u * 1024u);
}

// Every file in dir with its bytes: what "untouched" is checked against.
std::map<std::string, std::string> Snapshot(const TempDir& dir) {
    // The map is sorted by name, so two snapshots compare equal whatever the directory order; an
    // added, missing or changed file makes them differ.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

// Root writes anywhere; the child that must meet a read-only folder drops to nobody first.
bool DropRoot() {
    if (geteuid() != 0) return true;
    // The group goes first: once the user is no longer root, setgid would be refused.
    return setgid(65534) == 0 && setuid(65534) == 0;
}

struct ReadOnlyCase {
    const char* name;
    bool killed;   // the writer died without closing: the values are still in the WAL
    bool dropShm;  // and its shared-memory file is gone too
};

class PrefStoreReadOnly : public ::testing::TestWithParam<ReadOnlyCase> {};

// A store in a folder that cannot be written shows its progress, plays on in memory, says once that
// nothing is saved, and leaves every file as it was.
TEST_P(PrefStoreReadOnly, ShowsTheSavedProgressAndLeavesTheFilesUntouched) {
    const ReadOnlyCase c = GetParam();
    TempDir dir;
    std::string setup = RunInChild([&]() -> std::string {
        Log::SetEcho(Log::Echo::Silent);
        auto s = OpenPrefStore(dir.str());
        s->SetInt("Level", 7);
        s->SetInt("Money", 123);
        s->SetString("name", "kept");
        // The kill skips the store's destructor, which leaves the WAL behind; otherwise s is
        // destroyed on return and closes normally.
        if (c.killed) raise(SIGKILL);
        return "";
    });
    // A killed child yields the "child died" text, so the WAL's presence is checked instead of
    // setup.
    if (c.killed) {
        ASSERT_TRUE(fs::exists(dir.path() / "prefs.sqlite3-wal"));
    } else {
        ASSERT_EQ(setup, "");
    }
    if (c.dropShm) fs::remove(dir.path() / "prefs.sqlite3-shm");
    // Taken after the -shm file is dropped, so its return would count as a change too.
    const auto before = Snapshot(dir);
    // Everybody may list and enter the folder, as the nobody user must still reach the files, but
    // without root no entry can be added or removed.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    std::string failure = RunInChild([&]() -> std::string {
        Log::SetEcho(Log::Echo::Silent);
        if (!DropRoot()) return "cannot drop root";
        Log::Clear();
        auto s = OpenPrefStore(dir.str());
        if (s->IsPersistent()) return "a read-only folder gave a writable store";
        if (s->GetInt("Level", 0) != 7 || s->GetInt("Money", 0) != 123 || s->GetString("name", "") != "kept")
            return "saved values not shown: Level " + std::to_string(s->GetInt("Level", 0)) + ", Money " +
                   std::to_string(s->GetInt("Money", 0));
        if (CountLogLines("nothing will be saved") != 1) return "expected one line saying nothing is saved";
        if (!s->SetInt("Money", 200) || s->GetInt("Money", 0) != 200) return "play does not go on in memory";
        return "";
    });
    // Owner write access comes back so that TempDir can delete what is in the folder.
    fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(Snapshot(dir), before) << "the files changed";
}

INSTANTIATE_TEST_SUITE_P(Folders, PrefStoreReadOnly,
                         ::testing::Values(ReadOnlyCase{"ClosedCleanly", false, false},
                                           ReadOnlyCase{"KilledWithItsWal", true, false},
                                           ReadOnlyCase{"KilledAndSharedMemoryGone", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A batch reaches the file whole or not at all: a kill before its end keeps none of it.
TEST(PrefStoreBatch, IsSavedWholeOrNotAtAll) {
    for (bool killBeforeEnd : {true, false}) {
        TempDir dir;
        // The child ends by SIGKILL, so the text from RunInChild says nothing useful; the reopened
        // file is what is checked.
        RunInChild([&]() -> std::string {
            Log::SetEcho(Log::Echo::Silent);
            auto s = OpenPrefStore(dir.str());
            s->SetInt("Money", 10);
            s->BeginBatch();
            s->SetInt("Money", 70);
            s->BeginBatch();  // nested: the outer end commits
            s->SetInt("Level", 2);
            s->EndBatch();
            if (s->GetInt("Money", 0) != 70) _exit(3);  // the mirror has it at once
            if (!killBeforeEnd) s->EndBatch();
            // The kill comes instead of a return, so the store's destructor gets no chance to
            // finish or drop the batch.
            raise(SIGKILL);
            return "";
        });
        auto s = OpenPrefStore(dir.str());
        // Killed early, Money keeps the 10 saved before the batch and Level was never stored, so
        // its default 0 comes back; after the outer end both new values, 70 and 2, are there.
        EXPECT_EQ(s->GetInt("Money", 0), killBeforeEnd ? 10 : 70) << killBeforeEnd;
        EXPECT_EQ(s->GetInt("Level", 0), killBeforeEnd ? 0 : 2) << killBeforeEnd;
    }
}

// Writing what a key already holds writes nothing: under a file-size limit that refuses any
// growth, rewriting every value still succeeds without a failure line.
TEST(PrefStoreBatch, RewritingTheSameValuesWritesNothing) {
    TempDir dir;
    std::string failure = RunInChild([&]() -> std::string {
        Log::SetEcho(Log::Echo::Silent);
        auto s = OpenPrefStore(dir.str());
        auto writeAll = [&] {
            bool ok = true;
            s->BeginBatch();
            for (int i = 0; i < 500; ++i) {
                ok &= s->SetInt("cf_int_" + std::to_string(i), i);
                ok &= s->SetString("cf_text_" + std::to_string(i), "v" + std::to_string(i));
            }
            ok &= s->SetFloat("f", -0.f);
            ok &= s->EndBatch();
            return ok;
        };
        if (!writeAll()) return "first write failed";
        signal(SIGXFSZ, SIG_IGN);
        rlimit tight{};
        getrlimit(RLIMIT_FSIZE, &tight);
        tight.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &tight);
        Log::Clear();
        if (!writeAll() || CountLogLines("could not save") != 0) return "unchanged values were written again";
        // -0.f == 0.f is true in C++, so the check for unchanged values has to tell the two apart
        // by more than ==; this write is attempted and must fail.
        if (s->SetFloat("f", 0.f)) return "+0 after -0 is a change and cannot be saved under the limit";
        return "";
    });
    EXPECT_EQ(failure, "");
}

TEST(PrefsFacade, ServesAMemoryStoreUntilOneIsInstalled) {
    // Drops any store left by another test, so the facade starts on its memory store.
    engine::Prefs::Install(nullptr);
    engine::Prefs::SetInt("k", 4);
    EXPECT_EQ(engine::Prefs::GetInt("k"), 4);
    TempDir dir;
    engine::Prefs::Install(OpenPrefStore(dir.str()));
    EXPECT_TRUE(engine::Prefs::Store().IsPersistent());
    // The key went to the memory store; installing another store does not carry values over.
    EXPECT_FALSE(engine::Prefs::HasKey("k"));
    engine::Prefs::SetString("s", "v");
    EXPECT_EQ(engine::Prefs::GetString("s"), "v");
    // Uninstalled before dir goes out of scope, so the facade does not keep a store on a deleted
    // folder.
    engine::Prefs::Install(nullptr);
}
