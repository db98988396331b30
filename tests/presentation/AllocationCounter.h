#pragma once

#include <cstddef>

namespace lumora::test {

// Heap allocations made through operator new since the program started. Counting replaces the global
// operator new, which the address sanitizer wants for itself, so it is off in sanitizer builds.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCountsAllocations = false;
#else
inline constexpr bool kCountsAllocations = true;
#endif

size_t AllocationCount();

}  // namespace lumora::test
