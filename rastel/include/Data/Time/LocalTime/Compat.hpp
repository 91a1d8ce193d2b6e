// Data/Time/LocalTime/Compat.hpp — the calendar and clock library's Data.Time.LocalTime under the compatibility name.
//
// Re-exports, with using-declarations, what the calendar and clock library
// (platform/Time.hpp, namespace platform::time) has of Data.Time.LocalTime.
//
//   using namespace Data::Time::LocalTime::Compat;
//
// Thread-safety: see platform/Time.hpp.
#pragma once

#include <platform/Time.hpp>

namespace Data::Time::LocalTime::Compat {

using platform::time::TimeOfDay;
using platform::time::LocalTime;
using platform::time::TimeZone;
using platform::time::utc;
using platform::time::minutesToTimeZone;
using platform::time::midnight;
using platform::time::midday;
using platform::time::timeToTimeOfDay;
using platform::time::timeOfDayToTime;
using platform::time::utcToLocalTime;
using platform::time::localTimeToUTC;

}  // namespace Data::Time::LocalTime::Compat
