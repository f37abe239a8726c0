#pragma once

// The standard coroutine types. libc++ 13 (the web build's library) has them only in
// <experimental/coroutine>, which its compiler also reads coroutines through; they are
// named under std there as well, so the code has one spelling for both.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
