/*
 * Searches for the fewest pours that solve a board, and for any solution when the proof costs too
 * much. Solve checks the input, packs each tube into a 16-bit code and runs Search twice at most:
 * first as exact A*, then with a heavily weighted bound. The pours found are mapped back onto the
 * caller's tubes and replayed through the shared pour rules before they are returned. Search has
 * to be prepared with the start board before its bound or its run is used. ApplyPour, IsSolved and
 * Replay work on plain, unpacked boards.
 */
#include "puzzle/solver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <queue>

namespace decant {
namespace {

// A tube is packed into 16 bits, 4 bits per slot, slot 0 in the low bits; 0 is the empty tube, so sorting
// codes in descending order puts the empty tubes last.
constexpr int kSlots = 4;
// Sixteen codes of 16 bits fill exactly the four 64-bit words that Hash reads, so this limit and
// Hash must change together.
constexpr int kMaxTubes = 16;
// The largest value that fits 4 bits. Arrays of kMaxColour + 1 entries can therefore be indexed by
// any slot value.
constexpr int kMaxColour = 15;

struct TubeInfo {
    uint8_t len;     // filled layers
    uint8_t top;     // top colour, 0 when empty
    uint8_t run;     // layers in the top run
    uint8_t blocks;  // runs of one colour
};

// Facts about every possible tube code, built once on first use, so the search looks them up
// instead of unpacking slots. Example: slots 1, 2, 2, 0 pack to 0x0221 and give len 3, top 2, run
// 2 and blocks 2.
const std::array<TubeInfo, 1 << 16>& InfoTable() {
    static const auto table = [] {
        std::array<TubeInfo, 1 << 16> t{};
        for (int code = 0; code < (1 << 16); ++code) {
            int slot[kSlots];
            for (int s = 0; s < kSlots; ++s) slot[s] = (code >> (4 * s)) & 15;
            TubeInfo info{};
            while (info.len < kSlots && slot[info.len] != 0) ++info.len;
            if (info.len > 0) {
                info.top = static_cast<uint8_t>(slot[info.len - 1]);
                for (int s = info.len - 1; s >= 0 && slot[s] == info.top; --s) ++info.run;
                // A block starts at the bottom slot and wherever the colour differs from the slot
                // below.
                for (int s = 0; s < info.len; ++s)
                    if (s == 0 || slot[s] != slot[s - 1]) ++info.blocks;
            }
            t[code] = info;
        }
        return t;
    }();
    return table;
}

// Entries past the board's tube count stay 0, so comparing and hashing all sixteen gives the right
// answer for smaller boards too.
struct State {
    std::array<uint16_t, kMaxTubes> t{};
    bool operator==(const State&) const = default;
};

// The result depends on the order of the tubes, so boards that count as equal must go through
// Canonicalize first.
uint64_t Hash(const State& s) {
    uint64_t w[4];
    static_assert(sizeof(w) == sizeof(s.t));
    std::memcpy(w, s.t.data(), sizeof(w));
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (uint64_t x : w) {
        h ^= x + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
    }
    return h;
}

// One board reached by the search, with the pour that led to it. Nodes refer to each other by
// index because the vector moves them as it grows.
struct Node {
    State s;
    uint32_t parent;
    // The start is node 0 with parent 0; Path stops there.
    uint16_t g;
    uint16_t F;      // the value it is queued with
    uint16_t doneF;  // children up to this value have been made
    // The codes of both tubes before the pour. Sorting loses the caller's tube order, and these
    // let Solve find matching tubes again.
    uint16_t fromCode;
    uint16_t toCode;
    // Positions in the parent's order, which match the caller's tubes only when boards are not
    // sorted.
    uint8_t from;
    uint8_t to;
    bool expanded;
};

// Open addressing over node indices; grows at half load.
class VisitedSet {
  public:
    // A slot holds a node index plus 1, so 0 can mean free. The size must stay a power of two for
    // the masks in Find and Grow to work.
    explicit VisitedSet(const std::vector<Node>& nodes) : nodes_(nodes) { slots_.assign(1 << 12, 0); }
    // Index of the node holding s, or -1; `slot` receives where to insert it.
    int64_t Find(const State& s, uint64_t hash, size_t& slot) const {
        const size_t mask = slots_.size() - 1;
        // Linear probing ends because at least half the slots are free. On a miss, the returned
        // slot is good only until the next Insert.
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            if (slots_[i] == 0) {
                slot = i;
                return -1;
            }
            if (nodes_[slots_[i] - 1].s == s) return slots_[i] - 1;
        }
    }
    // The node must already be in nodes_, since Grow reads it back to hash it again. With 4096
    // slots, the 2049th entry triggers the growth.
    void Insert(size_t slot, uint32_t index) {
        slots_[slot] = index + 1;
        if (++count_ * 2 > slots_.size()) Grow();
    }

