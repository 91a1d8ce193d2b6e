// Data/Time/Clock/System/Compat.hpp — the calendar and clock library's Data.Time.Clock.System under the compatibility name.
//
// The calendar and clock library (platform/Time.hpp) has nothing of Data.Time.Clock.System, so
// this namespace presents nothing; it is here so that code naming the module builds.
//
// Thread-safety: see platform/Time.hpp.
#pragma once

#include <platform/Time.hpp>

namespace Data::Time::Clock::System::Compat {

}  // namespace Data::Time::Clock::System::Compat
