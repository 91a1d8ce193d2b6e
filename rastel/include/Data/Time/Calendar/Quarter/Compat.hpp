// Data/Time/Calendar/Quarter/Compat.hpp — quarters, with the `YearQuarter`
// pattern as plain functions.
//
//   using namespace Data::Time::Calendar::Quarter::Compat;
//   toYearQuarter(fromYearQuarter(2024, QuarterOfYear::Q3));   // {2024, Q3}
//
// Thread-safety: pure functions.
#pragma once

#include <platform/Time.hpp>
#include <rastel/export.hpp>

#include <utility>

namespace Data::Time::Calendar::Quarter::Compat {

using platform::time::Quarter;
using platform::time::QuarterOfYear;
using platform::time::Year;
using platform::time::YearQuarter;
using platform::time::monthOfYearQuarter;

/// The quarter of a year and quarter of year (`YearQuarter`).
RASTEL_API Quarter fromYearQuarter(const Year& y, QuarterOfYear q);
/// The year and quarter of year of a quarter.
RASTEL_API std::pair<Year, QuarterOfYear> toYearQuarter(const Quarter& q);

}  // namespace Data::Time::Calendar::Quarter::Compat