  private:
    void Grow() {
        std::vector<uint32_t> old(slots_.size() * 2, 0);
        // After the swap, old holds the entries and slots_ is the empty table of twice the size.
        // Every entry is placed anew because the mask has changed.
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (uint32_t v : old) {
            if (v == 0) continue;
            size_t i = Hash(nodes_[v - 1].s) & mask;
            while (slots_[i] != 0) i = (i + 1) & mask;
            slots_[i] = v;
        }
    }
    const std::vector<Node>& nodes_;
    std::vector<uint32_t> slots_;
    size_t count_ = 0;
};

// Weighted A* under one rule set. Outside mode 0 a board is solved whatever the order of its
// tubes, so boards are kept sorted; in mode 0 each tube has its own goal and the order has to
// stay.
class Search {
  public:
    Search(int tubes, const SolverOptions& options, const State& goal)
        : n_(tubes), rules_(options.rules), canonical_(options.rules.Mode != 0), goal_(goal) {}

    // Sets what Bound measures against. Pours never change how many layers a colour has, so the
    // values hold for the whole search.
    void Prepare(const State& start) {
        const auto& info = InfoTable();
        need_.fill(0);
        goalBlocks_ = 0;
        if (canonical_) {
            std::array<int, kMaxColour + 1> count{};
            for (int i = 0; i < n_; ++i)
                for (int s = 0; s < kSlots; ++s) ++count[(start.t[i] >> (4 * s)) & 15];
            for (int c = 1; c <= kMaxColour; ++c) {
                // Tubes the colour fills, rounded up: 8 layers give (8 + 3) / 4 = 2.
                need_[c] = static_cast<uint8_t>((count[c] + kSlots - 1) / kSlots);
                goalBlocks_ += need_[c];
            }
        } else {
            for (int i = 0; i < n_; ++i) goalBlocks_ += info[goal_.t[i]].blocks;
        }
    }

    // Never more than the pours still needed, which is what makes the weight 1 search exact. A
    // pour can at best remove one block or give a missing colour its bottom, not gain on both.
    int Bound(const State& s) const {
        const auto& info = InfoTable();
        int blocks = 0;
        if (!canonical_) {
            int mismatched = 0;
            for (int i = 0; i < n_; ++i) {
                blocks += info[s.t[i]].blocks;
                mismatched += s.t[i] != goal_.t[i];
            }
            // A pour changes two tubes, so 3 mismatched tubes need at least 2 pours. The larger of
            // the two estimates is used.
            return std::max((mismatched + 1) / 2, blocks - goalBlocks_);
        }
        std::array<uint8_t, kMaxColour + 1> bottoms{};
        for (int i = 0; i < n_; ++i) {
            blocks += info[s.t[i]].blocks;
            ++bottoms[s.t[i] & 15];
        }
        int missing = 0;
        // Counts the tubes that still need a bottom layer of their colour. Example: two tubes of
        // 1, 2, 1, 2 have 8 blocks against 2 at the goal, and colour 2 lies at no bottom, so the
        // bound is 8 - 2 + 1 = 7.
        for (int c = 1; c <= kMaxColour; ++c) missing += std::max(0, need_[c] - bottoms[c]);
        return blocks - goalBlocks_ + missing;
    }

    bool IsGoal(const State& s) const {
        if (!canonical_) return s == goal_;
        const auto& info = InfoTable();
        for (int i = 0; i < n_; ++i)
            if (info[s.t[i]].len != 0 && (info[s.t[i]].len != kSlots || info[s.t[i]].blocks != 1))
                return false;
        return true;
    }

