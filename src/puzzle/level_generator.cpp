#include "puzzle/level_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <stdexcept>

#include "puzzle/palette.h"
#include "puzzle/par.h"

namespace decant {
namespace {

constexpr int kCandidates = 16;
// Deals whose proof costs more than this are skipped, so the whole pack verifies in well under a second.
constexpr size_t kCandidateBudget = 60'000;

// Plain modulo draws: std::uniform_int_distribution differs between standard libraries.
int Draw(std::mt19937_64& rng, int bound) {
    return static_cast<int>(rng() % static_cast<uint64_t>(bound));
}

Board Deal(std::mt19937_64& rng, int colours, int empties) {
    std::vector<int32_t> palette(kColourCount);
    for (int c = 0; c < kColourCount; ++c) palette[c] = c + 1;
    for (int i = kColourCount - 1; i > 0; --i) std::swap(palette[i], palette[Draw(rng, i + 1)]);
    std::vector<int32_t> layers;
    for (int c = 0; c < colours; ++c)
        for (int k = 0; k < kTubeSlots; ++k) layers.push_back(palette[c]);
    for (int i = static_cast<int>(layers.size()) - 1; i > 0; --i)
        std::swap(layers[i], layers[Draw(rng, i + 1)]);
    Board board;
    for (int t = 0; t < colours; ++t)
        board.emplace_back(layers.begin() + t * kTubeSlots, layers.begin() + (t + 1) * kTubeSlots);
    for (int e = 0; e < empties; ++e) board.emplace_back(kTubeSlots, 0);
    return board;
}

bool HasFinishedTube(const Board& board) {
    for (const auto& tube : board)
        if (tube[0] != 0 && std::all_of(tube.begin(), tube.end(), [&](int32_t v) { return v == tube[0]; }))
            return true;
    return false;
}

LevelData MakeLevel(const Board& start, const std::vector<Pour>& pours, rules::RuleSet rules) {
    Board end = start;
    if (!Replay(end, pours, rules) || !IsSolved(end, rules.Mode))
        throw std::logic_error("level generator: a solution does not replay");
    return LevelData{FromBoard(end), FromBoard(start)};
}

// Levels of a mode climb from 2 colours to 12 by `plateau`, then stay at 12 and pick ever harder deals.
struct Curve {
    int first;        // first generated level (the ones before are tutorials)
    int plateau;      // first level at 12 colours
    int oneEmptyMax;  // boards up to this many colours get a single empty tube
    int breatherEvery;
};

Curve CurveOf(PlayMode mode) {
    // Classic's any-colour pours make a single spare tube workable for longer, so it stays longer.
    return mode == PlayMode::Classic ? Curve{2, 115, 5, 10} : Curve{3, 76, 3, 10};
}

}  // namespace

const std::vector<TutorialDesign>& Tutorials() {
    static const std::vector<TutorialDesign> designs = {
        // The hand starts at T1: T1->T2, T0->T2, T0->T1.
        {PlayMode::Classic, 1, {{2, 2, 1, 1}, {2, 2, 1, 1}, {0, 0, 0, 0}}, {{1, 2}, {0, 2}, {0, 1}}},
        // The hand starts at T1, then points at T0: everything is poured into T0.
        {PlayMode::New, 1, {{1, 1, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}, {{1, 0}, {2, 0}}},
        // The hand starts at T0: T0->T2, T1->T2, T0->T1, T0->T2.
        {PlayMode::New, 2, {{1, 2, 2, 1}, {2, 2, 1, 0}, {1, 0, 0, 0}}, {{0, 2}, {1, 2}, {0, 1}, {0, 2}}},
    };
    return designs;
}

LevelShape ShapeOf(PlayMode mode, int level) {
    const Curve curve = CurveOf(mode);
    const int last = PackLevelCount(mode);
    LevelShape shape{};
    if (level >= curve.plateau) {
        shape.colours = kColourCount;
        shape.hardness = 0.35 + 0.65 * (level - curve.plateau) / std::max(1, last - curve.plateau);
    } else {
        // Ten steps of one colour each; within a step the deals get harder.
        // Small boards wear out quickly, so the early steps are shorter than the late ones.
        const double x = static_cast<double>(level - curve.first) / (curve.plateau - curve.first);
        const double p = 10.0 * std::pow(x, 0.8);
        const int step = std::clamp(static_cast<int>(p), 0, 9);
        shape.colours = 2 + step;
        shape.hardness = 0.15 + 0.7 * std::clamp(p - step, 0.0, 1.0);
    }
    if (level > curve.first + 5 && level % curve.breatherEvery == 0 && level != last) {
        shape.breather = true;
        shape.colours = std::max(2, shape.colours - 3);
        shape.hardness = 0.0;
    }
    shape.empties = shape.colours <= curve.oneEmptyMax ? 1 : 2;
    return shape;
}

std::string LevelKey(const Board& board) {
    // Sort before renaming so the names do not depend on the board order, and after so the key does not.
    Board sorted = board;
    std::sort(sorted.begin(), sorted.end());
    std::array<int, 16> rename{};
    int next = 0;
    std::vector<std::string> tubes;
    for (const auto& tube : sorted) {
        std::string t;
        for (int32_t v : tube) {
            if (v > 0 && v < 16 && rename[v] == 0) rename[v] = ++next;
            t += static_cast<char>('a' + (v > 0 && v < 16 ? rename[v] : 0));
        }
        tubes.push_back(t);
    }
    std::sort(tubes.begin(), tubes.end());
    std::string key;
    for (auto& t : tubes) key += t + "|";
    return key;
}

namespace {

void GenerateMode(PlayMode mode, uint64_t seed, std::set<std::string>& seen,
                  std::vector<GeneratedLevel>& levels,
                  const std::function<void(const GeneratedLevel&)>& progress) {
    const rules::RuleSet rules = PackRules(mode);
    auto keyOf = [](const Board& b) { return LevelKey(b); };
    int first = 1;
    for (const auto& t : Tutorials()) {
        if (t.mode != mode) continue;
        GeneratedLevel g{mode, t.level, MakeLevel(t.board, t.pours, rules), t.pours, 0, 0};
        // The hand's way need not be the shortest: the par is the solver's.
        g.level.par = ProvePar(g.level, rules, kCandidateBudget);
        if (g.level.par == 0) throw std::logic_error("level generator: no proven par for a tutorial");
        std::set<int32_t> colours;
        for (const auto& tube : t.board)
            for (int32_t v : tube)
                if (v) colours.insert(v);
        g.colours = static_cast<int>(colours.size());
        levels.push_back(std::move(g));
        if (progress) progress(levels.back());
        first = std::max(first, t.level + 1);
    }

    SolverOptions options;
    options.rules = rules;
    options.nodeBudget = kCandidateBudget;
    options.fallbackBudget = 0;
    for (int number = first; number <= PackLevelCount(mode); ++number) {
        const LevelShape shape = ShapeOf(mode, number);
        std::mt19937_64 rng(seed * 0x9e3779b97f4a7c15ull + static_cast<uint64_t>(number) * 2 +
                            (mode == PlayMode::New ? 1 : 0));
        struct Candidate {
            Board board;
            SolveResult result;
        };
        std::vector<Candidate> candidates;
        std::set<std::string> keys;
        for (int attempt = 0; attempt < 4000 && static_cast<int>(candidates.size()) < kCandidates;
             ++attempt) {
            Board board = Deal(rng, shape.colours, shape.empties);
            // A board that starts with a finished tube gives a free step; only tiny boards need them.
            if (shape.colours > 2 && HasFinishedTube(board)) continue;
            const std::string key = keyOf(board);
            if (seen.count(key) || keys.count(key)) continue;
            SolveResult r = Solve(board, options);
            if (r.status != SolveStatus::Optimal || r.moves.size() < 2) continue;
            keys.insert(key);
            candidates.push_back({std::move(board), std::move(r)});
        }
        if (candidates.empty())
            throw std::runtime_error("level generator: no new solvable deal for " +
                                     std::string(ModeName(mode)) + " level " + std::to_string(number));
        std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.result.moves.size() != b.result.moves.size())
                return a.result.moves.size() < b.result.moves.size();
            return a.result.nodes < b.result.nodes;
        });
        const size_t pick = static_cast<size_t>(std::lround(shape.hardness * (candidates.size() - 1)));
        Candidate& c = candidates[pick];
        seen.insert(keyOf(c.board));
        GeneratedLevel g{mode,           number,        MakeLevel(c.board, c.result.moves, rules),
                         c.result.moves, shape.colours, c.result.nodes};
        g.level.par = static_cast<int>(c.result.moves.size());
        levels.push_back(std::move(g));
        if (progress) progress(levels.back());
    }
}

}  // namespace

