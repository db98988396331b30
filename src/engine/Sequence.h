#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/Coroutine.h"
#include "engine/Time.h"

namespace lumora {

namespace detail {
// Sequence frames come from the engine's frame pool (FramePool.h), so starting one in steady play does
// not reach the heap.
void* AllocateSequenceFrame(std::size_t size);
void FreeSequenceFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

// What a suspended sequence is waiting for, written by the awaiter it suspended on. The scene copies it
// after each run and checks it once per tick; a sequence is only ever resumed by the scene, never by the
// code that started it.
enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, Predicate, EndOfFrame, Child };

struct WaitState {
  WaitKind kind = WaitKind::None;
  uint64_t frame = 0;     // the frame in which the wait began
  double deadline = 0.0;  // scaled or real time, by kind
  bool (*test)(void*) = nullptr;
  void* context = nullptr;
};

// A timed sequence: a C++20 coroutine that returns Sequence and waits with co_await NextFrame(),
// WaitSeconds(s), WaitRealtime(s), WaitUntil(f), WaitWhile(f), EndOfFrame() or another Sequence.
// An exception ends the sequence with an error line; one inside an awaited sequence is thrown again at
// the co_await that awaited it, where the awaiting sequence may catch it.
class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    WaitState wait;
    coro::coroutine_handle<promise_type> child;
    coro::coroutine_handle<promise_type> parent;
    std::exception_ptr error;  // of an awaited sequence, for the one that awaited it

    static void* operator new(std::size_t size) { return detail::AllocateSequenceFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      detail::FreeSequenceFrame(frame, size);
    }

    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
        // A finished child hands control straight back to the sequence that awaited it.
        auto parent = h.promise().parent;
        if (parent) {
          parent.promise().child = {};
          parent.promise().wait.kind = WaitKind::None;
          return parent;
        }
        return coro::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a sequence runs it as part of the awaiting one, to its end.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept {
      parent.promise().child = child;
      parent.promise().wait = WaitState{WaitKind::Child, Time::frameCount()};
      child.promise().parent = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().error)
        std::rethrow_exception(std::exchange(child.promise().error, nullptr));
    }
  };
  ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{handle_}; }
  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
struct SimpleAwaiter {
  WaitKind kind;
  double deadline = 0.0;
  bool await_ready() const noexcept { return false; }
  // Field by field: copying a whole WaitState through the frame stalls on every resume.
  void await_suspend(Sequence::Handle h) noexcept {
    WaitState& w = h.promise().wait;
    w.kind = kind;
    w.frame = Time::frameCount();
    w.deadline = deadline;
  }
  void await_resume() const noexcept {}
};

template <class F, bool kWhile>
struct PredicateAwaiter {
  F predicate;
  std::exception_ptr error;
  // The scene calls this outside the sequence; a throwing condition resumes it to throw there.
  static bool Test(void* self) {
    auto* me = static_cast<PredicateAwaiter*>(self);
    try {
      return static_cast<bool>(me->predicate()) != kWhile;
    } catch (...) {
      me->error = std::current_exception();
      return true;
    }
  }
  bool await_ready() { return Test(this); }
  void await_suspend(Sequence::Handle h) noexcept {
    WaitState& w = h.promise().wait;
    w.kind = WaitKind::Predicate;
    w.frame = Time::frameCount();
    w.test = &Test;
    w.context = this;
  }
  void await_resume() const {
    if (error) std::rethrow_exception(error);
  }
};
}  // namespace detail

inline detail::SimpleAwaiter NextFrame() {
  return {WaitKind::NextFrame};
}
inline detail::SimpleAwaiter EndOfFrame() {
  return {WaitKind::EndOfFrame};
}
// Seconds of scaled game time; resumes no earlier than the next frame.
inline detail::SimpleAwaiter WaitSeconds(double seconds) {
  return {WaitKind::ScaledSeconds, Time::time() + seconds};
}
inline detail::SimpleAwaiter WaitRealtime(double seconds) {
  return {WaitKind::RealSeconds, Time::unscaledTime() + seconds};
}
// Checked once per frame from the next frame on; a condition already true does not suspend.
template <class F>
detail::PredicateAwaiter<F, false> WaitUntil(F predicate) {
  return {std::move(predicate)};
}
template <class F>
detail::PredicateAwaiter<F, true> WaitWhile(F predicate) {
  return {std::move(predicate)};
}

// Identifies a started sequence; stopping one that already ended is a no-op.
using SequenceId = uint64_t;

}  // namespace lumora
