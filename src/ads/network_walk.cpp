/*
 * Picks the order in which ad networks are asked and runs load walks over it, one answer at a
 * time.
 */
#include "ads/network_walk.h"

#include <memory>

namespace decant {

// With sizes 3 and 2 and rotation index 4, the walk starts at 4 % 3 = 1 and gives rotation 1, 2,
// 0, then fallback 0, 1. An empty rotation starts in the fallback list, which also avoids a modulo
// by zero.
NetworkWalk NetworkWalk::Over(size_t rotationSize, size_t fallbackSize, size_t rotationIndex) {
    NetworkWalk w;
    w.rotationSize_ = rotationSize;
    w.fallbackSize_ = fallbackSize;
    w.inFallback_ = rotationSize == 0;
    w.index_ = w.inFallback_ ? 0 : rotationIndex % rotationSize;
    w.budget_ = w.inFallback_ ? fallbackSize : rotationSize;
    return w;
}

std::optional<NetworkWalk::Pick> NetworkWalk::Next() {
    // A loop, not a single check: if the fallback list is empty too, the second pass ends the
    // walk.
    while (budget_ == 0) {
        if (inFallback_) return std::nullopt;
        inFallback_ = true;
        index_ = 0;
        budget_ = fallbackSize_;
    }
    const Pick pick{.fallback = inFallback_, .index = index_};
    index_ = (index_ + 1) % (inFallback_ ? fallbackSize_ : rotationSize_);
    --budget_;
    return pick;
}

WalkMove MoveOn(AdKind kind, AD_State answer) {
    if (kind == AdKind::Full) return answer == AD_LOAD_OK ? WalkMove::Filled : WalkMove::Next;
    return answer == AD_LOAD_FAIL ? WalkMove::Next : WalkMove::Done;
}

namespace {

void Step(const std::shared_ptr<LoadWalkDef>& walk) {
    if (!walk->current()) return;
    const std::optional<NetworkWalk::Pick> pick = walk->cursor.Next();
    if (!pick) {
        if (walk->exhausted) walk->exhausted();
        return;
    }
    // The answer holds the walk alive until it comes. An answer inside the call recurses into
    // Step, at most one level per network.
    walk->ask(*pick, [walk](AD_State answer) {
        // Checked again, because a newer request may have taken over while the network was
        // loading.
        if (!walk->current()) return;
        switch (MoveOn(walk->kind, answer)) {
            case WalkMove::Filled:
                if (walk->filled) walk->filled();
                return;
            case WalkMove::Next:
                Step(walk);
                return;
            case WalkMove::Done:
                return;
        }
    });
}

}  // namespace

void RunLoadWalk(LoadWalkDef def) {
    Step(std::make_shared<LoadWalkDef>(std::move(def)));
}

}  // namespace decant
