// The number type: normal form, order, arithmetic, rational conversion with
// repetends, the guarded conversions and conversion from floating point.
#include "Internal.hpp"

#include <platform/Hashable.hpp>
#include <platform/Package.hpp>
#include <platform/Show.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cstdio>

namespace Data::Scientific {

using platform::Integer;
using platform::Rational;

// ---- shared helpers -----------------------------------------------------------------------

namespace detail {

void exponentOutOfRange() { platform::raise("Data.Scientific: exponent out of range"); }

void tooManyDigits(std::int64_t digits) {
  platform::raise("Data.Scientific: " + std::to_string(digits) + " digits is beyond the limit of " +
                  std::to_string(Utils::maxDigits));
}

void repeatingDecimal() {
  static const std::string text =
      "fromRational has been applied to a repeating decimal which can't be represented as a Scientific! "
      "It's better to avoid performing fractional operations on Scientifics and convert them to other "
      "fractional types like Double as early as possible.";
  platform::raise(text, platform::CallSite{"error", packageId(), "Data.Scientific", "src/Data/Scientific", 348, 23,
                                           348, 28});
}

Integer pow10(std::int64_t e) {
  if (e < Utils::maxExpt) return Utils::expts10()[static_cast<std::size_t>(e)];
  return Utils::expts10()[323] * Integer::pow(Integer(10), static_cast<std::uint64_t>(e - 323));
}

std::pair<std::int64_t, Integer> removeFactor(const Integer& x, std::int64_t f) {
  if (x.isSmall()) {
    std::int64_t v = x.small(), n = 0;
    while (v != 0 && v % f == 0) {
      v /= f;
      ++n;
    }
    return {n, Integer(v)};
  }
  std::vector<Integer> pw{Integer(f)};
  Integer cur = x;
  std::int64_t count = 0;
  for (;;) {  // divide by f, f^2, f^4, ... while each divides
    auto [q, r] = Integer::quotRem(cur, pw.back());
    if (!r.isZero()) break;
    cur = std::move(q);
    count += std::int64_t{1} << (pw.size() - 1);
    if (pw.back().bitLength() * 2 > cur.bitLength() + 1) break;
    pw.push_back(pw.back() * pw.back());
  }
  for (std::size_t i = pw.size(); i-- > 0;) {  // then the rest, largest power first
    for (;;) {
      auto [q, r] = Integer::quotRem(cur, pw[i]);
      if (!r.isZero()) break;
      cur = std::move(q);
      count += std::int64_t{1} << i;
    }
  }
  return {count, cur};
}

std::pair<Integer, std::int64_t> normalizePositive(const Integer& c, std::int64_t e) {
  auto [zeros, rest] = removeFactor(c, 10);
  if (zeros == 0) return {c, e};
  return {std::move(rest), addExp(e, zeros)};
}

std::string decimalDigits(const Integer& x) {
  if (x.isSmall()) {
    const std::int64_t v = x.small();
    std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    char buf[24];
    int n = std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(u));
    return std::string(buf, static_cast<std::size_t>(n));
  }
  std::string s = x.toString();
  if (!s.empty() && s[0] == '-') s.erase(0, 1);
  return s;
}

std::int64_t integerLog10(const Integer& x) {
  if (x.isSmall()) {
    std::uint64_t v = static_cast<std::uint64_t>(x.small());
    std::int64_t n = 0;
    while (v >= 10) {
      v /= 10;
      ++n;
    }
    return n;
  }
  // 2^(b-1) <= x < 2^b gives floor(log10 x) within one of the estimate.
  const auto bits = static_cast<double>(x.bitLength());
  auto est = static_cast<std::int64_t>(std::floor((bits - 1) * 0.30102999566398114)) - 1;
  if (est < 0) est = 0;
  Integer p = pow10(est);
  const Integer ten(10);
  while (!(x < p * ten)) {
    p = p * ten;
    ++est;
  }
  return est;
}

Split split(const Scientific& s) {
  Split d;
  const std::int64_t e = s.base10Exponent;
  if (e < -Utils::maxExpt) {
    const Integer a = Integer::abs(s.coefficient);
    // small: e < -(log10 |c|) - 1, with the logarithm only when e < -324
    if (!a.isZero() && static_cast<__int128>(e) < -static_cast<__int128>(integerLog10(a)) - 1) {
      d.small = true;
      return d;
    }
    if (a.isZero()) {
      d.small = true;
      return d;
    }
  }
  const __int128 k = -static_cast<__int128>(e);
  const Integer m = pow10(static_cast<std::int64_t>(k));  // bounded by the coefficient's digits
  auto [q, r] = Integer::quotRem(s.coefficient, m);
  d.q = std::move(q);
  d.r = std::move(r);
  const Integer twice = Integer::abs(d.r) * Integer(2);
  d.halfOrder = twice < m ? -1 : twice == m ? 0 : 1;
  return d;
}

}  // namespace detail

