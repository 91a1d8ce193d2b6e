// Data/Time/Clock/Compat.hpp — the calendar and clock library's Data.Time.Clock under the compatibility name.
//
// Re-exports, with using-declarations, what the calendar and clock library
// (platform/Time.hpp, namespace platform::time) has of Data.Time.Clock.
//
//   using namespace Data::Time::Clock::Compat;
//
// Thread-safety: see platform/Time.hpp.
#pragma once

#include <platform/Time.hpp>

namespace Data::Time::Clock::Compat {

using platform::time::DiffTime;
using platform::time::NominalDiffTime;
using platform::time::UTCTime;
using platform::time::UniversalTime;
using platform::time::ModJulianDate;
using platform::time::secondsToDiffTime;
using platform::time::picosecondsToDiffTime;
using platform::time::diffTimeToPicoseconds;
using platform::time::secondsToNominalDiffTime;
using platform::time::nominalDiffTimeToSeconds;
using platform::time::addUTCTime;
using platform::time::diffUTCTime;

}  // namespace Data::Time::Clock::Compat
