/*
 * Replaces the program's global operator new and delete with versions built on malloc and free
 * that can count allocations. The forms of new all end in Allocate, which reports to Note before
 * it asks for memory, and Note counts only while the switch is on. The switch, the total and the
 * observer are shared by the whole process, so allocations from other threads count too.
 * AllocationCount scopes must not overlap: a second one zeroes the total and, on ending, turns
 * counting off for the first.
 */
#include "support/CountingAllocator.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace lumora::test {
namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<AllocationObserver> observer{nullptr};

// Runs inside operator new, so nothing here may allocate. The observer is told after the total has
// gone up.
void Note() {
  if (!counting.load(std::memory_order_relaxed)) return;
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (AllocationObserver tell = observer.load(std::memory_order_relaxed)) tell();
}

}  // namespace

void SetAllocationCounting(bool on) {
  counting = on;
}
bool AllocationCounting() {
  return counting;
}
long CountedAllocations() {
  return allocations;
}
void ResetCountedAllocations() {
  allocations = 0;
}
void SetAllocationObserver(AllocationObserver tell) {
  observer = tell;
}

AllocationCount::AllocationCount() {
  allocations = 0;
  counting = true;
}
AllocationCount::~AllocationCount() {
  counting = false;
}
// Counting goes off before the total is read, so what the caller allocates afterwards is left out.
long AllocationCount::Stop() {
  counting = false;
  return allocations;
}

}  // namespace lumora::test

namespace {

void* Allocate(std::size_t size, std::size_t alignment = 0) {
  lumora::test::Note();
  // malloc may answer a request for 0 bytes with null, which would be taken for failure below,
  // while new must return a real pointer.
  if (size == 0) size = 1;
  // The size is rounded up to a multiple of the alignment for aligned_alloc: 100 bytes at 64
  // become 128.
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

// A failed request has already been counted, since Note runs first.
void* AllocateNoThrow(std::size_t size, std::size_t alignment = 0) noexcept {
  try {
    return Allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t n) {
  return Allocate(n);
}
void* operator new[](std::size_t n) {
  return Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return Allocate(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(n);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(n, static_cast<std::size_t>(a));
}
// Memory from malloc and from aligned_alloc is released by free alike, so the forms of delete can
// ignore size and alignment.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
