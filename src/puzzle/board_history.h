#pragma once
// What undo needs of a board, as plain values: a hash of every tube's layers (the trace prints it, so
// a run shows that an undo gave the board back exactly), the snapshot taken before each pour, and how
// many take-backs a level still gives for free.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "puzzle/solver.h"

namespace decant {

// FNV-1a over the tube count and each tube's slots, so boards that differ only in a tube's place
// hash apart (undo must give back the same tube order).
uint64_t BoardHash(const Board& board);
// Sixteen lower-case hex digits.
std::string HashText(uint64_t hash);
// The same 16 hex digits into a buffer of the caller's (no allocation); returns the text.
std::string_view HashText(uint64_t hash, char (&text)[17]);

// The board as it stood before one pour: every tube's layers and the rest that a pour changes.
struct BoardSnapshot {
    Board board;
    std::vector<std::string> complete;  // the completed-tube records
    std::vector<int> ticks;             // the tick's icon per board tube, -1 hidden
    std::vector<int> requireTicks;      // the same for the required tubes
    int stepTut = 0;
    int pours = 0;  // the pours made before this one: an undo takes the pour off the count
    bool handShown = false;
    glm::vec3 handAt{0.f};
};

// Five take-backs per level are free; each rewarded video buys one more.
inline constexpr int kFreeUndos = 5;

class UndoHistory {
  public:
    // Forgets the snapshots and the counts; the slots keep their storage for the next level.
    void Clear();
    // Readies slots for `depth` pours of a board of `tubes` tubes of `layers` layers, so that the
    // pours of a level fill storage taken at its load instead of allocating while they play.
    void Prepare(size_t depth, size_t tubes, size_t layers);
    // The slot of the next snapshot, already counted as pushed, its board sized to `tubes` tubes;
    // every vector in it holds what an earlier snapshot left (the caller overwrites all of it).
    BoardSnapshot& PushSlot(size_t tubes);
    void Push(const BoardSnapshot& snapshot);
    // The last snapshot, removed; null when no pour is left to take back. It stays valid until the
    // next push, Prepare or Clear.
    const BoardSnapshot* Pop();
    bool Empty() const { return size_ == 0; }
    size_t Size() const { return size_; }

    int used() const { return used_; }
    // True while the next take-back needs no video.
    bool NextIsFree() const { return used_ < kFreeUndos + bought_; }
    int FreeLeft() const { return kFreeUndos + bought_ - used_; }
    void Bought() { ++bought_; }
    void Used() { ++used_; }

  private:
    void SizeBoard(Board& board, size_t tubes);

    // slots_[0, size_) are the snapshots, oldest first; the rest wait for reuse.
    std::vector<BoardSnapshot> slots_;
    size_t size_ = 0;
    // Tubes a slot gave up when a board had fewer (the extra tube comes and goes with the level).
    std::vector<std::vector<int32_t>> spareTubes_;
    int used_ = 0;
    int bought_ = 0;
};

}  // namespace decant
