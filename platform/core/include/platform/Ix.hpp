// platform/Ix.hpp — the index class: types whose values can number the
// slots of an array.
//
// `Ix<T>` maps a bounds pair (lower, upper), both inclusive, and an index
// to a zero-based offset. It is given for the integral types, characters
// (char32_t), bool, Unit, std::pair and std::tuple of index types (row-major:
// the last component varies fastest).
//
//   platform::rangeSize(std::pair{1, 10});                        // 10
//   platform::index(std::pair{std::pair{0, 0}, std::pair{2, 3}},
//                   std::pair{1, 2});                              // 1*4 + 2 = 6
//   platform::range(std::pair{'a', 'c'}) ...                       // a, b, c
//
// A type becomes an index type by specialising `Ix<T>` with
//   static std::vector<T> range(const T& l, const T& u);
//   static bool inRange(const T& l, const T& u, const T& i);
//   static std::int64_t unsafeIndex(const T& l, const T& u, const T& i);  // i in range
//   static std::int64_t rangeSize(const T& l, const T& u);
// `index` checks `inRange` first. Sizes are exact: a range with more
// indices than a signed 64-bit integer holds raises
// "Ix: range size does not fit in Int" instead of wrapping around, and an
// index outside its bounds raises "Ix: index out of range".
//
// Thread-safety: pure functions.
#pragma once

#include <platform/Error.hpp>
#include <platform/Values.hpp>

#include <concepts>
#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

template <class T, class = void>
struct Ix;  // specialise for each index type

template <class T>
concept IxType = requires(const T& l, const T& u, const T& i) {
  { Ix<T>::rangeSize(l, u) } -> std::same_as<std::int64_t>;
  { Ix<T>::unsafeIndex(l, u, i) } -> std::same_as<std::int64_t>;
  { Ix<T>::inRange(l, u, i) } -> std::same_as<bool>;
  { Ix<T>::range(l, u) } -> std::same_as<std::vector<T>>;
};

namespace ix_detail {
[[noreturn]] inline void sizeOverflow() { raise("Ix: range size does not fit in Int"); }
[[noreturn]] inline void outOfRange() { raise("Ix: index out of range"); }

/// a * b for non-negative sizes, failing when the product leaves Int.
inline std::int64_t mulSize(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) sizeOverflow();
  return r;
}

inline std::int64_t addSize(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) sizeOverflow();
  return r;
}

template <class T>
concept Enumerable =
    (std::is_integral_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
     !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t>);
}  // namespace ix_detail

/// Integral types, char32_t and bool: consecutive values.
template <class T>
struct Ix<T, std::enable_if_t<ix_detail::Enumerable<T>>> {
  using U = std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>;
  // Distance u - l for l <= u, exact in 64 unsigned bits.
  static std::uint64_t distance(T l, T u) noexcept {
    return static_cast<std::uint64_t>(static_cast<U>(u)) - static_cast<std::uint64_t>(static_cast<U>(l));
  }
  static bool inRange(T l, T u, T i) noexcept { return l <= i && i <= u; }
  static std::int64_t unsafeIndex(T l, T, T i) {
    const std::uint64_t d = distance(l, i);
    if (d > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) ix_detail::sizeOverflow();
    return static_cast<std::int64_t>(d);
  }
  static std::int64_t rangeSize(T l, T u) {
    if (u < l) return 0;
    const std::uint64_t d = distance(l, u);
    if (d >= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) ix_detail::sizeOverflow();
    return static_cast<std::int64_t>(d) + 1;
  }
  static std::vector<T> range(T l, T u) {
    std::vector<T> out;
    if (u < l) return out;
    out.reserve(static_cast<std::size_t>(rangeSize(l, u)));
    for (T i = l;; i = static_cast<T>(i + 1)) {
      out.push_back(i);
      if (i == u) break;
    }
    return out;
  }
};

template <>
struct Ix<Unit> {
  static bool inRange(Unit, Unit, Unit) noexcept { return true; }
  static std::int64_t unsafeIndex(Unit, Unit, Unit) noexcept { return 0; }
  static std::int64_t rangeSize(Unit, Unit) noexcept { return 1; }
  static std::vector<Unit> range(Unit, Unit) { return {Unit{}}; }
};

