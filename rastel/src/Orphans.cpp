// The hashing instances of the calendar and clock values.
#include <Data/Time/Orphans.hpp>

namespace platform {

namespace {
/// The exact seconds of a picosecond count, numerator then denominator.
std::int64_t seconds(std::int64_t s, const Pico& p) {
  // Rational reduces the fraction first, so the hash follows the value in seconds and not the
  // picosecond scale.
  return hashWithSalt(s, Rational(p.count(), Integer(Pico::resolution)));
}
// Unlike `seconds`, this hashes the raw picosecond count: 1.5 s goes in as 1500000000000, not as 3
// and 2. Swapping the two helpers would change the hash values.
std::int64_t clock(std::int64_t s, const time::TimeOfDay& t) {
  return hashWithSalt(mix(mix(s, t.todHour), t.todMin), t.todSec.count());
}
}  // namespace

std::int64_t Hashable<time::UniversalTime>::hashWithSalt(std::int64_t s, const time::UniversalTime& x) {
  return platform::hashWithSalt(s, x.getModJulianDate);
}
std::int64_t Hashable<time::DiffTime>::hashWithSalt(std::int64_t s, const time::DiffTime& x) {
  return seconds(s, x.seconds);
}
// Same recipe as DiffTime, so equal lengths of the two types hash alike under the same salt.
std::int64_t Hashable<time::NominalDiffTime>::hashWithSalt(std::int64_t s, const time::NominalDiffTime& x) {
  return seconds(s, x.seconds);
}
std::int64_t Hashable<time::Day>::hashWithSalt(std::int64_t s, const time::Day& x) {
  return platform::hashWithSalt(s, x.toModifiedJulianDay);
}
// Just the integer is hashed, with no type tag, so a Month, Day and Quarter holding the same
// number share a hash.
std::int64_t Hashable<time::Month>::hashWithSalt(std::int64_t s, const time::Month& x) {
  return platform::hashWithSalt(s, x.months);
}
std::int64_t Hashable<time::Quarter>::hashWithSalt(std::int64_t s, const time::Quarter& x) {
  return platform::hashWithSalt(s, x.quarters);
}
std::int64_t Hashable<time::UTCTime>::hashWithSalt(std::int64_t s, const time::UTCTime& x) {
  // The day's hash becomes the salt for the time, which makes the order of the two parts count.
  return seconds(platform::hashWithSalt(s, x.utctDay.toModifiedJulianDay), x.utctDayTime.seconds);
}
std::int64_t Hashable<time::TimeOfDay>::hashWithSalt(std::int64_t s, const time::TimeOfDay& x) { return clock(s, x); }
std::int64_t Hashable<time::LocalTime>::hashWithSalt(std::int64_t s, const time::LocalTime& x) {
  return clock(platform::hashWithSalt(s, x.localDay.toModifiedJulianDay), x.localTimeOfDay);
}
std::int64_t Hashable<time::TimeZone>::hashWithSalt(std::int64_t s, const time::TimeZone& x) {
  // The name takes part, so zones with equal offsets but different names are hashed from different
  // input.
  return platform::hashWithSalt(mix(mix(s, x.timeZoneMinutes), x.timeZoneSummerOnly ? 1 : 0), x.timeZoneName);
}
std::int64_t Hashable<time::TimeLocale>::hashWithSalt(std::int64_t s, const time::TimeLocale& x) {
  // Each result is the salt of the next step; reordering these lines or the format list below
  // changes the hash of every locale.
  s = platform::hashWithSalt(s, x.wDays);
  s = platform::hashWithSalt(s, x.months);
  s = platform::hashWithSalt(s, x.amPm);
  for (const std::u32string* f : {&x.dateTimeFmt, &x.dateFmt, &x.timeFmt, &x.time12Fmt})
    s = platform::hashWithSalt(s, *f);
  return platform::hashWithSalt(s, x.knownTimeZones);
}

}  // namespace platform
