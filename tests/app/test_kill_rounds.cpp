// Kill rounds: the real game autoplays every level on one data folder and is killed (SIGKILL) at a
// random moment, round after round. Whenever it dies, the shown level has not gone back, the level
// file number still follows it, and the saved coins are at least what the bot's coin book printed.
#include <signal.h>
#include <stdio.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/prefs.h"
#include "subprocess.h"

namespace fs = std::filesystem;

namespace {

struct Book {
    long long printed = 0;  // every "coins +N reason" line
    long long wins = 0;     // the "win" ones
    int winLines = 0;
    int wonLevels = 0;  // "... won" lines
    std::optional<long long> start, end;

    void Read(const std::string& line) {
        int delta = 0;
        char reason[32] = {};
        long long m = 0;
        if (std::sscanf(line.c_str(), "coins %d %31s", &delta, reason) == 2) {
            printed += delta;
            if (std::string(reason) == "win") {
                wins += delta;
                ++winLines;
            }
        } else if (std::sscanf(line.c_str(), "start money %lld", &m) == 1) {
            start = m;
        } else if (std::sscanf(line.c_str(), "end money %lld", &m) == 1) {
            end = m;
        } else if (line.starts_with("new level ") && line.find(" won") != std::string::npos) {
            ++wonLevels;
        }
    }
};

// Runs the game on dir; kills it after killAfter lines of output (0: lets it finish). The lines it
// printed before it died are in the book.
apptest::RunResult Round(const std::string& dir, int seed, int killAfter, int levels, Book& book) {
    // With ads filling, as a player meets them: the bot watches the cards between its presses (and
    // its room visits survive them), and a kill may land while one is open.
    apptest::RunSpec spec({apptest::GameBinary(), "--data-dir", dir, "--headless", "--ads", "fill",
                           "--autoplay", levels < 0 ? "all" : std::to_string(levels), "--seed",
                           std::to_string(seed)});
    int fd = -1;
    const pid_t pid = apptest::Spawn(spec, &fd);
    if (pid < 0) return {};
    FILE* in = fdopen(fd, "r");
    char* line = nullptr;
    size_t cap = 0;
    int lines = 0;
    bool killed = false;
    while (getline(&line, &cap, in) > 0) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        book.Read(text);
        if (!killed && killAfter > 0 && ++lines >= killAfter) {
            kill(pid, SIGKILL);
            killed = true;  // what it printed before dying is still read
        }
    }
    free(line);
    fclose(in);
    return apptest::Wait(pid);
}

TEST(KillRounds, LevelAndCoinsSurviveKillsAtRandomMoments) {
    std::string pattern = (fs::temp_directory_path() / "decant-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern + "/data";
    engine::ScopedLogSilence quiet;
    std::mt19937 rng(20261223);
    Book all;  // every round's lines
    int shown = 1, kills = 0;
    long long saved = 0;  // Money after the previous round
    bool spent = false;   // a negative line was printed (the bot bought something)
    const auto t0 = std::chrono::steady_clock::now();
    // Bounded in count and in time (the sanitizer builds run the game several times slower).
    constexpr int kRounds = 30;
    constexpr double kMaxSeconds = 20;
    for (int round = 0; round < kRounds; ++round) {
        if (round >= 6 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() > kMaxSeconds)
            break;
        // A level takes about ten lines; most kills land within the first few levels of a run,
        // some much later.
        const int killAfter = std::uniform_int_distribution<int>(1, round % 4 == 3 ? 400 : 60)(rng);
        Book book;
        const auto r = Round(dir, round, killAfter, -1, book);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(killAfter) +
                     " lines");
        ASSERT_TRUE(r.signal == SIGKILL || r.exitCode == 0)
            << "exit " << r.exitCode << " signal " << r.signal;
        const bool killed = r.signal == SIGKILL;
        kills += killed;
        all.printed += book.printed;
        all.wins += book.wins;
        spent = spent || book.printed != book.wins;

        auto store = engine::OpenPrefStore(dir);
        ASSERT_TRUE(store->IsPersistent());
        const int nowShown = store->GetInt("CurrentLevel", 1);
        const int file = store->GetInt("Level", 1);
        const long long money = store->GetInt("Money", 0);
        EXPECT_GE(nowShown, shown) << "the shown level went back";
        if (nowShown <= 100) {
            EXPECT_EQ(file, nowShown) << "the level file number left the shown number";
        }
        if (!spent) {
            EXPECT_GE(money, all.wins) << "coins the bot printed for won levels are lost";
        }
        // The bot prints a change once it is saved, so a kill can leave at most one saved change
        // unprinted. A level that advanced without its printed win line must be that change.
        const long long unprinted = money - saved - book.printed;
        const int advanced = nowShown - shown;
        EXPECT_GE(advanced, book.winLines) << "more wins printed than levels advanced";
        EXPECT_LE(advanced, book.winLines + (killed ? 1 : 0)) << "a won level's coins were never paid";
        if (!killed) {
            EXPECT_EQ(unprinted, 0) << "the coin book of a finished run does not add up";
        } else if (advanced > book.winLines) {
            EXPECT_GE(unprinted, 50) << "a won level's coins were never paid";
            EXPECT_LE(unprinted, 89) << "a won level was paid more than once";
        }
        shown = nowShown;
        saved = money;
    }
    EXPECT_GT(kills, 0);
    EXPECT_GT(shown, 5) << "the rounds made no progress";

    // A run to its end: the book adds up exactly, one win line per won level.
    Book last;
    const auto r = Round(dir, 99, 0, 3, last);
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_TRUE(last.start && last.end);
    EXPECT_EQ(*last.end, *last.start + last.printed);
    EXPECT_EQ(last.wonLevels, 3);
    EXPECT_EQ(last.winLines, 3);
    auto store = engine::OpenPrefStore(dir);
    EXPECT_EQ(store->GetInt("Money", 0), *last.end);
    store.reset();
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

}  // namespace
