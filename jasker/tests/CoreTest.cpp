// The number type: normal form, order, hashing, powers of ten, arithmetic,
// rounding into integral types, rational conversion and repetends.
#include <Data/Scientific.hpp>

#include <gtest/gtest.h>

#include <chrono>

namespace core_test {

using namespace Data::Scientific;
using platform::Integer;
using platform::Rational;

namespace {

// Stores the two numbers as given, without stripping zeros, so a test can pick one particular
// representation of a value.
Scientific sc(Integer c, std::int64_t e) { return scientific(std::move(c), e); }

// The stored pair, for tests of what operations build (not just the value).
std::pair<Integer, std::int64_t> pairOf(const Scientific& s) { return {s.coefficient, s.base10Exponent}; }
using P = std::pair<Integer, std::int64_t>;

::testing::AssertionResult samePair(const Scientific& s, const Integer& c, std::int64_t e) {
  // Compares the fields directly because == works on values: 100e0 and 1e2 are equal, yet their
  // pairs differ, and these tests must tell them apart.
  if (s.coefficient == c && s.base10Exponent == e) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << s.coefficient.toString() << ", " << s.base10Exponent << ") is not ("
                                       << c.toString() << ", " << e << ")";
}
// A macro rather than a function, so that gtest reports a failure at the line of the test that
// used it.
#define EXPECT_PAIR(s, c, e) EXPECT_TRUE(samePair((s), (c), (e)))

// Turns an expected failure into a string that can be compared. Only platform::Error is caught;
// another exception type escapes and fails the test that called this.
std::string errorText(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::Error& e) {
    return e.text();
  }
  // Returned when f does not throw. It equals none of the expected messages, so a missing error
  // shows up as a readable mismatch.
  return "<no error>";
}

// Compared in full with the thrown text, so rewording the library's message means changing this
// literal too.
const char* kRepeating =
    "fromRational has been applied to a repeating decimal which can't be represented as a Scientific! It's better "
    "to avoid performing fractional operations on Scientifics and convert them to other fractional types like Double "
    "as early as possible.";

}  // namespace

TEST(Core, ConstructionKeepsThePairAndNormalFormStripsZeros) {
  EXPECT_PAIR(sc(1200, 0), 1200, 0);
  // Two trailing zeros leave the coefficient and the exponent grows by two: 1200e0 becomes 12e2.
  EXPECT_PAIR(normalize(sc(1200, 0)), 12, 2);
  // Zero has a single normal pair, (0, 0), whatever exponent it was built with.
  EXPECT_PAIR(normalize(sc(0, 5)), 0, 0);
  EXPECT_PAIR(normalize(sc(-1200, 3)), -12, 5);
  // many zeros in a large coefficient go in bulk
  const Integer big = Integer::pow(10, 5000) * Integer(7);
  // 7 × 10^5000 with exponent -3 sheds 5000 zeros, giving -3 + 5000 = 4997.
  EXPECT_PAIR(normalize(sc(big, -3)), 7, 4997);
  // The long run of zeros inside 10^40 + 1 must survive, because only trailing zeros may move to
  // the exponent.
  EXPECT_PAIR(normalize(sc(Integer::pow(10, 40) + Integer(1), 0)), Integer::pow(10, 40) + Integer(1), 0);
  // an exponent pushed past 64 bits by normalising is an error, not a wrap
  EXPECT_EQ(errorText([] { normalize(sc(10, INT64_MAX)); }), "Data.Scientific: exponent out of range");

  // The answer depends on the value, not on the sign of the exponent: 1200e-2 is 12 and counts as
  // an integer, while 5e-1 does not.
  EXPECT_TRUE(isInteger(sc(1200, -2)));
  EXPECT_FALSE(isInteger(sc(5, -1)));
  EXPECT_TRUE(isFloating(sc(5, -1)));
  EXPECT_FALSE(isFloating(sc(1200, -2)));
  EXPECT_TRUE(isInteger(sc(0, -9)));
}