    // Sorts the codes in descending order, so boards that differ only in tube order become one
    // state and are searched once.
    void Canonicalize(State& s) const {
        if (!canonical_) return;
        // Insertion sort: after a pour only two tubes are out of place.
        for (int i = 1; i < n_; ++i) {
            const uint16_t v = s.t[i];
            int j = i - 1;
            while (j >= 0 && s.t[j] < v) {
                s.t[j + 1] = s.t[j];
                --j;
            }
            s.t[j + 1] = v;
        }
    }

    // Weighted A*: weight 1 is the optimal search. Returns the goal node or -1.
    struct Outcome {
        int64_t goal = -1;
        bool exhausted = false;  // no board left to expand
        size_t expanded = 0;
        // The largest value taken from the queue. At weight 1 no solution can have fewer pours
        // than this.
        int lowestOpenF = 0;
    };

    // Partial expansion: a board makes only the children whose value equals its own and goes back into the
    // queue with the next value among the rest. Most children of a board are never expanded, so they
    // are never hashed or stored.
    Outcome Run(const State& start, int weight, size_t budget) {
        nodes_.clear();
        Outcome out;
        VisitedSet visited(nodes_);
        using Entry = uint64_t;  // f:16 | (0xffff - g):16 | node:32, smallest first
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        // Storing 0xffff - g makes the deeper of two boards with equal F come out first. Entries
        // are not updated in place: a changed node is pushed again, and its old entry is dropped
        // when popped.
        auto push = [&](uint32_t index) {
            const Node& n = nodes_[index];
            open.push((static_cast<uint64_t>(n.F) << 48) | (static_cast<uint64_t>(0xffff - n.g) << 32) |
                      index);
        };
        size_t slot = 0;
        visited.Find(start, Hash(start), slot);
        nodes_.push_back(
            Node{start, 0, 0, static_cast<uint16_t>(weight * Bound(start)), 0, 0, 0, 0, 0, false});
        visited.Insert(slot, 0);
        push(0);

        const auto& info = InfoTable();
        while (!open.empty()) {
            const Entry e = open.top();
            open.pop();
            const uint32_t index = static_cast<uint32_t>(e & 0xffffffffu);
            const int g = 0xffff - static_cast<int>((e >> 32) & 0xffff);
            const int F = static_cast<int>(e >> 48);
            if (nodes_[index].g != g || nodes_[index].F != F) continue;  // superseded entry
            out.lowestOpenF = std::max(out.lowestOpenF, F);
            if (IsGoal(nodes_[index].s)) {
                out.goal = index;
                return out;
            }
            const bool first = !nodes_[index].expanded;
            if (first) {
                // Only a first expansion counts against the budget; a board that comes back for
                // its later children is free. The goal test comes earlier, so a solved board is
                // reported even with a budget of 0.
                if (out.expanded >= budget) return out;
                ++out.expanded;
                nodes_[index].expanded = true;
            }
            const int doneF = first ? -1 : nodes_[index].doneF;
            int nextF = std::numeric_limits<int>::max();
            // A copy, because adding children can reallocate nodes_ and leave a reference
            // dangling.
            const State s = nodes_[index].s;
            // The bound of a child differs from this board's only by the two tubes a pour touches.
            std::array<uint8_t, kMaxColour + 1> bottoms{};
            if (canonical_)
                for (int k = 0; k < n_; ++k) ++bottoms[s.t[k] & 15];
            const int h = canonical_ ? Bound(s) : 0;
            for (int i = 0; i < n_; ++i) {
                const uint16_t src = s.t[i];
                const TubeInfo si = info[src];
                if (si.len == 0) continue;
                if (canonical_ && i > 0 && s.t[i - 1] == src) continue;  // an equal tube already poured
                // Modes 0 and 1 pour a single layer, the others the whole top run.
                const int count = rules_.Mode < 2 ? 1 : si.run;
                for (int j = 0; j < n_; ++j) {
                    if (j == i) continue;
                    const uint16_t dst = s.t[j];
                    // Of several equal targets only the first is tried. When the left neighbour is
                    // the source itself it was never tried as a target, so this tube must not be
                    // skipped.
                    if (canonical_ && j > 0 && j - 1 != i && s.t[j - 1] == dst) continue;
                    const TubeInfo di = info[dst];
                    // An empty tube has top 0, so in mode 3 it is never a target.
                    if (rules_.Mode == 3 && di.top != si.top) continue;
                    if (rules_.checkmode && di.len != 0 && di.top != si.top) continue;
                    // Pours that would fit only in part are not made.
                    if (kSlots - di.len < count) continue;
                    // A whole one-colour tube into an empty one is the same board.
                    if (canonical_ && di.len == 0 && count == si.len) continue;
                    State next = s;
                    // Example: pouring 2 layers of 0x0221 onto 0x0002 keeps 1 slot, which leaves
                    // 0x0001, and adds 0x0220, which makes the target 0x0222.
                    const int keep = si.len - count;
                    next.t[i] = static_cast<uint16_t>(src & ((1u << (4 * keep)) - 1));
                    uint16_t add = 0;
                    for (int k = 0; k < count; ++k)
                        add = static_cast<uint16_t>(add | (si.top << (4 * (di.len + k))));
                    next.t[j] = static_cast<uint16_t>(dst | add);
                    int nh;
                    if (canonical_) {
                        const int c = si.top;
                        // Change in the number of missing bottoms, which only the poured colour
                        // can cause. Emptying the source costs a bottom if the colour had none to
                        // spare; filling an empty tube gains one if the colour is still short.
                        // Together with the blocks of the two tubes this gives what Bound would
                        // return.
                        int dm = 0;
                        int have = bottoms[c];
                        if (keep == 0 && have-- <= need_[c]) ++dm;
                        if (di.len == 0 && have < need_[c]) --dm;
                        nh = h + dm + info[next.t[i]].blocks + info[next.t[j]].blocks - si.blocks - di.blocks;
                    } else {
                        nh = Bound(next);
                    }
                    const int ng = g + 1;
                    const int nf = ng + weight * nh;
                    if (nf <= doneF) continue;  // made on an earlier visit
                    // Example: at F = 6 a child worth 6 is made now, while one worth 8 only sets
                    // nextF. The board is queued again at 8, and on that visit the children up to
                    // 6 are skipped.
                    if (nf > F) {
                        nextF = std::min(nextF, nf);
                        continue;
                    }
                    // Only children that are kept get sorted. The indices i and j and the codes
                    // src and dst still describe the parent's order.
                    Canonicalize(next);
                    const uint64_t hash = Hash(next);
                    const int64_t found = visited.Find(next, hash, slot);
                    if (found >= 0) {
                        Node& old = nodes_[found];
                        // An expanded board is not opened again. At weight 1 the bound drops by at
                        // most one per pour, so the first expansion already came by a shortest
                        // path; at weight 4 a longer path is acceptable.
                        if (old.expanded || old.g <= ng) continue;
                        old.g = static_cast<uint16_t>(ng);
                        old.F = static_cast<uint16_t>(nf);
                        old.parent = index;
                        old.fromCode = src;
                        old.toCode = dst;
                        old.from = static_cast<uint8_t>(i);
                        old.to = static_cast<uint8_t>(j);
                        push(static_cast<uint32_t>(found));
                        continue;
                    }
                    const uint32_t ni = static_cast<uint32_t>(nodes_.size());
                    nodes_.push_back(Node{next, index, static_cast<uint16_t>(ng), static_cast<uint16_t>(nf),
                                          0, src, dst, static_cast<uint8_t>(i), static_cast<uint8_t>(j),
                                          false});
                    visited.Insert(slot, ni);
                    push(ni);
                }
            }
            // Looked up again because the pushes above may have moved the nodes.
            Node& self = nodes_[index];
            self.doneF = static_cast<uint16_t>(F);
            // If no child was put off, the board is finished and does not return to the queue.
            if (nextF != std::numeric_limits<int>::max()) {
                self.F = static_cast<uint16_t>(nextF);
                push(index);
            }
        }
        // An empty queue means that every reachable board was expanded without meeting the goal,
        // which proves there is no solution at any weight.
        out.exhausted = true;
        return out;
    }

