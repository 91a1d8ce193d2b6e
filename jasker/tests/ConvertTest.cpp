// Guarded conversions into bounded integers and floating point, and
// conversion from floating point.
#include <Data/Scientific.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace convert_test {

using namespace Data::Scientific;
using platform::Integer;

namespace {
Scientific sc(Integer c, std::int64_t e) { return scientific(std::move(c), e); }
// Parses a decimal string, which lets the tests state values no built-in literal can hold, such as
// 18446744073709551616.
Scientific text(const char* s) { return platform::read<Scientific>(std::string_view(s)); }
constexpr double inf = std::numeric_limits<double>::infinity();
}  // namespace

// Each limit is tried on both sides: the last value that fits must convert and its neighbour must
// give nullopt. The other cases separate the value from its representation, since a coefficient
// and exponent can be large while their product is small.
TEST(Convert, BoundedIntegers) {
  EXPECT_EQ(toBoundedInteger<std::int8_t>(sc(127, 0)), std::optional<std::int8_t>(127));
  EXPECT_EQ(toBoundedInteger<std::int8_t>(sc(128, 0)), std::nullopt);
  EXPECT_EQ(toBoundedInteger<std::int8_t>(sc(-129, 0)), std::nullopt);
  EXPECT_EQ(toBoundedInteger<std::int8_t>(sc(-128, 0)), std::optional<std::int8_t>(-128));
  // 1.5 has no integer value, so the answer is nullopt and not a truncated 1; the next case,
  // 1000e-3, has a negative exponent too but equals 1 exactly.
  EXPECT_EQ(toBoundedInteger<std::int8_t>(sc(15, -1)), std::nullopt);
  EXPECT_EQ(toBoundedInteger<std::int8_t>(sc(1000, -3)), std::optional<std::int8_t>(1));
  EXPECT_EQ(toBoundedInteger<std::int8_t>(sc(12, 1)), std::optional<std::int8_t>(120));
  EXPECT_EQ(toBoundedInteger<std::int64_t>(text("9223372036854775807")), std::optional<std::int64_t>(INT64_MAX));
  EXPECT_EQ(toBoundedInteger<std::int64_t>(text("9223372036854775808")), std::nullopt);
  EXPECT_EQ(toBoundedInteger<std::int64_t>(text("-9223372036854775808")), std::optional<std::int64_t>(INT64_MIN));
  // The coefficient alone is far outside 64 bits, yet 10^400 · 10^-400 is 1. Rejecting on the size
  // of the coefficient or of the exponent alone would fail here.
  EXPECT_EQ(toBoundedInteger<std::int64_t>(sc(Integer::pow(10, 400), -400)), std::optional<std::int64_t>(1));
  EXPECT_EQ(toBoundedInteger<std::int64_t>(sc(1, 325)), std::nullopt);
  // Zero fits whatever its exponent, so it must be recognised before a large exponent is taken to
  // mean overflow.
  EXPECT_EQ(toBoundedInteger<std::int32_t>(sc(0, 1000000000)), std::optional<std::int32_t>(0));
  EXPECT_EQ(toBoundedInteger<std::uint64_t>(sc(-1, 0)), std::nullopt);
  EXPECT_EQ(toBoundedInteger<std::uint64_t>(text("18446744073709551615")), std::optional<std::uint64_t>(UINT64_MAX));
  EXPECT_EQ(toBoundedInteger<std::uint64_t>(text("18446744073709551616")), std::nullopt);
  EXPECT_EQ(toBoundedInteger<std::uint16_t>(sc(65535, 0)), std::optional<std::uint16_t>(65535));
  EXPECT_EQ(toBoundedInteger<std::uint16_t>(sc(65536, 0)), std::nullopt);
  EXPECT_EQ(toBoundedInteger<std::int16_t>(sc(-32768, 0)), std::optional<std::int16_t>(-32768));
  EXPECT_EQ(toBoundedInteger<std::uint32_t>(sc(4294967295, 0)), std::optional<std::uint32_t>(4294967295u));
}

