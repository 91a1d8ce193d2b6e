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
// A cell is a `platform::Node`: the last handle's release frees it through
// the nodes' work list, so a long chain of cells (each computation or value
// holding the cell before) is freed one cell after another. A computation
// is freed once it has run; a retrying cell keeps it.
//
// Thread-safety: any number of threads may force one cell at once.
#pragma once

#include <platform/Node.hpp>
#include <platform_core/export.hpp>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>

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

/// The cell behind a `Lazy`, whatever its value type: its state and the
/// evaluation, compiled once in the library. A node, so that a cell whose
/// value or computation holds further cells frees them through the nodes'
/// work list, not by nested destructors.
class PLATFORM_CORE_API LazyBase : public Node {
 public:
  enum State : int { Suspended, Running, Done, Failed };
  bool done() const noexcept { return state_.load(std::memory_order_acquire) == Done; }
  /// Evaluates the cell (or waits for the thread evaluating it), leaving it
  /// Done, or throws what the computation threw.
  void evaluate();

 protected:
  explicit LazyBase(State s, bool retrying = false) noexcept : state_(s), retrying_(retrying) {}
  ~LazyBase() override;
  /// Runs the computation and stores its value through `store`.
  virtual void compute();
  /// Destroys the computation once it has run.
  virtual void dropThunk() noexcept;
  /// For the value stores of retrying cells.
  std::mutex& mutex() noexcept { return m_; }

  std::atomic<int> state_;
  const bool retrying_;

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::exception_ptr error_;
  Runner runner_;
};

/// The value part of a cell: one small class per value type.
template <class T>
class LazyCell : public LazyBase {
 public:
  /// An evaluated cell.
  explicit LazyCell(T value) : LazyBase(Done), value_(std::move(value)) {}
  ~LazyCell() override {
    if (state_.load(std::memory_order_relaxed) == Done) value_.~T();
  }
  const T& value() const noexcept { return value_; }

 protected:
  struct Suspend {
    bool retrying;
  };
  explicit LazyCell(Suspend s) noexcept : LazyBase(Suspended, s.retrying) {}
  /// Keeps the computed value: the evaluating thread's own, or for a
  /// retrying cell the first to arrive.
  void store(T&& v) {
    if (!retrying_) {
      ::new (static_cast<void*>(&value_)) T(std::move(v));
      return;
    }
    std::lock_guard lock(mutex());
    if (state_.load(std::memory_order_relaxed) != Done) {
      ::new (static_cast<void*>(&value_)) T(std::move(v));
      state_.store(Done, std::memory_order_release);
    }
  }

 private:
  union {
    T value_;  // alive once Done
  };
};

/// A suspended computation stored in its cell: one small class per
/// computation type (its run, its clean-up and its destructor).
template <class T, class F>
class LazyCellOf final : public LazyCell<T> {
 public:
  template <class G>
  LazyCellOf(G&& g, bool retrying) : LazyCell<T>(typename LazyCell<T>::Suspend{retrying}), f_(std::forward<G>(g)) {}
  ~LazyCellOf() override {
    if (live_) f_.~F();
  }

 private:
  void compute() override { this->store(f_()); }
  void dropThunk() noexcept override {
    f_.~F();
    live_ = false;
  }
  union {
    F f_;  // alive until run (kept for good by a retrying cell)
  };
  bool live_ = true;
};
}  // namespace detail

template <class T>
class Lazy {
 public:
  using value_type = T;

  /// An already evaluated cell.
  Lazy(T value) : c_(new detail::LazyCell<T>(std::move(value))) {}
  /// A suspended computation, run at most once, on first `force`.
  template <class F>
  static Lazy defer(F&& f) {
    return Lazy(new detail::LazyCellOf<T, std::decay_t<F>>(std::forward<F>(f), false), Adopt{});
  }

  /// A computation run by every forcing thread until one gives a value,
  /// which is kept; exceptions pass through and are not kept.
  template <class F>
  static Lazy deferRetrying(F&& f) {
    return Lazy(new detail::LazyCellOf<T, std::decay_t<F>>(std::forward<F>(f), true), Adopt{});
  }

  bool evaluated() const noexcept { return c_->done(); }
  /// True when both handles share one cell (identity, not contents).
  bool identical(const Lazy& o) const noexcept { return c_ == o.c_; }

  const T& force() const {
    if (!c_->done()) c_->evaluate();
    return static_cast<const detail::LazyCell<T>&>(*c_).value();
  }
  const T& operator*() const { return force(); }
  const T* operator->() const { return &force(); }

 private:
  struct Adopt {};
  Lazy(detail::LazyCell<T>* c, Adopt) noexcept : c_(c) {}
  Ref<detail::LazyBase> c_;  // one handle type for every value type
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