    // The pours from the start to `goal`, in the search's own terms.
    std::vector<const Node*> Path(int64_t goal) const {
        std::vector<const Node*> path;
        // Follows the parents back to node 0, which has no pour of its own, so a solved start
        // gives an empty path. The pointers last until the next Run clears the nodes.
        for (int64_t i = goal; i != 0; i = nodes_[i].parent) path.push_back(&nodes_[i]);
        std::reverse(path.begin(), path.end());
        return path;
    }

    bool canonical() const { return canonical_; }

  private:
    int n_;
    rules::RuleSet rules_;
    bool canonical_;
    State goal_;
    std::array<uint8_t, kMaxColour + 1> need_{};
    int goalBlocks_ = 0;
    std::vector<Node> nodes_;
};

// Expects four slots with values from 0 to 15; Solve runs CheckBoard first to ensure that.
uint16_t Pack(const std::vector<int32_t>& tube) {
    uint16_t code = 0;
    for (int s = 0; s < kSlots; ++s) code = static_cast<uint16_t>(code | (tube[s] << (4 * s)));
    return code;
}

// Returns an empty string for a usable board, otherwise the first problem found.
std::string CheckBoard(const Board& board, const char* what) {
    if (board.size() > static_cast<size_t>(kMaxTubes))
        return std::string(what) + " has more than " + std::to_string(kMaxTubes) + " tubes";
    for (size_t t = 0; t < board.size(); ++t) {
        const auto& tube = board[t];
        if (tube.size() != static_cast<size_t>(kSlots))
            return std::string(what) + " tube " + std::to_string(t) + " does not have " +
                   std::to_string(kSlots) + " slots";
        for (int s = 0; s < kSlots; ++s) {
            if (tube[s] < 0 || tube[s] > kMaxColour)
                return std::string(what) + " tube " + std::to_string(t) + " holds colour " +
                       std::to_string(tube[s]);
            // The tables take the first 0 as the end of the liquid, so 1, 0, 2, 0 would be read as
            // a single layer.
            if (s > 0 && tube[s] != 0 && tube[s - 1] == 0)
                return std::string(what) + " tube " + std::to_string(t) + " has a gap below a colour";
        }
    }
    return "";
}

}  // namespace

