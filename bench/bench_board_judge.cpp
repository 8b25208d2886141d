// The live-board judge (stuck and hint) on the hardest packaged boards: the twenty start boards of
// each mode that make the solver expand the most boards, and boards met a few random pours into
// them, judged with the live budget. Goal: every judgement well under a frame's worth of a worker
// thread's time (tens of milliseconds at most), and "unknown" rather than ever a wrong "stuck".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "platform/resources.h"
#include "platform/time.h"
#include "puzzle/board_judge.h"
#include "puzzle/level_data.h"
#include "puzzle/level_generator.h"

using namespace decant;
namespace fs = std::filesystem;

namespace {

struct Hard {
    PlayMode mode;
    int level;
    Board board;
    size_t nodes;
};

SolverOptions Live(PlayMode mode) {
    SolverOptions o;
    o.rules = PackRules(mode);
    o.nodeBudget = kLiveNodeBudget;
    o.fallbackBudget = kLiveNodeBudget;
    return o;
}

// The hardest start boards of a mode, by the solver's own count of boards expanded.
const std::vector<Hard>& Hardest(PlayMode mode) {
    static std::vector<Hard> sets[2];
    auto& out = sets[mode == PlayMode::New];
    if (!out.empty()) return out;
    const fs::path root = fs::path(__FILE__).parent_path().parent_path() / "resources";
    for (int n = 1; n <= PackLevelCount(mode); ++n) {
        auto text =
            engine::file::ReadAllText(root / PackFolder(mode) / ("Level_" + std::to_string(n) + ".txt"));
        if (!text) continue;
        auto parsed = ParseLevelData(*text);
        if (!parsed.level) continue;
        Board b = ToBoard(parsed.level->data);
        out.push_back({mode, n, b, Solve(b, Live(mode)).nodes});
    }
    std::sort(out.begin(), out.end(), [](const Hard& a, const Hard& b) { return a.nodes > b.nodes; });
    out.resize(std::min<size_t>(out.size(), 20));
    return out;
}

// Boards a player meets: a few random legal pours into each hard board.
std::vector<Board> MidGame(PlayMode mode, int pours) {
    std::mt19937 rng(11);
    std::vector<Board> boards;
    for (const Hard& h : Hardest(mode)) {
        for (int walk = 0; walk < 5; ++walk) {
            Board b = h.board;
            for (int k = 0, done = 0; k < 200 && done < pours; ++k) {
                const int n = static_cast<int>(b.size());
                done +=
                    ApplyPour(b, {static_cast<int>(rng() % n), static_cast<int>(rng() % n)}, PackRules(mode));
            }
            boards.push_back(b);
        }
    }
    return boards;
}

void Judge(benchmark::State& state, PlayMode mode, const std::vector<Board>& boards) {
    double slowest = 0, total = 0;
    size_t judged = 0, stuck = 0, unknown = 0, hints = 0;
    for (auto _ : state) {
        for (const Board& b : boards) {
            const auto t0 = std::chrono::steady_clock::now();
            const Judgement j = JudgeBoard(b, Live(mode));
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            slowest = std::max(slowest, ms);
            total += ms;
            ++judged;
            stuck += j.verdict == Verdict::Stuck;
            unknown += j.verdict == Verdict::Unknown;
            hints += j.hint.has_value();
            benchmark::DoNotOptimize(j.hash);
        }
    }
    state.counters["boards"] = static_cast<double>(boards.size());
    state.counters["mean_ms"] = total / static_cast<double>(std::max<size_t>(judged, 1));
    state.counters["worst_ms"] = slowest;
    const double iters = static_cast<double>(state.iterations());
    state.counters["stuck"] = static_cast<double>(stuck) / iters;
    state.counters["unknown"] = static_cast<double>(unknown) / iters;
    state.counters["hints"] = static_cast<double>(hints) / iters;
}

std::vector<Board> Starts(PlayMode mode) {
    std::vector<Board> b;
    for (const Hard& h : Hardest(mode)) b.push_back(h.board);
    return b;
}

void BM_HardestStartsNew(benchmark::State& s) {
    Judge(s, PlayMode::New, Starts(PlayMode::New));
}
void BM_HardestStartsClassic(benchmark::State& s) {
    Judge(s, PlayMode::Classic, Starts(PlayMode::Classic));
}
void BM_MidGameNew(benchmark::State& s) {
    static const auto boards = MidGame(PlayMode::New, static_cast<int>(s.range(0)));
    Judge(s, PlayMode::New, boards);
}
void BM_MidGameClassic(benchmark::State& s) {
    static const auto boards = MidGame(PlayMode::Classic, static_cast<int>(s.range(0)));
    Judge(s, PlayMode::Classic, boards);
}
BENCHMARK(BM_HardestStartsNew)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HardestStartsClassic)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MidGameNew)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MidGameClassic)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

// The worker round trip as the game makes it: ask on the main thread, take the answer when ready.
void BM_AskAndAnswer(benchmark::State& state) {
    engine::Time::Install(std::make_shared<engine::RealClock>());
    const Hard& h = Hardest(PlayMode::New).front();
    BoardJudge judge;
    for (auto _ : state) {
        judge.Ask(h.board, Live(PlayMode::New));
        std::optional<Judgement> j;
        while (!(j = judge.Answer())) {
        }
        benchmark::DoNotOptimize(j->hash);
    }
}
BENCHMARK(BM_AskAndAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
