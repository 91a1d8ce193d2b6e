// platform/Integer.hpp — unbounded integers and exact rationals.
//
// `Integer` keeps values that fit in 64 bits inline and moves to a shared,
// immutable GMP number beyond; callers never see the difference. `Rational`
// is always normalised (positive denominator, no common factor), so equality
// and ordering agree; a zero denominator throws `platform::Error`.
//
//   Integer big = Integer::pow(Integer(2), 100);
//   std::string s = big.toString();            // "1267650600228229401496703205376"
//   Rational r(Integer(6), Integer(-4));       // -3 % 2
//
// Thread-safety: immutable values; copies share the big representation.
#pragma once

#include <platform_core/export.hpp>

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

namespace detail {
struct BigInt;  // a GMP integer, defined in the library
}

class PLATFORM_CORE_API Integer {
 public:
  constexpr Integer() noexcept = default;
  constexpr Integer(std::int64_t v) noexcept : small_(v) {}
  constexpr Integer(int v) noexcept : small_(v) {}
  Integer(std::uint64_t v);
  Integer(unsigned v) : Integer(static_cast<std::uint64_t>(v)) {}
  Integer(long long v) : Integer(static_cast<std::int64_t>(v)) {}
  Integer(unsigned long long v) : Integer(static_cast<std::uint64_t>(v)) {}

  /// Parses an optional '-' and decimal digits; nullopt on anything else.
  static std::optional<Integer> parse(std::string_view text);
  /// Parses digits in the given base (2..36), optional leading '-'.
  static std::optional<Integer> parse(std::string_view text, int base);
  /// The exact integer value of a finite double with no fractional part
  /// (the fraction is truncated toward zero); throws on NaN or infinity.
  static Integer fromDouble(double d);
  /// base^exponent (0^0 is 1); throws `platform::Error` when the result
  /// would need more than `kMaxBits` bits, as estimated from log2|base|.
  static Integer pow(const Integer& base, std::uint64_t exponent);

  /// The largest result, in bits of its absolute value, that `pow` and
  /// `shiftLeft` build (2^32 bits, 512 MiB): a larger one throws
  /// `platform::Error` instead of exhausting memory.
  static constexpr std::uint64_t kMaxBits = std::uint64_t{1} << 32;

  bool isSmall() const noexcept { return !big_; }
  bool fitsInt64() const noexcept { return !big_; }
  bool fitsUInt64() const noexcept;
  /// The value as int64 when it fits.
  std::optional<std::int64_t> toInt64() const noexcept;
  std::optional<std::uint64_t> toUInt64() const noexcept;
  /// The low 64 bits in two's complement (wrapping conversion).
  std::uint64_t wrapToUInt64() const noexcept;
  /// The nearest double (ties to even); infinity beyond the range.
  double toDouble() const noexcept;

  int signum() const noexcept;
  bool isZero() const noexcept { return !big_ && small_ == 0; }
  bool isEven() const noexcept;
  /// Number of bits of the absolute value (0 for zero).
  std::uint64_t bitLength() const noexcept;

  std::string toString(int base = 10) const;

  Integer operator-() const;
  friend PLATFORM_CORE_API Integer operator+(const Integer& a, const Integer& b);
  friend PLATFORM_CORE_API Integer operator-(const Integer& a, const Integer& b);
  friend PLATFORM_CORE_API Integer operator*(const Integer& a, const Integer& b);
  Integer& operator+=(const Integer& o) { return *this = *this + o; }
  Integer& operator-=(const Integer& o) { return *this = *this - o; }
  Integer& operator*=(const Integer& o) { return *this = *this * o; }

  // Division: quot/rem truncate toward zero, div/mod toward negative
  // infinity. A zero divisor throws `platform::Error("divide by zero")`.
  static Integer quot(const Integer& a, const Integer& b);
  static Integer rem(const Integer& a, const Integer& b);
  static Integer div(const Integer& a, const Integer& b);
  static Integer mod(const Integer& a, const Integer& b);
  static std::pair<Integer, Integer> quotRem(const Integer& a, const Integer& b);
  static std::pair<Integer, Integer> divMod(const Integer& a, const Integer& b);
  static Integer gcd(const Integer& a, const Integer& b);
  static Integer abs(const Integer& a);
  /// Arithmetic shifts (a negative count shifts the other way); a left
  /// shift whose result passes `kMaxBits` bits throws `platform::Error`.
  static Integer shiftLeft(const Integer& a, std::int64_t n);
  static Integer shiftRight(const Integer& a, std::int64_t n);
  static Integer bitAnd(const Integer& a, const Integer& b);
  static Integer bitOr(const Integer& a, const Integer& b);
  static Integer bitXor(const Integer& a, const Integer& b);
  bool testBit(std::uint64_t i) const noexcept;

  friend PLATFORM_CORE_API bool operator==(const Integer& a, const Integer& b) noexcept;
  friend PLATFORM_CORE_API std::strong_ordering operator<=>(const Integer& a, const Integer& b) noexcept;

  const detail::BigInt* big() const noexcept { return big_.get(); }
  std::int64_t small() const noexcept { return small_; }
  explicit Integer(std::shared_ptr<const detail::BigInt> big) noexcept;

 private:
  std::int64_t small_ = 0;
  std::shared_ptr<const detail::BigInt> big_;  // set only when the value does not fit
};

class PLATFORM_CORE_API Rational {
 public:
  Rational() : num_(0), den_(1) {}
  Rational(Integer n) : num_(std::move(n)), den_(1) {}
  Rational(std::int64_t n) : num_(n), den_(1) {}
  Rational(int n) : num_(n), den_(1) {}
  /// n % d, normalised; throws `platform::Error("Ratio has zero denominator")`.
  Rational(Integer n, Integer d);
  /// The exact value of a finite double; throws on NaN or infinity.
  static Rational fromDouble(double d);
  static Rational fromFloat(float f) { return fromDouble(f); }

  const Integer& numerator() const noexcept { return num_; }
  const Integer& denominator() const noexcept { return den_; }
  /// The nearest double or float (ties to even), correctly rounded also for
  /// subnormal results; infinity beyond the range.
  double toDouble() const noexcept;
  float toFloat() const noexcept;

  friend PLATFORM_CORE_API Rational operator+(const Rational& a, const Rational& b);
  friend PLATFORM_CORE_API Rational operator-(const Rational& a, const Rational& b);
  friend PLATFORM_CORE_API Rational operator*(const Rational& a, const Rational& b);
  friend PLATFORM_CORE_API Rational operator/(const Rational& a, const Rational& b);
  Rational operator-() const;

  friend bool operator==(const Rational& a, const Rational& b) noexcept {
    return a.num_ == b.num_ && a.den_ == b.den_;
  }
  friend PLATFORM_CORE_API std::strong_ordering operator<=>(const Rational& a, const Rational& b);

 private:
  struct Normalised {};
  Rational(Normalised, Integer n, Integer d) : num_(std::move(n)), den_(std::move(d)) {}
  Integer num_;
  Integer den_;
};

}  // namespace platform
