// platform/Fixed.hpp — decimal fixed-point numbers of resolution 10^-12.
//
// `Pico` (the served language's `Fixed E12`) holds an unbounded count of
// 10^-12 units; arithmetic is exact except `*` and `/`, which floor the
// result to the resolution. Its standard text (`show`) writes all twelve
// fraction digits; `showFixed(true, x)` drops the fraction's trailing zeros,
// and the point with them:
//
//   platform::Pico x = platform::Pico::fromCount(12'500'000'000'000);
//   platform::show(x);                 // "12.500000000000"
//   platform::showFixed(true, x);      // "12.5"
//   platform::showFixed(true, -x);     // "-12.5"
//   platform::read<platform::Pico>(U"1.5");   // 1.5; more than 12 digits are cut off
//
// Reading takes a decimal number lexeme without exponent ("3", "0.25");
// a "-" in front at precedence 6 or less, as for other numbers.
//
// Thread-safety: immutable values.
#pragma once

#include <platform/Integer.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>
#include <platform_fixed/export.hpp>

#include <compare>
#include <cstdint>
#include <string>

namespace platform {

class PLATFORM_FIXED_API Pico {
 public:
  /// Fraction digits of the text; the resolution is 10^digits units a unit.
  static constexpr int digits = 12;
  static constexpr std::int64_t resolution = 1'000'000'000'000;

  Pico() = default;
  /// The whole number n (`fromInteger`).
  Pico(const Integer& n) : units_(n * Integer(resolution)) {}
  Pico(std::int64_t n) : Pico(Integer(n)) {}
  Pico(int n) : Pico(Integer(n)) {}
  /// The value of `units` 10^-12 units (`MkFixed`).
  static Pico fromCount(Integer units) {
    Pico p;
    p.units_ = std::move(units);
    return p;
  }
  /// The nearest value at or below r (`fromRational`, `realToFrac`).
  static Pico fromRational(const Rational& r);

  /// The count of 10^-12 units.
  const Integer& count() const noexcept { return units_; }
  /// The exact value.
  Rational toRational() const;

  Pico operator-() const { return fromCount(-units_); }
  friend Pico operator+(const Pico& a, const Pico& b) { return fromCount(a.units_ + b.units_); }
  friend Pico operator-(const Pico& a, const Pico& b) { return fromCount(a.units_ - b.units_); }
  /// Floors the exact product to the resolution.
  friend PLATFORM_FIXED_API Pico operator*(const Pico& a, const Pico& b);
  /// Floors the exact quotient to the resolution; a zero divisor throws
  /// "divide by zero".
  friend PLATFORM_FIXED_API Pico operator/(const Pico& a, const Pico& b);

  friend bool operator==(const Pico&, const Pico&) = default;
  friend std::strong_ordering operator<=>(const Pico& a, const Pico& b) { return a.units_ <=> b.units_; }

 private:
  Integer units_;
};

/// The fixed-point text: the integer part, a point and twelve digits; with
/// `chopTrailingZeros` the fraction's trailing zeros are dropped (and the
/// point when nothing is left). Negative values start with "-".
PLATFORM_FIXED_API std::string showFixed(bool chopTrailingZeros, const Pico& x);

template <>
struct Show<Pico> {
  /// Parenthesised when negative and p > 6.
  static void showsPrec(std::string& o, int p, const Pico& x) {
    const bool paren = p > 6 && x.count().signum() < 0;
    if (paren) o += '(';
    o += showFixed(false, x);
    if (paren) o += ')';
  }
};

PLATFORM_FIXED_API Parses<Pico> readPico(int p, ReadCursor at);
template <>
struct Read<Pico> {
  static Parses<Pico> readsPrec(int p, ReadCursor at) { return readPico(p, at); }
};

}  // namespace platform