using detail::addExp;
using detail::subExp;

// ---- normal form, order, hashing ----------------------------------------------------------

namespace {
std::pair<Integer, std::int64_t> normalPair(const Integer& c, std::int64_t e) {
  const int sg = c.signum();
  if (sg == 0) return {Integer(0), 0};
  if (sg > 0) return detail::normalizePositive(c, e);
  auto [n, e2] = detail::normalizePositive(-c, e);
  return {-n, e2};
}
}  // namespace

namespace detail {
// The normal pair with an exponent that may pass 2^63 - 1: (10, 2^63 - 1)
// has no normal form in 64 bits, yet compares, equals and hashes.
std::pair<Integer, __int128> wideNormalPair(const Integer& c, std::int64_t e) {
  if (c.isZero()) return {Integer(0), 0};
  auto [zeros, rest] = removeFactor(c, 10);
  if (zeros == 0) return {c, e};
  return {std::move(rest), static_cast<__int128>(e) + zeros};
}
}  // namespace detail

namespace {
// Both normal, coefficients positive, pairs unequal.
platform::Ordering comparePositive(const Integer& cx, __int128 ex, const Integer& cy, __int128 ey) {
  using platform::Ordering;
  const std::int64_t lx = detail::integerLog10(cx), ly = detail::integerLog10(cy);
  const __int128 sx = static_cast<__int128>(lx) + ex, sy = static_cast<__int128>(ly) + ey;
  if (sx < sy) return Ordering::LT;
  if (sx > sy) return Ordering::GT;
  const std::int64_t d = lx - ly;
  if (d < 0) return cx <= Integer::quot(cy, detail::pow10(-d)) ? Ordering::LT : Ordering::GT;
  if (d > 0) return cy > Integer::quot(cx, detail::pow10(d)) ? Ordering::LT : Ordering::GT;
  return cx < cy ? Ordering::LT : Ordering::GT;
}
}  // namespace

Scientific normalize(const Scientific& s) {
  auto [c, e] = normalPair(s.coefficient, s.base10Exponent);
  return Scientific{std::move(c), e};
}

bool isInteger(const Scientific& s) {
  if (s.base10Exponent >= 0) return true;
  return normalPair(s.coefficient, s.base10Exponent).second >= 0;
}
bool isFloating(const Scientific& s) { return !isInteger(s); }

platform::Ordering compareScientific(const Integer& c1, std::int64_t e1, const Integer& c2, std::int64_t e2) {
  using platform::Ordering;
  auto [n1, x1] = detail::wideNormalPair(c1, e1);
  auto [n2, x2] = detail::wideNormalPair(c2, e2);
  if (n1 == n2 && x1 == x2) return Ordering::EQ;
  const int s1 = n1.signum(), s2 = n2.signum();
  if (s1 < 0) return s2 < 0 ? comparePositive(-n2, x2, -n1, x1) : Ordering::LT;
  if (s1 > 0) return s2 > 0 ? comparePositive(n1, x1, n2, x2) : Ordering::GT;
  return s2 > 0 ? Ordering::LT : Ordering::GT;
}

bool operator==(const Scientific& a, const Scientific& b) {
  return detail::wideNormalPair(a.coefficient, a.base10Exponent) ==
         detail::wideNormalPair(b.coefficient, b.base10Exponent);
}

std::strong_ordering operator<=>(const Scientific& a, const Scientific& b) {
  switch (compareScientific(a.coefficient, a.base10Exponent, b.coefficient, b.base10Exponent)) {
    case platform::Ordering::LT:
      return std::strong_ordering::less;
    case platform::Ordering::EQ:
      return std::strong_ordering::equal;
    default:
      return std::strong_ordering::greater;
  }
}

// ---- arithmetic ------------------------------------------------------------------------------

