// platform/Values.hpp — the small value types every library of the suite shares.
//
//   Unit                the one-value type `()`
//   Ordering            LT, EQ, GT in that order
//   NonEmpty<T>         a first element and a (possibly empty) list of further ones,
//                       the tail a SharedVector: copies and suffixes share its array
//   Either<L, R>        a left or a right value (`Left` / `Right` build one)
//   maxOf / minOf       `max`/`min` with the served language's tie rule
//
//   platform::Either<std::string, int> r = platform::Right(3);
//   if (r.isRight()) use(r.right());
//
// Thread-safety: all types are plain values; concurrent reads are safe.
#pragma once

#include <platform/SharedVector.hpp>

#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// The unit type `()`.
struct Unit {
  friend constexpr bool operator==(Unit, Unit) noexcept { return true; }
  friend constexpr std::strong_ordering operator<=>(Unit, Unit) noexcept {
    return std::strong_ordering::equal;
  }
};
inline constexpr Unit unit{};

/// `Ordering`, constructors in declaration order.
enum class Ordering : std::uint8_t { LT, EQ, GT };

/// Turns a C++ three-way result into an `Ordering`.
template <class C>
constexpr Ordering toOrdering(C c) noexcept {
  return c < 0 ? Ordering::LT : c > 0 ? Ordering::GT : Ordering::EQ;
}

/// Compares two values with `<=>` and gives the `Ordering`.
template <class T>
constexpr Ordering compare(const T& a, const T& b) {
  return toOrdering(a <=> b);
}

/// `max` as the served language defines it: on a tie the second argument.
template <class T>
constexpr const T& maxOf(const T& a, const T& b) {
  return (a <=> b) > 0 ? a : b;
}
/// `min` as the served language defines it: on a tie the first argument.
template <class T>
constexpr const T& minOf(const T& a, const T& b) {
  return (a <=> b) > 0 ? b : a;
}

/// A non-empty list: `head` then `tail`. The tail has std::vector's
/// interface; a copy of the list, and `suffix(i)`, share its array, and a
/// change through one of them copies it first (platform/SharedVector.hpp).
template <class T>
struct NonEmpty {
  T head;
  SharedVector<T> tail;

  /// The list from position i on (0 < i < size()), sharing this one's
  /// elements: O(1) (a copy of them where the tail has handed out a writable
  /// reference, which keeps its array its own).
  NonEmpty suffix(std::size_t i) const { return {tail[i - 1], tail.slice(i)}; }

  std::size_t size() const noexcept { return 1 + tail.size(); }
  const T& operator[](std::size_t i) const { return i == 0 ? head : tail[i - 1]; }
  std::vector<T> toVector() const {
    std::vector<T> v;
    v.reserve(size());
    v.push_back(head);
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
  }
  friend bool operator==(const NonEmpty&, const NonEmpty&) = default;
  friend auto operator<=>(const NonEmpty& a, const NonEmpty& b)
    requires std::three_way_comparable<T>
  {
    if (auto c = a.head <=> b.head; c != 0) return c;
    return a.tail <=> b.tail;
  }
};

template <class L>
struct LeftValue {
  L value;
};
template <class R>
struct RightValue {
  R value;
};
/// Builds the left alternative of any `Either` whose left type accepts it.
template <class L>
LeftValue<std::decay_t<L>> Left(L&& v) {
  return {std::forward<L>(v)};
}
/// Builds the right alternative of any `Either` whose right type accepts it.
template <class R>
RightValue<std::decay_t<R>> Right(R&& v) {
  return {std::forward<R>(v)};
}

/// `Either L R`: `Left` orders before `Right`.
template <class L, class R>
class Either {
 public:
  template <class X>
  Either(LeftValue<X> l) : v_(std::in_place_index<0>, std::move(l.value)) {}
  template <class X>
  Either(RightValue<X> r) : v_(std::in_place_index<1>, std::move(r.value)) {}

  bool isLeft() const noexcept { return v_.index() == 0; }
  bool isRight() const noexcept { return v_.index() == 1; }
  const L& left() const { return std::get<0>(v_); }
  const R& right() const { return std::get<1>(v_); }
  L& left() { return std::get<0>(v_); }
  R& right() { return std::get<1>(v_); }

  /// Applies `onLeft` or `onRight`, whichever alternative is held.
  template <class FL, class FR>
  decltype(auto) either(FL&& onLeft, FR&& onRight) const {
    return isLeft() ? std::forward<FL>(onLeft)(left()) : std::forward<FR>(onRight)(right());
  }

  friend bool operator==(const Either&, const Either&)
    requires std::equality_comparable<L> && std::equality_comparable<R> = default;
  friend auto operator<=>(const Either& a, const Either& b)
    requires std::three_way_comparable<std::variant<L, R>>
  {
    return a.v_ <=> b.v_;
  }

 private:
  std::variant<L, R> v_;
};

}  // namespace platform
