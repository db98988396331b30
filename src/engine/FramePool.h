#pragma once

#include <cstddef>

namespace lumora {

// Recycles the memory of sequence frames: a sequence started every payment or every tween would otherwise
// cost a heap allocation each time. Blocks are kept per size class on free lists of the calling thread;
// sizes past the largest class go straight to the heap. Memory freed on another thread than the one that
// took it simply joins that thread's lists.
class FramePool {
 public:
  static constexpr size_t kGranule = 64;
  static constexpr size_t kClasses = 16;  // up to 1 KiB

  static void* Allocate(size_t size);
  static void Free(void* block, size_t size) noexcept;

  // Blocks waiting on this thread's lists, for tests.
  static size_t IdleBlocks();
};

}  // namespace lumora