namespace {
// c × 10^k for an alignment; a zero coefficient needs no power.
Integer scaleUp(const Integer& c, std::int64_t k) {
  if (k == 0 || c.isZero()) return c;
  return c * detail::pow10Limited(k);
}
}  // namespace

Scientific operator+(const Scientific& a, const Scientific& b) {
  if (a.base10Exponent < b.base10Exponent)
    return Scientific{a.coefficient + scaleUp(b.coefficient, subExp(b.base10Exponent, a.base10Exponent)),
                      a.base10Exponent};
  return Scientific{scaleUp(a.coefficient, subExp(a.base10Exponent, b.base10Exponent)) + b.coefficient,
                    b.base10Exponent};
}

Scientific operator-(const Scientific& a, const Scientific& b) {
  if (a.base10Exponent < b.base10Exponent)
    return Scientific{a.coefficient - scaleUp(b.coefficient, subExp(b.base10Exponent, a.base10Exponent)),
                      a.base10Exponent};
  return Scientific{scaleUp(a.coefficient, subExp(a.base10Exponent, b.base10Exponent)) - b.coefficient,
                    b.base10Exponent};
}

Scientific operator*(const Scientific& a, const Scientific& b) {
  return Scientific{a.coefficient * b.coefficient, addExp(a.base10Exponent, b.base10Exponent)};
}

Rational toRational(const Scientific& s) {
  if (s.coefficient.isZero()) return Rational(0);
  if (s.base10Exponent < 0)
    return Rational(s.coefficient, detail::pow10Limited(-static_cast<__int128>(s.base10Exponent)));
  return Rational(scaleUp(s.coefficient, s.base10Exponent));
}

namespace {

// The decimal value of p/q × 10^shift (p/q reduced, q > 0), in the pair that
// long division of the reduced fraction gives: the least number of
// fractional digits. A denominator with a prime factor other than 2 and 5
// is refused before anything is divided out.
Scientific fromScaled(const Integer& p, const Integer& q, __int128 shift) {
  auto [a, q1] = detail::removeFactor(q, 2);
  auto [b, m] = detail::removeFactor(q1, 5);
  if (!(m == Integer(1))) detail::repeatingDecimal();
  if (p.isZero()) return Scientific{Integer(0), 0};
  Integer core = p;
  __int128 A = a, B = b;
  if (shift != 0) {
    auto [u, p1] = detail::removeFactor(p, 2);
    auto [v, p2] = detail::removeFactor(p1, 5);
    core = std::move(p2);
    A = static_cast<__int128>(a) - u - shift;
    B = static_cast<__int128>(b) - v - shift;
  }
  const __int128 k = std::max<__int128>({A, B, 0});
  const std::int64_t e = detail::narrowExp(-k);
  const __int128 twos = k - A, fives = k - B;
  // 2^n has about 0.3 n digits, 5^n about 0.7 n
  if (twos > 3 * static_cast<__int128>(Utils::maxDigits) || fives > static_cast<__int128>(Utils::maxDigits))
    detail::tooManyDigits(static_cast<std::int64_t>(std::min<__int128>(std::max(twos, fives), INT64_MAX)));
  Integer c = core;
  if (twos > 0) c = Integer::shiftLeft(c, static_cast<std::int64_t>(twos));
  if (fives > 0) c = c * Integer::pow(Integer(5), static_cast<std::uint64_t>(fives));
  return Scientific{std::move(c), e};
}

[[noreturn]] void zeroDenominator() { platform::raise("Ratio has zero denominator"); }

}  // namespace

Scientific operator/(const Scientific& a, const Scientific& b) {
  if (b.coefficient.isZero()) zeroDenominator();
  const __int128 d = static_cast<__int128>(a.base10Exponent) - b.base10Exponent;
  const Integer g = Integer::gcd(a.coefficient, b.coefficient);
  Integer p = Integer::quot(a.coefficient, g), q = Integer::quot(b.coefficient, g);
  if (q.signum() < 0) {
    p = -p;
    q = -q;
  }
  return fromScaled(p, q, d);
}

Scientific recip(const Scientific& s) {
  if (s.coefficient.isZero()) zeroDenominator();
  return fromScaled(Integer(s.coefficient.signum()), Integer::abs(s.coefficient),
                    -static_cast<__int128>(s.base10Exponent));
}

Scientific fromRational(const Rational& r) { return fromScaled(r.numerator(), r.denominator(), 0); }

