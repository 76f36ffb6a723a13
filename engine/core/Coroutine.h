#pragma once
// The one place the coroutine header is included: toolchains without <coroutine> still ship
// the experimental one.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
   // Clang calls the experimental namespace deprecated at the first co_await or co_return of each
   // source file, not at this include, so a push and pop here would not reach it: the warning is
   // off for the rest of the file, as this toolchain has no other coroutines to offer.
#if defined(__clang__)
#if __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#endif
#endif