TEST(Convert, BoundedFloatingPoint) {
  // Uses EXPECT rather than ASSERT because ASSERT can only return from a void function. On the
  // wrong side it yields NaN, which compares unequal to everything, so the caller's EXPECT_EQ
  // fails as well and left() is not called on a Right.
  auto left = [](const Scientific& s) {
    auto r = toBoundedRealFloat<double>(s);
    EXPECT_TRUE(r.isLeft()) << platform::show(s);
    return r.isLeft() ? r.left() : std::nan("");
  };
  auto right = [](const Scientific& s) {
    auto r = toBoundedRealFloat<double>(s);
    EXPECT_TRUE(r.isRight()) << platform::show(s);
    return r.isRight() ? r.right() : std::nan("");
  };
  // Left marks a value given up as far out of range, with infinity or zero standing in for it. It
  // does not mark every overflow: 1e309 below is also infinite as a double but comes back as
  // Right.
  EXPECT_EQ(left(sc(1, 400)), inf);
  EXPECT_EQ(left(sc(-1, 400)), -inf);
  EXPECT_EQ(left(sc(1, -400)), 0.0);
  // 0.0 == -0.0 holds, so the sign of an underflowed zero has to be checked with signbit.
  EXPECT_FALSE(std::signbit(left(sc(1, -400))));
  EXPECT_TRUE(std::signbit(left(sc(-1, -400))));
  // The exponent is as low as in the Left cases above, but the coefficient lifts the value to
  // 1e-300, so both must count in the decision.
  EXPECT_EQ(right(sc(Integer::pow(10, 100), -400)), 1e-300);
  EXPECT_EQ(right(sc(1, 309)), inf);
  EXPECT_EQ(right(sc(0, 0)), 0.0);
  EXPECT_EQ(right(sc(0, 5000)), 0.0);
  EXPECT_EQ(right(sc(5, -324)), 4.9406564584124654e-324);  // the least subnormal
  EXPECT_EQ(right(sc(2, -324)), 0.0);                       // below half of it
  // 3e-324 lies above half of the least subnormal, about 2.47e-324, so it rounds up to it instead
  // of down to zero.
  EXPECT_EQ(right(sc(3, -324)), 4.9406564584124654e-324);

  auto f = toBoundedRealFloat<float>(sc(1, 325));
  ASSERT_TRUE(f.isLeft());
  EXPECT_EQ(f.left(), std::numeric_limits<float>::infinity());
  // 1e100 is far above the float maximum and still gives Right, so the Left limit is not drawn at
  // the edge of the float range.
  f = toBoundedRealFloat<float>(sc(1, 100));
  ASSERT_TRUE(f.isRight());
  EXPECT_EQ(f.right(), std::numeric_limits<float>::infinity());
  f = toBoundedRealFloat<float>(sc(1, -400));
  ASSERT_TRUE(f.isLeft());
  EXPECT_EQ(f.left(), 0.0f);

  EXPECT_EQ(toRealFloat<double>(sc(1, 400)), inf);
  EXPECT_EQ(toRealFloat<double>(sc(1, -1)), 0.1);
  EXPECT_EQ(toRealFloat<float>(sc(1, -1)), 0.1f);
  // The least float subnormal is about 1.4e-45; 1e-45 is more than half of it and rounds up.
  EXPECT_EQ(toRealFloat<float>(sc(1, -45)), std::strtof("1e-45", nullptr));  // subnormal float
}

TEST(Convert, RealFloatIsCorrectlyRoundedLikeTheCLibrary) {
  // Random digit strings and exponents, through both the fast path and the
  // exact one; halfway cases among them (…5 followed by zeros).
  std::mt19937_64 rng(47);
  // Values beside rounding boundaries: 2.4703282292062327e-324 and the same ending in 8 fall on
  // either side of half the least subnormal, 1.7976931348623159e308 is the first of its group to
  // overflow, and 9007199254740993 is 2^53 + 1, halfway between two doubles.
  const char* fixed[] = {"2.2250738585072011e-308", "2.2250738585072012e-308", "4.9406564584124654e-324",
                         "2.4703282292062327e-324", "2.4703282292062328e-324", "1.7976931348623157e308",
                         "1.7976931348623158e308",  "1.7976931348623159e308",  "9007199254740993",
                         "9007199254740992.5",      "123456789012345678901234567890e-20",
                         "1.00000005960464477550",  "1.000000059604644775",    "3.4028235677973366e38",
                         "1.4012984643e-45",        "7.00649232e-46",          "0.1", "1e23", "8.589973e9"};
  // EXPECT_EQ compares by value, so a string such as "-0e5" passes whichever sign the zero
  // carries.
  auto check = [](const std::string& s) {
    const Scientific x = platform::read<Scientific>(std::string_view(s));
    EXPECT_EQ(toRealFloat<double>(x), std::strtod(s.c_str(), nullptr)) << s;
    EXPECT_EQ(toRealFloat<float>(x), std::strtof(s.c_str(), nullptr)) << s;
  };
  for (const char* s : fixed) check(s);
  for (int i = 0; i < 3000; ++i) {
    std::string s = rng() % 2 ? "-" : "";
    const int digits = 1 + static_cast<int>(rng() % 25);
    for (int k = 0; k < digits; ++k) s += static_cast<char>('0' + rng() % 10);
    if (rng() % 4 == 0) s += "5000000000";
    s += 'e';
    // The cast to int comes before the subtraction, which would otherwise wrap in unsigned
    // arithmetic. Exponents run from -360 to 339, past both ends of the double range.
    s += std::to_string(static_cast<int>(rng() % 700) - 360);
    check(s);
  }
}

