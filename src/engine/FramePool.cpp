#include "engine/FramePool.h"

#include <array>
#include <new>

namespace lumora {
namespace {

struct FreeBlock {
  FreeBlock* next;
};

// Handed back to the heap when the thread ends, so no tool reports the idle blocks as lost.
struct FreeLists {
  std::array<FreeBlock*, FramePool::kClasses> heads{};
  size_t idle = 0;
  bool closed = false;  // frames freed by static destructors after this thread's lists went

  ~FreeLists() {
    closed = true;
    for (FreeBlock*& head : heads) {
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(static_cast<void*>(head));
        head = next;
      }
    }
  }
};

thread_local FreeLists lists;

size_t ClassOf(size_t size) {
  return size == 0 ? 0 : (size - 1) / FramePool::kGranule;
}

}  // namespace

void* FramePool::Allocate(size_t size) {
  const size_t c = ClassOf(size);
  if (c >= kClasses || lists.closed) return ::operator new(size);
  if (FreeBlock* block = lists.heads[c]) {
    lists.heads[c] = block->next;
    --lists.idle;
    return block;
  }
  return ::operator new((c + 1) * kGranule);
}

void FramePool::Free(void* block, size_t size) noexcept {
  if (!block) return;
  const size_t c = ClassOf(size);
  if (c >= kClasses || lists.closed) {
    ::operator delete(block);
    return;
  }
  auto* free = static_cast<FreeBlock*>(block);
  free->next = lists.heads[c];
  lists.heads[c] = free;
  ++lists.idle;
}

size_t FramePool::IdleBlocks() {
  return lists.idle;
}

}  // namespace lumora
