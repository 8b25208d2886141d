#pragma once
// <coroutine>, or where the standard library (libc++ 13 of the browser build) still has it only
// as <experimental/coroutine>, the same names brought into std.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
