// platform/Lazy.hpp — opt-in laziness: a shared, memoised, thread-safe cell.
//
// The suite is strict; `Lazy<T>` is used only where a result depends on
// being computed on demand (knots, infinite structures, results built when
// first asked for). A cell holds a suspended computation, its value, or the
// exception the computation threw, which every later `force` throws again.
// Forcing a cell from inside its own computation throws `platform::Error`
// with the text "<<loop>>" instead of deadlocking. Other threads that force
// a cell while it is being computed wait for the one result.
//
//   platform::Lazy<int> x = platform::Lazy<int>::defer([] { return expensive(); });
//   int v = x.force();       // computed once
//   int w = platform::force(x);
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
}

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

  bool evaluated() const noexcept { return c_->state.load(std::memory_order_acquire) == Done; }

  const T& force() const {
    Cell& c = *c_;
    if (c.state.load(std::memory_order_acquire) == Done) return *c.value;
    std::unique_lock lock(c.m);
    for (;;) {
      switch (c.state.load(std::memory_order_relaxed)) {
        case Done:
          return *c.value;
        case Failed:
          std::rethrow_exception(c.error);
        case Running:
          if (c.runner == std::this_thread::get_id()) {
            lock.unlock();
            detail::throwLazyLoop();
          }
          c.cv.wait(lock);
          continue;
        case Suspended: {
          c.state.store(Running, std::memory_order_relaxed);
          c.runner = std::this_thread::get_id();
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
          c.runner = {};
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
    std::thread::id runner;
  };
  std::shared_ptr<Cell> c_;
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
