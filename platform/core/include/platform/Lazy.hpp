// platform/Lazy.hpp — opt-in laziness: a shared, memoised, thread-safe cell.
//
// The suite is strict; `Lazy<T>` is used only where a result depends on
// being computed on demand (knots, infinite structures, results built when
// first asked for). A cell holds a suspended computation, its value, or the
// exception the computation threw, which every later `force` throws again.
// Other threads that force a cell while it is being computed wait for the
// one result.
//
// A cell that needs its own value throws `platform::Error` with the text
// "<<loop>>" instead of deadlocking, also when the cycle runs through
// several threads (cell a's computation on one thread forces cell b while
// b's computation on another forces a): the thread whose wait would close
// the cycle gets the error, from the `force` that would have waited; the
// other threads of the cycle go on waiting and see whatever the cells they
// wait for end with (that error, unless it was caught).
//
//   platform::Lazy<int> x = platform::Lazy<int>::defer([] { return expensive(); });
//   int v = x.force();       // computed once
//   int w = platform::force(x);
//
// `deferRetrying` makes a cell for a computation that may be run again,
// such as a read of a value another thread provides: it keeps its first
// value but no exception (the next `force` runs it again), and each thread
// forcing it before it has a value runs the computation itself.
//
// Thread-safety: any number of threads may force one cell at once.
#pragma once

#include <platform_core/export.hpp>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

namespace detail {
[[noreturn]] PLATFORM_CORE_API void throwLazyLoop();

/// The thread computing something others may wait for: empty while nobody
/// computes it. Shared by the cells of `Lazy` and the suite's other
/// one-shot cells, so that a wait-for cycle through any of them is seen.
using Runner = std::atomic<std::thread::id>;

/// Registers that this thread is about to block until `runner`'s current
/// computation ends. False, with nothing registered, when that computation
/// waits (directly or through other threads) for this thread: the wait
/// would never end. Call `endWait` once the wait is over.
PLATFORM_CORE_API bool beginWait(const Runner& runner);
PLATFORM_CORE_API void endWait() noexcept;
}  // namespace detail

template <class T>
class Lazy {
 public:
  using value_type = T;

  /// An already evaluated cell.
  Lazy(T value) : c_(std::make_shared<Cell>()) {
    c_->value.emplace(std::move(value));
    c_->state.store(Done, std::memory_order_release);
  }
  /// A suspended computation, run at most once, on first `force`.
  template <class F>
  static Lazy defer(F&& f) {
    Lazy l;
    l.c_ = std::make_shared<Cell>();
    l.c_->thunk = std::function<T()>(std::forward<F>(f));
    return l;
  }

  /// A computation run by every forcing thread until one gives a value,
  /// which is kept; exceptions pass through and are not kept.
  template <class F>
  static Lazy deferRetrying(F&& f) {
    Lazy l = defer(std::forward<F>(f));
    l.c_->retrying = true;
    return l;
  }

  bool evaluated() const noexcept { return c_->state.load(std::memory_order_acquire) == Done; }
  /// True when both handles share one cell (identity, not contents).
  bool identical(const Lazy& o) const noexcept { return c_ == o.c_; }

  const T& force() const {
    Cell& c = *c_;
    if (c.state.load(std::memory_order_acquire) == Done) return *c.value;
    if (c.retrying) return forceRetrying(c);
    std::unique_lock lock(c.m);
    for (;;) {
      switch (c.state.load(std::memory_order_relaxed)) {
        case Done:
          return *c.value;
        case Failed:
          std::rethrow_exception(c.error);
        case Running: {
          if (!detail::beginWait(c.runner)) {
            lock.unlock();
            detail::throwLazyLoop();
          }
          c.cv.wait(lock);
          detail::endWait();
          continue;
        }
        case Suspended: {
          c.state.store(Running, std::memory_order_relaxed);
          c.runner.store(std::this_thread::get_id(), std::memory_order_release);
          auto thunk = std::move(c.thunk);
          lock.unlock();
          try {
            T v = thunk();
            lock.lock();
            c.value.emplace(std::move(v));
            c.state.store(Done, std::memory_order_release);
          } catch (...) {
            if (!lock.owns_lock()) lock.lock();
            c.error = std::current_exception();
            c.state.store(Failed, std::memory_order_release);
          }
          c.runner.store(std::thread::id{}, std::memory_order_release);
          c.cv.notify_all();
          continue;
        }
      }
    }
  }
  const T& operator*() const { return force(); }
  const T* operator->() const { return &force(); }

 private:
  Lazy() = default;
  enum State : int { Suspended, Running, Done, Failed };
  struct Cell {
    std::atomic<int> state{Suspended};
    std::mutex m;
    std::condition_variable cv;
    std::function<T()> thunk;
    std::optional<T> value;
    std::exception_ptr error;
    detail::Runner runner;
    bool retrying = false;
  };
  std::shared_ptr<Cell> c_;

  static const T& forceRetrying(Cell& c) {
    T v = c.thunk();  // never moved out nor changed once the cell is shared
    std::lock_guard lock(c.m);
    if (c.state.load(std::memory_order_relaxed) != Done) {
      c.value.emplace(std::move(v));
      c.state.store(Done, std::memory_order_release);
    }
    return *c.value;
  }
};

/// `force` evaluates a `Lazy` and is the identity on every other value;
/// value-strict interfaces call it before storing a value.
template <class T>
const T& force(const T& x) noexcept {
  return x;
}
template <class T>
const T& force(const Lazy<T>& x) {
  return x.force();
}

}  // namespace platform
