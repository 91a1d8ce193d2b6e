// platform/These.hpp — the lazy these-value: a value of A (`This`), a value
// of B (`That`), or one of each (`These`), the plain counterpart of golbar's
// strict these-value. Its binary form is in <platform/BinaryThese.hpp>
// (platform_binary).
//
//   platform::These<int, std::string> t = platform::TheseBoth(1, std::string("a"));
//   t.isThese();                       // true
//   *t.here();                         // 1
//   platform::These<int, int> u = platform::That(2);
//
// The builders `This(x)`, `That(y)` and `TheseBoth(x, y)` convert to every
// `These<A, B>` whose types accept the payloads (the type holds the name
// `These`, so the two-payload builder is `TheseBoth`). Constructors are
// ordered `This`, `That`, `These`, which `==` and `<=>` follow.
//
// Thread-safety: plain values; concurrent reads are safe.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>
#include <variant>

namespace platform {

template <class A>
struct ThisValue {
  A value;
};
template <class B>
struct ThatValue {
  B value;
};
template <class A, class B>
struct BothValue {
  A here;
  B there;
};
/// The `This` alternative of any `These` whose first type accepts x.
template <class A>
ThisValue<std::decay_t<A>> This(A&& x) {
  return {std::forward<A>(x)};
}
/// The `That` alternative of any `These` whose second type accepts y.
template <class B>
ThatValue<std::decay_t<B>> That(B&& y) {
  return {std::forward<B>(y)};
}
/// The `These` alternative: both payloads, the first first.
template <class A, class B>
BothValue<std::decay_t<A>, std::decay_t<B>> TheseBoth(A&& x, B&& y) {
  return {std::forward<A>(x), std::forward<B>(y)};
}

/// `These a b` with lazy fields (plain values in this strict suite).
template <class A, class B>
class These {
 public:
  using first_type = A;
  using second_type = B;
  template <class X>
  These(ThisValue<X> v) : v_(std::in_place_index<0>, std::move(v.value)) {}
  template <class Y>
  These(ThatValue<Y> v) : v_(std::in_place_index<1>, std::move(v.value)) {}
  template <class X, class Y>
  These(BothValue<X, Y> v) : v_(std::in_place_index<2>, std::pair<A, B>(std::move(v.here), std::move(v.there))) {}

  bool isThis() const noexcept { return v_.index() == 0; }
  bool isThat() const noexcept { return v_.index() == 1; }
  bool isThese() const noexcept { return v_.index() == 2; }
  /// The first-type payload (of `This` and `These`), or null.
  const A* here() const noexcept {
    if (auto* p = std::get_if<0>(&v_)) return p;
    if (auto* p = std::get_if<2>(&v_)) return &p->first;
    return nullptr;
  }
  /// The second-type payload (of `That` and `These`), or null.
  const B* there() const noexcept {
    if (auto* p = std::get_if<1>(&v_)) return p;
    if (auto* p = std::get_if<2>(&v_)) return &p->second;
    return nullptr;
  }

  friend bool operator==(const These&, const These&)
    requires std::equality_comparable<A> && std::equality_comparable<B> = default;
  friend auto operator<=>(const These& a, const These& b)
    requires std::three_way_comparable<std::variant<A, B, std::pair<A, B>>>
  {
    return a.v_ <=> b.v_;
  }

 private:
  std::variant<A, B, std::pair<A, B>> v_;
};

}  // namespace platform
