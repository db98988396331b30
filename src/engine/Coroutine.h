#pragma once

// Some standard libraries still ship coroutines only under <experimental/coroutine>; the engine names them
// through lumora::coro either way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace lumora::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace lumora::coro
#else
#include <experimental/coroutine>
namespace lumora::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace lumora::coro
#endif
