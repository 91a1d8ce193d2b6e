// platform/Enum.hpp — the enumeration class: the ranges a type counts out.
//
// `Enum<T>` gives `enumFromTo(x, y)` and `enumFromThenTo(x, y, z)` as lazy
// cursors: a cursor holds only where it stands and where it stops, so a range
// of any length costs nothing until it is walked, and walking it allocates
// nothing. `uncons()` gives the next element and the cursor after it, or
// nothing at the end.
//
//   auto c = platform::Enum<int>::enumFromTo(1, 3);
//   while (auto next = c.uncons()) { use(next->first); c = next->second; }   // 1 2 3
//
// Instances: the integer types (ranges stop at the bound without stepping
// past the type's largest or smallest value), `char32_t` (by code point),
// `bool`, and `double` / `float` with the served language's counting rule:
// elements x, x + 1, ... (x, x + d, x + 2d, ... for a step d) while they stay
// within the limit plus half a step.
// The integer types, `char32_t` and `bool` also step one value at a time and
// convert to and from `Int` codes (`std::int64_t`): `succ`, `pred`,
// `fromEnum`, `toEnum`, and count to their bound: `enumFrom(x)`,
// `enumFromThen(x, y)` (`IsEnumStep`). Stepping past an end or converting a
// code outside the type fails with a `platform::Error`:
//   "Enum.succ: the largest value has no successor"
//   "Enum.pred: the smallest value has no predecessor"
//   "Enum.succ{Bool}: True has no successor"
//   "Enum.pred{Bool}: False has no predecessor"
//   "Enum.toEnum: code out of range", "Enum.fromEnum: value out of Int's range"
// Thread-safety: cursors are plain values.
#pragma once

#include <platform/Bounded.hpp>
#include <platform/Error.hpp>

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

template <class T, class = void>
struct Enum;

template <class T>
concept IsEnum = requires(const T& x) {
  { Enum<T>::enumFromTo(x, x).uncons() };
  { Enum<T>::enumFromThenTo(x, x, x).uncons() };
};
/// An enumeration that also steps by one and converts to and from Int codes.
template <class T>
concept IsEnumStep = IsEnum<T> && requires(const T& x, std::int64_t n) {
  { Enum<T>::succ(x) } -> std::same_as<T>;
  { Enum<T>::pred(x) } -> std::same_as<T>;
  { Enum<T>::fromEnum(x) } -> std::same_as<std::int64_t>;
  { Enum<T>::toEnum(n) } -> std::same_as<T>;
  { Enum<T>::enumFrom(x).uncons() };
  { Enum<T>::enumFromThen(x, x).uncons() };
};

/// The cursor of a range over a type counted by a signed or unsigned word:
/// the next value, the distance to the last one in steps, and whether any is left.
template <class T>
class CountedCursor {
 public:
  CountedCursor() = default;
  CountedCursor(T next, std::uint64_t remaining, std::int64_t step, bool any)
      : next_(next), remaining_(remaining), step_(step), any_(any) {}
  std::optional<std::pair<T, CountedCursor>> uncons() const {
    if (!any_) return std::nullopt;
    CountedCursor rest = *this;
    if (remaining_ == 0) {
      rest.any_ = false;
    } else {
      rest.remaining_ = remaining_ - 1;
      rest.next_ = static_cast<T>(static_cast<std::uint64_t>(next_) + static_cast<std::uint64_t>(step_));
    }
    return std::pair<T, CountedCursor>(next_, rest);
  }

 private:
  T next_{};
  std::uint64_t remaining_ = 0;
  std::int64_t step_ = 1;
  bool any_ = false;
};

namespace detail {
/// The wide value of an integral (or character) value, keeping its order.
template <class T>
constexpr __int128 wide(T x) {
  if constexpr (std::is_same_v<T, char32_t>)
    return static_cast<__int128>(static_cast<std::uint32_t>(x));
  else
    return static_cast<__int128>(x);
}
template <class T>
CountedCursor<T> countedFromThenTo(T x, T y, T z) {
  __int128 a = wide(x), b = wide(y), c = wide(z);
  __int128 d = b - a;
  if (d >= 0 ? c < a : c > a) return {};
  if (d == 0) return CountedCursor<T>(x, ~std::uint64_t{0}, 0, true);  // x forever (up to 2^64 times)
  __int128 n = d > 0 ? (c - a) / d : (a - c) / -d;
  return CountedCursor<T>(x, static_cast<std::uint64_t>(n), static_cast<std::int64_t>(d), true);
}
}  // namespace detail

