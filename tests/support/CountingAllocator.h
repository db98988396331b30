#pragma once

// A binary linked with lumora_counting_allocator replaces the global operator new with one that counts
// while asked to: how the tests and the bench prove that steady play allocates nothing.
namespace lumora::test {

// Told of each allocation made while counting is on. It runs inside operator new, so it must not allocate
// (or must switch counting off around what does).
using AllocationObserver = void (*)();

void SetAllocationCounting(bool on);
bool AllocationCounting();
long CountedAllocations();
void ResetCountedAllocations();
// Null restores plain counting.
void SetAllocationObserver(AllocationObserver observer);

// Counts what a stretch of code allocates, from construction to Stop (or destruction).
class AllocationCount {
 public:
  AllocationCount();
  ~AllocationCount();
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;
  long Stop();
};

}  // namespace lumora::test
