#pragma once
// The coroutine support the routines use, from <coroutine> where the
// standard library has it and from <experimental/coroutine> where only that
// is there (the web build's older libc++).
#if __has_include(<coroutine>)
#include <coroutine>
namespace pg::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace pg::co
#else
#include <experimental/coroutine>
namespace pg::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace pg::co
#endif