namespace ix_detail {
// Tuples of index types, row-major. Works for std::pair and std::tuple alike.
template <class Tup, std::size_t... K>
struct TupleIx {
  static bool inRange(const Tup& l, const Tup& u, const Tup& i) {
    return (Ix<std::tuple_element_t<K, Tup>>::inRange(std::get<K>(l), std::get<K>(u), std::get<K>(i)) && ...);
  }
  static std::int64_t rangeSize(const Tup& l, const Tup& u) {
    // An empty component empties the whole range, whatever the others'
    // product would be, so the sizes are all known before multiplying.
    const std::int64_t sizes[] = {Ix<std::tuple_element_t<K, Tup>>::rangeSize(std::get<K>(l), std::get<K>(u))...};
    for (std::int64_t s : sizes)
      if (s == 0) return 0;
    std::int64_t r = 1;
    for (std::int64_t s : sizes) r = mulSize(r, s);
    return r;
  }
  static std::int64_t unsafeIndex(const Tup& l, const Tup& u, const Tup& i) {
    std::int64_t r = 0;
    // r = r * size_k + index_k, component by component, checked like rangeSize.
    ((r = addSize(mulSize(r, Ix<std::tuple_element_t<K, Tup>>::rangeSize(std::get<K>(l), std::get<K>(u))),
                  Ix<std::tuple_element_t<K, Tup>>::unsafeIndex(std::get<K>(l), std::get<K>(u), std::get<K>(i)))),
     ...);
    return r;
  }
  static std::vector<Tup> range(const Tup& l, const Tup& u) {
    std::vector<Tup> out;
    const std::int64_t n = rangeSize(l, u);
    if (n == 0) return out;
    out.reserve(static_cast<std::size_t>(n));
    auto parts = std::make_tuple(Ix<std::tuple_element_t<K, Tup>>::range(std::get<K>(l), std::get<K>(u))...);
    constexpr std::size_t D = sizeof...(K);
    std::size_t pos[D] = {};
    for (;;) {
      out.push_back(Tup{std::get<K>(parts)[pos[K]]...});
      // Advance the odometer, last component fastest.
      std::size_t d = D;
      const std::size_t sizes[D] = {std::get<K>(parts).size()...};
      while (d > 0) {
        --d;
        if (++pos[d] < sizes[d]) break;
        pos[d] = 0;
        if (d == 0) return out;
      }
    }
  }
};
template <class Tup, class Seq>
struct TupleIxOf;
template <class Tup, std::size_t... K>
struct TupleIxOf<Tup, std::index_sequence<K...>> {
  using type = TupleIx<Tup, K...>;
};
}  // namespace ix_detail

template <class A, class B>
struct Ix<std::pair<A, B>> : ix_detail::TupleIx<std::pair<A, B>, 0, 1> {};
template <class... Ts>
  requires(sizeof...(Ts) >= 1)
struct Ix<std::tuple<Ts...>>
    : ix_detail::TupleIxOf<std::tuple<Ts...>, std::index_sequence_for<Ts...>>::type {};

/// Bounds of an array: (lower, upper), both inclusive.
template <class T>
using Bounds = std::pair<T, T>;

template <class T>
std::vector<T> range(const Bounds<T>& b) {
  return Ix<T>::range(b.first, b.second);
}
template <class T>
bool inRange(const Bounds<T>& b, const T& i) {
  return Ix<T>::inRange(b.first, b.second, i);
}
/// The offset of `i` within `b`; raises "Ix: index out of range" outside it.
template <class T>
std::int64_t index(const Bounds<T>& b, const T& i) {
  if (!Ix<T>::inRange(b.first, b.second, i)) ix_detail::outOfRange();
  return Ix<T>::unsafeIndex(b.first, b.second, i);
}
template <class T>
std::int64_t rangeSize(const Bounds<T>& b) {
  return Ix<T>::rangeSize(b.first, b.second);
}

}  // namespace platform
