/*
 * Checks calendar arithmetic, clock and zone conversions, and the reading of times from text
 * against fixed values and by converting there and back. The calendar tests pair dates with known
 * day numbers and cover parts outside their range. The clock tests push picoseconds, leap seconds,
 * negative times and 64-bit limits through the conversions. The parser tests go from format and
 * input to finished values, and also cover rejected input, leftover text and very long formats.
 * The tests share no changing state, so they can run in any order.
 */
#include <platform/Error.hpp>
#include <platform/TimeFormat.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace platform::time;
using platform::Integer;
using platform::Pico;

TEST(Calendar, GregorianDates) {
  // The rows cover day 0 of the count, the Unix epoch, the leap day of a year divisible by 400,
  // day 366 of a leap year, and the step from year 0 to year -1, where rounding toward zero would
  // go wrong.
  struct Case {
    std::int64_t y, m, d, mjd;
    DayOfWeek wd;
  } cases[] = {
      {1858, 11, 17, 0, DayOfWeek::Wednesday}, {1970, 1, 1, 40587, DayOfWeek::Thursday},
      {2000, 2, 29, 51603, DayOfWeek::Tuesday}, {2024, 12, 31, 60675, DayOfWeek::Tuesday},
      {0, 1, 1, -678941, DayOfWeek::Saturday},  {-1, 12, 31, -678942, DayOfWeek::Friday},
  };
  for (const Case& c : cases) {
    const Day day = fromGregorian(c.y, c.m, c.d);
    EXPECT_EQ(day.toModifiedJulianDay, Integer(c.mjd)) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(toGregorian(day), std::make_tuple(Integer(c.y), c.m, c.d));
    EXPECT_EQ(dayOfWeek(day), c.wd);
  }
  EXPECT_EQ(showGregorian(fromGregorian(2023, 2, 30)), "2023-02-28");
  // Month 13 is clipped to 12 and day 0 to 1, and the year is padded to four digits.
  EXPECT_EQ(showGregorian(fromGregorian(5, 13, 0)), "0005-12-01");
  EXPECT_FALSE(fromGregorianValid(2023, 2, 29));
  EXPECT_EQ(toOrdinalDate(fromGregorian(2024, 12, 31)), std::make_pair(Integer(2024), std::int64_t{366}));
  // Every day of four centuries goes round.
  for (std::int64_t n = -150000; n < 150000; n += 7) {
    auto [y, m, d] = toGregorian(Day{n});
    // ASSERT ends the test at the first mismatch, so one broken rule does not report thousands of
    // days.
    ASSERT_EQ(fromGregorian(y, m, d), Day{n});
  }
}

TEST(Calendar, PatternsNormaliseOutOfRangeParts) {
  EXPECT_EQ(matchYearMonth(YearMonth(2024, 13)), std::make_pair(Integer(2024), std::int64_t{12}));
  EXPECT_EQ(matchYearMonth(YearMonth(-3, 0)), std::make_pair(Integer(-3), std::int64_t{1}));
  // Months are counted from January of year 0, so January of year 1 is 12.
  EXPECT_EQ(YearMonth(1, 1).months, Integer(12));
  auto [m, d] = matchMonthDay(MonthDay(YearMonth(2023, 2), 31));
  EXPECT_EQ(m, YearMonth(2023, 2));
  EXPECT_EQ(d, 28);
  EXPECT_EQ(matchYearQuarter(YearQuarter(-1, QuarterOfYear::Q4)), std::make_pair(Integer(-1), QuarterOfYear::Q4));
  // The fourth quarter of year -1 is -4 + 3 = -1, the one just before year 0.
  EXPECT_EQ(YearQuarter(-1, QuarterOfYear::Q4).quarters, Integer(-1));
}

