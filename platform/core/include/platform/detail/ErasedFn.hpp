// platform/detail/ErasedFn.hpp — an owning erased function that keeps a
// small callable in place.
//
// `ErasedFn<R(Args...)>` holds a callable of at most two pointers whose
// bytes may be copied (a lambda capturing nothing, references or a few
// pointers) in the object itself, called through one function per callable
// type; any other callable goes to the counted cell of CountedFn.hpp (a call
// through one virtual function and a destructor), shared by the copies. So a
// user's lambda costs its constructor and one call function, where a
// `std::function` instantiates a manager, an invoker, clone and constructor
// helpers per lambda type. Copies are a byte copy or one count.
//
// Calling an empty function throws `platform::Error` ("empty function called").
// Thread-safety: as the callable; a
// cell's count is atomic.
#pragma once

#include <platform/Error.hpp>
#include <platform/detail/CountedFn.hpp>

#include <concepts>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace platform::detail {

template <class Sig>
class ErasedFn;
template <class R, class... Args>
class ErasedFn<R(Args...)> {
  static constexpr std::size_t kInPlace = 2 * sizeof(void*);
  template <class F>
  static constexpr bool kFitsInPlace =
      sizeof(F) <= kInPlace && alignof(F) <= alignof(void*) && std::is_trivially_copyable_v<F>;
  using Cell = FnCell<Counted, R, Args...>;

 public:
  ErasedFn() noexcept = default;
  template <class F>
    requires(!std::same_as<F, ErasedFn> && std::is_invocable_r_v<R, F&, Args...>)
  ErasedFn(F f) {
    if constexpr (kFitsInPlace<F>) {
      ::new (static_cast<void*>(bytes_)) F(f);
      call_ = &callInPlace<F>;
    } else {
      cell_ = CountedRef<const Cell>(new FnCellOf<Counted, F, R, Args...>(std::move(f)));
      call_ = &callCell;
    }
  }
  R operator()(Args... args) const {
    if (call_ == nullptr) [[unlikely]]
      platform::raise("empty function called");
    return call_(*this, std::forward<Args>(args)...);
  }
  explicit operator bool() const noexcept { return call_ != nullptr; }

 private:
  template <class F>
  static R callInPlace(const ErasedFn& self, Args... args) {
    // called as a std::function calls it: through a const handle
    F& f = *std::launder(reinterpret_cast<F*>(self.bytes_));
    if constexpr (std::is_void_v<R>)
      f(std::forward<Args>(args)...);
    else
      return f(std::forward<Args>(args)...);
  }
  static R callCell(const ErasedFn& self, Args... args) { return self.cell_->call(std::forward<Args>(args)...); }

  alignas(void*) mutable unsigned char bytes_[kInPlace] = {};
  R (*call_)(const ErasedFn&, Args...) = nullptr;
  CountedRef<const Cell> cell_;
};

}  // namespace platform::detail