Scientific unsafeFromRational(const Rational& r) { return fromRational(r); }

// ---- repetends -------------------------------------------------------------------------------

namespace {

using Repetend = platform::Either<std::pair<Scientific, Rational>, std::pair<Scientific, std::optional<std::int64_t>>>;

Repetend rightOf(Scientific s, std::optional<std::int64_t> i) { return platform::Right(std::make_pair(std::move(s), i)); }

// The long division stopped at `limit` fractional digits: the digits of
// positions below the limit, a 0 at the limit, and the exact rest.
Repetend leftAt(const Integer& n, const Integer& d, std::int64_t limit) {
  const Integer scaled = n * detail::pow10Limited(limit - 1);
  auto [q, r] = Integer::quotRem(scaled, d);
  Scientific s{q * Integer(10), -limit};
  Rational rest(r * Integer(10), d * detail::pow10Limited(limit));
  return platform::Left(std::make_pair(std::move(s), std::move(rest)));
}

// x -> 10 x mod d, in machine words where d allows.
struct ModTen {
  Integer d;
  bool word;
  std::uint64_t dw = 0;
  explicit ModTen(const Integer& den) : d(den), word(den.fitsUInt64()) {
    if (word) dw = *den.toUInt64();
  }
};

// The long division of n/d (n >= 0, d > 0, reduced) with an optional limit
// on the fractional digits, settled from the factors of d: the digits
// before the repeating block are max(twos, fives) long, and the block is as
// long as the cycle of 10 x mod d from the remainder where it starts.
Repetend expand(const Integer& n, const Integer& d, std::optional<std::int64_t> limit) {
  if (n.isZero()) return rightOf(Scientific{Integer(0), 0}, std::nullopt);
  if (limit && *limit <= 0) return platform::Left(std::make_pair(Scientific{Integer(0), 0}, Rational(n, d)));
  auto [a, d1] = detail::removeFactor(d, 2);
  auto [b, m] = detail::removeFactor(d1, 5);
  const std::int64_t p = std::max(a, b);
  if (m == Integer(1)) {
    if (!limit || p < *limit) return rightOf(fromScaled(n, d, 0), std::nullopt);
    return leftAt(n, d, *limit);
  }
  // The cycle length, bounded: by the limit when there is one (a block that
  // would pass it is not needed in full), else by maxRepetendLength.
  std::int64_t cap = maxRepetendLength;
  if (limit) cap = static_cast<std::int64_t>(std::min<__int128>(cap, static_cast<__int128>(*limit) - p + 1));
  const Integer start = Integer::rem(n * detail::pow10(p), d);
  ModTen mod(d);
  std::int64_t r = 0;
  bool found = false;
  if (mod.word) {
    const std::uint64_t s = *start.toUInt64();
    std::uint64_t x = s;
    while (r < cap) {
      x = static_cast<std::uint64_t>((static_cast<unsigned __int128>(x) * 10u) % mod.dw);
      ++r;
      if (x == s) {
        found = true;
        break;
      }
    }
  } else {
    Integer x = start;
    const Integer ten(10);
    while (r < cap) {
      x = Integer::rem(x * ten, d);
      ++r;
      if (x == start) {
        found = true;
        break;
      }
    }
  }
  if (!found) {
    if (limit) return leftAt(n, d, *limit);
    platform::raise("Data.Scientific: the repeating block is longer than " + std::to_string(maxRepetendLength) +
                    " digits");
  }
  const std::int64_t j = p + r;
  auto block = [&] {
    return rightOf(Scientific{Integer::quot(n * detail::pow10(j), d), -j}, p);
  };
  if (!limit || j < *limit) return block();
  if (j > *limit) return leftAt(n, d, *limit);
  // The block ends exactly at the limit: a 0 digit there meets the repeated
  // remainder before the limit test, any other digit after it.
  const Integer before = Integer::rem(n * detail::pow10(j - 1), d);
  if (before * Integer(10) < d) return block();
  return leftAt(n, d, *limit);
}

Repetend expandSigned(const Rational& x, std::optional<std::int64_t> limit) {
  if (x.numerator().signum() >= 0) return expand(x.numerator(), x.denominator(), limit);
  Repetend r = expand(-x.numerator(), x.denominator(), limit);
  if (r.isLeft()) {
    auto& [s, rest] = r.left();
    return platform::Left(std::make_pair(-s, -rest));
  }
  auto& [s, i] = r.right();
  return rightOf(-s, i);
}

}  // namespace

