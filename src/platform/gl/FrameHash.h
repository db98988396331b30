#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lumora {

constexpr uint64_t kFrameHashSeed = 1469598103934665603ull;

// A cheap fingerprint of drawn data, word by word (FNV-1a over 32-bit words): what tells a still picture
// from a moving one, and an unchanged object from a changed one.
inline uint64_t HashWords(uint64_t h, const void* data, size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i + 4 <= bytes; i += 4) {
    uint32_t w;
    std::memcpy(&w, p + i, 4);
    h = (h ^ w) * 1099511628211ull;
  }
  return h;
}

}  // namespace lumora
