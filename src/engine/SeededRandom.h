#pragma once

#include <cstdint>

namespace lumora {

// A tiny generator (SplitMix64) for effects: the same seed gives the same show on every platform, which
// the standard distributions do not promise.
class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed = 0x1F0E5EEDull) : state_(seed) {}

  uint64_t NextU64() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 to 1, both ends included.
  float Value() {
    constexpr float kMax = static_cast<float>((1u << 24) - 1u);
    return static_cast<float>(NextU64() >> 40) / kMax;
  }
  // min to max, both ends included.
  float Range(float min, float max) { return min + (max - min) * Value(); }

 private:
  uint64_t state_;
};

}  // namespace lumora