std::pair<Scientific, std::optional<std::int64_t>> fromRationalRepetendUnlimited(const Rational& r) {
  return expandSigned(r, std::nullopt).right();
}

Repetend fromRationalRepetendLimited(std::int64_t limit, const Rational& r) { return expandSigned(r, limit); }

Repetend fromRationalRepetend(std::optional<std::int64_t> limit, const Rational& r) { return expandSigned(r, limit); }

Rational toRationalRepetend(const Scientific& s, std::int64_t index) {
  auto site = [](int line) {
    return platform::CallSite{"error", packageId(), "Data.Scientific", "src/Data/Scientific", line, 16, line, 21};
  };
  if (index < 0) platform::raise("toRationalRepetend: Negative repetend index!", site(540));
  const __int128 f = -static_cast<__int128>(s.base10Exponent);
  if (index >= f)
    platform::raise("toRationalRepetend: Repetend index >= than number of digits in the fractional part!", site(541));
  const Integer m = detail::pow10Limited(f - index);
  auto [a, b] = Integer::quotRem(s.coefficient, m);
  const Integer m1 = m - Integer(1);
  return Rational(a * m1 + b, m1 * detail::pow10Limited(index));
}

// ---- guarded conversions ---------------------------------------------------------------------

namespace detail {

std::optional<Integer> boundedInteger(const Scientific& s, const Integer& lo, const Integer& hi,
                                      std::int64_t digitLimit) {
  const std::int64_t e = s.base10Exponent;
  Scientific n = normalize(s);
  if (e < 0 && n.base10Exponent < 0) return std::nullopt;
  if (e > Utils::maxExpt && e > digitLimit) return std::nullopt;
  // n's exponent is at most e plus the coefficient's digits here
  Integer v = n.base10Exponent == 0 ? n.coefficient : n.coefficient * pow10(n.base10Exponent);
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace detail

namespace {

constexpr double kPow10d[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr float kPow10f[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// w × 10^q as a double from a 128-bit approximation of 5^q: the product's
// top bits give the mantissa, and the approximation is at most one unit
// below the true product, so the rounding is certain unless the bits below
// the mantissa lie within one unit of a half. Then, and for subnormal or
// out-of-range results, nullopt sends the caller to the exact conversion.
struct Pow5 {
  std::uint64_t hi, lo;  // 5^q × 2^(127 - f), in [2^127, 2^128), truncated
  int f;                 // floor(log2 5^q)
};
constexpr int kPow5Min = -342, kPow5Max = 308;

using Pow5Table = std::array<Pow5, kPow5Max - kPow5Min + 1>;

// Built once, out of line: the conversion that uses it keeps a small frame.
[[gnu::noinline, gnu::cold]] Pow5Table buildPow5Table() {
  Pow5Table t{};
  for (int q = kPow5Min; q <= kPow5Max; ++q) {
    const Integer x = Integer::pow(Integer(5), static_cast<std::uint64_t>(q < 0 ? -q : q));
    const auto b = static_cast<std::int64_t>(x.bitLength());
    Integer m;
    int f;
    if (q >= 0) {
      m = b <= 128 ? Integer::shiftLeft(x, 128 - b) : Integer::shiftRight(x, b - 128);
      f = static_cast<int>(b - 1);
    } else {
      m = Integer::quot(Integer::shiftLeft(Integer(1), 127 + b), x);
      f = static_cast<int>(-b);
    }
    const std::vector<std::uint8_t> bytes = m.magnitudeBytes();  // 16, least significant first
    Pow5 e{0, 0, f};
    for (std::size_t i = 0; i < 8 && i < bytes.size(); ++i) e.lo |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    for (std::size_t i = 8; i < 16 && i < bytes.size(); ++i) e.hi |= static_cast<std::uint64_t>(bytes[i]) << (8 * (i - 8));
    t[static_cast<std::size_t>(q - kPow5Min)] = e;
  }
  return t;
}

const Pow5Table& pow5Table() {
  static const Pow5Table table = buildPow5Table();
  return table;
}

[[gnu::always_inline]] inline std::optional<double> fastDouble(std::uint64_t w, std::int64_t q) {
  if (w == 0 || q < kPow5Min || q > kPow5Max) return std::nullopt;
  const Pow5& t = pow5Table()[static_cast<std::size_t>(q - kPow5Min)];
  const int lz = __builtin_clzll(w);
  const std::uint64_t W = w << lz;
  // the top 128 bits of W × (hi, lo)
  const unsigned __int128 a = static_cast<unsigned __int128>(W) * t.hi;
  const unsigned __int128 b = static_cast<unsigned __int128>(W) * t.lo;
  const unsigned __int128 mid = (a & ~std::uint64_t{0}) + (b >> 64);
  const std::uint64_t high = static_cast<std::uint64_t>(a >> 64) + static_cast<std::uint64_t>(mid >> 64);
  const int upper = static_cast<int>(high >> 63);
  const int shift = upper + 9;  // keeps 54 bits: 53 and the rounding bit
  const std::uint64_t below = high & ((std::uint64_t{1} << (shift + 1)) - 1);
  const std::uint64_t half = std::uint64_t{1} << shift;
  if (below == half || below == half - 1) return std::nullopt;
  std::uint64_t m = high >> (shift + 1);
  std::int64_t e2 = shift + 2 + t.f - lz + q;
  if (below > half) ++m;
  if (m == (std::uint64_t{1} << 53)) {
    m >>= 1;
    ++e2;
  }
  const std::int64_t biased = e2 + 52 + 1023;
  if (biased <= 0 || biased >= 2047) return std::nullopt;
  const std::uint64_t bits = (static_cast<std::uint64_t>(biased) << 52) | (m & ((std::uint64_t{1} << 52) - 1));
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// v × 10^e when both are exact in R: the one multiply or divide rounds
// correctly. Nothing otherwise.
template <class R>
[[gnu::always_inline]] inline std::optional<R> exactPowerToFloat(std::int64_t v, std::int64_t e) noexcept {
  constexpr bool isDouble = std::is_same_v<R, double>;
  constexpr std::int64_t mantissaLimit = isDouble ? (std::int64_t{1} << 53) : (std::int64_t{1} << 24);
  constexpr std::int64_t powLimit = isDouble ? 22 : 10;
  if (v > mantissaLimit || v < -mantissaLimit || e < -powLimit || e > powLimit) return std::nullopt;
  const R m = static_cast<R>(v);
  const R p = isDouble ? static_cast<R>(kPow10d[e < 0 ? -e : e]) : static_cast<R>(kPow10f[e < 0 ? -e : e]);
  return e < 0 ? m / p : m * p;
}

// fastDouble of a signed coefficient.
[[gnu::always_inline]] inline std::optional<double> signedFastDouble(std::int64_t v, std::int64_t e) {
  const std::uint64_t mag = v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  if (std::optional<double> d = fastDouble(mag, e)) return v < 0 ? -*d : *d;
  return std::nullopt;
}

// The value of a coefficient of at most 64 bits, when a fast path gives it
// correctly rounded; nothing otherwise. Coefficient and power both exact in
// the type; otherwise (double only) the 128-bit product with the power of
// five, when it decides the rounding and the result is normal.
template <class R>
std::optional<R> smallToFloat(const Integer& c, std::int64_t e) noexcept {
  if (!c.isSmall()) return std::nullopt;
  const std::int64_t v = c.small();
  if (std::optional<R> exact = exactPowerToFloat<R>(v, e)) return exact;
  if constexpr (std::is_same_v<R, double>) return signedFastDouble(v, e);
  return std::nullopt;
}

// The exact rational c × 10^e, rounded once.
template <class R>
R exactToFloat(const Integer& c, std::int64_t e) {
  constexpr bool isDouble = std::is_same_v<R, double>;
  if (std::optional<R> quick = smallToFloat<R>(c, e)) return *quick;
  if constexpr (isDouble)
    if (!c.isSmall())
      if (std::optional<std::uint64_t> mag = Integer::abs(c).toUInt64())
        if (std::optional<double> d = fastDouble(*mag, e)) return c.signum() < 0 ? -*d : *d;
  // A whole number rounds straight from the integer (correctly rounded).
  if constexpr (isDouble)
    if (e >= 0) return (e == 0 ? c : c * detail::pow10(e)).toDouble();
  Rational q = e < 0 ? Rational(c, detail::pow10(-e)) : Rational(e == 0 ? c : c * detail::pow10(e));
  if constexpr (isDouble)
    return q.toDouble();
  else
    return q.toFloat();
}

template <class R>
platform::Either<R, R> boundedRealFloat(const Scientific& s, std::int64_t high, std::int64_t low) {
  const Integer& c = s.coefficient;
  const std::int64_t e = s.base10Exponent;
  if (c.isZero()) return platform::Right(R(0));
  const bool pos = c.signum() > 0;
  if (e > Utils::maxExpt) {
    if (e > high) return platform::Left(pos ? std::numeric_limits<R>::infinity() : -std::numeric_limits<R>::infinity());
    return platform::Right(exactToFloat<R>(c, e));
  }
  if (e < -Utils::maxExpt) {
    if (e < low) {
      const std::int64_t d = detail::integerLog10(Integer::abs(c));
      if (static_cast<__int128>(e) + d < low) return platform::Left(pos ? R(0) : -R(0));
    }
    return platform::Right(exactToFloat<R>(c, e));
  }
  return platform::Right(exactToFloat<R>(c, e));
}

}  // namespace

template <>
platform::Either<double, double> toBoundedRealFloat<double>(const Scientific& s) {
  return boundedRealFloat<double>(s, 309, -324);
}
template <>
platform::Either<float, float> toBoundedRealFloat<float>(const Scientific& s) {
  return boundedRealFloat<float>(s, 39, -46);
}
// A value that a fast path gives is always in range (the bounds above
// only reject values beyond the largest and below the smallest subnormal),
// so it is taken before the Either. The exact product or quotient is tried
// inline; the 128-bit product and everything else are out of line, so that
// the common call sets up no frame.
namespace {
template <class R>
[[gnu::noinline]] R realFloatRest(const Scientific& s) {
  if constexpr (std::is_same_v<R, double>)
    if (s.coefficient.isSmall())
      if (std::optional<double> d = signedFastDouble(s.coefficient.small(), s.base10Exponent)) return *d;
  auto r = toBoundedRealFloat<R>(s);
  return r.isLeft() ? r.left() : r.right();
}
template <class R>
R realFloat(const Scientific& s) {
  if (s.coefficient.isSmall())
    if (std::optional<R> exact = exactPowerToFloat<R>(s.coefficient.small(), s.base10Exponent)) return *exact;
  return realFloatRest<R>(s);
}
}  // namespace
template <>
double toRealFloat<double>(const Scientific& s) {
  return realFloat<double>(s);
}
template <>
float toRealFloat<float>(const Scientific& s) {
  return realFloat<float>(s);
}

// ---- from floating point ---------------------------------------------------------------------

namespace {
template <class F>
Scientific fromDigits(F v) {
  if (v == F(0)) return Scientific{Integer(0), 0};
  if (v < F(0)) {
    Scientific s = fromDigits<F>(-v);
    return Scientific{-s.coefficient, s.base10Exponent};
  }
  const platform::FloatDigits fd = platform::floatToDigits(v);
  Integer c(0);
  std::int64_t small = 0;
  const auto n = static_cast<std::int64_t>(fd.digits.size());
  for (int dgt : fd.digits) small = small * 10 + dgt;  // at most 17 digits
  c = Integer(small);
  return Scientific{std::move(c), static_cast<std::int64_t>(fd.exponent) - n};
}
}  // namespace

Scientific fromFloatDigits(double v) { return fromDigits(v); }
Scientific fromFloatDigits(float v) { return fromDigits(v); }

// ---- the package ------------------------------------------------------------------------------

const std::string& packageId() {
  static const std::string id = platform::packageIdentifier("jasker", "0.1.0.0");
  return id;
}

}  // namespace Data::Scientific

// ---- hashing ------------------------------------------------------------------------------------

std::int64_t platform::Hashable<::Data::Scientific::Scientific>::hashWithSalt(std::int64_t salt,
                                                                             const ::Data::Scientific::Scientific& s) {
  // A normal exponent past 2^63 - 1 is hashed by its low 64 bits.
  const auto [c, e] = ::Data::Scientific::detail::wideNormalPair(s.coefficient, s.base10Exponent);
  return platform::hashWithSalt(platform::Hashable<platform::Integer>::hashWithSalt(salt, c),
                                static_cast<std::int64_t>(static_cast<std::uint64_t>(e)));
}
std::int64_t platform::Hashable<::Data::Scientific::Scientific>::hash(const ::Data::Scientific::Scientific& s) {
  return hashWithSalt(platform::defaultSalt, s);
}
