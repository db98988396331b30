/*
 * Supplies pooled memory for sequence frames and routes an exception escaping a sequence body to
 * its awaiting parent, or else to the log.
 */
#include "engine/Sequence.h"

#include <exception>
#include <string>

#include "engine/FramePool.h"
#include "engine/Log.h"

namespace lumora {

void* detail::AllocateSequenceFrame(std::size_t size) {
  return FramePool::Allocate(size);
}

void detail::FreeSequenceFrame(void* frame, std::size_t size) noexcept {
  FramePool::Free(frame, size);
}

void Sequence::promise_type::unhandled_exception() {
  if (parent) {
    // ChildAwaiter::await_resume rethrows this after final_suspend has resumed the parent.
    error = std::current_exception();
    return;
  }
  // A fault inside one sequence ends that sequence, not the game.
  try {
    // An exception_ptr cannot be inspected directly, so rethrowing lets the handlers reach what().
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("sequence ended by an exception: ") + e.what());
  } catch (...) {
    Log::Error("sequence ended by an unknown exception");
  }
}

}  // namespace lumora
