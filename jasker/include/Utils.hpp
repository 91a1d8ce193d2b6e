// Utils.hpp — powers of ten and digit helpers of the scientific decimals.
//
// `magnitude<T>(e)` is 10^e in the numeric type T: exact in
// `platform::Integer` (10^0 to 10^323 come from a shared table, larger
// powers are that table's last entry times a power by repeated squaring),
// and wrapping in a fixed-width integer type, as that type's multiplication
// wraps (`magnitude<std::int64_t>(19)` is negative, every power from 10^64
// on is 0). A negative exponent throws `platform::Error`; so does an
// `Integer` power above 10^maxDigits, which would need megabytes.
//
//   platform::Integer p = Utils::magnitude<platform::Integer>(400);   // 10^400
//   Utils::roundTo(2, {9, 9, 5});                                    // (1, {1, 0, 0})
//
// Thread-safety: the table is built once, on first use, whichever threads
// ask; everything else is pure.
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
