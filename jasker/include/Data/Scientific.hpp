// Data/Scientific.hpp — exact decimal numbers in scientific notation.
//
// A `Scientific` is an unbounded coefficient times ten to a 64-bit exponent,
// held exactly as built: (1200, 0), (12, 2) and (120, 1) are three pairs of
// one number. Nothing normalises on construction or by arithmetic;
// equality, ordering and hashing work on the normal pair (no trailing
// decimal zero in the coefficient; zero is (0, 0)) of both operands.
//
//   using namespace Data::Scientific;
//   Scientific x = scientific(15, -1);                    // 1.5
//   Scientific y = x + scientific(1, 2);                  // (1015, -1): 101.5
//   platform::show(y);                                    // "101.5"
//   formatScientific(platform::FloatNotation::Fixed, 0, x);   // "2" (half to even)
//   toRealFloat<double>(scientific(1, -1));               // the double nearest 0.1
//   toBoundedInteger<std::int8_t>(scientific(128, 0));    // nullopt
//   platform::read<Scientific>("1e1000000000");           // (1, 1000000000), at once
//
// Exact where it can be, bounded where it cannot. Text is untrusted:
// "1e1000000000" is tiny to store and enormous to expand, so reading,
// generic printing, comparison, hashing and the guarded conversions decide
// from the exponent without building its power. Where an exact result needs
// a power of ten above 10^Utils::maxDigits (sums across distant exponents,
// `/`, `toRational`, rounding into `Integer`, fixed notation) or a repetend
// longer than `maxRepetendLength`, the operation throws `platform::Error`.
// Exponent arithmetic that leaves 64 bits throws too ("Data.Scientific:
// exponent out of range"); nothing wraps silently. Equality, ordering and
// hashing are total: they hold the normal exponent in 128 bits, so
// (10, 2^63 - 1) compares although `normalize` of it throws. Quotients tell a
// repeating expansion from the denominator's prime factors before dividing.
//
// Thread-safety: values are immutable; every function is pure. The shared
// constants (power table, descriptors) are built once on first use.
#pragma once

#include <Data/Scientific/detail/Utils.hpp>
#include <jasker/export.hpp>
#include <platform/Hashable.hpp>
#include <platform/Integer.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>
#include <platform/TextBuilder.hpp>
#include <platform/Values.hpp>

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
template <class A>
class ReadP;
}  // namespace platform

