/*
 * Checks the calendar helpers, the hashes of the time types and the compatibility wrappers against
 * fixed expected values. Padded printing and division come first, with attention to signs and the
 * 64-bit limits. The hash tests rebuild each expected value by chaining mix over a type's parts,
 * which fixes both their order and their form. The wrapper tests convert dates to parts and back,
 * then read text through the parsing functions, including inputs that must fail.
 */
#include <Data/Time/Calendar/Month/Compat.hpp>
#include <Data/Time/Calendar/Private.hpp>
#include <Data/Time/Calendar/Quarter/Compat.hpp>
#include <Data/Time/Calendar/Types.hpp>
#include <Data/Time/Compat.hpp>
#include <Data/Time/Orphans.hpp>
#include <platform/Error.hpp>

#include <gtest/gtest.h>

namespace time_helpers_test {

namespace {

using platform::Integer;
using platform::Pico;
using platform::Rational;
namespace P = Data::Time::Calendar::Private;
namespace T = platform::time;

// Hash constants are written as unsigned hex, but hashes are signed; the cast keeps the bits.
constexpr std::int64_t w(std::uint64_t x) { return static_cast<std::int64_t>(x); }

// Widths apply to the digits alone, so -7 at four places is -0007 and the space fill lands between
// the sign and the digit. A negative width pads nothing. Both number types go through the same
// cases because each has its own printing code.
TEST(PaddedPrinting, Cases) {
  const std::pair<std::u32string, std::u32string> cases[] = {
      {P::showPadded(P::Pad{2, U'0'}, U"5"), U"05"},
      {P::showPadded(P::Pad{2, U'0'}, U"123"), U"123"},
      {P::showPadded(P::Pad{2, U'0'}, U""), U"00"},
      {P::showPadded(P::Pad{-3, U'0'}, U"5"), U"5"},
      {P::showPadded(P::NoPad{}, U"5"), U"5"},
      {P::show2(std::int64_t{7}), U"07"},
      {P::show4(std::int64_t{-7}), U"-0007"},
      {P::show3(Integer(-5)), U"-005"},
      {P::showPaddedNum(P::Pad{3, U' '}, std::int64_t{-5}), U"-  5"},
      {P::showPaddedNum(P::Pad{3, U' '}, Integer(-5)), U"-  5"},
      {P::show2(std::int64_t{INT64_MIN}), U"-9223372036854775808"},
      {P::show2(Integer(INT64_MIN)), U"-9223372036854775808"},
      {P::show2(-Integer::pow(10, 30)), U"-1000000000000000000000000000000"},
      {P::showPaddedNum(P::NoPad{}, std::int64_t{-42}), U"-42"},
      {P::showPaddedNum(P::NoPad{}, Integer(-42)), U"-42"},
      {P::show2Fixed(Pico::fromCount(5'500'000'000'000)), U"05.5"},
      {P::show2Fixed(Pico(10)), U"10"},
      {P::show2Fixed(Pico::fromCount(12'250'000'000'000)), U"12.25"},
      {P::show2Fixed(Pico(0)), U"00"},
      {P::show2Fixed(Pico::fromCount(9'999'999'999'999)), U"09.999999999999"},
      {P::show2Fixed(-Pico::fromCount(500'000'000'000)), U"0-0.5"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want) << platform::show(want);
}

TEST(CalendarArithmetic, DivisionClippingAndRealQuotients) {
  // These two round towards minus infinity, which keeps the remainder within 0 to 99: -1 is -1
  // times 100 plus 99.
  EXPECT_EQ(P::mod100(std::int64_t{-1}), 99);
  EXPECT_EQ(P::div100(std::int64_t{-1}), -1);
  EXPECT_EQ(P::mod100(Integer(2023)), Integer(23));
  EXPECT_EQ(P::div100(Integer(2023)), Integer(20));
  EXPECT_EQ(P::div100(std::int64_t{-200}), -2);
  // clip moves a value to the nearer bound, while clipValid refuses it. Both bounds belong to the
  // range.
  EXPECT_EQ(P::clip(1, 12, 0), 1);
  EXPECT_EQ(P::clip(1, 12, 13), 12);
  EXPECT_EQ(P::clipValid(1, 12, 0), std::nullopt);
  EXPECT_EQ(P::clipValid(1, 12, 13), std::nullopt);
  EXPECT_EQ(P::clipValid(1, 12, 1), 1);
  EXPECT_EQ(P::clipValid(1, 12, 12), 12);

  // The divisor comes first, and the quotient is cut towards zero, unlike div100: -10 by 7 is -1
  // with remainder -3. For 8 by -5/2 the quotient -3.2 becomes -3, leaving 8 - 7.5, or 1/2.
  EXPECT_EQ(P::quotBy<std::int64_t>(std::int64_t{7}, std::int64_t{-10}), -1);
  EXPECT_EQ(P::remBy(std::int64_t{7}, std::int64_t{-10}), -3);
  EXPECT_EQ(P::quotRemBy<std::int64_t>(2.5, 8.0), std::make_pair(std::int64_t{3}, 0.5));
  EXPECT_EQ(P::quotRemBy<Integer>(Rational(-5, 2), Rational(8)), std::make_pair(Integer(-3), Rational(1, 2)));
  const Pico day = Pico(86400);
  // A dividend smaller than the divisor gives quotient 0 and is itself the remainder, sign
  // included.
  EXPECT_EQ(P::quotRemBy<Integer>(day, -Pico::fromCount(1)), std::make_pair(Integer(0), -Pico::fromCount(1)));
  EXPECT_EQ(P::remBy(Pico(60), Pico::fromCount(61'500'000'000'000)), Pico::fromCount(1'500'000'000'000));
  // A zero divisor raises an error for floating point too, instead of giving an infinity.
  EXPECT_THROW(P::quotBy<std::int64_t>(0.0, 1.0), platform::Error);
  EXPECT_THROW(P::remBy(Pico(0), Pico(1)), platform::Error);

  // Machine integers at their limits: the remainder is exact and the
  // quotient wraps as the type's arithmetic does, with no overflow on the way.
  struct Case {
    // Divisor, dividend, quotient, remainder, with n equal to q times d plus r in wrapping
    // arithmetic. INT64_MIN by -1 needs care because the built-in division overflows there.
    std::int64_t d, n, q, r;
  } limits[] = {
      {-1, INT64_MIN, INT64_MIN, 0},  // the quotient 2^63 wraps
      {1, INT64_MIN, INT64_MIN, 0},
      {INT64_MIN, INT64_MIN, 1, 0},
      {INT64_MAX, INT64_MIN, -1, -1},
      {2, INT64_MAX, INT64_MAX / 2, 1},
      {INT64_MIN, INT64_MAX, 0, INT64_MAX},
  };
  for (const Case& c : limits) {
    EXPECT_EQ(P::quotRemBy<std::int64_t>(c.d, c.n), std::make_pair(c.q, c.r)) << c.d << " " << c.n;
    EXPECT_EQ(P::remBy(c.d, c.n), c.r) << c.d << " " << c.n;
  }
  // Narrow types keep their own range: -32768 does not go into 32767, which stays as the
  // remainder, and 65535 must not be taken as a signed -1; its remainder by 7 is 1.
  EXPECT_EQ(P::remBy(std::int16_t{-32768}, std::int16_t{32767}), std::int16_t{32767});
  EXPECT_EQ(P::remBy(std::uint16_t{7}, std::uint16_t{65535}), std::uint16_t{65535 % 7});
}

TEST(TimeHashes, ConstantsAndComponentOrder) {
  using platform::defaultSalt;
  using platform::hash;
  using platform::hashWithSalt;
  using platform::mix;
  // Monday and Q1 share one constant, so these hashes do not tell the two types apart.
  EXPECT_EQ(hash(T::DayOfWeek::Monday), w(0xAF63BD4C8601B7DEULL));
  EXPECT_EQ(hash(T::DayOfWeek::Sunday), w(0xAF63BD4C8601B7D8ULL));
  EXPECT_EQ(hash(T::QuarterOfYear::Q1), w(0xAF63BD4C8601B7DEULL));
  EXPECT_EQ(hash(T::QuarterOfYear::Q4), w(0xAF63BD4C8601B7DBULL));
  for (int d = 1; d <= 7; ++d) EXPECT_EQ(hash(T::DayOfWeek(d)), hashWithSalt(defaultSalt, T::DayOfWeek(d)));

  const std::int64_t s = 12345;
  auto diff = [](std::int64_t picos) { return T::DiffTime{Pico::fromCount(picos)}; };
  // A DiffTime is hashed as a reduced fraction, numerator then denominator: 1.5 mixes 3 and 2,
  // zero mixes 0 and 1. The seconds in a TimeOfDay mix their raw picosecond count instead.
  // Compound values mix their parts in turn without a step of their own, and text mixes its
  // characters and then its length, so AB ends with 2 and an empty name adds just 0.
  struct Case {
    std::int64_t got, want;
  } cases[] = {
      {hashWithSalt(s, diff(1'500'000'000'000)), mix(mix(s, 3), 2)},
      {hashWithSalt(s, diff(2'000'000'000'000)), mix(mix(s, 2), 1)},
      {hashWithSalt(s, diff(0)), mix(mix(s, 0), 1)},
      {hashWithSalt(s, diff(-500'000'000'000)), mix(mix(s, -1), 2)},
      {hashWithSalt(s, T::NominalDiffTime{Pico::fromCount(1'500'000'000'000)}), mix(mix(s, 3), 2)},
      {hashWithSalt(s, T::TimeOfDay{1, 2, Pico::fromCount(1'500'000'000'000)}),
       mix(mix(mix(s, 1), 2), 1'500'000'000'000)},
      {hashWithSalt(s, T::UTCTime{T::Day{7}, diff(1'500'000'000'000)}), mix(mix(mix(s, 7), 3), 2)},
      {hashWithSalt(s, T::LocalTime{T::Day{7}, T::TimeOfDay{1, 2, Pico(3)}}),
       mix(mix(mix(mix(s, 7), 1), 2), 3'000'000'000'000)},
      {hashWithSalt(s, T::UniversalTime{Rational(-7, 4)}), mix(mix(s, -7), 4)},
      {hashWithSalt(s, T::Day{-9}), mix(s, -9)},
      {hashWithSalt(s, T::Month{24}), mix(s, 24)},
      {hashWithSalt(s, T::Quarter{8}), mix(s, 8)},
      {hashWithSalt(s, T::TimeZone{-300, false, U""}), mix(mix(mix(s, -300), 0), 0)},
      {hashWithSalt(s, T::TimeZone{60, true, U"AB"}), mix(mix(mix(mix(mix(s, 60), 1), 'A'), 'B'), 2)},
  };
  // The hashes say nothing by themselves, so a failure reports the row's index.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
  // An empty locale: two empty lists, two empty symbols, four empty formats, no zones.
  std::int64_t empty = s;
  // Two lists, two symbols, four formats and the zones make nine parts, each mixing a length of 0.
  for (int k = 0; k < 9; ++k) empty = mix(empty, 0);
  EXPECT_EQ(hashWithSalt(s, T::TimeLocale{}), empty);
  // The zones differ only in their second field, so it has to take part in the hash.
  EXPECT_NE(hash(T::TimeZone{60, true, U"X"}), hash(T::TimeZone{60, false, U"X"}));
  EXPECT_EQ(hash(T::defaultTimeLocale()), hashWithSalt(defaultSalt, T::defaultTimeLocale()));
  EXPECT_EQ(hash(T::Day{5}), hashWithSalt(defaultSalt, T::Day{5}));
}

TEST(TimeHashes, LargeDayNumbersUseTheIntegerRule) {
  // The number exceeds 64 bits; cut down to them it would be 5 and hash like a small day.
  const Integer big = Integer::pow(2, 64) + Integer(5);
  const std::int64_t s = 99;
  EXPECT_EQ(platform::hashWithSalt(s, T::Day{big}), platform::hashWithSalt(s, big));
  EXPECT_EQ(platform::hashWithSalt(s, T::Day{-big}), -platform::hashWithSalt(s, T::Day{big}));
  EXPECT_NE(platform::hashWithSalt(s, T::Day{big}), platform::hashWithSalt(s, T::Day{big + Integer(1)}));
}

TEST(CompatWrappers, PatternsRoundTripToNormalisedParts) {
  namespace M = Data::Time::Calendar::Month::Compat;
  namespace Q = Data::Time::Calendar::Quarter::Compat;
  // Out-of-range months and days are clipped and do not carry over: 2024 with month 13 and day 40
  // becomes 31 December 2024, not a date in 2025. The year comes back unchanged, negative ones
  // included.
  struct Case {
    std::int64_t y, m, d, wantM, wantD;
  } cases[] = {{2024, 2, 29, 2, 29}, {2023, 2, 29, 2, 28}, {2024, 13, 40, 12, 31}, {-5, 0, 0, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(M::toYearMonth(M::fromYearMonth(c.y, c.m)), std::make_pair(Integer(c.y), c.wantM));
    const auto [month, dom] = M::toMonthDay(M::fromMonthDay(M::fromYearMonth(c.y, c.m), c.d));
    EXPECT_EQ(M::toYearMonth(month), std::make_pair(Integer(c.y), c.wantM));
    EXPECT_EQ(dom, c.wantD);
  }
  for (auto q : {T::QuarterOfYear::Q1, T::QuarterOfYear::Q4})
    EXPECT_EQ(Q::toYearQuarter(Q::fromYearQuarter(-1, q)), std::make_pair(Integer(-1), q));
  // Building the date directly or through its month must give the same day.
  Data::Time::Calendar::Types::Year y = 2024;
  EXPECT_EQ(Data::Time::Compat::fromGregorian(y, 1, 1), M::fromMonthDay(M::fromYearMonth(2024, 1), 1));
}

TEST(CompatWrappers, ParsersOfTheOlderShape) {
  namespace F = Data::Time::Format::Compat;
  const auto& l = F::defaultTimeLocale();
  const T::Day leap = T::fromGregorian(2024, 2, 29);
  // White space around the date is accepted by both functions.
  EXPECT_EQ(F::parseTime<T::Day>(l, U"%F", U"  2024-02-29\t"), leap);
  EXPECT_EQ(F::readTime<T::Day>(l, U"%F", U" 2024-02-29 "), leap);
  EXPECT_EQ(F::parseTime<T::Day>(l, U"%F", U"2024/02/29"), std::nullopt);
  // Where parseTime returns an empty optional, readTime throws, and its message quotes the input.
  try {
    F::readTime<T::Day>(l, U"%F", U"2024/02/29");
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "parseTimeOrError: no parse of \"2024/02/29\"");
  }
  // Returns a list of pairs, value and unread text, so trailing words are no failure. The blanks
  // before the time and after it are both consumed.
  const auto reads = F::readsTime<T::TimeOfDay>(l, U"%R");
  const auto got = reads(U" 09:30 and more");
  // Stops the test before got[0] is read from an empty list.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, (T::TimeOfDay{9, 30, Pico(0)}));
  EXPECT_EQ(got[0].second, U"and more");
  // %R wants two hour digits here, and having no reading gives an empty list, not an error.
  EXPECT_TRUE(reads(U"9:30").empty());
}

}  // namespace

}  // namespace time_helpers_test
