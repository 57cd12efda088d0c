#pragma once

// The coroutine library under one name. Emscripten's libc++ (clang 14) has
// only the pre-standard <experimental/coroutine>; its types match the standard
// ones member for member, so the routines are written once against `coro::`.
#if __has_include(<coroutine>)
#include <coroutine>
namespace lapout::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace lapout::coro
#else
#include <experimental/coroutine>
namespace lapout::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace lapout::coro
#endif
