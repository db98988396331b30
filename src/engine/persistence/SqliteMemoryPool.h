#pragma once

#include <cstddef>

namespace lumora {

// SQLite's own allocations, kept on free lists by size once freed. The preference store writes through on
// every money change, and each write has SQLite build and drop a few small buffers; this build of SQLite
// has no lookaside, so without the pool every write reaches the heap. The pool sits in front of whatever
// allocator SQLite had, and hands blocks past its largest class straight to that allocator.
class SqliteMemoryPool {
 public:
  static constexpr size_t kGranule = 16;
  static constexpr size_t kLargestPooled = 4096;

  // Must run before SQLite initialises (before the first connection opens); later calls answer whether
  // the pool is in place. Safe to call more than once.
  static bool Install();
  static bool Installed();
  // Freed blocks waiting for reuse, for tests.
  static size_t IdleBlocks();
};

}  // namespace lumora
