/*
 * Counts heap allocations by replacing the global operator new and delete with versions built on
 * malloc and free.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace lumora::test {
namespace {
std::atomic<size_t> allocations{0};
}  // namespace

size_t AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}

}  // namespace lumora::test

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
  lumora::test::allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like running out of memory, so a zero size asks
  // for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#endif
