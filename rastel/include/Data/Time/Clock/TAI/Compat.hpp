// Data/Time/Clock/TAI/Compat.hpp — the calendar and clock library's Data.Time.Clock.TAI under the compatibility name.
//
// The calendar and clock library (platform/Time.hpp) has nothing of Data.Time.Clock.TAI, so
// this namespace presents nothing; it is here so that code naming the module builds.
//
// Thread-safety: see platform/Time.hpp.
#pragma once

#include <platform/Time.hpp>

namespace Data::Time::Clock::TAI::Compat {

}  // namespace Data::Time::Clock::TAI::Compat