// Coefficients of up to 64 bits take fast paths (one exact multiply or
// divide, or a 128-bit product with a power of five); each result must be
// the exact rational rounded once, bit for bit. Edges of the fast paths in
// a table, then random coefficients of every width and exponents near and
// far from zero.
TEST(Convert, FastPathsAgreeWithTheExactRational) {
  auto exact = [](const Integer& c, std::int64_t e) {
    const Integer p = Integer::pow(Integer(10), static_cast<std::uint64_t>(e < 0 ? -e : e));
    return e < 0 ? platform::Rational(c, p) : platform::Rational(c * p);
  };
  // Comparing bit patterns tells -0.0 from 0.0, which == does not.
  auto bits = [](double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
  };
  auto fbits = [](float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
  };
  auto check = [&](const Integer& c, std::int64_t e) {
    const platform::Rational q = exact(c, e);
    const Scientific s = sc(c, e);
    EXPECT_EQ(bits(toRealFloat<double>(s)), bits(q.toDouble())) << c.toString() << "e" << e;
    EXPECT_EQ(fbits(toRealFloat<float>(s)), fbits(q.toFloat())) << c.toString() << "e" << e;
    const auto bounded = toBoundedRealFloat<double>(s);
    // Whichever side is returned, the number it carries must match the exact result, so the Left
    // shortcuts are held to the same standard.
    EXPECT_EQ(bits(bounded.isLeft() ? bounded.left() : bounded.right()), bits(q.toDouble())) << c.toString() << "e" << e;
  };
  // From 2^53 for double and 2^24 for float, not every integer is representable: 2^53 + 1 already
  // needs rounding, while 2^53 - 1 does not.
  const Integer two53 = Integer::pow(Integer(2), 53), two24(std::int64_t{1} << 24);
  const Integer coefficients[] = {1, 7, 9, two53 - 1, two53, two53 + 1, two24 - 1, two24, two24 + 1,
                                  Integer(INT64_MAX), Integer(INT64_MIN), Integer(std::uint64_t{UINT64_MAX}),
                                  Integer::pow(Integer(2), 64), Integer(std::int64_t{9007199254740993}),
                                  Integer(std::int64_t{22250738585072011}), Integer(std::int64_t{17976931348623157}),
                                  Integer(std::int64_t{49406564584124654}), Integer(std::int64_t{999999999999999999})};
  // 10^22 is the largest power of ten a double holds exactly and 10^10 the largest for float,
  // hence the pairs 22, 23 and 10, 11 with their negatives. The far values reach overflow,
  // subnormals and underflow.
  const std::int64_t exponents[] = {0, 1, -1, 10, -10, 11, -11, 22, -22, 23, -23, 37, -37, 292, 308, 309,
                                    -307, -308, -324, -325, -340, -342, -343, -360};
  for (const Integer& c : coefficients)
    for (std::int64_t e : exponents) {
      check(c, e);
      check(-c, e);
    }
  std::mt19937_64 rng(67);
  for (int i = 0; i < 4000; ++i) {
    const unsigned width = 1 + static_cast<unsigned>(rng() % 64);
    // Width 64 is handled apart because shifting a 64-bit value by 64 is undefined. The mask
    // otherwise keeps the low bits: width 3 gives 0 to 7.
    const std::uint64_t m = width == 64 ? rng() : rng() & ((std::uint64_t{1} << width) - 1);
    const Integer c = rng() % 2 ? -Integer(m) : Integer(m);
    // Half the draws stay within -30 to 30; the others spread over -360 to 310.
    const std::int64_t e = rng() % 2 ? static_cast<std::int64_t>(rng() % 61) - 30 : static_cast<std::int64_t>(rng() % 671) - 360;
    check(c, e);
  }
}

TEST(Convert, FloatingOrInteger) {
  auto r = floatingOrInteger<double, std::int64_t>(sc(2, 3));
  ASSERT_TRUE(r.isRight());
  EXPECT_EQ(r.right(), 2000);
  // A negative exponent does not imply a fraction: 120e-1 is exactly 12 and must come back as the
  // integer.
  r = floatingOrInteger<double, std::int64_t>(sc(120, -1));
  ASSERT_TRUE(r.isRight());
  EXPECT_EQ(r.right(), 12);
  r = floatingOrInteger<double, std::int64_t>(sc(15, -1));
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(r.left(), 1.5);
  r = floatingOrInteger<double, std::int64_t>(sc(0, -5));
  ASSERT_TRUE(r.isRight());
  EXPECT_EQ(r.right(), 0);
  // Unlike toBoundedInteger, no range check applies here: 10^20 does not fit 64 bits and the
  // result is its value modulo 2^64.
  r = floatingOrInteger<double, std::int64_t>(sc(1, 20));
  ASSERT_TRUE(r.isRight());
  EXPECT_EQ(static_cast<std::uint64_t>(r.right()), 7766279631452241920ULL);  // 10^20 − 5 · 2^64
  auto big = floatingOrInteger<double, Integer>(sc(3, 30));
  ASSERT_TRUE(big.isRight());
  EXPECT_EQ(big.right(), Integer(3) * Integer::pow(10, 30));
  // With an unbounded Integer the result would need a billion digits, so an error is expected. The
  // extra parentheses keep the comma in the template arguments from splitting the macro's
  // argument.
  EXPECT_THROW((floatingOrInteger<double, Integer>(sc(1, 1000000000))), platform::Error);
}

