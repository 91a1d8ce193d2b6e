// platform/Deep.hpp — recursive walks that keep a flat call stack.
//
// A `Deep<T>` is a computation of a `T` written as a coroutine: it calls
// other such computations with `co_await` where plain code would recurse.
// Each call's frame is on the heap, and `run()` drives them from an explicit
// stack of suspended frames, so a walk 1,000,000 levels deep runs in
// constant call depth on any thread. A computation whose result is already
// known (`Deep<T>(value)`) has no frame at all.
//
//   platform::Deep<int> depth(const Tree& t) {
//     if (!t.child) co_return 1;
//     int d = co_await depth(*t.child);
//     co_return d + 1;
//   }
//   int d = depth(tree).run();
//
// A computation starts when it is awaited or run, once. An exception thrown
// in a frame reaches the frame that awaits it (and `run()`'s caller), as in
// plain calls. Arguments taken by reference must outlive the computation.
//
// Thread-safety: a computation runs on the thread that runs it; distinct
// computations may run on any threads at once.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace detail {

/// The frames of one run: the one on top is the one to resume.
struct DeepStack {
  std::vector<std::coroutine_handle<>> frames;
};

struct DeepPromiseBase {
  DeepStack* stack = nullptr;
  std::exception_ptr error;
  std::suspend_always initial_suspend() const noexcept { return {}; }
  std::suspend_always final_suspend() const noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Deep {
 public:
  using value_type = T;
  struct promise_type : detail::DeepPromiseBase {
    std::optional<T> value;
    Deep get_return_object() noexcept { return Deep(std::coroutine_handle<promise_type>::from_promise(*this)); }
    template <class U>
    void return_value(U&& v) {
      value.emplace(std::forward<U>(v));
    }
  };

  /// A computation that gives `v` at once.
  Deep(T v) : ready_(std::move(v)) {}
  Deep(Deep&& o) noexcept : h_(std::exchange(o.h_, nullptr)), ready_(std::move(o.ready_)) {}
  Deep& operator=(Deep&&) = delete;
  ~Deep() {
    if (h_) h_.destroy();
  }

  bool await_ready() const noexcept { return !h_; }
  /// Puts this frame above the awaiting one on the awaiting run's stack.
  template <class P>
  void await_suspend(std::coroutine_handle<P> awaiting) {
    detail::DeepStack* s = awaiting.promise().stack;
    h_.promise().stack = s;
    s->frames.push_back(h_);
  }
  T await_resume() {
    if (!h_) return std::move(*ready_);
    auto& p = h_.promise();
    if (p.error) std::rethrow_exception(p.error);
    return std::move(*p.value);
  }

  /// Runs the computation to its end and gives its result.
  T run() && {
    if (!h_) return std::move(*ready_);
    detail::DeepStack s;
    h_.promise().stack = &s;
    s.frames.push_back(h_);
    while (!s.frames.empty()) {
      const std::coroutine_handle<> top = s.frames.back();
      top.resume();
      if (top.done()) s.frames.pop_back();
    }
    return await_resume();
  }

 private:
  explicit Deep(std::coroutine_handle<promise_type> h) noexcept : h_(h) {}
  std::coroutine_handle<promise_type> h_;
  std::optional<T> ready_;
};

}  // namespace platform
