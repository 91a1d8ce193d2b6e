// platform/Bounded.hpp — the bounded class: a type's smallest and largest value.
//
//   platform::Bounded<std::int64_t>::minBound();   // -9223372036854775808
//   platform::Bounded<bool>::maxBound();           // true
//
// Instances: the integer types, `char32_t` (code points 0 to 0x10FFFF) and `bool`.
// Thread-safety: pure functions.
#pragma once

#include <concepts>
#include <limits>
#include <type_traits>

namespace platform {

template <class T, class = void>
struct Bounded;

template <class T>
concept IsBounded = requires {
  { Bounded<T>::minBound() } -> std::same_as<T>;
  { Bounded<T>::maxBound() } -> std::same_as<T>;
};

template <class T>
struct Bounded<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, char32_t>>> {
  static constexpr T minBound() noexcept { return std::numeric_limits<T>::min(); }
  static constexpr T maxBound() noexcept { return std::numeric_limits<T>::max(); }
};
template <>
struct Bounded<char32_t> {
  static constexpr char32_t minBound() noexcept { return U'\0'; }
  static constexpr char32_t maxBound() noexcept { return char32_t(0x10FFFF); }
};

}  // namespace platform
