// platform/Time.hpp — calendar and clock values (namespace platform::time).
//
// Days are counted by their modified Julian day number (day 0 is
// 1858-11-17) in the proleptic Gregorian calendar, months and quarters from
// the start of year 0, durations in 10^-12 seconds (`platform::Pico`).
// Every type is a plain immutable value holding exactly the components
// below, with equality and ordering by them:
//
//   Day{n}                          the day n (modified Julian day number)
//   Month{n}, Quarter{n}            n months / quarters after January of year 0
//   DayOfWeek, QuarterOfYear        Monday (1) .. Sunday (7); Q1 (1) .. Q4 (4)
//   DiffTime{s}, NominalDiffTime{s} a length of time in seconds
//   UTCTime{day, dayTime}           a day and the time since its midnight
//   UniversalTime{mjd}              the exact modified Julian date (UT1)
//   TimeOfDay{hour, minute, sec}    a clock time
//   LocalTime{day, timeOfDay}       a day and a clock time, in no zone
//   TimeZone{minutes, summerOnly, name}
//
//   using namespace platform::time;
//   Day d = fromGregorian(2024, 2, 30);        // clipped: 2024-02-29
//   toGregorian(d);                            // {2024, 2, 29}
//   Month m = YearMonth(2024, 13);             // clipped: December 2024
//   matchYearMonth(m);                         // {2024, 12}
//   dayOfWeek(d);                              // DayOfWeek::Thursday
//
// The patterns `YearMonth`, `MonthDay` and `YearQuarter` build values from
// their parts and match values into parts. Their one normalisation: a month
// of year outside 1..12 is clipped into that range, and a day of month
// outside 1..(the month's length) into that range, as `fromGregorian` does;
// matching always gives parts inside the ranges.
//
// Thread-safety: immutable values and pure functions.
#pragma once

#include <platform/Fixed.hpp>
#include <platform/Integer.hpp>
#include <platform_time/export.hpp>

#include <compare>
#include <optional>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

