// Data/Time/Calendar/WeekDate/Compat.hpp — the calendar and clock library's Data.Time.Calendar.WeekDate under the compatibility name.
//
// Re-exports, with using-declarations, what the calendar and clock library
// (platform/Time.hpp, namespace platform::time) has of Data.Time.Calendar.WeekDate.
//
//   using namespace Data::Time::Calendar::WeekDate::Compat;
//
// Thread-safety: see platform/Time.hpp.
#pragma once

#include <platform/Time.hpp>

namespace Data::Time::Calendar::WeekDate::Compat {

using platform::time::DayOfWeek;
using platform::time::dayOfWeek;

}  // namespace Data::Time::Calendar::WeekDate::Compat