TEST(Convert, FromFloatDigits) {
  struct Case {
    double v;
    std::int64_t c, e;
  } cases[] = {{0.0, 0, 0},   {-0.0, 0, 0},         {0.1, 1, -1},  {1.5, 15, -1},
               {-1.5, -15, -1}, {100.0, 1, 2},      {123.456, 123456, -3},
               {4.9406564584124654e-324, 5, -324},
               // large values whose shortest digits end on the rounding boundary
               {1e23, 1, 23},   {6.0135536118080096e16, 601355361180801, 2}};
  // In the last case adjacent doubles are 8 apart, so 60135536118080100 is exactly halfway to the
  // next one. It reads back correctly only because ties go to the even significand, which allows
  // the shorter digits.
  for (const Case& k : cases) {
    const Scientific s = fromFloatDigits(k.v);
    EXPECT_EQ(s.coefficient, Integer(k.c)) << k.v;
    EXPECT_EQ(s.base10Exponent, k.e) << k.v;
  }
  const Scientific f = fromFloatDigits(0.1f);
  EXPECT_EQ(f.coefficient, Integer(1));
  EXPECT_EQ(f.base10Exponent, -1);
  // Floats of this size are 64 apart, and 829781600 lies 32 below the input: again a tie that
  // resolves to the even neighbour.
  const Scientific big = fromFloatDigits(829781632.0f);
  EXPECT_EQ(big.coefficient, Integer(8297816));
  EXPECT_EQ(big.base10Exponent, 2);
  // Widening keeps the float's rounding error, so the shortest digits for the double are
  // 0.10000000149011612, not 0.1. The digits depend on the argument's type.
  const Scientific w = fromFloatDigits(static_cast<double>(0.1f));
  EXPECT_EQ(w.coefficient, Integer(std::int64_t{10000000149011612}));
  EXPECT_EQ(w.base10Exponent, -17);
  EXPECT_THROW(fromFloatDigits(std::nan("")), platform::Error);
  EXPECT_THROW(fromFloatDigits(inf), platform::Error);
  // the digits read back as the same double
  std::mt19937_64 rng(3);
  for (int i = 0; i < 500; ++i) {
    double d;
    std::uint64_t bits = rng();
    std::memcpy(&d, &bits, sizeof d);
    // Random bits can encode NaN or infinity, for which fromFloatDigits throws.
    if (!std::isfinite(d)) continue;
    EXPECT_EQ(toRealFloat<double>(fromFloatDigits(d)), d);
  }
}

// Writing out 10^1000000000 would take a billion digits, so these operations have to decide from
// the exponent. The steady clock keeps the time limit unaffected by changes to the system time.
TEST(Convert, HugeExponentsAnswerAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  const Scientific huge = text("1e1000000000"), tiny = text("-1e-1000000000");
  EXPECT_EQ(huge.base10Exponent, 1000000000);
  EXPECT_EQ(toBoundedInteger<std::int64_t>(huge), std::nullopt);
  EXPECT_EQ(toBoundedInteger<std::int64_t>(tiny), std::nullopt);
  EXPECT_EQ(toRealFloat<double>(huge), inf);
  EXPECT_TRUE(std::signbit(toRealFloat<double>(tiny)));
  EXPECT_EQ(toRealFloat<float>(tiny), 0.0f);
  EXPECT_EQ(platform::show(huge), "1.0e1000000000");
  EXPECT_EQ(platform::show(tiny), "-1.0e-1000000000");
  EXPECT_TRUE(isInteger(huge));
  EXPECT_FALSE(isInteger(tiny));
  EXPECT_GT(huge, tiny);
  (void)platform::hash(huge);
  // The extreme int64 exponents: adding a digit count to the largest, or negating the smallest,
  // would overflow.
  EXPECT_EQ(toBoundedInteger<std::int64_t>(text("1e9223372036854775807")), std::nullopt);
  EXPECT_EQ(toRealFloat<double>(text("123e-9223372036854775808")), 0.0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace convert_test
