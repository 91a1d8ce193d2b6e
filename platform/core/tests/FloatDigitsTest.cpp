// The fixed-width shortest digits against the exact reference.
#include <platform/Show.hpp>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace float_digits_test {

namespace {

template <class F>
void same(F v) {
  if (!std::isfinite(v)) return;
  ASSERT_EQ(platform::floatToDigits(v), platform::detail::floatToDigitsExact(v)) << std::hexfloat << v;
}

template <class F>
F fromBits(std::uint64_t bits) {
  F v;
  if constexpr (sizeof(F) == 8) {
    std::memcpy(&v, &bits, sizeof v);
  } else {
    const auto b = static_cast<std::uint32_t>(bits);
    std::memcpy(&v, &b, sizeof v);
  }
  return v;
}

// Values whose digits sit on a tie or whose shorter text lies on the edge of
// the interval, found by search, and the ends of every range.
const std::vector<double> doubleCases = {
    0x1.2b52b496b40e9p+50, 0x1.2da744a2c18cap+49, 1e23, 0x1.bd1debb3e7b84p+54, 9999999.999999998,
    0.09999999999999999,   0x1p-20,               0x1p54, 5e-324, 1.5e-323, 2.2250738585072014e-308,
    1.7976931348623157e308, 0.1, 2.0 / 3.0, 1e22, 1.2345e-5};
const std::vector<float> floatCases = {0x1.5a1b02p+21f, 0x1.6f4d98p+29f, 16777216.0f, 0x1p-149f,
                                       0x1p-126f,       0x1.fffffep+127f, 0.1f,       0.3f};

TEST(FloatDigits, FastWayAgreesOnTheKnownHardCases) {
  for (double v : doubleCases) {
    same(v);
    same(std::nextafter(v, 0.0));
    same(std::nextafter(v, INFINITY));
  }
  for (float v : floatCases) {
    same(v);
    same(std::nextafter(v, 0.0f));
    same(std::nextafter(v, INFINITY));
  }
}

// Both ends of every binade (where the gap below narrows), subnormals,
// powers of ten and their neighbours, small integers and short decimals:
// the values whose scaled forms are exact integers or halves.
template <class F>
void boundaries() {
  constexpr int precision = std::numeric_limits<F>::digits;
  const int exponents = sizeof(F) == 8 ? 2047 : 255;
  for (int e = 0; e < exponents; ++e)
    for (std::uint64_t low : {0, 1, 2}) {
      const std::uint64_t bits = static_cast<std::uint64_t>(e) << (precision - 1);
      same(fromBits<F>(bits + low));
      same(fromBits<F>(bits + (std::uint64_t{1} << (precision - 1)) - 1 - low));
    }
  for (std::uint64_t i = 1; i < 2000; ++i) same(fromBits<F>(i));
  for (int p = std::numeric_limits<F>::min_exponent10 - 1; p <= std::numeric_limits<F>::max_exponent10; ++p) {
    F v = static_cast<F>(std::pow(10.0L, p));
    for (int i = 0; i < 3; ++i) {
      same(v);
      v = std::nextafter(v, std::numeric_limits<F>::infinity());
    }
  }
  for (int i = 1; i <= 20000; ++i) {
    same(static_cast<F>(i));
    same(static_cast<F>(i) / 1000);
    same(static_cast<F>(i) / 64);
  }
}

TEST(FloatDigits, FastWayAgreesOnBoundaries) {
  boundaries<double>();
  boundaries<float>();
}

TEST(FloatDigits, FastWayAgreesOnRandomBitPatterns) {
  std::mt19937_64 gen(1414);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = gen();
    const double d = fromBits<double>(bits);
    if (std::isfinite(d) && d != 0) same(d);
    const float f = fromBits<float>(bits >> 32);
    if (std::isfinite(f) && f != 0) same(f);
    if (HasFatalFailure()) return;
  }
}


// ---- against the shortest round-trip digits of std::to_chars -------------

// The digits and exponent (v = 0.d1d2... * 10^k) of a scientific text
// "d.ddde+x".
platform::FloatDigits parseScientific(const std::string& t) {
  platform::FloatDigits d;
  const std::size_t e = t.find('e');
  d.digits.reserve(e);
  for (std::size_t i = 0; i < e; ++i)
    if (t[i] != '.') d.digits.push_back(t[i] - '0');
  while (d.digits.size() > 1 && d.digits.back() == 0) d.digits.pop_back();
  d.exponent = static_cast<int>(std::strtol(t.c_str() + e + 1, nullptr, 10)) + 1;
  return d;
}

template <class F>
std::string scientific(F v, int precision = -1) {
  char buf[1200];
  const auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific)
                               : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision);
  return std::string(buf, r.ptr);
}

