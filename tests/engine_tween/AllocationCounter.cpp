#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Counts heap allocations for the steady-frame test. The address sanitizer needs operator new for
// itself, so the counter is compiled out under it and the test skips.
namespace lumora::tweentest {
std::atomic<size_t> allocations{0};
}  // namespace lumora::tweentest

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
  lumora::tweentest::allocations.fetch_add(1, std::memory_order_relaxed);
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
