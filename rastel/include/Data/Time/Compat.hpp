// Data/Time/Compat.hpp — the whole calendar and clock library under the
// compatibility name: calendar, clock, local time and format.
//
//   using namespace Data::Time::Compat;
//   Day d = fromGregorian(2024, 2, 29);
//   UTCTime t{d, secondsToDiffTime(3600)};
//
// Thread-safety: see platform/Time.hpp and platform/TimeFormat.hpp.
#pragma once

#include <Data/Time/Calendar/Compat.hpp>
#include <Data/Time/Clock/Compat.hpp>
#include <Data/Time/Format/Compat.hpp>
#include <Data/Time/LocalTime/Compat.hpp>

namespace Data::Time::Compat {

using namespace Data::Time::Calendar::Compat;
using namespace Data::Time::Clock::Compat;
using namespace Data::Time::Format::Compat;
using namespace Data::Time::LocalTime::Compat;

}  // namespace Data::Time::Compat
