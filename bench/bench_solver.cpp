// Solver speed: the packaged pack (every level proven optimal) and random full-size deals of both modes.
// Goals: a new-mode 12 + 2 deal optimal in under 5 ms on average; all 250 packaged levels in under 1 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "platform/resources.h"
#include "puzzle/level_check.h"
#include "puzzle/level_data.h"
#include "puzzle/level_generator.h"
#include "puzzle/solver.h"

using namespace decant;
namespace fs = std::filesystem;

namespace {

struct Packed {
    PlayMode mode;
    Board board;
};

const std::vector<Packed>& Pack() {
    static const std::vector<Packed> pack = [] {
        std::vector<Packed> levels;
        const fs::path root = fs::path(DECANT_RESOURCE_DIR);
        for (PlayMode mode : {PlayMode::Classic, PlayMode::New}) {
            for (int n = 1; n <= PackLevelCount(mode); ++n) {
                auto text = engine::file::ReadAllText(root / PackFolder(mode) /
                                                      ("Level_" + std::to_string(n) + ".txt"));
                if (!text) continue;
                auto parsed = ParseLevelData(*text);
                if (parsed.level) levels.push_back({mode, ToBoard(parsed.level->data)});
            }
        }
        return levels;
    }();
    return pack;
}

void BM_PackagedLevels(benchmark::State& state) {
    const auto& pack = Pack();
    if (pack.size() != 250) state.SkipWithError("the packaged levels are missing");
    size_t nodes = 0, notOptimal = 0;
    for (auto _ : state) {
        for (const auto& l : pack) {
            SolverOptions o;
            o.rules = PackRules(l.mode);
            const SolveResult r = Solve(l.board, o);
            nodes += r.nodes;
            notOptimal += r.status != SolveStatus::Optimal;
            benchmark::DoNotOptimize(r.moves.data());
        }
    }
    state.counters["levels"] = static_cast<double>(pack.size());
    state.counters["not_optimal"] =
        benchmark::Counter(static_cast<double>(notOptimal), benchmark::Counter::kAvgIterations);
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PackagedLevels)->Unit(benchmark::kMillisecond);

// The check a level load runs on a device file: every packaged level as if it came from the device.
// Reports the slowest level and the most boards any level needed, against the load's budget.
void BM_LoadCheck(benchmark::State& state) {
    const auto& pack = Pack();
    if (pack.size() != 250) state.SkipWithError("the packaged levels are missing");
    double slowestUs = 0;
    size_t mostNodes = 0, refused = 0;
    for (auto _ : state) {
        for (const auto& l : pack) {
            LevelData level{FromBoard(Board(l.board.size(), std::vector<int32_t>(4, 0))), FromBoard(l.board)};
            const auto t0 = std::chrono::steady_clock::now();
            const WinCheck c = CheckWinnable(level, PackRules(l.mode));
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            slowestUs = std::max(slowestUs, us);
            mostNodes = std::max(mostNodes, c.nodes);
            refused += !c.why.empty();
        }
    }
    state.counters["slowest_level_us"] = slowestUs;
    state.counters["most_nodes"] = static_cast<double>(mostNodes);
    state.counters["budget"] = static_cast<double>(kLoadCheckBudget);
    state.counters["refused"] =
        benchmark::Counter(static_cast<double>(refused), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadCheck)->Unit(benchmark::kMillisecond);

// The worst case a load can meet: a big board the check cannot win, so the whole budget is spent.
void BM_LoadCheckSpendsItsBudget(benchmark::State& state) {
    std::mt19937_64 rng(99);
    Board b;
    std::vector<int32_t> layers;
    for (int c = 1; c <= 12; ++c)
        for (int k = 0; k < 4; ++k) layers.push_back(c);
    std::shuffle(layers.begin(), layers.end(), rng);
    for (int t = 0; t < 12; ++t) b.emplace_back(layers.begin() + 4 * t, layers.begin() + 4 * t + 4);
    b.emplace_back(4, 0);
    b.emplace_back(4, 0);
    // Rule variant 0 with a required pattern that holds a colour the board lacks: never reached.
    Board req = b;
    req[0] = {13, 13, 13, 13};
    LevelData level{FromBoard(req), FromBoard(b)};
    size_t nodes = 0;
    for (auto _ : state) {
        const WinCheck c = CheckWinnable(level, {true, 0});
        nodes = c.nodes;
        benchmark::DoNotOptimize(c.why.data());
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_LoadCheckSpendsItsBudget)->Unit(benchmark::kMillisecond);

// A fixed set of deals of 12 colours and 2 empty tubes; each iteration solves the next one.
void BM_RandomDeal(benchmark::State& state) {
    const bool checkmode = state.range(0) != 0;
    std::mt19937_64 rng(12345);
    std::vector<Board> deals;
    for (int d = 0; d < 200; ++d) {
        std::vector<int32_t> layers;
        for (int c = 1; c <= 12; ++c)
            for (int k = 0; k < 4; ++k) layers.push_back(c);
        std::shuffle(layers.begin(), layers.end(), rng);
        Board b;
        for (int t = 0; t < 12; ++t) b.emplace_back(layers.begin() + 4 * t, layers.begin() + 4 * t + 4);
        b.emplace_back(4, 0);
        b.emplace_back(4, 0);
        deals.push_back(std::move(b));
    }
    SolverOptions o;
    o.rules = rules::RuleSet{checkmode, 2};
    size_t i = 0, optimal = 0, unsolvable = 0, other = 0, nodes = 0, solved = 0;
    for (auto _ : state) {
        const SolveResult r = Solve(deals[i++ % deals.size()], o);
        nodes += r.nodes;
        ++solved;
        if (r.status == SolveStatus::Optimal)
            ++optimal;
        else if (r.status == SolveStatus::Unsolvable)
            ++unsolvable;
        else
            ++other;
    }
    state.counters["optimal_share"] =
        static_cast<double>(optimal) / static_cast<double>(std::max<size_t>(1, solved));
    state.counters["unsolvable"] = static_cast<double>(unsolvable);
    state.counters["unproven"] = static_cast<double>(other);
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RandomDeal)
    ->ArgName("new_mode")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1000);

}  // namespace
