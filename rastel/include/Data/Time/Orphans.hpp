// Data/Time/Orphans.hpp — the calendar and clock values as hash keys.
//
// Instances of the hashing class (platform/Hashable.hpp) for the types of
// platform/Time.hpp and platform/TimeFormat.hpp. Each hashes its components
// in order, chaining `hashWithSalt`:
//
//   Day, Month, Quarter     the representing unbounded integer
//   DiffTime, NominalDiffTime  the exact seconds p / 10^12 in lowest terms:
//                           numerator, then denominator (1.5 s: 3, then 2)
//   UniversalTime           the modified Julian date's numerator, then denominator
//   UTCTime                 the day, then the time since midnight as for DiffTime
//   TimeOfDay               hour, minute, then the seconds' picosecond count
//   LocalTime               the day, then the clock time as for TimeOfDay
//   TimeZone                minutes, summer-only flag (0 or 1), name
//   TimeLocale              week days, months (lists of pairs), AM, PM, the four
//                           formats, the known zones (a list of TimeZone)
//   DayOfWeek, QuarterOfYear  the constant's number (Monday 1 .. Sunday 7; Q1 1 .. Q4 4)
//
// `hash` is `hashWithSalt(platform::defaultSalt, ·)` for every type.
//
//   platform::hash(platform::time::DayOfWeek::Monday);   // 0xaf63bd4c8601b7de
//
// Thread-safety: pure functions.
#pragma once

#include <platform/Hashable.hpp>
#include <platform/Time.hpp>
#include <platform/TimeFormat.hpp>
#include <rastel/export.hpp>

namespace platform {

#define RASTEL_TIME_HASHABLE(T)                                          \
  template <>                                                            \
  struct RASTEL_API Hashable<time::T> : HashableDefaults<time::T> {      \
    static std::int64_t hashWithSalt(std::int64_t salt, const time::T& x); \
  };
RASTEL_TIME_HASHABLE(UniversalTime)
RASTEL_TIME_HASHABLE(DiffTime)
RASTEL_TIME_HASHABLE(NominalDiffTime)
RASTEL_TIME_HASHABLE(Day)
RASTEL_TIME_HASHABLE(Month)
RASTEL_TIME_HASHABLE(Quarter)
RASTEL_TIME_HASHABLE(UTCTime)
RASTEL_TIME_HASHABLE(TimeOfDay)
RASTEL_TIME_HASHABLE(LocalTime)
RASTEL_TIME_HASHABLE(TimeZone)
RASTEL_TIME_HASHABLE(TimeLocale)
#undef RASTEL_TIME_HASHABLE

template <>
struct Hashable<time::DayOfWeek> {
  static std::int64_t hashWithSalt(std::int64_t salt, time::DayOfWeek d) {
    return mix(salt, static_cast<std::int64_t>(d));
  }
  /// One constant per day.
  static std::int64_t hash(time::DayOfWeek d) {
    static constexpr std::int64_t table[8] = {0,
                                              mix(defaultSalt, 1),
                                              mix(defaultSalt, 2),
                                              mix(defaultSalt, 3),
                                              mix(defaultSalt, 4),
                                              mix(defaultSalt, 5),
                                              mix(defaultSalt, 6),
                                              mix(defaultSalt, 7)};
    const auto k = static_cast<std::int64_t>(d);
    return k >= 1 && k <= 7 ? table[k] : mix(defaultSalt, k);
  }
};
template <>
struct Hashable<time::QuarterOfYear> {
  static std::int64_t hashWithSalt(std::int64_t salt, time::QuarterOfYear q) {
    return mix(salt, static_cast<std::int64_t>(q));
  }
  /// One constant per quarter.
  static std::int64_t hash(time::QuarterOfYear q) {
    static constexpr std::int64_t table[5] = {0, mix(defaultSalt, 1), mix(defaultSalt, 2), mix(defaultSalt, 3),
                                              mix(defaultSalt, 4)};
    const auto k = static_cast<std::int64_t>(q);
    return k >= 1 && k <= 4 ? table[k] : mix(defaultSalt, k);
  }
};

}  // namespace platform
