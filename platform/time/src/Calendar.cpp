// The proleptic Gregorian calendar, clock conversions and zones.
#include <platform/Time.hpp>

#include <algorithm>

namespace platform::time {

namespace {

std::int64_t clipInt(std::int64_t lo, std::int64_t hi, std::int64_t x) { return x < lo ? lo : x > hi ? hi : x; }

const std::int64_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

DayOfMonth monthLength(bool leap, MonthOfYear m) { return m == 2 && leap ? 29 : kMonthLengths[m - 1]; }

/// The day of year of a month and day, both already inside their ranges.
DayOfYear dayOfYear(bool leap, MonthOfYear m, DayOfMonth d) {
  // The formula in the return counts February as 30 days, so dates from March on are brought back
  // by one day in a leap year and two otherwise. For 1 March, (367 * 3 - 362) / 12 is 61, giving
  // day 61 in a leap year and day 60 in a common one.
  const std::int64_t k = m <= 2 ? 0 : leap ? -1 : -2;
  return (367 * m - 362) / 12 + k + d;
}

constexpr std::int64_t kSecondsPerDay = 86400;

}  // namespace

Day addDays(const Integer& n, const Day& d) { return Day{d.toModifiedJulianDay + n}; }
Integer diffDays(const Day& a, const Day& b) { return a.toModifiedJulianDay - b.toModifiedJulianDay; }

bool isLeapYear(const Year& y) {
  return Integer::mod(y, 4).isZero() && (!Integer::mod(y, 100).isZero() || Integer::mod(y, 400).isZero());
}

DayOfMonth gregorianMonthLength(const Year& y, MonthOfYear m) { return monthLength(isLeapYear(y), clipInt(1, 12, m)); }

std::pair<Year, DayOfYear> toOrdinalDate(const Day& day) {
  // Shifts the count so that 0001-01-01 is day 0. Cycles of 400, 100 and 4 years then end with
  // their leap day, which is what the divisions below rely on. For 2000-02-29 (51603), a is
  // 730178, quadcent 4, cent 3, quad 24, y 3 and yd 60.
  const Integer a = day.toModifiedJulianDay + Integer(678575);
  const Integer quadcent = Integer::div(a, 146097);
  const std::int64_t b = *Integer::mod(a, 146097).toInt64();
  // 146097 is 4 * 36524 + 1, so the last day of the 400 years would divide to a fifth century; the
  // cap keeps it in the fourth. The cap on y does the same for day 366 of a leap year.
  const std::int64_t cent = std::min<std::int64_t>(b / 36524, 3);
  const std::int64_t c = b - cent * 36524;
  const std::int64_t quad = c / 1461;
  const std::int64_t d = c % 1461;
  const std::int64_t y = std::min<std::int64_t>(d / 365, 3);
  const DayOfYear yd = d - y * 365 + 1;
  return {quadcent * Integer(400) + Integer(cent * 100 + quad * 4 + y + 1), yd};
}

Day fromOrdinalDate(const Year& year, DayOfYear yd) {
  const DayOfYear clipped = clipInt(1, isLeapYear(year) ? 366 : 365, yd);
  const Integer y = year - Integer(1);
  // Adds the days of the y full years before this one, leap days included. The constant is one
  // more than in toOrdinalDate because yd counts from 1. For 1970 day 1: 1 + 718685 + 492 - 19 + 4
  // - 678576 = 40587.
  return Day{Integer(clipped) + Integer(365) * y + Integer::div(y, 4) - Integer::div(y, 100) +
             Integer::div(y, 400) - Integer(678576)};
}

std::optional<Day> fromOrdinalDateValid(const Year& y, DayOfYear yd) {
  // Rejects what fromOrdinalDate would clip, so the clipping there changes nothing for a day that
  // passes.
  if (yd < 1 || yd > (isLeapYear(y) ? 366 : 365)) return std::nullopt;
  return fromOrdinalDate(y, yd);
}

Day fromGregorian(const Year& y, MonthOfYear m, DayOfMonth d) {
  const bool leap = isLeapYear(y);
  // The month has to be clipped before the day, since monthLength uses it as a table index and the
  // day's upper limit depends on it.
  const MonthOfYear mc = clipInt(1, 12, m);
  return fromOrdinalDate(y, dayOfYear(leap, mc, clipInt(1, monthLength(leap, mc), d)));
}

std::optional<Day> fromGregorianValid(const Year& y, MonthOfYear m, DayOfMonth d) {
  // The month tests come first so that monthLength is not reached with an index outside its table.
  if (m < 1 || m > 12 || d < 1 || d > monthLength(isLeapYear(y), m)) return std::nullopt;
  return fromGregorian(y, m, d);
}

std::tuple<Year, MonthOfYear, DayOfMonth> toGregorian(const Day& day) {
  auto [y, yd] = toOrdinalDate(day);
  const bool leap = isLeapYear(y);
  MonthOfYear m = 1;
  // The month lengths add up to the length of the year, so the loop stops in December at the
  // latest. Day 60 of a leap year leaves 29 after January and stops in February.
  DayOfYear rest = yd;
  while (rest > monthLength(leap, m)) rest -= monthLength(leap, m++);
  return {y, m, rest};
}

std::string showGregorian(const Day& d) {
  auto [y, m, dd] = toGregorian(d);
  std::string year = Integer::abs(y).toString();
  // Pads the absolute value, so the sign stays in front: year -44 gives "-0044". Years of five
  // digits or more keep their full length.
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  auto two = [](std::int64_t v) { return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)}; };
  return (y.signum() < 0 ? "-" : "") + year + "-" + two(m) + "-" + two(dd);
}

