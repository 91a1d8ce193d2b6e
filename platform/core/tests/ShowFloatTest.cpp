/*
 * Checks the printed text of doubles and floats, the digits behind it, and the conversion of
 * Rational back to floating point. Tables fix the layout and the hard rounding cases; random bit
 * patterns then go through checkAgainstToChars, which reads the text back and compares it with
 * std::to_chars. Where the two texts differ in value, exactDecimal turns both into Rationals, so
 * ties and interval boundaries are decided without any rounding. These checks rest on exact
 * Rational arithmetic and on Rational::fromDouble.
 */
#include <platform/Error.hpp>
#include <platform/Integer.hpp>
#include <platform/Show.hpp>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace show_float_test {

using platform::Integer;
using platform::Rational;
using platform::show;

namespace {

// Shows v at precedence p, which decides whether a negative number gets parentheses.
std::string at(int p, auto v) {
  std::string s;
  platform::showsPrec(s, p, v);
  return s;
}

TEST(ShowFloat, DoubleTexts) {
  struct Case {
    double v;
    const char* text;
  };
  // Magnitudes from 0.1 up to but not including 10^7 print in fixed notation, others except zero
  // with an exponent, and there is a digit on both sides of the point either way. Comparing texts
  // also tells -0.0 from 0.0, which compare equal as numbers.
  for (const Case& c : {
           Case{0.0, "0.0"},
           Case{-0.0, "-0.0"},
           Case{1.0, "1.0"},
           Case{0.1, "0.1"},
           Case{12.5, "12.5"},
           Case{100.0, "100.0"},
           Case{1234567.0, "1234567.0"},
           Case{9999999.0, "9999999.0"},
           Case{9999999.999999998, "9999999.999999998"},
           Case{1.0e7, "1.0e7"},
           Case{0.09999999999999999, "9.999999999999999e-2"},
           Case{0.01, "1.0e-2"},
           Case{1.2345e-5, "1.2345e-5"},
           Case{2.0 / 3.0, "0.6666666666666666"},
           Case{-2.5, "-2.5"},
           Case{1e22, "1.0e22"},
           Case{0x1p-20, "9.5367431640625e-7"},
           Case{0x1p54, "1.8014398509481984e16"},
           Case{5e-324, "5.0e-324"},
           Case{1.5e-323, "1.5e-323"},
           Case{2.2250738585072014e-308, "2.2250738585072014e-308"},
           Case{1.7976931348623157e308, "1.7976931348623157e308"},
           Case{std::numeric_limits<double>::infinity(), "Infinity"},
           Case{-std::numeric_limits<double>::infinity(), "-Infinity"},
           Case{std::numeric_limits<double>::quiet_NaN(), "NaN"},
           // The last digit is an exact tie between two candidates: the upper one is taken.
           Case{0x1.2b52b496b40e9p+50, "1.3164367751946823e15"},
           Case{0x1.2da744a2c18cap+49, "6.633428220321533e14"},
           // A shorter text exactly on the rounding boundary reads back to an even
           // significand: it is used.
           Case{1e23, "1.0e23"},
           Case{0x1.bd1debb3e7b84p+54, "3.132231570226741e16"},
       })
    EXPECT_EQ(show(c.v), c.text) << std::hexfloat << c.v;
}

TEST(ShowFloat, FloatTexts) {
  struct Case {
    float v;
    const char* text;
  };
  // A float gets the digits its own precision needs: 0.1f prints as 0.1, not with the longer
  // digits of the same value widened to double. The least subnormal, about 1.4e-45, needs only the
  // digit 1 to read back.
  for (const Case& c : {
           Case{0.1f, "0.1"},
           Case{0.3f, "0.3"},
           Case{-0.0f, "-0.0"},
           Case{9999999.0f, "9999999.0"},
           Case{1.0e7f, "1.0e7"},
           Case{16777216.0f, "1.6777216e7"},
           Case{1e10f, "1.0e10"},
           Case{0x1p-149f, "1.0e-45"},
           Case{0x1p-126f, "1.1754944e-38"},
           Case{0x1.fffffep+127f, "3.4028235e38"},
           Case{std::numeric_limits<float>::infinity(), "Infinity"},
           Case{0x1.5a1b02p+21f, "2835296.3"},    // tie, upper digit
           Case{0x1.6f4d98p+29f, "7.702904e8"},   // boundary, even significand
       })
    EXPECT_EQ(show(c.v), c.text) << std::hexfloat << c.v;
}

// Whole numbers below 10^7 print as their own digits, and those are their
// shortest digits too.
TEST(ShowFloat, WholeNumbersBelowTenMillion) {
  const auto digitsOf = [](std::int64_t n) {
    platform::FloatDigits d{{}, 0};
    for (char c : std::to_string(n < 0 ? -n : n)) d.digits.push_back(c - '0');
    // The exponent counts the digits before the trailing zeros are dropped: 1000 gives the digit 1
    // with exponent 4, that is 0.1 * 10^4.
    d.exponent = static_cast<int>(d.digits.size());
    while (d.digits.size() > 1 && d.digits.back() == 0) d.digits.pop_back();
    return d;
  };
  // The fixed values include 2^23 and its neighbours, where the spacing of floats reaches 1, and
  // 9999999, the last whole number before the exponent form.
  std::vector<std::int64_t> ns{1, 7, 10, 99, 1000, 65536, 8388607, 8388608, 8388609, 9999990, 9999999};
  std::mt19937_64 gen(5);
  for (int i = 0; i < 2000; ++i) ns.push_back(static_cast<std::int64_t>(gen() % 10000000));
  for (std::int64_t n : ns) {
    for (std::int64_t m : {n, -n}) {
      // The generator can yield 0, which has no place here: digitsOf would give it exponent 1,
      // while floatToDigits gives zero the exponent 0.
      if (m == 0) continue;
      const auto d = static_cast<double>(m);
      EXPECT_EQ(show(d), std::to_string(m) + ".0");
      EXPECT_EQ(platform::floatToDigits(d), digitsOf(m)) << m;
      // Below 2^24 a float holds every whole number exactly, so the cast does not change m.
      if (n < (1 << 24)) {
        const auto f = static_cast<float>(m);
        EXPECT_EQ(show(f), std::to_string(m) + ".0");
        EXPECT_EQ(platform::floatToDigits(f), digitsOf(m)) << m;
      }
    }
  }
  EXPECT_EQ(at(7, -3.0), "(-3.0)");
  EXPECT_EQ(show(-1.0e7), "-1.0e7");
  EXPECT_EQ(show(9999999.5), "9999999.5");
}

TEST(ShowFloat, NegativesAreParenthesisedAboveSix) {
  EXPECT_EQ(at(6, -1.5), "-1.5");
  EXPECT_EQ(at(7, -1.5), "(-1.5)");
  // The sign counts, not the value: negative zero is parenthesised although it is not less than 0.
  EXPECT_EQ(at(11, -0.0), "(-0.0)");
  EXPECT_EQ(at(11, -std::numeric_limits<double>::infinity()), "(-Infinity)");
  EXPECT_EQ(at(11, std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(at(11, 1.5f), "1.5");
  EXPECT_EQ(at(7, -1.5f), "(-1.5)");
  // The argument of Just is shown at a precedence that calls for parentheses; list elements are
  // not.
  EXPECT_EQ(show(std::optional<double>{-1.0}), "Just (-1.0)");
  EXPECT_EQ(show(std::vector<double>{-1.0, 1e-3}), "[-1.0,1.0e-3]");
}

TEST(ShowFloat, Digits) {
  // The digits d1 d2 ... and the exponent e stand for 0.d1d2... * 10^e, without the sign: 12.5 is
  // 0.125 * 10^2, and -0.01 is 0.1 * 10^-1.
  EXPECT_EQ(platform::floatToDigits(0.0), (platform::FloatDigits{{0}, 0}));
  EXPECT_EQ(platform::floatToDigits(12.5), (platform::FloatDigits{{1, 2, 5}, 2}));
  EXPECT_EQ(platform::floatToDigits(-0.01), (platform::FloatDigits{{1}, -1}));
  EXPECT_EQ(platform::floatToDigits(0.1f), (platform::FloatDigits{{1}, 0}));
  EXPECT_THROW(platform::floatToDigits(std::numeric_limits<double>::infinity()), platform::Error);
  EXPECT_THROW(platform::floatToDigits(std::numeric_limits<float>::quiet_NaN()), platform::Error);
}

// The exact value of a decimal text "d.ddd...e±x" or fixed "ddd.ddd".
Rational exactDecimal(const std::string& text) {
  std::string digits;
  long exponent = 0;
  bool afterPoint = false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      afterPoint = true;
      continue;
    }
    digits += text[i];
    // Each digit after the point scales the whole number down by ten: "-1.25e3" collects 125 with
    // exponent -2, the suffix makes that 1, and the result is -1250.
    if (afterPoint) --exponent;
  }
  if (i < text.size()) exponent += std::strtol(text.c_str() + i + 1, nullptr, 10);
  Integer n = *Integer::parse(digits);
  if (text[0] == '-') n = -n;
  // Integer::pow takes an unsigned exponent, so a negative one becomes a power of ten in the
  // denominator.
  if (exponent >= 0) return Rational(n * Integer::pow(10, static_cast<std::uint64_t>(exponent)));
  return Rational(n, Integer::pow(10, static_cast<std::uint64_t>(-exponent)));
}

std::size_t significantDigits(const std::string& text) {
  std::string d;
  for (char c : text) {
    if (c == 'e') break;
    if (c >= '0' && c <= '9') d += c;
  }
  // Leading and trailing zeros only place the point: "0.050" and "100.0" both count one digit. If
  // all digits are zero, the erase empties d and the count is 0.
  d.erase(0, d.find_first_not_of('0'));
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  return d.size();
}

// Every finite value reads back, and where the text differs from the
// shortest text of std::to_chars the difference is one of the two allowed
// kinds: an exact tie decided upwards, or a to_chars text on the boundary
// of the rounding interval (which this printer never uses).
template <class F>
void checkAgainstToChars(F v) {
  const std::string mine = show(v);
  F back;
  if constexpr (sizeof(F) == sizeof(double))
    back = std::strtod(mine.c_str(), nullptr);
  else
    back = std::strtof(mine.c_str(), nullptr);
  ASSERT_EQ(back, v) << mine;

  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  const std::string theirs(buf, res.ptr);
  // Widening a float to double is exact, so x is the true value of v for both types.
  const Rational x = Rational::fromDouble(static_cast<double>(v));
  const Rational a = exactDecimal(mine), b = exactDecimal(theirs);
  // Values are compared rather than texts, since the layouts differ: "100.0" against "1e+02".
  if (a == b) return;
  const std::size_t na = significantDigits(mine), nb = significantDigits(theirs);
  // The reference is the shortest text that reads back, so this printer's text cannot have fewer
  // digits.
  ASSERT_GE(na, nb) << mine << " " << theirs;
  if (na == nb) {
    // A tie: both are equally near, and the one of greater magnitude is printed.
    ASSERT_TRUE(a - x == x - b) << mine << " " << theirs;
    ASSERT_TRUE(v < 0 ? a < b : a > b) << mine << " " << theirs;
  } else {
    // The reference text is shorter here, so it must lie exactly halfway between v and the
    // neighbour on its side. Past the largest finite value there is no finite neighbour to build
    // that midpoint from.
    const F towards = b > x ? std::numeric_limits<F>::infinity() : -std::numeric_limits<F>::infinity();
    const F next = std::nextafter(v, towards);
    if (!std::isfinite(next)) return;
    const Rational mid =
        (x + Rational::fromDouble(static_cast<double>(next))) * Rational(Integer(1), Integer(2));
    ASSERT_TRUE(b == mid) << mine << " " << theirs;
  }
}

TEST(ShowFloat, RandomDoublesReadBack) {
  std::mt19937_64 gen(20261215);
  for (int i = 0; i < 60000; ++i) {
    const std::uint64_t bits = gen();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    checkAgainstToChars(v);
    // A failed ASSERT in the helper returns only from the helper, so the loop has to stop itself.
    if (HasFatalFailure()) return;
  }
  // Values of moderate size and simple decimal values, where ties gather.
  std::uniform_real_distribution<double> u(0, 1e17);
  for (int i = 0; i < 20000; ++i) {
    checkAgainstToChars(u(gen));
    checkAgainstToChars(static_cast<double>(gen() % 100000000) / 1000.0);
    if (HasFatalFailure()) return;
  }
}

TEST(ShowFloat, RandomFloatsReadBack) {
  std::mt19937_64 gen(7);
  for (int i = 0; i < 80000; ++i) {
    const auto bits = static_cast<std::uint32_t>(gen());
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    checkAgainstToChars(v);
    if (HasFatalFailure()) return;
  }
}

TEST(Rational, ConvertsToTheNearestFloatingPointValue) {
  const Rational half(Integer(1), Integer(2));
  // 2^-1200 is far below the smallest gap between doubles, 2^-1074, so it moves a midpoint off the
  // tie without reaching another value.
  const Rational tiny(Integer(1), Integer::pow(2, 1200));
  std::mt19937_64 gen(3);
  for (int i = 0; i < 5000; ++i) {
    const std::uint64_t bits = gen() >> 1;  // positive
    double x;
    std::memcpy(&x, &bits, sizeof x);
    const double y = std::nextafter(x, std::numeric_limits<double>::infinity());
    // This also drops an x that is itself infinite or NaN, since nextafter then gives no finite y.
    if (!std::isfinite(y)) continue;
    const Rational rx = Rational::fromDouble(x), ry = Rational::fromDouble(y);
    ASSERT_EQ(rx.toDouble(), x);
    ASSERT_EQ((-rx).toDouble(), -x);
    const Rational mid = (rx + ry) * half;
    std::uint64_t xb;
    std::memcpy(&xb, &x, sizeof xb);
    // Neighbouring positive doubles have consecutive bit patterns, so exactly one of x and y has a
    // clear lowest bit, and the tie goes to that one.
    ASSERT_EQ(mid.toDouble(), (xb & 1) == 0 ? x : y) << std::hexfloat << x;  // ties to even
    ASSERT_EQ((mid - tiny).toDouble(), x) << std::hexfloat << x;
    ASSERT_EQ((mid + tiny).toDouble(), y) << std::hexfloat << x;
  }
  EXPECT_EQ(Rational(Integer(1), Integer(10)).toDouble(), 0.1);
  EXPECT_EQ(Rational(Integer(1), Integer(10)).toFloat(), 0.1f);
  EXPECT_EQ(Rational(Integer(1), Integer(3)).toFloat(), 1.0f / 3.0f);
  EXPECT_EQ(Rational(Integer(1), Integer::pow(2, 1075)).toDouble(), 0.0);  // half the least subnormal: even
  // 3 / 2^1076 is three quarters of the least subnormal 2^-1074, so it rounds up to it; the float
  // case below does the same with 2^-149.
  EXPECT_EQ(Rational(Integer(3), Integer::pow(2, 1076)).toDouble(), 0x1p-1074);
  EXPECT_EQ(Rational(Integer(3), Integer::pow(2, 151)).toFloat(), 0x1p-149f);
  // Values too large for the type become infinity instead of raising an error.
  EXPECT_EQ(Rational(Integer::pow(10, 400)).toDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Rational(Integer::pow(2, 128)).toFloat(), std::numeric_limits<float>::infinity());
  // The comparison accepts either zero, so the sign of the result is left open.
  EXPECT_EQ(Rational(Integer(-1), Integer::pow(10, 400)).toDouble(), 0.0);
  // Integers beyond 2^53 round to nearest as well.
  EXPECT_EQ((Integer::pow(2, 80) + Integer::pow(2, 27) + 1).toDouble(), 0x1.0000000000001p80);
}

}  // namespace

}  // namespace show_float_test
