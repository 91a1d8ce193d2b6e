// platform/Threads.hpp — whether the process runs more than one thread.
//
// Shared counts and claims are atomic, but while the process has a single
// thread they may be read and written plainly: the flag is the C library's
// own, which turns false before a second thread starts, and only the one
// thread can start it, so no other thread can be in the middle of a step.
// The standard library's shared owners make the same test.
//
//   std::atomic<std::uint32_t> holders{1};
//   platform::countUp(holders);                 // a plain add with one thread
//   if (platform::countDown(holders)) free();   // true when it was the last
//
// Thread-safety: safe from any thread. A true result holds until the
// calling thread itself starts another one; take it once per step, not
// across a call that may start a thread.
#pragma once

#include <atomic>
#include <ext/atomicity.h>

namespace platform {

/// True while the process has one thread.
inline bool singleThreaded() noexcept { return __gnu_cxx::__is_single_threaded(); }

/// One more on the count `n` (relaxed: the new holder got its value from an existing one).
template <class N>
inline void countUp(std::atomic<N>& n, bool single = singleThreaded()) noexcept {
  if (single)
    n.store(n.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  else
    n.fetch_add(1, std::memory_order_relaxed);
}

/// One fewer on the count `n`; true when it was the last, and then every
/// other holder's writes are seen.
template <class N>
inline bool countDown(std::atomic<N>& n, bool single = singleThreaded()) noexcept {
  if (single) {
    const N v = n.load(std::memory_order_relaxed);
    n.store(v - 1, std::memory_order_relaxed);
    return v == 1;
  }
  return n.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

/// Moves `n` from `expected` to `desired` if it holds `expected`, as one step.
template <class N>
inline bool claim(std::atomic<N>& n, N expected, N desired, bool single = singleThreaded()) noexcept {
  if (single) {
    if (n.load(std::memory_order_relaxed) != expected) return false;
    n.store(desired, std::memory_order_relaxed);
    return true;
  }
  return n.compare_exchange_strong(expected, desired, std::memory_order_acq_rel);
}

}  // namespace platform
