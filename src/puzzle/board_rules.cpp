/*
 * Decides which pours are allowed, carries them out and tells when a tube is complete, on bare
 * colour arrays with no state of its own. CanPour builds on CheckFill, which measures the source's
 * run with GetFillCount and the target's room with FreeSlots. SendColor uses the same two measures
 * but compares no colours, so a caller that wants the rules kept must ask CanPour first.
 */
#include "puzzle/board_rules.h"

#include <algorithm>

namespace decant::rules {

int GetLength(Slots tube) {
    for (int s = static_cast<int>(tube.size()) - 1; s >= 0; --s)
        if (tube[s] != 0) return s + 1;
    return 0;
}

int GetLastItem(Slots tube) {
    for (int s = static_cast<int>(tube.size()) - 1; s >= 0; --s)
        if (tube[s] != 0) return tube[s];
    return 0;
}

// Scans from the top, skipping empty slots, until the colour changes. For {1, 2, 2, 0} variant 2
// gives count 2 and index 1, while variant 1 stops at once with count 1 and index 2. An empty tube
// gives {0, 0}.
FillCount GetFillCount(Slots tube, int mode) {
    const int top = GetLastItem(tube);
    FillCount run{0, 0};
    for (int s = static_cast<int>(tube.size()) - 1; s >= 0; --s) {
        if (tube[s] == 0) continue;
        if (tube[s] != top) break;
        ++run.count;
        run.index = s;
        if (mode < 2) break;
    }
    return run;
}

bool IsNone(Slots tube) {
    return std::all_of(tube.begin(), tube.end(), [](int32_t v) { return v == 0; });
}

int FreeSlots(Slots tube) {
    return static_cast<int>(std::count(tube.begin(), tube.end(), 0));
}

bool CheckFill(Slots src, Slots dst, RuleSet rules) {
    const int count = GetFillCount(src, rules.Mode).count;
    if (rules.checkmode) {
        if (count == 0) return false;
        const int dstTop = GetLastItem(dst);
        if (dstTop != 0 && dstTop != GetLastItem(src)) return false;
    }
    return FreeSlots(dst) >= count;
}

bool Mode3Refuses(Slots src, Slots dst) {
    return !IsNone(src) && GetLastItem(dst) != GetLastItem(src);
}

bool CanPour(Slots src, Slots dst, RuleSet rules) {
    if (rules.Mode == 3 && Mode3Refuses(src, dst)) return false;
    return CheckFill(src, dst, rules);
}

bool CheckComplete(Slots tube, Slots require, int mode) {
    if (mode != 0) {
        return std::all_of(tube.begin(), tube.end(), [&](int32_t v) { return v == tube[0]; });
    }
    if (require.size() < tube.size()) return false;
    return std::equal(tube.begin(), tube.end(), require.begin());
}

int SendColor(MutableSlots src, MutableSlots dst, int mode) {
    if (src.data() == dst.data()) return 0;
    const int colour = GetLastItem(src);
    if (colour == 0) return 0;
    // With {1, 2, 2, 2} onto {2, 2, 0, 0} under variant 2 the run is 3 and the room 2, so 2 layers
    // move and src keeps {1, 2, 0, 0}.
    const int moved = std::min(GetFillCount(src, mode).count, FreeSlots(dst));
    if (moved == 0) return 0;
    // Take the top `moved` layers of the run, highest first, so a partial pour leaves the lower ones.
    int left = moved;
    for (int s = static_cast<int>(src.size()) - 1; s >= 0 && left > 0; --s) {
        if (src[s] == 0) continue;
        src[s] = 0;
        --left;
    }
    left = moved;
    for (size_t s = 0; s < dst.size() && left > 0; ++s) {
        if (dst[s] != 0) continue;
        dst[s] = colour;
        --left;
    }
    return moved;
}

}  // namespace decant::rules