const char* ToString(SolveStatus status) {
    switch (status) {
        case SolveStatus::Optimal:
            return "optimal";
        case SolveStatus::Feasible:
            return "feasible";
        case SolveStatus::Unsolvable:
            return "unsolvable";
        case SolveStatus::BudgetExhausted:
            return "budget exhausted";
        case SolveStatus::InvalidInput:
            return "invalid input";
    }
    return "?";
}

// Returns false for a bad index, for a tube poured onto itself and for a pour the rules refuse,
// and true only when at least one layer moved.
bool ApplyPour(Board& board, Pour pour, rules::RuleSet rules) {
    const int n = static_cast<int>(board.size());
    if (pour.from < 0 || pour.to < 0 || pour.from >= n || pour.to >= n || pour.from == pour.to) return false;
    auto& src = board[pour.from];
    auto& dst = board[pour.to];
    if (!rules::CanPour(src, dst, rules)) return false;
    return rules::SendColor(src, dst, rules.Mode) > 0;
}

// Tubes past the end of require are checked against an empty list.
bool IsSolved(const Board& board, int mode, const Board& require) {
    for (size_t t = 0; t < board.size(); ++t) {
        const rules::Slots req = t < require.size() ? rules::Slots(require[t]) : rules::Slots();
        if (!rules::CheckComplete(board[t], req, mode)) return false;
    }
    return true;
}

// Stops at the first refused pour and leaves the earlier ones applied to the board.
bool Replay(Board& board, const std::vector<Pour>& moves, rules::RuleSet rules) {
    for (const auto& m : moves)
        if (!ApplyPour(board, m, rules)) return false;
    return true;
}