DayOfWeek dayOfWeek(const Day& d) {
  // Day 0 is a Wednesday, hence the 3. Sunday comes out as 0 and is stored as 7.
  const std::int64_t k = *Integer::mod(d.toModifiedJulianDay + Integer(3), 7).toInt64();
  return static_cast<DayOfWeek>(k == 0 ? 7 : k);
}

Month YearMonth(const Year& y, MonthOfYear m) { return Month{y * Integer(12) + Integer(clipInt(1, 12, m) - 1)}; }

std::pair<Year, MonthOfYear> matchYearMonth(const Month& m) {
  // Floored division keeps the remainder in 0..11 for negative counts too: -1 is December of year
  // -1.
  auto [y, k] = Integer::divMod(m.months, 12);
  return {y, *k.toInt64() + 1};
}

Day MonthDay(const Month& m, DayOfMonth d) {
  auto [y, moy] = matchYearMonth(m);
  return fromGregorian(y, moy, d);
}

std::pair<Month, DayOfMonth> matchMonthDay(const Day& d) {
  auto [y, m, dd] = toGregorian(d);
  return {YearMonth(y, m), dd};
}

Quarter YearQuarter(const Year& y, QuarterOfYear q) {
  return Quarter{y * Integer(4) + Integer(static_cast<std::int64_t>(q) - 1)};
}

std::pair<Year, QuarterOfYear> matchYearQuarter(const Quarter& q) {
  auto [y, k] = Integer::divMod(q.quarters, 4);
  return {y, static_cast<QuarterOfYear>(*k.toInt64() + 1)};
}

QuarterOfYear monthOfYearQuarter(MonthOfYear m) {
  return static_cast<QuarterOfYear>((clipInt(1, 12, m) - 1) / 3 + 1);
}

// The sum goes through POSIX seconds, which have no leap seconds: adding zero to second 86400 of a
// day gives midnight of the next day.
UTCTime addUTCTime(const NominalDiffTime& t, const UTCTime& u) {
  return posixSecondsToUTCTime(NominalDiffTime{utcTimeToPOSIXSeconds(u).seconds + t.seconds});
}

NominalDiffTime diffUTCTime(const UTCTime& a, const UTCTime& b) {
  return NominalDiffTime{utcTimeToPOSIXSeconds(a).seconds - utcTimeToPOSIXSeconds(b).seconds};
}