template <class T>
struct Enum<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= 8) ||
                                std::is_same_v<T, char32_t>>> {
  using Cursor = CountedCursor<T>;
  static Cursor enumFromTo(T x, T y) {
    if (detail::wide(x) > detail::wide(y)) return {};
    return Cursor(x, static_cast<std::uint64_t>(detail::wide(y) - detail::wide(x)), 1, true);
  }
  static Cursor enumFromThenTo(T x, T y, T z) { return detail::countedFromThenTo(x, y, z); }
  static T succ(T x) {
    if (x == Bounded<T>::maxBound()) raise("Enum.succ: the largest value has no successor");
    return static_cast<T>(x + 1);
  }
  static T pred(T x) {
    if (x == Bounded<T>::minBound()) raise("Enum.pred: the smallest value has no predecessor");
    return static_cast<T>(x - 1);
  }
  static std::int64_t fromEnum(T x) {
    if (detail::wide(x) > detail::wide(std::numeric_limits<std::int64_t>::max()))
      raise("Enum.fromEnum: value out of Int's range");
    return static_cast<std::int64_t>(x);
  }
  static T toEnum(std::int64_t n) {
    if (detail::wide(n) < detail::wide(Bounded<T>::minBound()) || detail::wide(n) > detail::wide(Bounded<T>::maxBound()))
      raise("Enum.toEnum: code out of range");
    return static_cast<T>(n);
  }
  /// x up to the largest value.
  static Cursor enumFrom(T x) { return enumFromTo(x, Bounded<T>::maxBound()); }
  /// x, y, ... up to the bound in the direction from x to y.
  static Cursor enumFromThen(T x, T y) {
    return enumFromThenTo(x, y, detail::wide(y) >= detail::wide(x) ? Bounded<T>::maxBound() : Bounded<T>::minBound());
  }
};

template <>
struct Enum<bool> {
  using Cursor = CountedCursor<std::uint8_t>;
  struct BoolCursor {
    Cursor c;
    std::optional<std::pair<bool, BoolCursor>> uncons() const {
      auto n = c.uncons();
      if (!n) return std::nullopt;
      return std::pair<bool, BoolCursor>(n->first != 0, BoolCursor{n->second});
    }
  };
  static BoolCursor enumFromTo(bool x, bool y) { return {Enum<std::uint8_t>::enumFromTo(x, y)}; }
  static BoolCursor enumFromThenTo(bool x, bool y, bool z) {
    return {Enum<std::uint8_t>::enumFromThenTo(x, y, z)};
  }
  static bool succ(bool x) {
    if (x) raise("Enum.succ{Bool}: True has no successor");
    return true;
  }
  static bool pred(bool x) {
    if (!x) raise("Enum.pred{Bool}: False has no predecessor");
    return false;
  }
  static std::int64_t fromEnum(bool x) { return x ? 1 : 0; }
  static bool toEnum(std::int64_t n) {
    if (n != 0 && n != 1) raise("Enum.toEnum: code out of range");
    return n == 1;
  }
  static BoolCursor enumFrom(bool x) { return enumFromTo(x, true); }
  static BoolCursor enumFromThen(bool x, bool y) { return enumFromThenTo(x, y, y >= x); }
};

/// The fractional cursor: element number k is start + k * step (computed
/// by counting, not by repeated addition), while it stays within the limit.
template <class T>
class FractionalCursor {
 public:
  FractionalCursor(T start, T step, T limit, std::int64_t k) : start_(start), step_(step), limit_(limit), k_(k) {}
  std::optional<std::pair<T, FractionalCursor>> uncons() const {
    T e = k_ == 0 ? start_ : start_ + static_cast<T>(k_) * step_;
    bool within = step_ >= 0 ? e <= limit_ : e >= limit_;
    if (!within) return std::nullopt;
    return std::pair<T, FractionalCursor>(e, FractionalCursor(start_, step_, limit_, k_ + 1));
  }

 private:
  T start_, step_, limit_;
  std::int64_t k_;
};

template <class T>
struct Enum<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  using Cursor = FractionalCursor<T>;
  static Cursor enumFromTo(T x, T y) { return Cursor(x, T(1), y + T(1) / T(2), 0); }
  static Cursor enumFromThenTo(T x, T y, T z) {
    T d = y - x;
    return Cursor(x, d, z + d / T(2), 0);
  }
};

}  // namespace platform