namespace platform::time {

using Year = Integer;
using MonthOfYear = std::int64_t;
using DayOfMonth = std::int64_t;
using DayOfYear = std::int64_t;

// ---- calendar -------------------------------------------------------------

struct Day {
  Integer toModifiedJulianDay;
  friend bool operator==(const Day&, const Day&) = default;
  friend auto operator<=>(const Day&, const Day&) = default;
};
/// `ModifiedJulianDay n`.
inline Day ModifiedJulianDay(Integer n) { return Day{std::move(n)}; }

PLATFORM_TIME_API Day addDays(const Integer& n, const Day& d);
PLATFORM_TIME_API Integer diffDays(const Day& a, const Day& b);

PLATFORM_TIME_API bool isLeapYear(const Year& y);
/// The length of a month (clipped into 1..12) in a year: 28 to 31.
PLATFORM_TIME_API DayOfMonth gregorianMonthLength(const Year& y, MonthOfYear m);
/// The day of a date, the month and day clipped into their ranges.
PLATFORM_TIME_API Day fromGregorian(const Year& y, MonthOfYear m, DayOfMonth d);
/// The day of a date, or nothing when the month or day is out of range.
PLATFORM_TIME_API std::optional<Day> fromGregorianValid(const Year& y, MonthOfYear m, DayOfMonth d);
PLATFORM_TIME_API std::tuple<Year, MonthOfYear, DayOfMonth> toGregorian(const Day& d);
/// "2024-02-29": the year with at least four digits, a "-" before negative years.
PLATFORM_TIME_API std::string showGregorian(const Day& d);

/// The year and day of year (1..366).
PLATFORM_TIME_API std::pair<Year, DayOfYear> toOrdinalDate(const Day& d);
/// The day of a year and day of year, the latter clipped into the year.
PLATFORM_TIME_API Day fromOrdinalDate(const Year& y, DayOfYear yd);
PLATFORM_TIME_API std::optional<Day> fromOrdinalDateValid(const Year& y, DayOfYear yd);

enum class DayOfWeek : std::int64_t { Monday = 1, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };
PLATFORM_TIME_API DayOfWeek dayOfWeek(const Day& d);

struct Month {
  Integer months;  // year × 12 + (month of year − 1)
  friend bool operator==(const Month&, const Month&) = default;
  friend auto operator<=>(const Month&, const Month&) = default;
};
/// The pattern `YearMonth`: builder (month of year clipped into 1..12) and matcher.
PLATFORM_TIME_API Month YearMonth(const Year& y, MonthOfYear m);
PLATFORM_TIME_API std::pair<Year, MonthOfYear> matchYearMonth(const Month& m);
/// The pattern `MonthDay`: builder (day clipped into the month) and matcher.
PLATFORM_TIME_API Day MonthDay(const Month& m, DayOfMonth d);
PLATFORM_TIME_API std::pair<Month, DayOfMonth> matchMonthDay(const Day& d);

enum class QuarterOfYear : std::int64_t { Q1 = 1, Q2, Q3, Q4 };
struct Quarter {
  Integer quarters;  // year × 4 + (quarter of year − 1)
  friend bool operator==(const Quarter&, const Quarter&) = default;
  friend auto operator<=>(const Quarter&, const Quarter&) = default;
};
/// The pattern `YearQuarter`: builder and matcher.
PLATFORM_TIME_API Quarter YearQuarter(const Year& y, QuarterOfYear q);
PLATFORM_TIME_API std::pair<Year, QuarterOfYear> matchYearQuarter(const Quarter& q);
PLATFORM_TIME_API QuarterOfYear monthOfYearQuarter(MonthOfYear m);

// ---- clock ----------------------------------------------------------------

/// A length of time (with leap seconds counted where they happen).
struct DiffTime {
  Pico seconds;
  friend bool operator==(const DiffTime&, const DiffTime&) = default;
  friend auto operator<=>(const DiffTime&, const DiffTime&) = default;
};
/// A length of time on the clock that ignores leap seconds.
struct NominalDiffTime {
  Pico seconds;
  friend bool operator==(const NominalDiffTime&, const NominalDiffTime&) = default;
  friend auto operator<=>(const NominalDiffTime&, const NominalDiffTime&) = default;
};
inline DiffTime secondsToDiffTime(const Integer& s) { return DiffTime{Pico(s)}; }
inline DiffTime picosecondsToDiffTime(Integer p) { return DiffTime{Pico::fromCount(std::move(p))}; }
inline Integer diffTimeToPicoseconds(const DiffTime& t) { return t.seconds.count(); }
inline NominalDiffTime secondsToNominalDiffTime(const Pico& s) { return NominalDiffTime{s}; }
inline Pico nominalDiffTimeToSeconds(const NominalDiffTime& t) { return t.seconds; }

struct UTCTime {
  Day utctDay;
  DiffTime utctDayTime;  // since midnight, below 86401 s
  friend bool operator==(const UTCTime&, const UTCTime&) = default;
  friend auto operator<=>(const UTCTime&, const UTCTime&) = default;
};
PLATFORM_TIME_API UTCTime addUTCTime(const NominalDiffTime& t, const UTCTime& u);
PLATFORM_TIME_API NominalDiffTime diffUTCTime(const UTCTime& a, const UTCTime& b);

/// The modified Julian date in mean solar time (UT1), as an exact fraction.
struct UniversalTime {
  Rational getModJulianDate;
  friend bool operator==(const UniversalTime&, const UniversalTime&) = default;
  friend auto operator<=>(const UniversalTime&, const UniversalTime&) = default;
};
inline UniversalTime ModJulianDate(Rational r) { return UniversalTime{std::move(r)}; }

/// Seconds since 1970-01-01 00:00 UTC, leap seconds ignored.
using POSIXTime = NominalDiffTime;
PLATFORM_TIME_API UTCTime posixSecondsToUTCTime(const POSIXTime& t);
PLATFORM_TIME_API POSIXTime utcTimeToPOSIXSeconds(const UTCTime& u);

// ---- local time -------------------------------------------------------------

struct TimeOfDay {
  std::int64_t todHour = 0;
  std::int64_t todMin = 0;
  Pico todSec;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
  friend auto operator<=>(const TimeOfDay&, const TimeOfDay&) = default;
};
PLATFORM_TIME_API TimeOfDay midnight();
PLATFORM_TIME_API TimeOfDay midday();
/// The clock time of a time since midnight (86400 s and beyond stay in the last minute).
PLATFORM_TIME_API TimeOfDay timeToTimeOfDay(const DiffTime& t);
PLATFORM_TIME_API DiffTime timeOfDayToTime(const TimeOfDay& t);

struct LocalTime {
  Day localDay;
  TimeOfDay localTimeOfDay;
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
  friend auto operator<=>(const LocalTime&, const LocalTime&) = default;
};

struct TimeZone {
  std::int64_t timeZoneMinutes = 0;  // east of UTC
  bool timeZoneSummerOnly = false;
  std::u32string timeZoneName;
  friend bool operator==(const TimeZone&, const TimeZone&) = default;
  friend auto operator<=>(const TimeZone&, const TimeZone&) = default;
};
/// The zone "UTC", offset 0.
PLATFORM_TIME_API TimeZone utc();
PLATFORM_TIME_API TimeZone minutesToTimeZone(std::int64_t minutes);
PLATFORM_TIME_API LocalTime utcToLocalTime(const TimeZone& z, const UTCTime& u);
PLATFORM_TIME_API UTCTime localTimeToUTC(const TimeZone& z, const LocalTime& l);

}  // namespace platform::time
