// Data/Time/Format/ISO8601/Compat.hpp — the calendar and clock library's Data.Time.Format.ISO8601 under the compatibility name.
//
// The calendar and clock library (platform/Time.hpp) has nothing of Data.Time.Format.ISO8601, so
// this namespace presents nothing; it is here so that code naming the module builds.
//
// Thread-safety: see platform/Time.hpp.
#pragma once

#include <platform/TimeFormat.hpp>

namespace Data::Time::Format::ISO8601::Compat {

}  // namespace Data::Time::Format::ISO8601::Compat
