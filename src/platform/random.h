#pragma once
// The engine's random generator: integers with the upper bound excluded, reals with both bounds
// included. Seedable so that headless runs and tests repeat exactly.
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    static void Seed(uint64_t seed) { Engine().seed(seed); }
    // min inclusive, max exclusive; returns min when max <= min.
    static int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(Engine());
    }
    // min and max both inclusive.
    static float Range(float min, float max) {
        if (max <= min) return min;
        float v = std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.f))(Engine());
        return v > max ? max : v;
    }
    static float value() { return Range(0.f, 1.f); }

  private:
    static std::mt19937_64& Engine() {
        static std::mt19937_64 e(0x5eedu);
        return e;
    }
};

}  // namespace engine
