/*
 * Checks fixed-point text, reading and arithmetic against exact unit counts. Most expected values
 * are built through fromCount, so they do not depend on the rounding under test. Negative operands
 * are included because flooring and truncation differ only there.
 */
#include <platform/Error.hpp>
#include <platform/Fixed.hpp>

#include <gtest/gtest.h>

namespace {

using platform::Pico;

Pico units(std::int64_t n) { return Pico::fromCount(n); }

TEST(Fixed, Texts) {
  struct Case {
    Pico x;
    const char* standard;
    const char* chopped;
  } cases[] = {
      {units(12'500'000'000'000), "12.500000000000", "12.5"},
      {Pico(3), "3.000000000000", "3"},
      {Pico(0), "0.000000000000", "0"},
      {units(-500'000'000'000), "-0.500000000000", "-0.5"},
      {units(1), "0.000000000001", "0.000000000001"},
      {Pico(platform::Integer::pow(10, 20)), "100000000000000000000.000000000000", "100000000000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::show(c.x), c.standard);
    EXPECT_EQ(platform::showFixed(true, c.x), c.chopped);
  }
  // The value inside Just is shown as an argument, so its minus sign brings parentheses.
  EXPECT_EQ(platform::show(std::optional<Pico>(units(-1))), "Just (-0.000000000001)");
}

TEST(Fixed, ReadsBackAndCutsExtraDigits) {
  for (Pico x : {units(12'500'000'000'000), Pico(-7), units(1), Pico(0)})
    EXPECT_EQ(platform::read<Pico>(platform::show(x)), x);
  EXPECT_EQ(platform::read<Pico>(U"1.5"), units(1'500'000'000'000));
  // Fourteen fraction digits: the final 99 is dropped without rounding up.
  EXPECT_EQ(platform::read<Pico>(U"0.12345678901299"), units(123'456'789'012));
  for (const char32_t* bad : {U"1.5e3", U"0x10", U".5", U"abc"})
    EXPECT_THROW(platform::read<Pico>(bad), platform::Error) << platform::show(std::u32string(bad));
}

TEST(Fixed, ArithmeticFloorsToTheResolution) {
  EXPECT_EQ(units(3) * Pico::fromRational(platform::Rational(1, 2)), units(1));
  // The exact result is -1.5 units, which floors to -2, where truncation would give -1.
  EXPECT_EQ(units(-3) * Pico::fromRational(platform::Rational(1, 2)), units(-2));
  EXPECT_EQ(Pico(1) / Pico(3), units(333'333'333'333));
  EXPECT_EQ(Pico(-1) / Pico(3), units(-333'333'333'334));
  EXPECT_EQ(units(1'500'000'000'000).toRational(), platform::Rational(3, 2));
  EXPECT_THROW(Pico(1) / Pico(0), platform::Error);
}

}  // namespace
