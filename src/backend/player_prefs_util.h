#pragma once
// The SDK's own saved values, apart from the game's progress: one property per key, read with its
// default when the key is missing, written straight to the store.
namespace decant {

class PlayerPrefsUtil {
  public:
    // "play_level", default 1: the level the ad facade and the key-chest room see. Nothing in the
    // game writes it.
    static int Level();
    static void Level(int value);
};

}  // namespace decant
