// A nearly full disk, as a file-size limit makes it: the store makes room by truncating its WAL, so
// a long session is saved whole; what cannot be saved even then is told to the player on screen
// once, kept in memory and saved as soon as writing works again.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "app/scene/save_warning.h"
#include "common/test_env.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "save/prefs_utils.h"
#include "subprocess.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "decant-full-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

TEST(FullDisk, FortyWonLevelsAreInTheSaveAfterTheGameCloses) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string data = (dir.path / "data").string();
    auto first = apptest::RunBinary(
        apptest::RunSpec({apptest::GameBinary(), "--data-dir", data, "--headless", "--frames", "5"}));
    ASSERT_EQ(first.exitCode, 0) << first.out;
    // Room for the files as they are and the store's 32 KiB shared-memory index: a WAL that grew
    // with the wins' writes would fill it within a few levels.
    rlim_t largest = 32 * 1024;
    for (const auto& e : fs::directory_iterator(data))
        if (e.is_regular_file()) largest = std::max<rlim_t>(largest, e.file_size());
    const auto r =
        apptest::RunBinary(apptest::RunSpec({apptest::GameBinary(), "--data-dir", data, "--headless", "--ads",
                                             "none", "--autoplay", "40", "--seed", "3"},
                                            largest));
    ASSERT_EQ(r.signal, 0) << r.out;
    ASSERT_EQ(r.exitCode, 0) << r.out;
    long long start = -1, end = -1, book = 0;
    int won = 0;
    std::istringstream lines(r.out);
    for (std::string l; std::getline(lines, l);) {
        long long m = 0;
        int d = 0;
        if (std::sscanf(l.c_str(), "start money %lld", &m) == 1) start = m;
        if (std::sscanf(l.c_str(), "end money %lld", &m) == 1) end = m;
        if (std::sscanf(l.c_str(), "coins %d", &d) == 1) book += d;
        won += l.starts_with("new level ") && l.find(" won") != std::string::npos;
    }
    EXPECT_EQ(won, 40);
    EXPECT_EQ(end, start + book);
    auto store = engine::OpenPrefStore(data);
    EXPECT_EQ(store->GetInt("CurrentLevel", 1), 41) << r.out;
    EXPECT_EQ(store->GetInt("Level", 1), 41);
    EXPECT_EQ(store->GetInt("Money", 0), end);
    store.reset();
    EXPECT_EQ(engine::CheckPrefStoreIntegrity(data), "ok");
}

// In a child: the game on a file store in dir; with the limit at one page every write fails
// even after the WAL is truncated. Returns "" or what went wrong.
std::string PlayOnAFullDisk(const std::string& dir) {
    // Left standing: the child ends with _exit, and the analytics writer thread its destructor
    // would wait for may be one the parent started, which does not exist in the child.
    new testenv::TestEnv;
    engine::Prefs::Install(engine::OpenPrefStore(dir));
    engine::Scene scene;
    decant::GameSceneRefs refs;
    decant::BuildGameScene(scene, refs);
    auto tick = [&](float s) { scene.TickUntil([] { return false; }, static_cast<int>(s * 60), 1.f / 60.f); };
    auto shown = [&] {
        engine::GameObject* o = scene.Find("SaveWarning");
        return o && o->activeInHierarchy();
    };
    tick(0.5f);
    auto p = scene.ui().ButtonPoint("Btn_NewMode");
    if (!p) return "no new-mode button";
    scene.input().QueuePointerDown(*p);
    tick(1.f / 60.f);
    scene.input().QueuePointerUp(*p);
    if (!scene.TickUntil([&] { return !refs.levelManager->tubes.empty(); }, 600, 1.f / 60.f))
        return "no board";
    tick(1.f);
    if (shown()) return "the note shows while saving works";

    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    rlimit tight = lim;
    tight.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &tight);
    refs.gameManager->OnWin();
    tick(1.f / 60.f);
    if (!shown()) return "a save that failed was not told on screen";
    auto* label = scene.Find("SaveWarning")->Child(0).Child(0).GetComponent<engine::Label>();
    if (!label || label->text != "Progress cannot be saved: the disk is full") return "the note's text";
    tick(7.f);
    if (shown()) return "the note stays for good";
    decant::PrefsUtils::AddMoney(5, "other");
    tick(1.f / 60.f);
    if (shown()) return "the player is told more than once";
    if (decant::PrefsUtils::CurrentLevel2() != 2) return "the win is not kept in memory";

    // Space comes back: the next write saves what waited.
    setrlimit(RLIMIT_FSIZE, &lim);
    decant::PrefsUtils::IsShowRate(false);
    engine::Prefs::Install(nullptr);
    return "";
}

TEST(FullDisk, ASaveThatCannotBeMadeIsToldOnScreenOnceAndMadeWhenSpaceComesBack) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string result = PlayOnAFullDisk(dir.path.string());
        (void)!write(fds[1], result.data(), result.size());
        _exit(0);
    }
    close(fds[1]);
    std::string failure;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) failure.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "child died, status " << status;
    EXPECT_EQ(failure, "");
    auto store = engine::OpenPrefStore(dir.path.string());
    EXPECT_EQ(store->GetInt("CurrentLevel", 1), 2) << "the win that waited was not saved";
    EXPECT_EQ(store->GetInt("IsShowRate", 1), 0);
}

}  // namespace
