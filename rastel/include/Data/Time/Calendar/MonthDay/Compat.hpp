// Data/Time/Calendar/MonthDay/Compat.hpp — the calendar and clock library's Data.Time.Calendar.MonthDay under the compatibility name.
//
// The calendar and clock library (platform/Time.hpp) has nothing of Data.Time.Calendar.MonthDay, so
// this namespace presents nothing; it is here so that code naming the module builds.
//
// Thread-safety: see platform/Time.hpp.
#pragma once

#include <platform/Time.hpp>

namespace Data::Time::Calendar::MonthDay::Compat {

}  // namespace Data::Time::Calendar::MonthDay::Compat
