// platform/detail/CountedFn.hpp — a reference-counted object, its handle,
// and a value box and a shared function object built on them.
//
// `CountedFn<R(Args...)>` holds any callable in one small counted class of
// its own: a call through one virtual function and a destructor per
// callable type, where a `std::function` (and a `shared_ptr` around it)
// instantiates a manager, an invoker, clone and constructor helpers and a
// control block in every user. Copies share the one callable.
//
// A long chain of such functions capturing each other is released by one
// destructor call per link; chains that may grow without bound hold their
// links in `platform::Node`s instead (platform/detail/SharedFn.hpp).
#pragma once

#include <platform_core/export.hpp>

#include <atomic>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace platform::detail {

/// A reference-counted object, freed when its last handle goes.
class PLATFORM_CORE_API Counted {
 public:
  Counted() = default;
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  virtual ~Counted();
  void retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  void release() const noexcept;
  bool unique() const noexcept { return refs_.load(std::memory_order_acquire) == 1; }

 private:
  mutable std::atomic<std::int64_t> refs_{1};
};

/// The owning handle of a `Counted` object, which starts with one count.
template <class T>
class CountedRef {
 public:
  CountedRef() noexcept = default;
  explicit CountedRef(T* p) noexcept : p_(p) {}
  CountedRef(const CountedRef& o) noexcept : p_(o.p_) {
    if (p_) p_->retain();
  }
  CountedRef(CountedRef&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class U>
    requires std::convertible_to<U*, T*>
  CountedRef(CountedRef<U> o) noexcept : p_(o.release()) {}
  CountedRef& operator=(CountedRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~CountedRef() {
    if (p_) p_->release();
  }
  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  bool unique() const noexcept { return p_ && p_->unique(); }
  /// Gives up the reference without dropping it.
  T* release() noexcept { return std::exchange(p_, nullptr); }

 private:
  T* p_ = nullptr;
};

/// A value of some type in a counted box: one small class per value type.
struct Box : Counted {};
template <class A>
struct BoxOf final : Box {
  explicit BoxOf(A a) : value(std::move(a)) {}
  A value;
};
using BoxRef = CountedRef<const Box>;

template <class A>
BoxRef boxValue(A a) {
  return BoxRef(new BoxOf<A>(std::move(a)));
}
/// The value of a box known to hold an A.
template <class A>
const A& unboxValue(const BoxRef& v) noexcept {
  return static_cast<const BoxOf<A>&>(*v).value;
}
/// The boxed value: moved out when this is its only handle, else copied.
template <class A>
A takeValue(BoxRef&& v) {
  if (v.unique()) return std::move(const_cast<BoxOf<A>&>(static_cast<const BoxOf<A>&>(*v)).value);
  return unboxValue<A>(v);
}

/// The cell of a shared function, over the counted base that owns it: one
/// small class per callable type, a call through one virtual function and a
/// destructor. `CountedFn` keeps it in a `Counted`; `SharedFn`
/// (platform/detail/SharedFn.hpp) in a `Node`.
template <class Base, class R, class... Args>
struct FnCell : Base {
  virtual R call(Args... args) const = 0;
};
template <class Base, class F, class R, class... Args>
struct FnCellOf final : FnCell<Base, R, Args...> {
  template <class G>
  explicit FnCellOf(G&& g) : f(std::forward<G>(g)) {}
  R call(Args... args) const override {
    if constexpr (std::is_void_v<R>)
      f(std::forward<Args>(args)...);
    else
      return f(std::forward<Args>(args)...);
  }
  mutable F f;  // called as a std::function calls it: through a const handle
};

/// A shared function object: copies share the one callable.
template <class Sig>
class CountedFn;
template <class R, class... Args>
class CountedFn<R(Args...)> {
 public:
  CountedFn() noexcept = default;
  template <class F>
    requires(!std::same_as<std::decay_t<F>, CountedFn>)
  CountedFn(F&& f) : p_(new FnCellOf<Counted, std::decay_t<F>, R, Args...>(std::forward<F>(f))) {}
  R operator()(Args... args) const { return p_->call(std::forward<Args>(args)...); }
  explicit operator bool() const noexcept { return bool(p_); }

 private:
  CountedRef<const FnCell<Counted, R, Args...>> p_;
};

}  // namespace platform::detail