SolveResult Solve(const Board& board, const SolverOptions& options) {
    SolveResult result;
    if (auto why = CheckBoard(board, "the board"); !why.empty()) {
        result.error = why;
        return result;
    }
    const int n = static_cast<int>(board.size());
    const bool variant0 = options.rules.Mode == 0;
    State start, goal;
    for (int i = 0; i < n; ++i) start.t[i] = Pack(board[i]);
    if (variant0) {
        if (options.require.size() < board.size()) {
            result.error = "rule variant 0 needs a required entry per tube";
            return result;
        }
        // Entries beyond the number of tubes are ignored.
        const Board req(options.require.begin(), options.require.begin() + n);
        if (auto why = CheckBoard(req, "the required arrangement"); !why.empty()) {
            result.error = why;
            return result;
        }
        for (int i = 0; i < n; ++i) goal.t[i] = Pack(req[i]);
    } else {
        // All tubes full of one colour or empty: impossible unless every colour fills whole tubes.
        std::array<int, kMaxColour + 1> count{};
        for (const auto& tube : board)
            for (int32_t v : tube) ++count[v];
        for (int c = 1; c <= kMaxColour; ++c) {
            // Example: 6 layers of a colour leave 2 over, so the answer is known without a search.
            if (count[c] % kSlots != 0) {
                result.status = SolveStatus::Unsolvable;
                return result;
            }
        }
    }

    Search search(n, options, goal);
    // Sorting, preparing and bounding must happen in this order, since Bound reads what Prepare
    // sets.
    search.Canonicalize(start);
    search.Prepare(start);
    result.lowerBound = search.Bound(start);

    auto extract = [&](int64_t goalNode) {
        // Map the search's pours back onto the caller's tube order: equal tubes are interchangeable.
        Board work = board;
        std::vector<uint16_t> codes(n);
        for (int i = 0; i < n; ++i) codes[i] = Pack(work[i]);
        for (const Node* step : search.Path(goalNode)) {
            Pour p{step->from, step->to};
            if (search.canonical()) {
                // If no tube matches a code, the index stays -1 and ApplyPour refuses it before
                // codes is indexed.
                p.from = p.to = -1;
                for (int i = 0; i < n && p.from < 0; ++i)
                    if (codes[i] == step->fromCode) p.from = i;
                for (int j = 0; j < n && p.to < 0; ++j)
                    if (j != p.from && codes[j] == step->toCode) p.to = j;
            }
            // The replay checks the packed search against the shared rules; a disagreement becomes
            // an internal error instead of a wrong solution.
            if (!ApplyPour(work, p, options.rules)) return false;
            codes[p.from] = Pack(work[p.from]);
            codes[p.to] = Pack(work[p.to]);
            result.moves.push_back(p);
        }
        return IsSolved(work, options.rules.Mode, options.require);
    };

    auto optimal = search.Run(start, 1, options.nodeBudget);
    result.nodes = optimal.expanded;
    if (optimal.goal >= 0) {
        result.status = SolveStatus::Optimal;
        if (!extract(optimal.goal)) {
            result = SolveResult{SolveStatus::InvalidInput, {}, result.nodes, 0, "internal: replay failed"};
            return result;
        }
        // A proven solution is its own lower bound.
        result.lowerBound = static_cast<int>(result.moves.size());
        return result;
    }
    if (optimal.exhausted) {
        result.status = SolveStatus::Unsolvable;
        return result;
    }
    // Both values are valid lower bounds, so the higher one is kept for a result without a proof.
    result.lowerBound = std::max(result.lowerBound, optimal.lowestOpenF);

    // Out of budget for a proof: look for any solution, leaning hard on the bound.
    auto greedy = search.Run(start, 4, options.fallbackBudget);
    result.nodes += greedy.expanded;
    if (greedy.goal >= 0) {
        // These pours win the board but may not be the fewest, so lowerBound keeps the value from
        // the first pass.
        result.status = SolveStatus::Feasible;
        if (!extract(greedy.goal)) {
            result = SolveResult{SolveStatus::InvalidInput, {}, result.nodes, 0, "internal: replay failed"};
            return result;
        }
        return result;
    }
    // The second pass can also run out of boards, and that proves there is no solution just as the
    // first would.
    result.status = greedy.exhausted ? SolveStatus::Unsolvable : SolveStatus::BudgetExhausted;
    return result;
}

}  // namespace decant
