// What the sources of jasker share: checked exponent arithmetic, powers of
// ten without the table's bound, factor stripping and decimal rounding.
#pragma once

#include <Data/Scientific.hpp>
#include <Data/Scientific/detail/Utils.hpp>

#include <platform/Error.hpp>
#include <platform/Integer.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Data::Scientific::detail {

using platform::Integer;

/// "Data.Scientific: exponent out of range".
[[noreturn]] void exponentOutOfRange();
/// The error for a power of ten or a text beyond Utils::maxDigits digits.
[[noreturn]] void tooManyDigits(std::int64_t digits);
/// The repeating-decimal error of `fromRational`.
[[noreturn]] void repeatingDecimal();

inline std::int64_t addExp(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) exponentOutOfRange();
  return r;
}
inline std::int64_t subExp(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) exponentOutOfRange();
  return r;
}
inline std::int64_t narrowExp(__int128 v) {
  if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
    exponentOutOfRange();
  return static_cast<std::int64_t>(v);
}

/// 10^e for e >= 0 with no limit beyond the platform's: for powers whose
/// size the caller's own operands already bound.
Integer pow10(std::int64_t e);
/// 10^e, limited to Utils::maxDigits.
inline Integer pow10Limited(__int128 e) {
  if (e > Utils::maxDigits) tooManyDigits(static_cast<std::int64_t>(e > std::numeric_limits<std::int64_t>::max() ? std::numeric_limits<std::int64_t>::max() : e));
  return pow10(static_cast<std::int64_t>(e));
}

/// How often `f` divides x (x != 0), and x without those factors: by
/// repeated squaring of f, so a large count costs a few divisions.
std::pair<std::int64_t, Integer> removeFactor(const Integer& x, std::int64_t f);

/// The normal pair of a positive coefficient.
std::pair<Integer, std::int64_t> normalizePositive(const Integer& c, std::int64_t e);
/// The normal pair of any coefficient, its exponent in 128 bits (no overflow).
std::pair<Integer, __int128> wideNormalPair(const Integer& c, std::int64_t e);

/// The digits of |x| in decimal, most significant first.
std::string decimalDigits(const Integer& x);

/// Rounding to n digits, half to even, with `even` for the digit before the
/// list (the step before the carry handling). Seq is a vector of digit
/// values or a string of digit characters.
template <class Seq>
int digitValue(const Seq& s, std::size_t i) {
  if constexpr (std::is_same_v<Seq, std::string>)
    return s[i] - '0';
  else
    return s[i];
}
template <class Seq>
void setDigit(Seq& s, std::size_t i, int v) {
  if constexpr (std::is_same_v<Seq, std::string>)
    s[i] = static_cast<char>('0' + v);
  else
    s[i] = v;
}
template <class Seq>
std::pair<int, Seq> roundDigits(std::int64_t n, bool even, const Seq& xs) {
  const auto len = static_cast<std::int64_t>(xs.size());
  if (n < 0) return {0, xs};
  if (n >= len) {
    if (n > Utils::maxDigits) tooManyDigits(n);
    Seq out = xs;
    out.resize(static_cast<std::size_t>(n));
    for (std::int64_t i = len; i < n; ++i) setDigit(out, static_cast<std::size_t>(i), 0);
    return {0, std::move(out)};
  }
  const auto k = static_cast<std::size_t>(n);
  const int x = digitValue(xs, k);
  const bool flag = k == 0 ? even : digitValue(xs, k - 1) % 2 == 0;
  int carry;
  bool restZero = true;
  if (x == 5 && flag) {
    for (std::size_t i = k + 1; i < xs.size() && restZero; ++i) restZero = digitValue(xs, i) == 0;
  }
  if (x == 5 && flag && restZero)
    carry = 0;
  else
    carry = x >= 5 ? 1 : 0;
  Seq out(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(k));
  for (std::size_t i = k; carry != 0 && i-- > 0;) {
    const int v = carry + digitValue(xs, i);
    if (v == 10) {
      setDigit(out, i, 0);
      carry = 1;
    } else {
      setDigit(out, i, v);
      carry = 0;
    }
  }
  return {carry, std::move(out)};
}

}  // namespace Data::Scientific::detail

namespace Data::Scientific::detail {

/// One piece of a rendered number: a character, a run of digit characters,
/// a run of zeros, or the decimal text of an exponent.
struct Piece {
  enum class Kind : std::uint8_t { Char, Digits, Zeros, Decimal } kind;
  char ch = 0;
  std::string digits;
  std::int64_t value = 0;  // the count of zeros, or the exponent
};

/// The pieces of the text of `s` (sign included) in the notation, with the
/// optional number of decimals: the one rendering behind formatScientific,
/// Show and both builders.
std::vector<Piece> render(platform::FloatNotation notation, std::optional<std::int64_t> decimals, const Scientific& s);

}  // namespace Data::Scientific::detail