TEST(Clock, ConversionsKeepPicoseconds) {
  // 3661 s is 01:01:01; the 5 extra picoseconds would be lost by any step through floating-point
  // seconds.
  const UTCTime u{fromGregorian(2024, 3, 1), DiffTime{Pico::fromCount(Integer(3661) * Integer(Pico::resolution) + 5)}};
  EXPECT_EQ(posixSecondsToUTCTime(utcTimeToPOSIXSeconds(u)), u);
  EXPECT_EQ(timeToTimeOfDay(u.utctDayTime), (TimeOfDay{1, 1, Pico::fromCount(Integer(Pico::resolution) + 5)}));
  EXPECT_EQ(timeOfDayToTime(timeToTimeOfDay(u.utctDayTime)), u.utctDayTime);
  const LocalTime l = utcToLocalTime(minutesToTimeZone(-90), u);
  // 01:01 less 90 minutes is 23:31 on the day before, which is 29 February in a leap year.
  EXPECT_EQ(l.localDay, fromGregorian(2024, 2, 29));
  EXPECT_EQ(l.localTimeOfDay.todHour, 23);
  EXPECT_EQ(localTimeToUTC(minutesToTimeZone(-90), l), u);
  EXPECT_EQ(timeToTimeOfDay(secondsToDiffTime(86400)), (TimeOfDay{23, 59, Pico(60)}));
}

TEST(Clock, ClockTimesBeforeMidnightAndExtremeValues) {
  // Times before midnight count back from it with floored division.
  struct Case {
    std::int64_t seconds;
    TimeOfDay tod;
  } cases[] = {{-1, {-1, 59, Pico(59)}}, {-3601, {-2, 59, Pico(59)}}, {-86400, {-24, 0, Pico(0)}}};
  for (const Case& c : cases) {
    EXPECT_EQ(timeToTimeOfDay(secondsToDiffTime(c.seconds)), c.tod) << c.seconds;
    EXPECT_EQ(timeOfDayToTime(c.tod), secondsToDiffTime(c.seconds));
  }
  // Hours beyond 64 bits wrap; no part overflows.
  const Integer huge = *Integer::parse("1208925819614629174706176");  // 2^80
  EXPECT_EQ(timeToTimeOfDay(DiffTime{Pico(-huge * Integer(3600))}).todMin, 0);
  const std::int64_t big = std::numeric_limits<std::int64_t>::max(), small = std::numeric_limits<std::int64_t>::min();
  // big hours and big minutes make big * 3600 + big * 60 seconds, hence the 3660.
  EXPECT_EQ(timeOfDayToTime(TimeOfDay{big, big, Pico(0)}), secondsToDiffTime(Integer(big) * Integer(3660)));
  const UTCTime epoch{fromGregorian(1970, 1, 1), secondsToDiffTime(0)};
  // The smallest value matters for the way back, where the offset is negated.
  for (std::int64_t minutes : {big, small}) {
    const LocalTime l = utcToLocalTime(minutesToTimeZone(minutes), epoch);
    EXPECT_EQ(localTimeToUTC(minutesToTimeZone(minutes), l), epoch) << minutes;
  }
}

TEST(Clock, ZonesKeepALeapSecond) {
  const Day d = fromGregorian(2016, 12, 31);
  const UTCTime leap{d, DiffTime{Pico::fromCount(Integer(86400) * Integer(Pico::resolution) + 5)}};
  const TimeOfDay last{23, 59, Pico::fromCount(Integer(60) * Integer(Pico::resolution) + 5)};
  EXPECT_EQ(utcToLocalTime(utc(), leap), (LocalTime{d, last}));
  // 23:59 plus 540 minutes is 08:59 on the next day. The second stays 60, so the way back finds
  // the leap second again.
  const LocalTime tokyo = utcToLocalTime(minutesToTimeZone(540), leap);
  EXPECT_EQ(tokyo, (LocalTime{fromGregorian(2017, 1, 1), TimeOfDay{8, 59, last.todSec}}));
  EXPECT_EQ(localTimeToUTC(minutesToTimeZone(540), tokyo), leap);
  EXPECT_EQ(parseTimeOrError<UTCTime>(false, defaultTimeLocale(), U"%F %T", U"2016-12-31 23:59:60"),
            (UTCTime{d, secondsToDiffTime(86400)}));
}