TEST(Core, EqualityAndOrderOnTheNormalForm) {
  EXPECT_EQ(sc(100, 0), sc(1, 2));
  EXPECT_EQ(sc(0, 7), sc(0, -3));
  EXPECT_NE(sc(1, 0), sc(1, 1));
  // The rows include fractions on either side of an integer, such as 1.99 against 2 and 123
  // against 122.9, where neither the coefficients nor the exponents alone decide the order.
  struct Case {
    std::int64_t c1, e1, c2, e2;
    platform::Ordering want;
  } cases[] = {
      {15, -1, 2, 0, platform::Ordering::LT},   {2, 0, 15, -1, platform::Ordering::GT},
      {-1, 0, -2, 0, platform::Ordering::GT},   {0, 9, -1, 0, platform::Ordering::GT},
      {0, 9, 1, 0, platform::Ordering::LT},     {199, -2, 2, 0, platform::Ordering::LT},
      {21, -1, 2, 0, platform::Ordering::GT},   {-15, -1, -2, 0, platform::Ordering::GT},
      {123, 0, 1229, -1, platform::Ordering::GT}, {1, -5, 0, 0, platform::Ordering::GT},
  };
  for (const Case& c : cases)
    EXPECT_EQ(compareScientific(c.c1, c.e1, c.c2, c.e2), c.want) << c.c1 << "e" << c.e1 << " vs " << c.c2 << "e" << c.e2;
  // Normal exponents past 64 bits: (10, 2^63 - 1) has no normal pair, yet
  // compares, equals and hashes like every other number.
  constexpr std::int64_t top = INT64_MAX;
  // The EQ row holds because 10 × 10^(2^63 - 1) and 100 × 10^(2^63 - 2) are both 10^(2^63), an
  // exponent that 64 bits cannot hold.
  const struct {
    Scientific a, b;
    platform::Ordering want;
  } tops[] = {
      {sc(10, top), sc(1, top), platform::Ordering::GT},       {sc(10, top), sc(100, top - 1), platform::Ordering::EQ},
      {sc(10, top), sc(99, top - 1), platform::Ordering::GT},  {sc(-10, top), sc(-1, top), platform::Ordering::LT},
      {sc(10, top), sc(-10, top), platform::Ordering::GT},     {sc(1, top), sc(100, top), platform::Ordering::LT},
      {sc(0, 0), sc(10, top), platform::Ordering::LT},         {sc(-10, top), sc(1, INT64_MIN), platform::Ordering::LT},
  };
  for (const auto& t : tops) {
    EXPECT_EQ(compareScientific(t.a.coefficient, t.a.base10Exponent, t.b.coefficient, t.b.base10Exponent), t.want)
        << t.a.coefficient.toString() << "e" << t.a.base10Exponent << " vs " << t.b.coefficient.toString() << "e"
        << t.b.base10Exponent;
    // Ties == to the ordering, so the two cannot drift apart at the edge of the range.
    EXPECT_EQ(t.a == t.b, t.want == platform::Ordering::EQ);
    // Equal values must hash alike. Unequal ones are allowed to collide, so nothing is required of
    // them here.
    if (t.want == platform::Ordering::EQ) {
      EXPECT_EQ(platform::hash(t.a), platform::hash(t.b));
    }
  }
  // Both sides are 10^(2^63): the text moves one zero past the largest exponent, and 1000 adds
  // three to 2^63 - 3.
  const Scientific parsed = platform::read<Scientific>("10e9223372036854775807");
  EXPECT_EQ(parsed, sc(1000, top - 2));
  EXPECT_TRUE(parsed > sc(9, top));
  // ties: max gives the second argument, min the first, each as stored
  EXPECT_PAIR(platform::maxOf(sc(1, 0), sc(10, -1)), 10, -1);
  // 1e0 and 10e-1 are equal, so only the stored pair shows which argument came back.
  EXPECT_PAIR(platform::minOf(sc(1, 0), sc(10, -1)), 1, 0);
}

TEST(Core, HashingUsesTheNormalPair) {
  // The literal pins the hash itself, so a change in how it is computed fails here even when equal
  // numbers still agree with each other.
  EXPECT_EQ(platform::hash(sc(1, 2)), 590682968308805176);
  EXPECT_EQ(platform::hash(sc(100, 0)), 590682968308805176);
  EXPECT_EQ(platform::hashWithSalt(7, sc(100, 0)), platform::hashWithSalt(7, sc(1, 2)));
  EXPECT_EQ(platform::hash(sc(0, 3)), platform::hash(sc(0, -8)));
  // 3^100 is far wider than 64 bits and has no factor of ten, so the pair (big, 3) is already
  // normal and big × 1000 must reduce to it.
  const Integer big = Integer::pow(3, 100);
  EXPECT_EQ(platform::hash(sc(big * Integer(1000), 0)), platform::hash(sc(big, 3)));
  EXPECT_NE(platform::hash(sc(big, 3)), platform::hash(sc(-big, 3)));
}