namespace Data::Scientific {

/// Coefficient × 10^base10Exponent, stored as given.
struct Scientific {
  platform::Integer coefficient;
  std::int64_t base10Exponent = 0;
};

/// The longest repetend (repeating block of digits) that the repetend
/// operations compute: a million digits.
inline constexpr std::int64_t maxRepetendLength = 1'000'000;

/// The pair as passed, not normalised.
inline Scientific scientific(platform::Integer c, std::int64_t e) { return Scientific{std::move(c), e}; }
inline const platform::Integer& coefficient(const Scientific& s) noexcept { return s.coefficient; }
inline std::int64_t base10Exponent(const Scientific& s) noexcept { return s.base10Exponent; }

/// The normal pair of the same number.
JASKER_API Scientific normalize(const Scientific& s);
JASKER_API bool isInteger(const Scientific& s);
JASKER_API bool isFloating(const Scientific& s);

/// Numeric order of the unpacked operands (c1, e1) and (c2, e2).
JASKER_API platform::Ordering compareScientific(const platform::Integer& c1, std::int64_t e1,
                                                const platform::Integer& c2, std::int64_t e2);
JASKER_API bool operator==(const Scientific& a, const Scientific& b);
JASKER_API std::strong_ordering operator<=>(const Scientific& a, const Scientific& b);

// ---- arithmetic: exact, never normalised ----------------------------------------

/// Sums and differences carry the smaller exponent.
JASKER_API Scientific operator+(const Scientific& a, const Scientific& b);
JASKER_API Scientific operator-(const Scientific& a, const Scientific& b);
JASKER_API Scientific operator*(const Scientific& a, const Scientific& b);
/// The exact quotient; a repeating expansion throws the repeating-decimal
/// error, a zero divisor "Ratio has zero denominator".
JASKER_API Scientific operator/(const Scientific& a, const Scientific& b);
inline Scientific operator-(const Scientific& a) { return Scientific{-a.coefficient, a.base10Exponent}; }
inline Scientific negate(const Scientific& a) { return -a; }
inline Scientific abs(const Scientific& a) { return Scientific{platform::Integer::abs(a.coefficient), a.base10Exponent}; }
/// (1, 0), (0, 0) or (-1, 0).
inline Scientific signum(const Scientific& a) { return Scientific{platform::Integer(a.coefficient.signum()), 0}; }
inline Scientific fromInteger(platform::Integer i) { return Scientific{std::move(i), 0}; }
JASKER_API platform::Rational toRational(const Scientific& s);
JASKER_API Scientific recip(const Scientific& s);
/// The exact decimal value; a repeating expansion throws the
/// repeating-decimal error.
JASKER_API Scientific fromRational(const platform::Rational& r);

// ---- repeating decimals ---------------------------------------------------------------

/// The digits up to and including the first repeating block, and the number
/// of fractional digits before that block (nullopt: the expansion ends).
JASKER_API std::pair<Scientific, std::optional<std::int64_t>> fromRationalRepetendUnlimited(
    const platform::Rational& r);
/// As the unlimited form when the long division ends within `limit`
/// fractional digits; otherwise Left (the digits so far, the exact rest).
JASKER_API platform::Either<std::pair<Scientific, platform::Rational>, std::pair<Scientific, std::optional<std::int64_t>>>
fromRationalRepetendLimited(std::int64_t limit, const platform::Rational& r);
JASKER_API platform::Either<std::pair<Scientific, platform::Rational>, std::pair<Scientific, std::optional<std::int64_t>>>
fromRationalRepetend(std::optional<std::int64_t> limit, const platform::Rational& r);
/// The rational whose fractional digits from position `index` repeat.
JASKER_API platform::Rational toRationalRepetend(const Scientific& s, std::int64_t index);
/// `fromRational` for a caller that knows the expansion ends; a repeating
/// one throws the repeating-decimal error as well.
JASKER_API Scientific unsafeFromRational(const platform::Rational& r);

// ---- rounding into integral types ------------------------------------------------------

/// The integral types the rounding and conversions target.
template <class T>
concept IntegralTarget = Utils::FixedIntegral<T> || std::same_as<T, platform::Integer>;

namespace detail {
/// The pieces of a value with a negative exponent: `small` when it lies
/// below 0.1 by the exponent guard; otherwise the truncated quotient and
/// remainder by 10^-e and the comparison of |remainder| with one half.
struct Split {
  bool small = false;
  platform::Integer q, r;
  int halfOrder = 0;  // sign of |r| × 10^e − 1/2
};
JASKER_API Split split(const Scientific& s);

template <IntegralTarget T>
T fromIntegerTo(const platform::Integer& x) {
  if constexpr (std::same_as<T, platform::Integer>)
    return x;
  else
    return static_cast<T>(x.wrapToUInt64());
}
/// fromInteger c × magnitude e in T (wrapping in a fixed-width T).
template <IntegralTarget T>
T integralValue(const platform::Integer& c, std::int64_t e) {
  if constexpr (std::same_as<T, platform::Integer>)
    return e == 0 ? c : c * Utils::magnitude<platform::Integer>(e);
  else
    return static_cast<T>(c.wrapToUInt64() * static_cast<std::uint64_t>(Utils::magnitude<T>(e)));
}
template <IntegralTarget T>
T plusOne(const T& x) {
  if constexpr (std::same_as<T, platform::Integer>)
    return x + platform::Integer(1);
  else
    return static_cast<T>(static_cast<std::uint64_t>(x) + 1u);
}
template <IntegralTarget T>
T minusOne(const T& x) {
  if constexpr (std::same_as<T, platform::Integer>)
    return x - platform::Integer(1);
  else
    return static_cast<T>(static_cast<std::uint64_t>(x) - 1u);
}
}  // namespace detail

/// (integral part, fractional part with the sign of the value).
template <IntegralTarget B>
std::pair<B, Scientific> properFraction(const Scientific& s) {
  if (s.base10Exponent >= 0) return {detail::integralValue<B>(s.coefficient, s.base10Exponent), Scientific{0, 0}};
  detail::Split d = detail::split(s);
  if (d.small) return {B(0), s};
  return {detail::fromIntegerTo<B>(d.q), Scientific{d.r, s.base10Exponent}};
}
template <IntegralTarget B>
B truncate(const Scientific& s) {
  if (s.base10Exponent >= 0) return detail::integralValue<B>(s.coefficient, s.base10Exponent);
  detail::Split d = detail::split(s);
  return d.small ? B(0) : detail::fromIntegerTo<B>(d.q);
}
template <IntegralTarget B>
B ceiling(const Scientific& s) {
  if (s.base10Exponent >= 0) return detail::integralValue<B>(s.coefficient, s.base10Exponent);
  detail::Split d = detail::split(s);
  if (d.small) return B(s.coefficient.signum() > 0 ? 1 : 0);
  return d.r.signum() > 0 ? detail::fromIntegerTo<B>(d.q + platform::Integer(1)) : detail::fromIntegerTo<B>(d.q);
}
template <IntegralTarget B>
B floor(const Scientific& s) {
  if (s.base10Exponent >= 0) return detail::integralValue<B>(s.coefficient, s.base10Exponent);
  detail::Split d = detail::split(s);
  if (d.small) return s.coefficient.signum() < 0 ? detail::minusOne<B>(B(0)) : B(0);
  return d.r.signum() < 0 ? detail::fromIntegerTo<B>(d.q - platform::Integer(1)) : detail::fromIntegerTo<B>(d.q);
}
/// Half to even.
template <IntegralTarget B>
B round(const Scientific& s) {
  if (s.base10Exponent >= 0) return detail::integralValue<B>(s.coefficient, s.base10Exponent);
  detail::Split d = detail::split(s);
  if (d.small) return B(0);
  B n = detail::fromIntegerTo<B>(d.q);
  B m = d.r.signum() < 0 ? detail::minusOne<B>(n) : detail::plusOne<B>(n);
  if (d.halfOrder < 0) return n;
  if (d.halfOrder > 0) return m;
  bool evenN;
  if constexpr (std::same_as<B, platform::Integer>)
    evenN = n.isEven();
  else
    evenN = static_cast<std::uint64_t>(n) % 2 == 0;
  return evenN ? n : m;
}

// ---- guarded conversions -----------------------------------------------------------------

namespace detail {
JASKER_API std::optional<platform::Integer> boundedInteger(const Scientific& s, const platform::Integer& lo,
                                                           const platform::Integer& hi, std::int64_t digitLimit);
JASKER_API std::int64_t integerLog10(const platform::Integer& positive);
}  // namespace detail

/// The value in T when it is a whole number inside T's range; decided from
/// the exponent before any power of ten above T's digits is built.
template <Utils::FixedIntegral T>
std::optional<T> toBoundedInteger(const Scientific& s) {
  struct Limits {
    platform::Integer lo, hi;
    std::int64_t digits;
  };
  static const Limits k = [] {
    platform::Integer lo(static_cast<std::int64_t>(std::numeric_limits<T>::min()));
    platform::Integer hi(static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
    platform::Integer big = platform::Integer::abs(lo) < hi ? hi : platform::Integer::abs(lo);
    return Limits{lo, hi, detail::integerLog10(big)};
  }();
  if (s.coefficient.isZero()) return T(0);
  std::optional<platform::Integer> n = detail::boundedInteger(s, k.lo, k.hi, k.digits);
  if (!n) return std::nullopt;
  return static_cast<T>(n->wrapToUInt64());
}

/// Right: the correctly rounded value; Left: an infinity or a (signed) zero
/// when the exponent alone puts the value outside the type. Defined for
/// `double` and `float`.
template <class R>
platform::Either<R, R> toBoundedRealFloat(const Scientific& s);
template <>
JASKER_API platform::Either<double, double> toBoundedRealFloat<double>(const Scientific& s);
template <>
JASKER_API platform::Either<float, float> toBoundedRealFloat<float>(const Scientific& s);

/// The value on either side of `toBoundedRealFloat`.
template <class R>
R toRealFloat(const Scientific& s);
template <>
JASKER_API double toRealFloat<double>(const Scientific& s);
template <>
JASKER_API float toRealFloat<float>(const Scientific& s);

/// Right: the whole number in I (computed in I's own arithmetic); Left: the
/// floating value of a number with a fractional part.
template <class R, IntegralTarget I>
platform::Either<R, I> floatingOrInteger(const Scientific& s) {
  if (s.base10Exponent >= 0) return platform::Right(detail::integralValue<I>(s.coefficient, s.base10Exponent));
  Scientific n = normalize(s);
  if (n.base10Exponent >= 0) return platform::Right(detail::integralValue<I>(n.coefficient, n.base10Exponent));
  return platform::Left(toRealFloat<R>(n));
}

/// The decimal with the fewest digits that reads back as `v`; throws
/// `platform::Error` for NaN and the infinities.
JASKER_API Scientific fromFloatDigits(double v);
JASKER_API Scientific fromFloatDigits(float v);

// ---- digits and text ---------------------------------------------------------------------

/// Digits d1..dn (no leading or trailing zeros) and e with value 0.d1..dn × 10^e;
/// zero is ({0}, 0). A negative coefficient gives negated digits.
JASKER_API std::pair<std::vector<int>, std::int64_t> toDecimalDigits(const Scientific& s);

/// The text in exponent, fixed or generic notation, with all digits
/// (nullopt) or rounded half to even to that many decimals. Throws
/// `platform::Error` for a text longer than Utils::maxDigits.
JASKER_API std::string formatScientific(platform::FloatNotation notation, std::optional<std::int64_t> decimals,
                                        const Scientific& s);
/// Exponent and fixed notation of a digit form, all digits.
JASKER_API std::string fmtAsExponent(const std::vector<int>& digits, std::int64_t e);
JASKER_API std::string fmtAsFixed(const std::vector<int>& digits, std::int64_t e);

// ---- reading -------------------------------------------------------------------------------

/// The all-results parser: optional sign, digits, an optional fraction and
/// an optional exponent; a number with an exponent gives both parses,
/// without the exponent first. Skips no white space. Exponent digits whose
/// value leaves 64 bits give no exponent parse.
JASKER_API platform::ReadP<Scientific> scientificP();

// ---- deep evaluation and the package ---------------------------------------------------------

/// Evaluates the value completely (both fields are always evaluated).
inline platform::Unit rnf(const Scientific&) noexcept { return platform::unit; }

/// jasker's package identifier ("jasker-0.1.0.0-" and 16 hex digits).
JASKER_API const std::string& packageId();

}  // namespace Data::Scientific

template <>
struct JASKER_API platform::Show<::Data::Scientific::Scientific> {
  static void showsPrec(std::string& out, int p, const ::Data::Scientific::Scientific& s);
};

template <>
struct JASKER_API platform::Read<::Data::Scientific::Scientific> {
  static platform::Parses<::Data::Scientific::Scientific> readsPrec(int p, platform::ReadCursor at);
};

/// `read` of UTF-8 text: plain ASCII numbers go through the scanner alone,
/// with the same parses and errors as the generic reading.
template <>
JASKER_API ::Data::Scientific::Scientific platform::read<::Data::Scientific::Scientific>(std::string_view utf8);

template <>
struct JASKER_API platform::Hashable<::Data::Scientific::Scientific> {
  static std::int64_t hashWithSalt(std::int64_t salt, const ::Data::Scientific::Scientific& s);
  static std::int64_t hash(const ::Data::Scientific::Scientific& s);
};
