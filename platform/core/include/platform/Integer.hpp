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
// Thread-safety: immutable values; copies share the big representation
// (through an atomic count), and compound assignment writes in place only
// into storage that no other value shares.
#pragma once

#include <platform_core/export.hpp>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
// The digits of a large value: a reference count, the signed limb count and
// the limbs in one heap block, defined in the library.
struct BigInt;
struct IntegerAccess;
PLATFORM_CORE_API void retain(const BigInt* b) noexcept;
PLATFORM_CORE_API void release(const BigInt* b) noexcept;
}  // namespace detail

class PLATFORM_CORE_API Integer {
 public:
  constexpr Integer() noexcept = default;
  constexpr Integer(std::int64_t v) noexcept : small_(v) {}
  constexpr Integer(int v) noexcept : small_(v) {}
  Integer(std::uint64_t v) {
    if (v <= static_cast<std::uint64_t>(INT64_MAX))
      small_ = static_cast<std::int64_t>(v);
    else
      *this = fromUnsigned(v);
  }
  Integer(unsigned v) : Integer(static_cast<std::uint64_t>(v)) {}
  Integer(long long v) : Integer(static_cast<std::int64_t>(v)) {}
  Integer(unsigned long long v) : Integer(static_cast<std::uint64_t>(v)) {}

  Integer(const Integer& o) noexcept : small_(o.small_), big_(o.big_) {
    if (big_) detail::retain(big_);
  }
  Integer(Integer&& o) noexcept : small_(o.small_), big_(o.big_) { o.big_ = nullptr; }
  Integer& operator=(const Integer& o) noexcept {
    if (o.big_) detail::retain(o.big_);
    if (big_) detail::release(big_);
    small_ = o.small_;
    big_ = o.big_;
    return *this;
  }
  Integer& operator=(Integer&& o) noexcept {
    if (this != &o) {
      if (big_) detail::release(big_);
      small_ = o.small_;
      big_ = o.big_;
      o.big_ = nullptr;
    }
    return *this;
  }
  ~Integer() {
    if (big_) detail::release(big_);
  }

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

  // Values that fit in 64 bits are added, subtracted, negated, multiplied
  // and compared inline; the rest goes to the library.
  Integer operator-() const {
    if (!big_ && small_ != INT64_MIN) return Integer(-small_);
    return negate(*this);
  }
  friend Integer operator+(const Integer& a, const Integer& b) {
    std::int64_t r;
    if (bothSmall(a, b) && !__builtin_add_overflow(a.small_, b.small_, &r)) return Integer(r);
    return Integer(add(a, b));
  }
  friend Integer operator-(const Integer& a, const Integer& b) {
    std::int64_t r;
    if (bothSmall(a, b) && !__builtin_sub_overflow(a.small_, b.small_, &r)) return Integer(r);
    return Integer(subtract(a, b));
  }
  friend Integer operator*(const Integer& a, const Integer& b) {
    std::int64_t r;
    if (bothSmall(a, b) && !__builtin_mul_overflow(a.small_, b.small_, &r)) return Integer(r);
    return Integer(multiply(a, b));
  }
  // Compound assignment works in place when the storage is not shared.
  Integer& operator+=(const Integer& o) {
    std::int64_t r;
    if (bothSmall(*this, o) && !__builtin_add_overflow(small_, o.small_, &r)) {
      small_ = r;
      return *this;
    }
    return addAssign(o, false);
  }
  Integer& operator-=(const Integer& o) {
    std::int64_t r;
    if (bothSmall(*this, o) && !__builtin_sub_overflow(small_, o.small_, &r)) {
      small_ = r;
      return *this;
    }
    return addAssign(o, true);
  }
  Integer& operator*=(const Integer& o) {
    std::int64_t r;
    if (bothSmall(*this, o) && !__builtin_mul_overflow(small_, o.small_, &r)) {
      small_ = r;
      return *this;
    }
    return multiplyAssign(o);
  }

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
  /// The bytes of the absolute value, least significant first, without high
  /// zero bytes (none for zero).
  std::vector<std::uint8_t> magnitudeBytes() const;
  /// The integer whose absolute value has the `n` bytes at `p`, least
  /// significant first; negated when `negative`.
  static Integer fromMagnitudeBytes(const std::uint8_t* p, std::size_t n, bool negative);

  friend bool operator==(const Integer& a, const Integer& b) noexcept {
    if (bothSmall(a, b)) return a.small_ == b.small_;
    return equalBig(a, b);
  }
  friend std::strong_ordering operator<=>(const Integer& a, const Integer& b) noexcept {
    if (bothSmall(a, b)) return a.small_ <=> b.small_;
    return compareBig(a, b) <=> 0;
  }

  const detail::BigInt* big() const noexcept { return big_; }
  std::int64_t small() const noexcept { return small_; }

 private:
  friend struct detail::IntegerAccess;
  // A result of the library handed over in two registers; the Integer built
  // from it takes over its reference.
  struct Raw {
    std::int64_t small;
    const detail::BigInt* big;
  };
  explicit Integer(Raw r) noexcept : small_(r.small), big_(r.big) {}
  // One test for both operands.
  static bool bothSmall(const Integer& a, const Integer& b) noexcept {
    return (reinterpret_cast<std::uintptr_t>(a.big_) | reinterpret_cast<std::uintptr_t>(b.big_)) == 0;
  }
  static Integer fromUnsigned(std::uint64_t v);
  static Integer negate(const Integer& a);
  static Raw add(const Integer& a, const Integer& b);
  static Raw subtract(const Integer& a, const Integer& b);
  static Raw multiply(const Integer& a, const Integer& b);
  static Raw handOver(Integer&& i) noexcept {
    Raw r{i.small_, i.big_};
    i.big_ = nullptr;
    return r;
  }
  Integer& addAssign(const Integer& o, bool subtract);
  Integer& multiplyAssign(const Integer& o);
  static bool equalBig(const Integer& a, const Integer& b) noexcept;
  static int compareBig(const Integer& a, const Integer& b) noexcept;

  std::int64_t small_ = 0;
  const detail::BigInt* big_ = nullptr;  // owned reference; set only when the value does not fit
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