TEST(Core, PowersOfTen) {
  EXPECT_EQ(Utils::magnitude<Integer>(0), Integer(1));
  EXPECT_EQ(Utils::magnitude<Integer>(323), Integer::pow(10, 323));
  EXPECT_EQ(Utils::magnitude<Integer>(324), Integer::pow(10, 324));
  EXPECT_EQ(Utils::magnitude<Integer>(1000), Integer::pow(10, 1000));
  EXPECT_EQ(Utils::expts10()[17], Integer::pow(10, 17));
  // 10^19 fits in 64 unsigned bits but not in signed ones, so the result wraps to 10^19 - 2^64,
  // which is negative.
  EXPECT_EQ(Utils::magnitude<std::int64_t>(19), static_cast<std::int64_t>(10000000000000000000ULL));
  EXPECT_LT(Utils::magnitude<std::int64_t>(19), 0);
  EXPECT_EQ(Utils::magnitude<std::uint8_t>(3), std::uint8_t(1000 % 256));
  // 10^64 contains the factor 2^64, so its low 64 bits are all zero.
  EXPECT_EQ(Utils::magnitude<std::int64_t>(64), 0);
  EXPECT_THROW(Utils::magnitude<Integer>(-1), platform::Error);
  EXPECT_THROW(Utils::magnitude<std::int32_t>(-5), platform::Error);
  // maxDigits is the largest power that is built in full; one more must throw instead of
  // allocating.
  EXPECT_THROW(Utils::magnitude<Integer>(Utils::maxDigits + 1), platform::Error);
  // the exact floor of log10 next to every power, small and large
  for (std::int64_t k : {1, 18, 19, 20, 38, 100, 323, 400, 1000}) {
    const Integer p = Integer::pow(10, static_cast<std::uint64_t>(k));
    // Next to a power a floating-point logarithm rounds to the wrong side. For k = 19, 10^19 - 1
    // has only 19 digits and must give 18, while 10^19 and 10^19 + 1 give 19.
    EXPECT_EQ(detail::integerLog10(p), k);
    EXPECT_EQ(detail::integerLog10(p - Integer(1)), k - 1);
    EXPECT_EQ(detail::integerLog10(p + Integer(1)), k);
  }
  EXPECT_EQ(detail::integerLog10(Integer(std::uint64_t{18446744073709551615ULL})), 19);
  EXPECT_EQ(Utils::i2d(7), U'7');
  EXPECT_TRUE(Utils::even(-4));
  EXPECT_FALSE(Utils::even(3));
}

TEST(Core, ArithmeticAlignsAndNeverNormalises) {
  // The operand with the larger exponent is scaled down to the smaller one: 1e2 becomes 1000e-1,
  // and adding 5e-1 gives 1005e-1.
  EXPECT_PAIR(sc(1, 2) + sc(5, -1), 1005, -1);
  EXPECT_PAIR(sc(5, -1) + sc(1, 2), 1005, -1);
  // The exponents already match, so the zero keeps the shared exponent 3 instead of turning into
  // (0, 0).
  EXPECT_PAIR(sc(1, 3) - sc(1, 3), 0, 3);
  EXPECT_PAIR(sc(1, 0) - sc(5, -1), 5, -1);
  // Coefficients multiply and exponents add, and the trailing zero of 10 stays in the result.
  EXPECT_PAIR(sc(2, 3) * sc(5, -1), 10, 2);
  EXPECT_PAIR(signum(sc(-7, 5)), -1, 0);
  EXPECT_PAIR(signum(sc(0, 9)), 0, 0);
  EXPECT_PAIR(fromInteger(100), 100, 0);
  EXPECT_PAIR(abs(sc(-3, -2)), 3, -2);
  EXPECT_PAIR(negate(sc(3, -2)), -3, -2);
  EXPECT_EQ(toRational(sc(25, -2)), Rational(1, 4));
  EXPECT_EQ(toRational(sc(3, 2)), Rational(300));

  // division and reciprocals are exact or fail before dividing
  EXPECT_EQ(sc(1, 0) / sc(8, 0), sc(125, -3));
  EXPECT_PAIR(sc(10, 0) / sc(1, 0), 10, 0);
  EXPECT_PAIR(sc(1, 0) / sc(2, 0), 5, -1);
  EXPECT_EQ(errorText([] { sc(1, 0) / sc(3, 0); }), kRepeating);
  // A zero divisor is reported with its own message, not with the one for repeating decimals;
  // recip of 0e5 shows that the zero's exponent makes no difference.
  EXPECT_EQ(errorText([] { sc(1, 0) / sc(0, 0); }), "Ratio has zero denominator");
  EXPECT_EQ(errorText([] { recip(sc(0, 5)); }), "Ratio has zero denominator");
  EXPECT_EQ(recip(sc(4, 0)), sc(25, -2));
  // -8e2 is -800, and 1 / -800 is -0.00125, which is -125e-5.
  EXPECT_PAIR(recip(sc(-8, 2)), -125, -5);
  EXPECT_PAIR(sc(0, 5) / sc(3, 0), 0, 0);
  try {
    sc(1, 0) / sc(7, 0);
  } catch (const platform::Error& e) {
    // Stops the test here if no call site was recorded, because the lines below dereference it.
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(e.callSite()->module, "Data.Scientific");
    EXPECT_EQ(e.callSite()->line, 348);
    EXPECT_EQ(e.callSite()->package, packageId());
  }
}

