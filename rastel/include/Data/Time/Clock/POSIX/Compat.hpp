// Data/Time/Clock/POSIX/Compat.hpp — the calendar and clock library's Data.Time.Clock.POSIX under the compatibility name.
//
// Re-exports, with using-declarations, what the calendar and clock library
// (platform/Time.hpp, namespace platform::time) has of Data.Time.Clock.POSIX.
//
//   using namespace Data::Time::Clock::POSIX::Compat;
//
// Thread-safety: see platform/Time.hpp.
#pragma once

#include <platform/Time.hpp>

namespace Data::Time::Clock::POSIX::Compat {

using platform::time::POSIXTime;
using platform::time::posixSecondsToUTCTime;
using platform::time::utcTimeToPOSIXSeconds;

}  // namespace Data::Time::Clock::POSIX::Compat