namespace {
constexpr std::int64_t kUnixEpochDay = 40587;  // 1970-01-01
const Integer& picosPerDay() {
  static const Integer p = Integer(kSecondsPerDay) * Integer(Pico::resolution);
  return p;
}
}  // namespace

UTCTime posixSecondsToUTCTime(const POSIXTime& t) {
  // Flooring leaves the time of day non-negative before 1970: -1 s is day 40586 at second 86399.
  auto [days, rest] = Integer::divMod(t.seconds.count(), picosPerDay());
  return UTCTime{Day{days + Integer(kUnixEpochDay)}, DiffTime{Pico::fromCount(rest)}};
}

POSIXTime utcTimeToPOSIXSeconds(const UTCTime& u) {
  const Integer days = u.utctDay.toModifiedJulianDay - Integer(kUnixEpochDay);
  return NominalDiffTime{Pico::fromCount(days * picosPerDay() + u.utctDayTime.seconds.count())};
}

TimeOfDay midnight() { return TimeOfDay{0, 0, Pico(0)}; }
TimeOfDay midday() { return TimeOfDay{12, 0, Pico(0)}; }

TimeOfDay timeToTimeOfDay(const DiffTime& t) {
  const Integer minute = Integer(60 * Pico::resolution);
  const Integer& p = t.seconds.count();
  if (p >= picosPerDay()) {  // a leap second: the last minute runs long
    return TimeOfDay{23, 59, Pico::fromCount(p - picosPerDay() + minute)};
  }
  // Floored division throughout, so a time before midnight counts back
  // from it (-1 s is hour -1, minute 59, second 59); an hour beyond the
  // 64-bit range wraps.
  auto [mins, sec] = Integer::divMod(p, minute);
  auto [hours, m] = Integer::divMod(mins, 60);
  return TimeOfDay{static_cast<std::int64_t>(hours.wrapToUInt64()), *m.toInt64(), Pico::fromCount(sec)};
}

DiffTime timeOfDayToTime(const TimeOfDay& t) {
  return DiffTime{Pico(Integer(t.todHour) * Integer(3600) + Integer(t.todMin) * Integer(60)) + t.todSec};
}

TimeZone utc() { return TimeZone{0, false, U"UTC"}; }
TimeZone minutesToTimeZone(std::int64_t minutes) { return TimeZone{minutes, false, U""}; }

namespace {
/// A clock time moved by `minutes`, and the days it moved over: the seconds
/// stay as they are, so a leap second (second 60) stays one.
std::pair<Integer, TimeOfDay> shiftTimeOfDay(const Integer& minutes, const TimeOfDay& t) {
  // Works in Integer, so extreme offsets cannot overflow. Moving 01:01 by -90 minutes gives -89,
  // that is carry -2 and minute 31; hour -1 then becomes 23 on the day before.
  auto [carry, m] = Integer::divMod(Integer(t.todMin) + minutes, 60);
  auto [days, h] = Integer::divMod(Integer(t.todHour) + carry, 24);
  return {days, TimeOfDay{*h.toInt64(), *m.toInt64(), t.todSec}};
}
}  // namespace

LocalTime utcToLocalTime(const TimeZone& z, const UTCTime& u) {
  auto [days, t] = shiftTimeOfDay(Integer(z.timeZoneMinutes), timeToTimeOfDay(u.utctDayTime));
  return LocalTime{addDays(days, u.utctDay), t};
}

UTCTime localTimeToUTC(const TimeZone& z, const LocalTime& l) {
  // The offset is widened before it is negated, because the smallest 64-bit value has no 64-bit
  // negation.
  auto [days, t] = shiftTimeOfDay(-Integer(z.timeZoneMinutes), l.localTimeOfDay);
  return UTCTime{addDays(days, l.localDay), timeOfDayToTime(t)};
}

}  // namespace platform::time
