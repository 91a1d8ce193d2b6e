// Data/Time/Calendar/Compat.hpp — the calendar and clock library's Data.Time.Calendar under the compatibility name.
//
// Re-exports, with using-declarations, what the calendar and clock library
// (platform/Time.hpp, namespace platform::time) has of Data.Time.Calendar.
//
//   using namespace Data::Time::Calendar::Compat;
//
// Thread-safety: see platform/Time.hpp.
#pragma once

#include <platform/Time.hpp>

namespace Data::Time::Calendar::Compat {

using platform::time::Year;
using platform::time::MonthOfYear;
using platform::time::DayOfMonth;
using platform::time::DayOfYear;
using platform::time::Day;
using platform::time::ModifiedJulianDay;
using platform::time::addDays;
using platform::time::diffDays;
using platform::time::isLeapYear;
using platform::time::gregorianMonthLength;
using platform::time::fromGregorian;
using platform::time::fromGregorianValid;
using platform::time::toGregorian;
using platform::time::showGregorian;
using platform::time::DayOfWeek;
using platform::time::dayOfWeek;

}  // namespace Data::Time::Calendar::Compat
