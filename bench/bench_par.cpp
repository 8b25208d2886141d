// Par at load: what a device or downloaded level costs when its par is proven as it loads (every
// packaged level as if it came from the device), and the daily puzzle's board from a date.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/resources.h"
#include "puzzle/daily_puzzle.h"
#include "puzzle/level_data.h"
#include "puzzle/level_generator.h"
#include "puzzle/par.h"
#include "save/calendar.h"

using namespace decant;
namespace fs = std::filesystem;

namespace {

struct Packed {
    PlayMode mode;
    LevelData level;
};

std::vector<Packed> Pack() {
    std::vector<Packed> levels;
    const fs::path root = fs::path(__FILE__).parent_path().parent_path() / "resources";
    for (PlayMode mode : {PlayMode::Classic, PlayMode::New})
        for (int n = 1; n <= PackLevelCount(mode); ++n)
            if (auto text = engine::file::ReadAllText(root / PackFolder(mode) /
                                                      ("Level_" + std::to_string(n) + ".txt")))
                if (auto parsed = ParseLevelData(*text); parsed.level)
                    levels.push_back({mode, *parsed.level});
    return levels;
}

// The slowest level, how many went unknown within the budget and how many disagree with the file.
void BM_ParAtLoad(benchmark::State& state) {
    const auto pack = Pack();
    if (pack.size() != 250) state.SkipWithError("the packaged levels are missing");
    double slowestUs = 0;
    size_t unknown = 0, wrong = 0;
    for (auto _ : state) {
        for (const auto& l : pack) {
            const auto t0 = std::chrono::steady_clock::now();
            const int par = ProvePar(l.level, PackRules(l.mode));
            slowestUs = std::max(
                slowestUs,
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            unknown += par == 0;
            wrong += par != 0 && par != l.level.par;
        }
    }
    state.counters["slowest_level_us"] = slowestUs;
    state.counters["unknown"] =
        benchmark::Counter(static_cast<double>(unknown), benchmark::Counter::kAvgIterations);
    state.counters["wrong"] =
        benchmark::Counter(static_cast<double>(wrong), benchmark::Counter::kAvgIterations);
    state.counters["budget"] = static_cast<double>(kParBudget);
}
BENCHMARK(BM_ParAtLoad)->Unit(benchmark::kMillisecond);

// One daily board per iteration, day after day, both modes.
void BM_DailyBoard(benchmark::State& state) {
    int64_t day = DayNumber("2026-01-01");
    for (auto _ : state) {
        const std::string date = DateOfDay(day++);
        for (PlayMode mode : {PlayMode::New, PlayMode::Classic}) {
            auto level = DailyLevel(date, mode);
            if (!level) state.SkipWithError("a day without a daily board");
            benchmark::DoNotOptimize(level);
        }
    }
}
BENCHMARK(BM_DailyBoard)->Unit(benchmark::kMillisecond);

}  // namespace
