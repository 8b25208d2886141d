#pragma once
// What undo needs of a board, as plain values: a hash of every tube's layers (the trace prints it, so
// a run shows that an undo gave the board back exactly), the snapshot taken before each pour, and how
// many take-backs a level still gives for free.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "puzzle/solver.h"

namespace decant {

// FNV-1a over the tube count and each tube's slots, so boards that differ only in a tube's place
// hash apart (undo must give back the same tube order).
uint64_t BoardHash(const Board& board);
// Sixteen lower-case hex digits.
std::string HashText(uint64_t hash);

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
    void Clear();
    void Push(BoardSnapshot snapshot) { stack_.push_back(std::move(snapshot)); }
    // The last snapshot, removed; nothing when no pour is left to take back.
    std::optional<BoardSnapshot> Pop();
    bool Empty() const { return stack_.empty(); }
    size_t Size() const { return stack_.size(); }

    int used() const { return used_; }
    // True while the next take-back needs no video.
    bool NextIsFree() const { return used_ < kFreeUndos + bought_; }
    int FreeLeft() const { return kFreeUndos + bought_ - used_; }
    void Bought() { ++bought_; }
    void Used() { ++used_; }

  private:
    std::vector<BoardSnapshot> stack_;
    int used_ = 0;
    int bought_ = 0;
};

}  // namespace decant
