/*
 * Checks Integer and Rational against values worked out by hand and against GMP. The fixed cases
 * gather at the limits of 64-bit integers, where a result has to leave the inline form or return
 * to it. For the GMP comparison, edgeValues supplies the operands, set copies them into GMP as
 * decimal text, and Reference compares each result both by its text and by its storage form.
 * Compound assignment has a test of its own, because values can share storage and a change to one
 * must not show in another.
 */
#include <platform/Error.hpp>
#include <platform/Integer.hpp>

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace integer_test {

using platform::Integer;
using platform::Rational;

namespace {

// The parse result is dereferenced unchecked, so s must be a valid decimal number.
Integer big(const char* s) { return *Integer::parse(s); }

TEST(Integer, ArithmeticCrossesTheInlineBoundary) {
  const Integer max = std::numeric_limits<std::int64_t>::max();
  const Integer min = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ((max + 1).toString(), "9223372036854775808");
  EXPECT_EQ((min - 1).toString(), "-9223372036854775809");
  // 2^63 has no int64_t form, so negating the least value must leave the inline form too.
  EXPECT_EQ((-min).toString(), "9223372036854775808");
  EXPECT_EQ((max * max).toString(), "85070591730234615847396907784232501249");
  EXPECT_TRUE((max + 1 - 1).isSmall());  // back to the inline form
  EXPECT_EQ(max + 1 - 1, max);
  EXPECT_EQ(Integer::pow(2, 100).toString(), "1267650600228229401496703205376");
  EXPECT_EQ(Integer(std::numeric_limits<std::uint64_t>::max()).toString(), "18446744073709551615");
}

TEST(Integer, DivisionRoundsAsDocumented) {
  struct Case {
    std::int64_t a, b, quot, rem, div, mod;
  };
  // quot truncates and rem takes the sign of a; div floors and mod takes the sign of b. For -7 and
  // 2 that gives -3 rest -1 against -4 rest 1, and both satisfy a = q * b + r.
  for (auto c : {Case{7, 2, 3, 1, 3, 1}, Case{-7, 2, -3, -1, -4, 1}, Case{7, -2, -3, 1, -4, -1},
                 Case{-7, -2, 3, -1, 3, -1}}) {
    EXPECT_EQ(Integer::quot(c.a, c.b), Integer(c.quot));
    EXPECT_EQ(Integer::rem(c.a, c.b), Integer(c.rem));
    EXPECT_EQ(Integer::div(c.a, c.b), Integer(c.div));
    EXPECT_EQ(Integer::mod(c.a, c.b), Integer(c.mod));
  }
  const Integer min = std::numeric_limits<std::int64_t>::min();
  // The quotient is 2^63, the one case where int64_t division overflows.
  EXPECT_EQ(Integer::quot(min, -1).toString(), "9223372036854775808");
  EXPECT_THROW(Integer::quot(1, 0), platform::Error);
  EXPECT_EQ(Integer::div(big("-100000000000000000000"), 3).toString(), "-33333333333333333334");
}

TEST(Integer, ParsesAndConverts) {
  EXPECT_FALSE(Integer::parse(""));
  EXPECT_FALSE(Integer::parse("-"));
  EXPECT_FALSE(Integer::parse("12a"));
  EXPECT_FALSE(Integer::parse(" 1"));
  EXPECT_EQ(*Integer::parse("-0"), Integer(0));
  EXPECT_EQ(Integer::parse("ff", 16)->toString(), "255");
  // -(2^64 + 1) is congruent to -1 modulo 2^64, hence all 64 bits set.
  EXPECT_EQ(big("-18446744073709551617").wrapToUInt64(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(Integer(-1).wrapToUInt64(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_FALSE(big("18446744073709551616").toUInt64());
  EXPECT_EQ(*big("18446744073709551615").toUInt64(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_LT(big("-100000000000000000000"), Integer(-5));
  EXPECT_GT(big("100000000000000000000"), Integer(5));
  // -2.5 is rounded down to -3; truncation would give -2.
  EXPECT_EQ(Integer::shiftRight(-5, 1), Integer(-3));
  EXPECT_EQ(Integer::gcd(-12, 18), Integer(6));
}

TEST(Integer, HugeShiftsAndPowersAreRefusedNotAborted) {
  constexpr std::int64_t minCount = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t huge = std::int64_t{1} << 40;
  // 3^100 has 159 bits, so a shift by 2^32 - 10 passes the limit by 149 bits although the count
  // alone stays below it.
  const Integer b = Integer::pow(3, 100);
  // A negative count shifts the other way, so the right shifts here would grow their operand.
  // minCount needs care of its own: its negation does not fit int64_t.
  for (const auto& run : std::vector<std::function<Integer()>>{
           [] { return Integer::shiftLeft(1, huge); },
           [&] { return Integer::shiftLeft(b, (std::int64_t{1} << 32) - 10); },
           [] { return Integer::shiftRight(-1, -huge); },
           [] { return Integer::shiftRight(7, minCount); },
           [] { return Integer::pow(3, std::uint64_t{1} << 40); },
           [] { return Integer::pow(-2, std::uint64_t{1} << 33); },
           [&] { return Integer::pow(b, std::uint64_t{1} << 28); }}) {
    try {
      run();
      ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
      EXPECT_NE(e.text().find("result too large (more than 2^32 bits)"), std::string::npos) << e.text();
    }
  }
  // Counts whose result is small or trivial still work.
  EXPECT_EQ(Integer::shiftLeft(5, minCount), Integer(0));
  // Shifting every bit out ends at 0 for positive values but at -1 for negative ones, since the
  // shift rounds down.
  EXPECT_EQ(Integer::shiftLeft(-5, minCount), Integer(-1));
  EXPECT_EQ(Integer::shiftLeft(b, -huge), Integer(0));
  EXPECT_EQ(Integer::shiftRight(-b, huge), Integer(-1));
  EXPECT_EQ(Integer::shiftLeft(0, huge), Integer(0));
  EXPECT_EQ(Integer::shiftRight(0, minCount), Integer(0));
  // Powers of 1, -1 and 0 never grow, so no exponent is too large for them; an odd one keeps the
  // sign of -1.
  EXPECT_EQ(Integer::pow(1, ~std::uint64_t{0}), Integer(1));
  EXPECT_EQ(Integer::pow(-1, (std::uint64_t{1} << 40) + 1), Integer(-1));
  EXPECT_EQ(Integer::pow(0, std::uint64_t{1} << 40), Integer(0));
  EXPECT_EQ(Integer::pow(0, 0), Integer(1));
  EXPECT_EQ(Integer::shiftLeft(1, 200), Integer::pow(2, 200));
  EXPECT_EQ(Integer::pow(2, 20000).bitLength(), 20001u);
}

// An Integer checked against GMP, and the inline form used exactly when the value fits.
class Reference {
 public:
  Reference() { mpz_init(z_); }
  ~Reference() { mpz_clear(z_); }
  // A copy would share the limbs of z_ and clear them a second time.
  Reference(const Reference&) = delete;
  mpz_ptr get() { return z_; }
  void expect(const Integer& i, const char* what) {
    char* text = mpz_get_str(nullptr, 10, z_);
    EXPECT_EQ(i.toString(), text) << what;
    EXPECT_EQ(i.isSmall(), mpz_fits_slong_p(z_) != 0) << what << " " << text;
    // mpz_get_str allocated the text with GMP's current allocator, so it goes back through the
    // matching free function, which takes the size including the terminating null.
    void (*release)(void*, std::size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    release(text, std::strlen(text) + 1);
  }

 private:
  mpz_t z_;
};

void set(mpz_ptr z, const Integer& i) { mpz_set_str(z, i.toString().c_str(), 10); }

// Values at every edge of the inline form and of the limb sizes, then random ones of one to four limbs.
std::vector<Integer> edgeValues() {
  const Integer max = std::numeric_limits<std::int64_t>::max(), min = std::numeric_limits<std::int64_t>::min();
  const Integer two64 = Integer::pow(2, 64), two128 = Integer::pow(2, 128);
  std::vector<Integer> v{0, 1, -1, 7, max, min, max - 1, min + 1, max + 1, min - 1, -(max + 1) - 1,
                         two64, two64 - 1, -two64, -two64 + 1, two64 + 1, two128 - 1, -two128, two128 * two64};
  std::mt19937_64 gen(99);
  for (int limbs = 1; limbs <= 4; ++limbs)
    for (int i = 0; i < 6; ++i) {
      // The shift clears the top bit, so the cast cannot give a negative value. Each further round
      // moves x up by 64 bits and fills in a new low limb.
      Integer x = static_cast<std::int64_t>(gen() >> 1);
      for (int l = 1; l < limbs; ++l) x = x * two64 + Integer(gen());
      v.push_back(i % 2 ? -x : x);
    }
  return v;
}

TEST(Integer, ArithmeticAgreesWithGmp) {
  const auto values = edgeValues();
  Reference ra, rb, r;
  for (const Integer& a : values)
    for (const Integer& b : values) {
      set(ra.get(), a);
      set(rb.get(), b);
      mpz_add(r.get(), ra.get(), rb.get());
      r.expect(a + b, "a + b");
      Integer x = a * 1 + 0;  // storage of its own where large
      x += b;
      r.expect(x, "x += b");
      mpz_sub(r.get(), ra.get(), rb.get());
      r.expect(a - b, "a - b");
      x = a + b;
      x -= b;
      // a + b - b - b equals a - b, which r still holds here; the check must stay ahead of
      // mpz_mul, which overwrites r.
      x -= b;
      r.expect(x, "x -= b, twice from a + b");
      mpz_mul(r.get(), ra.get(), rb.get());
      r.expect(a * b, "a * b");
      x = a * 1;
      x *= b;
      r.expect(x, "x *= b");
      mpz_neg(r.get(), ra.get());
      r.expect(-a, "-a");
      const int c = mpz_cmp(ra.get(), rb.get());
      EXPECT_EQ(a == b, c == 0);
      // mpz_cmp promises only the sign of its result, so that is compared with 0 to get an
      // ordering.
      EXPECT_EQ(a <=> b, c <=> 0) << a.toString() << " " << b.toString();
      if (HasFailure()) return;
    }
}

TEST(Integer, CompoundAssignmentLeavesSharedValuesAlone) {
  const Integer big = Integer::pow(2, 100) + 1;
  Integer x = big * 1;  // storage of its own
  x += 5;
  const Integer copy = x;  // shares x's storage
  x -= Integer::pow(2, 70);
  x *= 3;
  // x was changed twice after copy was taken; a step that wrote to the shared storage would show
  // up in copy.
  EXPECT_EQ(big, Integer::pow(2, 100) + 1);
  EXPECT_EQ(copy, big + 5);
  EXPECT_EQ(x, (big + 5 - Integer::pow(2, 70)) * 3);
  Integer y = big * 1;
  y += y;  // the operand is the storage itself
  EXPECT_EQ(y, big * 2);
  y -= y;
  EXPECT_EQ(y, Integer(0));
  EXPECT_TRUE(y.isSmall());
  Integer z = big * 1;
  z -= big - 7;  // back to the inline form, in place
  EXPECT_TRUE(z.isSmall());
  EXPECT_EQ(z, Integer(7));
}

TEST(Rational, IsAlwaysNormalised) {
  // The common factor 2 is removed and the sign moves to the numerator: 6/-4 becomes -3/2.
  Rational r(Integer(6), Integer(-4));
  EXPECT_EQ(r.numerator(), Integer(-3));
  EXPECT_EQ(r.denominator(), Integer(2));
  EXPECT_EQ(Rational(Integer(2), Integer(4)), Rational(Integer(1), Integer(2)));
  EXPECT_LT(Rational(Integer(1), Integer(3)), Rational(Integer(1), Integer(2)));
  EXPECT_THROW(Rational(Integer(1), Integer(0)), platform::Error);
  EXPECT_THROW(Rational(1) / Rational(0), platform::Error);
  // The double nearest to 0.1 is exactly this fraction, not 1/10.
  EXPECT_EQ(Rational::fromDouble(0.1),
            Rational(Integer(3602879701896397), Integer::pow(2, 55)));
  EXPECT_EQ(Rational::fromDouble(-2.5), Rational(Integer(-5), Integer(2)));
  EXPECT_EQ(Rational::fromDouble(1e300).denominator(), Integer(1));
}

}  // namespace

}  // namespace integer_test