TEST(Core, HugeExponentsStayFastAndBounded) {
  // Started before the values are used, so the limit at the end covers the whole test. Expanding
  // 10^1000000000 anywhere would mean handling a billion digits.
  const auto start = std::chrono::steady_clock::now();
  const Scientific huge = sc(1, 1000000000), tiny = sc(2, -1000000000);
  EXPECT_EQ(compareScientific(1, 1000000000, 2, -1000000000), platform::Ordering::GT);
  EXPECT_LT(tiny, huge);
  EXPECT_NE(platform::hash(huge), platform::hash(tiny));
  EXPECT_PAIR(huge * tiny, 2, 0);
  // quotients across distant exponents keep a small coefficient
  EXPECT_PAIR(sc(1, 0) / sc(2, 1000000000), 5, -1000000001);
  // 1/4 is 25e-2, and the divisor's exponent is then subtracted: -2 - 1000000000. The power itself
  // is never built.
  EXPECT_PAIR(recip(sc(4, 1000000000)), 25, -1000000002);
  EXPECT_THROW(recip(sc(4, -1000000000)), platform::Error);  // 25 × 10^999999998 as an integer
  EXPECT_EQ(truncate<Integer>(tiny), Integer(0));
  // The value lies just below zero, so its floor is -1 however small it is.
  EXPECT_EQ(floor<std::int64_t>(sc(-2, -1000000000)), -1);
  EXPECT_EQ(truncate<std::int64_t>(huge), 0);  // 10^e wraps to 0 in 64 bits
  // exact results that need the power in full are clear errors
  EXPECT_THROW(huge + sc(1, 0), platform::Error);
  EXPECT_THROW(toRational(tiny), platform::Error);
  EXPECT_THROW(truncate<Integer>(huge), platform::Error);
  EXPECT_THROW(sc(1, 1000000000) / sc(3, 0), platform::Error);
  EXPECT_THROW(sc(3, 0) / sc(4, -1000000000), platform::Error);  // 75 × 10^999999998 as an integer
  // exponent arithmetic beyond 64 bits
  EXPECT_EQ(errorText([] { sc(1, INT64_MAX) * sc(1, 1); }), "Data.Scientific: exponent out of range");
  // Aligning these two needs a distance of 2^64 - 1 between the exponents, which does not fit in
  // 64 signed bits.
  EXPECT_EQ(errorText([] { sc(1, INT64_MAX) + sc(1, INT64_MIN); }), "Data.Scientific: exponent out of range");
  EXPECT_EQ(errorText([] { sc(1, INT64_MIN) / sc(1, 1); }), "Data.Scientific: exponent out of range");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(Core, RoundingIntoIntegralTypes) {
  // -1.5 separates the four modes: truncate and ceiling give -1, floor gives -2, and round settles
  // the tie on the even neighbour, -2.
  const Scientific m = sc(-15, -1);
  EXPECT_EQ(truncate<std::int64_t>(m), -1);
  EXPECT_EQ(floor<std::int64_t>(m), -2);
  EXPECT_EQ(ceiling<std::int64_t>(m), -1);
  EXPECT_EQ(round<std::int64_t>(m), -2);
  auto [i, f] = properFraction<std::int64_t>(m);
  EXPECT_EQ(i, -1);
  // The fraction keeps the sign of the number, so the parts add up again: -1 + -0.5 = -1.5.
  EXPECT_PAIR(f, -5, -1);
  struct R {
    std::int64_t c, e, want;
  } rounds[] = {{25, -1, 2}, {35, -1, 4}, {-25, -1, -2}, {26, -1, 3}, {24, -1, 2}, {-35, -1, -4}, {5, -1, 0}};
  // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. The rows 2.6 and 2.4
  // are not ties and go to the nearest.
  for (const R& r : rounds) EXPECT_EQ(round<std::int64_t>(sc(r.c, r.e)), r.want) << r.c << "e" << r.e;
  auto [j, g] = properFraction<Integer>(sc(12, 1));
  EXPECT_EQ(j, Integer(120));
  EXPECT_PAIR(g, 0, 0);
  // small numbers answer from their sign
  EXPECT_EQ(floor<std::int64_t>(sc(-1, -400)), -1);
  EXPECT_EQ(ceiling<std::int64_t>(sc(1, -400)), 1);
  EXPECT_EQ(ceiling<std::int64_t>(sc(-1, -400)), 0);
  EXPECT_EQ(truncate<std::int64_t>(sc(1, -400)), 0);
  EXPECT_EQ(round<std::int64_t>(sc(1, -400)), 0);
  auto [z, rest] = properFraction<Integer>(sc(1, -400));
  EXPECT_EQ(z, Integer(0));
  // With an integer part of zero, the fraction is the input pair unchanged.
  EXPECT_PAIR(rest, 1, -400);
  // A very negative exponent does not by itself make a number small: 10^400 × 10^-400 is exactly
  // 1, so the size of the coefficient has to be considered too.
  EXPECT_EQ(truncate<std::int64_t>(sc(Integer::pow(10, 400), -400)), 1);
  EXPECT_LT(truncate<std::int64_t>(sc(1, 19)), 0);  // wraps like the target type
  EXPECT_EQ(truncate<std::uint8_t>(sc(300, 0)), std::uint8_t(44));
  // 15 × 10^30 × 10^-31 is 1.5, a tie that goes to the even 2.
  EXPECT_EQ(round<Integer>(sc(Integer::pow(10, 30) * Integer(15), -31)), Integer(2));
}

TEST(Core, RationalsAndRepetends) {
  using Right = std::pair<Scientific, std::optional<std::int64_t>>;
  auto unlimited = [](std::int64_t n, std::int64_t d) { return fromRationalRepetendUnlimited(Rational(n, d)); };
  // idx is the zero-based place, counted from the decimal point, where the repeating block starts;
  // nullopt means that the expansion ends.
  auto check = [](const Right& got, P want, std::optional<std::int64_t> idx) {
    EXPECT_EQ(pairOf(got.first), want);
    EXPECT_EQ(got.second, idx);
  };
  check(unlimited(0, 1), P(0, 0), std::nullopt);
  check(unlimited(10, 1), P(10, 0), std::nullopt);
  check(unlimited(1, 3), P(3, -1), 0);
  // 1/6 is 0.1666..., stored as 16e-2. The 1 does not repeat, so the block starts at index 1.
  check(unlimited(1, 6), P(16, -2), 1);
  check(unlimited(-1, 3), P(-3, -1), 0);
  check(unlimited(7, 3), P(23, -1), 0);
  check(unlimited(1, 4), P(25, -2), std::nullopt);
  check(unlimited(1, 7), P(142857, -6), 0);
  // 1/12 is 0.08333..., so the leading fractional zero counts towards index 2 although the
  // coefficient 83 does not show it.
  check(unlimited(1, 12), P(83, -3), 2);
  check(unlimited(5, 2), P(25, -1), std::nullopt);
  EXPECT_PAIR(fromRational(Rational(1, 4)), 25, -2);
  EXPECT_EQ(errorText([] { fromRational(Rational(1, 3)); }), kRepeating);
  EXPECT_EQ(errorText([] { unsafeFromRational(Rational(1, 3)); }), kRepeating);
  EXPECT_PAIR(unsafeFromRational(Rational(-3, 8)), -375, -3);

  // the limited form: Left is (digits so far, exact rest)
  struct L {
    std::int64_t limit, n, d;
    bool left;
    std::int64_t c, e;         // the digits
    std::int64_t restN, restD;  // Left: the exact rest; Right: the index (restD 0: none)
  } limited[] = {
      {0, 2, 1, true, 0, 0, 2, 1},       {5, 0, 1, false, 0, 0, 0, 0},     {1, 1, 3, true, 0, -1, 1, 3},
      {2, 1, 3, false, 3, -1, 0, 1},     {1, 1, 2, true, 0, -1, 1, 2},     {2, 1, 2, false, 5, -1, 0, 0},
      {4, -1, 8, false, -125, -3, 0, 0}, {3, -1, 8, true, -120, -3, -1, 200}, {2, 1, 6, true, 10, -2, 40, 600},
      {3, 1, 6, false, 16, -2, 1, 1},    {1, 5, 1, false, 5, 0, 0, 0},     {INT64_MAX, 1, 7, false, 142857, -6, 0, 1},
  };
  // The limit cuts the expansion short. For -1/8, a limit of 4 completes -125e-3, while 3 stops at
  // -120e-3 with -1/200 left over.
  for (const L& c : limited) {
    auto r = fromRationalRepetendLimited(c.limit, Rational(c.n, c.d));
    ASSERT_EQ(r.isLeft(), c.left) << c.limit << " " << c.n << "/" << c.d;
    if (c.left) {
      EXPECT_PAIR(r.left().first, c.c, c.e);
      EXPECT_EQ(r.left().second, Rational(c.restN, c.restD));
      // Stopping early loses nothing: the digits so far and the rest add up to the input exactly.
      EXPECT_EQ(toRational(r.left().first) + r.left().second, Rational(c.n, c.d));
    } else {
      EXPECT_PAIR(r.right().first, c.c, c.e);
      // restD marks the missing index because 0 in restN is a valid one, as for 1/3.
      EXPECT_EQ(r.right().second, c.restD == 0 ? std::nullopt : std::optional<std::int64_t>(c.restN));
    }
  }
  EXPECT_TRUE(fromRationalRepetend(std::nullopt, Rational(1, 3)).isRight());
  EXPECT_TRUE(fromRationalRepetend(1, Rational(1, 3)).isLeft());

  // back from the repeating digits
  EXPECT_EQ(toRationalRepetend(sc(3, -1), 0), Rational(1, 3));
  // 0.1(6) splits into 1/10 for the fixed digit and 6/90 for the repeating one, which add up to
  // 1/6.
  EXPECT_EQ(toRationalRepetend(sc(16, -2), 1), Rational(1, 6));
  EXPECT_EQ(toRationalRepetend(sc(-16, -2), 1), Rational(-1, 6));
  EXPECT_EQ(toRationalRepetend(sc(23, -1), 0), Rational(7, 3));
  EXPECT_EQ(toRationalRepetend(sc(142857, -6), 0), Rational(1, 7));
  EXPECT_EQ(errorText([] { toRationalRepetend(sc(3, -1), -1); }), "toRationalRepetend: Negative repetend index!");
  // Valid indices run from 0 to one less than the number of fractional digits. 16e-2 has two, so 2
  // is out; 5e0 has none, so even 0 is refused below.
  EXPECT_EQ(errorText([] { toRationalRepetend(sc(16, -2), 2); }),
            "toRationalRepetend: Repetend index >= than number of digits in the fractional part!");
  EXPECT_EQ(errorText([] { toRationalRepetend(sc(5, 0), 0); }),
            "toRationalRepetend: Repetend index >= than number of digits in the fractional part!");
  // every expansion reads back through its repetend
  for (std::int64_t d = 1; d < 60; ++d)
    for (std::int64_t n = -7; n <= 7; n += 2) {
      auto [s, idx] = unlimited(n, d);
      // The index decides the way back: a repeating result needs its block expanded, and a finite
      // one converts directly.
      const Rational back = idx ? toRationalRepetend(s, *idx) : toRational(s);
      EXPECT_EQ(back, Rational(n, d)) << n << "/" << d;
    }
  // a block beyond the documented length is an error, not a long loop
  const Integer prime = Integer::pow(2, 61) - Integer(1);  // 10 has a huge order modulo it
  EXPECT_THROW(fromRationalRepetendUnlimited(Rational(Integer(1), prime)), platform::Error);
  // The same fraction is no error with a limit, because the division stops there and returns what
  // it has.
  EXPECT_TRUE(fromRationalRepetendLimited(50, Rational(Integer(1), prime)).isLeft());
}

}  // namespace core_test