// The digits of `floatToDigits` are those of std::to_chars, or, when two
// candidates of the shortest length lie at the same distance from v (which
// of them is left open), the other one: then both read back to v and v lies
// exactly halfway between them.
template <class F>
::testing::AssertionResult agreesWithToChars(F value) {
  const F v = std::fabs(value);  // the digits ignore the sign
  const platform::FloatDigits ours = platform::floatToDigits(v);
  const platform::FloatDigits theirs = parseScientific(scientific(v));
  if (ours == theirs) return ::testing::AssertionSuccess();
  auto failure = [&] {
    std::string o;
    for (int d : ours.digits) o += static_cast<char>('0' + d);
    return ::testing::AssertionFailure() << scientific(v) << " (" << std::hexfloat << v << std::defaultfloat
                                         << "): digits " << o << " exponent " << ours.exponent;
  };
  if (ours.exponent != theirs.exponent || ours.digits.size() != theirs.digits.size()) return failure();
  const auto text = [](const platform::FloatDigits& d) {
    std::string t = "0.";
    for (int x : d.digits) t += static_cast<char>('0' + x);
    return t + "e" + std::to_string(d.exponent);
  };
  F back{};
  const std::string t = text(ours);
  std::from_chars(t.data(), t.data() + t.size(), back);
  if (back != v) return failure();
  // Halfway: the exact expansion of v is the lower candidate's digits and a 5.
  const platform::FloatDigits& lower = ours.digits < theirs.digits ? ours : theirs;
  platform::FloatDigits half = lower;
  half.digits.push_back(5);
  if (parseScientific(scientific(v, 1100)) != half) return failure();
  return ::testing::AssertionSuccess();
}

template <class F>
F randomInBinade(std::mt19937_64& gen, int biased) {
  constexpr int fracBits = std::numeric_limits<F>::digits - 1;
  const std::uint64_t frac = gen() & ((std::uint64_t{1} << fracBits) - 1);
  return fromBits<F>((static_cast<std::uint64_t>(biased) << fracBits) | frac);
}

// `perBinade` random bit patterns of every binade (subnormals included).
template <class F>
void everyBinade(int perBinade, std::uint64_t seed) {
  std::mt19937_64 gen(seed);
  const int binades = sizeof(F) == 8 ? 2047 : 255;
  for (int b = 0; b < binades; ++b)
    for (int i = 0; i < perBinade; ++i) {
      const F v = randomInBinade<F>(gen, b);
      if (v == 0) continue;
      ASSERT_TRUE(agreesWithToChars(v));
    }
}

TEST(ShortestDigits, TheIssuesExamples) {
  const auto show = [](auto v) {
    std::string out;
    platform::showsPrec(out, 0, v);
    return out;
  };
  EXPECT_EQ(show(1e23), "1.0e23");
  EXPECT_EQ(show(6.0135536118080096e16), "6.01355361180801e16");
  EXPECT_EQ(show(829781632.0f), "8.297816e8");
  EXPECT_EQ(show(9007199254740993.0), "9.007199254740992e15");
  EXPECT_EQ(show(0.3), "0.3");
}

TEST(ShortestDigits, RandomBitPatternsOfEveryBinadeAgreeWithToChars) {
  everyBinade<double>(40, 7);
  everyBinade<float>(400, 8);
}

// p and its n neighbours on either side.
template <class F>
void neighbours(F p, int n) {
  F lo = p, hi = p;
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(agreesWithToChars(lo));
    ASSERT_TRUE(agreesWithToChars(hi));
    lo = std::nextafter(lo, F(0));
    hi = std::nextafter(hi, std::numeric_limits<F>::infinity());
  }
}

// Integer-valued doubles (and floats) near powers of two and of ten, where
// the ends of the rounding interval are integers themselves.
TEST(ShortestDigits, IntegersNearPowersOfTwoAndTenAgreeWithToChars) {
  for (int k = 24; k <= 1023; ++k) neighbours(std::ldexp(1.0, k), 64);
  for (int k = 7; k <= 308; ++k) neighbours(std::stod("1e" + std::to_string(k)), 64);
  for (int k = 10; k <= 127; ++k) neighbours(std::ldexp(1.0f, k), 256);
  for (std::uint64_t m = std::uint64_t{1} << 53; m < (std::uint64_t{1} << 53) + 20000; ++m)
    ASSERT_TRUE(agreesWithToChars(static_cast<double>(m) * 4));
}

// A million random values of each type, every binade alike; set
// SUITE_FLOAT_PROPERTY=1 to run it (about a minute under the sanitizers).
TEST(ShortestDigits, AMillionRandomValuesAgreeWithToChars) {
  if (!std::getenv("SUITE_FLOAT_PROPERTY")) GTEST_SKIP() << "set SUITE_FLOAT_PROPERTY=1 to run";
  everyBinade<double>(1000000 / 2047 + 1, 11);
  everyBinade<float>(1000000 / 255 + 1, 12);
  std::mt19937_64 gen(13);
  for (int i = 0; i < 1000000; ++i) {
    const double d = fromBits<double>(gen());
    if (std::isfinite(d) && d != 0) {
      ASSERT_TRUE(agreesWithToChars(d));
    }
    const float f = fromBits<float>(gen() >> 32);
    if (std::isfinite(f) && f != 0) {
      ASSERT_TRUE(agreesWithToChars(f));
    }
  }
}

}  // namespace

}  // namespace float_digits_test
