// Data/Scientific/detail/Utils.hpp — the definitions of the module Utils
// (powers of ten and digit helpers of the scientific decimals). Include
// <Utils.hpp>, which documents them; the library's own headers include this
// one, by a path under the library's folder that no header of a program
// using the suite shadows (a program's own Utils.hpp does not).
#pragma once

#include <jasker/export.hpp>
#include <platform/Integer.hpp>

#include <array>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace Utils {

/// The number of cached powers of ten, and the exponent guard of the
/// bounded conversions.
inline constexpr std::int64_t maxExpt = 324;

/// The largest power of ten (10^maxDigits), fixed-notation text, decimals
/// count or digit list that the decimals build: ten million digits. Past it
/// an operation throws `platform::Error` instead of exhausting memory.
inline constexpr std::int64_t maxDigits = 10'000'000;

/// The table 10^0 .. 10^323, built once on first use.
JASKER_API const std::array<platform::Integer, 324>& expts10();

namespace detail {
/// 10^e as an `Integer`; throws for e < 0 or e > maxDigits.
JASKER_API platform::Integer integerMagnitude(std::int64_t e);
/// The error for a negative exponent.
[[noreturn]] JASKER_API void negativeMagnitude(std::int64_t e);
}  // namespace detail

/// A fixed-width integer type that numeric code here targets.
template <class T>
concept FixedIntegral = std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= 8;

/// 10^e in T: exact for `Integer`, wrapping for fixed-width types.
template <class T>
T magnitude(std::int64_t e) {
  if constexpr (std::same_as<T, platform::Integer>) {
    return detail::integerMagnitude(e);
  } else {
    static_assert(FixedIntegral<T>, "magnitude: an integer type");
    if (e < 0) detail::negativeMagnitude(e);
    if (e >= 64) return T(0);  // 2^e divides 10^e
    std::uint64_t r = 1;
    for (std::int64_t i = 0; i < e; ++i) r *= 10u;
    return static_cast<T>(r);
  }
}

/// The character of a digit 0 to 9 (code 48 + i); no range check.
constexpr char32_t i2d(int i) noexcept { return static_cast<char32_t>(48 + i); }

/// Whether x is even.
constexpr bool even(std::int64_t x) noexcept { return x % 2 == 0; }

/// Rounding a digit list (most significant first) to `n` digits, base 10,
/// half to even: the carry (0 or 1) and the digits; a carry of 1 puts a
/// leading 1 in front. A list shorter than n is padded with zeros; a
/// negative n keeps every digit. Throws for n > maxDigits.
JASKER_API std::pair<int, std::vector<int>> roundTo(std::int64_t n, const std::vector<int>& digits);
/// The rounding step before the leading-carry handling; `even` tells
/// whether the digit before the list counts as even.
JASKER_API std::pair<int, std::vector<int>> roundTo_f(std::int64_t n, bool even, const std::vector<int>& digits);

}  // namespace Utils
