// Data/Time/Calendar/Julian/Compat.hpp — the calendar and clock library's Data.Time.Calendar.Julian under the compatibility name.
//
// The calendar and clock library (platform/Time.hpp) has nothing of Data.Time.Calendar.Julian, so
// this namespace presents nothing; it is here so that code naming the module builds.
//
// Thread-safety: see platform/Time.hpp.
#pragma once

#include <platform/Time.hpp>

namespace Data::Time::Calendar::Julian::Compat {

}  // namespace Data::Time::Calendar::Julian::Compat
