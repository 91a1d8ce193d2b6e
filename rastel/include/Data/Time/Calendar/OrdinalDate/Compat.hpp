// Data/Time/Calendar/OrdinalDate/Compat.hpp — the calendar and clock library's Data.Time.Calendar.OrdinalDate under the compatibility name.
//
// Re-exports, with using-declarations, what the calendar and clock library
// (platform/Time.hpp, namespace platform::time) has of Data.Time.Calendar.OrdinalDate.
//
//   using namespace Data::Time::Calendar::OrdinalDate::Compat;
//
// Thread-safety: see platform/Time.hpp.
#pragma once

#include <platform/Time.hpp>

namespace Data::Time::Calendar::OrdinalDate::Compat {

using platform::time::Day;
using platform::time::Year;
using platform::time::DayOfYear;
using platform::time::toOrdinalDate;
using platform::time::fromOrdinalDate;
using platform::time::fromOrdinalDateValid;
using platform::time::isLeapYear;

}  // namespace Data::Time::Calendar::OrdinalDate::Compat
