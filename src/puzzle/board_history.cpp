#include "puzzle/board_history.h"

#include <cstdio>

namespace decant {

uint64_t BoardHash(const Board& board) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](uint64_t v) {
        for (int b = 0; b < 4; ++b) {
            h ^= (v >> (8 * b)) & 0xff;
            h *= 0x100000001b3ull;
        }
    };
    mix(board.size());
    for (const auto& tube : board) {
        mix(tube.size());
        for (int32_t v : tube) mix(static_cast<uint32_t>(v));
    }
    return h;
}

std::string_view HashText(uint64_t hash, char (&text)[17]) {
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return {text, 16};
}

std::string HashText(uint64_t hash) {
    char text[17];
    return std::string(HashText(hash, text));
}

void UndoHistory::Clear() {
    size_ = 0;
    used_ = 0;
    bought_ = 0;
}

void UndoHistory::SizeBoard(Board& board, size_t tubes) {
    while (board.size() > tubes) {
        spareTubes_.push_back(std::move(board.back()));
        board.pop_back();
    }
    while (board.size() < tubes) {
        if (spareTubes_.empty()) {
            board.emplace_back();
            continue;
        }
        board.push_back(std::move(spareTubes_.back()));
        spareTubes_.pop_back();
    }
}

void UndoHistory::Prepare(size_t depth, size_t tubes, size_t layers) {
    if (slots_.size() < depth) slots_.resize(depth);
    for (size_t k = size_; k < slots_.size(); ++k) {
        BoardSnapshot& s = slots_[k];
        // Room for the extra tube a level may take.
        if (s.board.capacity() < tubes + 1) s.board.reserve(tubes + 1);
        SizeBoard(s.board, tubes);
        for (auto& tube : s.board)
            if (tube.capacity() < layers) tube.reserve(layers);
        if (s.ticks.capacity() < tubes + 1) s.ticks.reserve(tubes + 1);
        if (s.requireTicks.capacity() < tubes + 1) s.requireTicks.reserve(tubes + 1);
        // A complete tube is recorded again at each pour's end: the records outgrow the tubes.
        if (s.complete.capacity() < 4 * (tubes + 1)) s.complete.reserve(4 * (tubes + 1));
    }
    // One spare tube per slot, for the extra tube; and room to take back what boards give up.
    while (spareTubes_.size() < slots_.size()) spareTubes_.emplace_back();
    for (auto& tube : spareTubes_)
        if (tube.capacity() < layers) tube.reserve(layers);
    if (spareTubes_.capacity() < spareTubes_.size() + slots_.size())
        spareTubes_.reserve(spareTubes_.size() + slots_.size());
}

BoardSnapshot& UndoHistory::PushSlot(size_t tubes) {
    if (size_ == slots_.size()) slots_.emplace_back();
    BoardSnapshot& s = slots_[size_++];
    SizeBoard(s.board, tubes);
    return s;
}

void UndoHistory::Push(const BoardSnapshot& snapshot) {
    BoardSnapshot& s = PushSlot(snapshot.board.size());
    // Copy-assignment keeps the slot's storage wherever it is big enough.
    s = snapshot;
}

const BoardSnapshot* UndoHistory::Pop() {
    if (size_ == 0) return nullptr;
    return &slots_[--size_];
}

}  // namespace decant
