#pragma once
// The pour rules on plain colour arrays: one span is one tube's slots, slot 0 at the bottom, 0 empty.
// The Tube component, the move controller and the solver all ask these functions, so the board and the
// solver can never disagree about what a pour does.
#include <cstdint>
#include <span>

namespace decant::rules {

using Slots = std::span<const int32_t>;
using MutableSlots = std::span<int32_t>;

// Index of the highest non-zero slot + 1; 0 when empty.
int GetLength(Slots tube);
// Colour of the highest non-zero slot; 0 when empty.
int GetLastItem(Slots tube);

// The top run: `count` layers of the top colour, `index` the slot of its lowest layer. Below rule variant 2
// the run is a single layer.
struct FillCount {
    int index;
    int count;
};
FillCount GetFillCount(Slots tube, int mode);

bool IsNone(Slots tube);
// Zero slots anywhere in the tube.
int FreeSlots(Slots tube);

// `checkmode` true is new mode (same colour or empty target), false classic (any colour on any colour).
// `Mode` is the rule variant 0..3.
struct RuleSet {
    bool checkmode = true;
    int Mode = 2;
};

// May src pour its top run into dst: the whole run must fit; new mode also needs a matching or empty top.
bool CheckFill(Slots src, Slots dst, RuleSet rules);
// Rule variant 3 refuses a target whose top colour differs from a non-empty source's (an empty target too).
bool Mode3Refuses(Slots src, Slots dst);
// Levels up to this number accept any pour: 2 under rule variant 0, else 1.
inline constexpr int FreePourLimit(int mode) {
    return mode == 0 ? 2 : 1;
}
// The full rule of a pour above the free-pour limit: CheckFill and, under variant 3, Mode3Refuses.
bool CanPour(Slots src, Slots dst, RuleSet rules);

// Rule variant != 0: every slot equals slot 0 (full of one colour, or empty). Variant 0: equals `require`
// slot by slot (a shorter `require` never matches).
bool CheckComplete(Slots tube, Slots require, int mode);

// Moves the top run of src onto dst, as many layers as dst has room for; the rest stays in src, so no
// liquid is lost on a free pour. Returns the layers moved: 0 when src is dst, src is empty or dst is full.
int SendColor(MutableSlots src, MutableSlots dst, int mode);

}  // namespace decant::rules
