// Data/Time/Calendar/Private.hpp — small routines for calendar and clock code.
//
// Padded number printing (the fill goes between the sign and the digits),
// seconds with two integer digits, quotient and remainder by 100, clamping
// to a range, and the integral quotient and remainder of real numbers,
// exact through rationals.
//
//   using namespace Data::Time::Calendar::Private;
//   show4(std::int64_t{-7});                               // U"-0007"
//   showPaddedNum(Pad{3, U' '}, platform::Integer(-5));    // U"-  5"
//   show2Fixed(platform::Pico::fromCount(5'500'000'000'000));   // U"05.5"
//   quotRemBy<std::int64_t>(2.5, 8.0);                     // {3, 0.5}
//
// Real types: the machine integers, `platform::Integer`, `platform::Rational`,
// `double`, `float` and `platform::Pico`. A zero divisor in `quotBy`, `remBy`
// and `quotRemBy` throws `platform::Error` ("Ratio has zero denominator").
//
// Thread-safety: pure functions.
#pragma once

#include <platform/Fixed.hpp>
#include <platform/Integer.hpp>
#include <platform/Show.hpp>
#include <rastel/export.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace Data::Time::Calendar::Private {

using String = std::u32string;

/// Fill to at least `width` characters with `fill`.
struct Pad {
  std::int64_t width;
  char32_t fill;
  friend bool operator==(const Pad&, const Pad&) = default;
};
/// No filling.
struct NoPad {
  friend bool operator==(const NoPad&, const NoPad&) = default;
};
using PadOption = std::variant<Pad, NoPad>;

/// The fill copies in front of a shorter text; a longer one is kept whole.
RASTEL_API String showPadded(const PadOption& pad, String s);

/// Number types printed with a pad option: `Int` and `Integer`.
template <class T>
struct ShowPadded;
template <>
struct RASTEL_API ShowPadded<std::int64_t> {
  static String showPaddedNum(const PadOption& pad, std::int64_t x);
};
template <>
struct RASTEL_API ShowPadded<platform::Integer> {
  static String showPaddedNum(const PadOption& pad, const platform::Integer& x);
};
template <class T>
concept IsShowPadded = std::totally_ordered<T> && platform::Showable<T> && requires(const PadOption& p, const T& x) {
  { ShowPadded<T>::showPaddedNum(p, x) } -> std::same_as<String>;
};

template <class T>
  requires IsShowPadded<T>
String showPaddedNum(const PadOption& pad, const T& x) {
  return ShowPadded<T>::showPaddedNum(pad, x);
}
inline constexpr Pad pad2{2, U'0'}, pad3{3, U'0'}, pad4{4, U'0'};
template <class T>
  requires IsShowPadded<T>
String show2(const T& x) {
  return ShowPadded<T>::showPaddedNum(pad2, x);
}
template <class T>
  requires IsShowPadded<T>
String show3(const T& x) {
  return ShowPadded<T>::showPaddedNum(pad3, x);
}
template <class T>
  requires IsShowPadded<T>
String show4(const T& x) {
  return ShowPadded<T>::showPaddedNum(pad4, x);
}

/// "0" and the trimmed fixed-point text below 10 seconds (negative values
/// included), the text alone from 10 on.
RASTEL_API String show2Fixed(const platform::Pico& x);

namespace detail {
template <class T>
std::pair<T, T> divMod100(const T& x) {
  if constexpr (std::is_integral_v<T>) {
    T q = x / 100, r = x % 100;
    if (r < 0) r += 100, q -= 1;
    return {q, r};
  } else {
    return platform::Integer::divMod(x, platform::Integer(100));
  }
}
}  // namespace detail

/// x mod 100, from 0 to 99.
template <class T>
T mod100(const T& x) {
  return detail::divMod100(x).second;
}
/// The floor of x / 100.
template <class T>
T div100(const T& x) {
  return detail::divMod100(x).first;
}

/// x clamped to low..high.
template <class T>
T clip(const T& low, const T& high, const T& x) {
  if (x < low) return low;
  if (high < x) return high;
  return x;
}
/// x when inside low..high, nothing otherwise.
template <class T>
std::optional<T> clipValid(const T& low, const T& high, const T& x) {
  if (x < low || high < x) return std::nullopt;
  return x;
}

namespace detail {
template <class R>
platform::Rational toRational(const R& x) {
  if constexpr (std::is_same_v<R, platform::Rational>)
    return x;
  else if constexpr (std::is_same_v<R, platform::Pico>)
    return x.toRational();
  else if constexpr (std::is_floating_point_v<R>)
    return platform::Rational::fromDouble(x);
  else
    return platform::Rational(platform::Integer(x));
}
template <class R>
R fromInteger(const platform::Integer& n) {
  if constexpr (std::is_same_v<R, platform::Rational> || std::is_same_v<R, platform::Pico> ||
                std::is_same_v<R, platform::Integer>)
    return R(n);
  else if constexpr (std::is_floating_point_v<R>)
    return static_cast<R>(n.toDouble());
  else
    return static_cast<R>(n.wrapToUInt64());  // machine integers wrap
}
/// n − d × q in R's own arithmetic: machine integers wrap modulo their width
/// (the product of a divisor of -1 and a quotient of 2^63 is the smallest
/// Int again), computed without signed overflow.
template <class R>
R subtractProduct(const R& n, const R& d, const R& q) {
  if constexpr (std::is_integral_v<R>)
    return static_cast<R>(static_cast<std::uint64_t>(n) - static_cast<std::uint64_t>(d) * static_cast<std::uint64_t>(q));
  else
    return n - d * q;
}
/// The integer part of n / d, truncated toward zero.
template <class R>
platform::Integer quotient(const R& d, const R& n) {
  const platform::Rational q = toRational(n) / toRational(d);
  return platform::Integer::quot(q.numerator(), q.denominator());
}
}  // namespace detail

/// The integer part of n / d (truncated toward zero), in the integral type I.
template <class I, class R>
I quotBy(const R& d, const R& n) {
  return detail::fromInteger<I>(detail::quotient(d, n));
}
/// n − d × quotBy(d, n): the sign of n, or zero.
template <class R>
R remBy(const R& d, const R& n) {
  return detail::subtractProduct(n, d, detail::fromInteger<R>(detail::quotient(d, n)));
}
/// Both, the quotient computed once.
template <class I, class R>
std::pair<I, R> quotRemBy(const R& d, const R& n) {
  const platform::Integer q = detail::quotient(d, n);
  return {detail::fromInteger<I>(q), detail::subtractProduct(n, d, detail::fromInteger<R>(q))};
}

}  // namespace Data::Time::Calendar::Private
