#pragma once
// How many liquid colours the game knows. The level files, the verifier and the game's colour list all
// count from here, so a level can never name a colour the board cannot draw.

namespace decant {

inline constexpr int kColourCount = 12;

// Colour values in a tube slot: 0 is empty, 1..kColourCount a colour.
inline constexpr int kEmptySlot = 0;
inline constexpr bool IsColourValue(int value) {
    return value >= 1 && value <= kColourCount;
}

}  // namespace decant
