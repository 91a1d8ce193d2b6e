// The fixed-width shortest digits against the exact reference.
#include <platform/Show.hpp>

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace

}  // namespace float_digits_test