std::vector<GeneratedLevel> GeneratePack(uint64_t seed,
                                         const std::function<void(const GeneratedLevel&)>& progress) {
    std::set<std::string> seen;
    for (const auto& t : Tutorials()) seen.insert(LevelKey(t.board));
    std::vector<GeneratedLevel> levels;
    for (PlayMode mode : {PlayMode::Classic, PlayMode::New}) GenerateMode(mode, seed, seen, levels, progress);
    return levels;
}

}  // namespace decant

namespace decant {

std::optional<GeneratedLevel> GenerateDaily(PlayMode mode, uint64_t seed) {
    const rules::RuleSet rules = PackRules(mode);
    // A middling board of the mode: past the small ones, short of the hardest.
    LevelShape shape = ShapeOf(mode, mode == PlayMode::Classic ? 60 : 40);
    std::mt19937_64 rng(seed);
    SolverOptions options;
    options.rules = rules;
    options.nodeBudget = kCandidateBudget;
    options.fallbackBudget = 0;
    for (int attempt = 0; attempt < kDailyAttempts; ++attempt) {
        Board board = Deal(rng, shape.colours, shape.empties);
        if (HasFinishedTube(board)) continue;
        SolveResult r = Solve(board, options);
        // Offered only with its fewest pours proven.
        if (r.status != SolveStatus::Optimal || r.moves.size() < 4) continue;
        GeneratedLevel g{mode, 0, MakeLevel(board, r.moves, rules), r.moves, shape.colours, r.nodes};
        g.level.par = static_cast<int>(r.moves.size());
        return g;
    }
    return std::nullopt;
}

}  // namespace decant