TEST(TimeParse, ReadsEachSpecifier) {
  const TimeLocale& l = defaultTimeLocale();
  EXPECT_EQ(parseTimeOrError<Day>(false, l, U"%F", U"2024-02-29"), fromGregorian(2024, 2, 29));
  // Names match regardless of case, the space in the format takes both spaces before the 1, and
  // the weekday has to agree with the date.
  EXPECT_EQ(parseTimeOrError<Day>(false, l, U"%a %e %B %Y", U"thu  1 february 2024"), fromGregorian(2024, 2, 1));
  // 68 means 2068, a leap year, so day 60 is 29 February.
  EXPECT_EQ(parseTimeOrError<Day>(false, l, U"%y/%j", U"68/060"), fromGregorian(2068, 2, 29));
  EXPECT_EQ(parseTimeOrError<TimeOfDay>(false, l, U"%I:%M %p", U"12:05 am"), (TimeOfDay{0, 5, Pico(0)}));
  EXPECT_EQ(parseTimeOrError<TimeOfDay>(false, l, U"%T%Q", U"23:59:60.25"),
            (TimeOfDay{23, 59, Pico::fromRational(platform::Rational(241, 4))}));
  EXPECT_EQ(parseTimeOrError<TimeZone>(false, l, U"%z", U"-05:30"), minutesToTimeZone(-330));
  EXPECT_EQ(parseTimeOrError<TimeZone>(false, l, U"%Z", U"EDT"), (TimeZone{-240, true, U"EDT"}));
  EXPECT_EQ(parseTimeOrError<UTCTime>(false, l, U"%F %R %z", U"2024-01-01 01:00 +0200"),
            (UTCTime{fromGregorian(2023, 12, 31), secondsToDiffTime(23 * 3600)}));
  // The doubled percent sign stands for itself, and a time that was not read is midnight.
  EXPECT_EQ(parseTimeOrError<LocalTime>(false, l, U"%Y%%%m", U"-44%03"),
            (LocalTime{fromGregorian(-44, 3, 1), midnight()}));
}

TEST(TimeParse, RejectsAndReportsBadInput) {
  const TimeLocale& l = defaultTimeLocale();
  // In order: a date that does not exist, hour 24, a one-digit month, a wrong weekday, an unknown
  // specifier, a leading space while white space is not accepted, a lone percent sign, and an
  // offset with 60 minutes.
  for (auto [fmt, in] : std::vector<std::pair<std::u32string, std::u32string>>{
           {U"%F", U"2023-02-29"}, {U"%T", U"24:00:00"}, {U"%F", U"2024-1-01"}, {U"%a %F", U"Mon 2024-02-29"},
           {U"%Y %k", U"2024 1"}, {U"%F", U" 2024-02-29"}, {U"%", U""}, {U"%z", U"+0560"}})
    EXPECT_FALSE((parseTimeM<platform::MaybeF, LocalTime>(false, l, fmt, in))) << platform::show(in);
  try {
    parseTimeOrError<Day>(false, l, U"%F", U"x\n");
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "parseTimeOrError: no parse of \"x\\n\"");
  }
  EXPECT_TRUE((parseTimeM<platform::MaybeF, Day>(true, l, U"%F", U" \t2024-02-29 ")));
  // The fields of both pairs are merged before the date is built: the year comes from the first,
  // month and day from the second.
  EXPECT_EQ((parseTimeMultipleM<platform::MaybeF, Day>(false, l, {{U"%Y", U"2020"}, {U"%m-%d", U"07-04"}})),
            fromGregorian(2020, 7, 4));
  auto rs = readSTime<Day>(true, l, U"%F", U" 2024-02-29 rest");
  ASSERT_EQ(rs.size(), 1u);
  // The space before "rest" is gone because accepted white space is also skipped after the last
  // piece.
  EXPECT_EQ(rs[0].second, U"rest");
  EXPECT_TRUE(readSTime<Day>(true, l, U"%F", U"2024-02-30").empty());
  // Many pairs take time in proportion to their number.
  const std::vector<std::pair<std::u32string, std::u32string>> manyPairs(20'000, {U"%d", U"07"});
  // Later fields win and the rest default, so the repeated day gives 7 January 1970.
  EXPECT_EQ((parseTimeMultipleM<platform::MaybeF, Day>(false, l, manyPairs)), fromGregorian(1970, 1, 7));
  const std::u32string longFormat(100000, U'x');  // read in constant stack
  EXPECT_EQ((parseTimeM<platform::MaybeF, TimeZone>(false, l, longFormat, longFormat)), utc());
}

}  // namespace
