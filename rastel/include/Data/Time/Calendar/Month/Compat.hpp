// Data/Time/Calendar/Month/Compat.hpp — months, with the `YearMonth` and
// `MonthDay` patterns as plain functions.
//
//   using namespace Data::Time::Calendar::Month::Compat;
//   Month m = fromYearMonth(2024, 2);
//   toYearMonth(m);                         // {2024, 2}
//   toMonthDay(fromMonthDay(m, 31));        // {m, 29}: the pattern clips the day
//
// The functions pass their arguments to the patterns of platform/Time.hpp
// unchanged; whatever the patterns normalise comes back normalised.
// Thread-safety: pure functions.
#pragma once

#include <platform/Time.hpp>
#include <rastel/export.hpp>

#include <utility>

namespace Data::Time::Calendar::Month::Compat {

using platform::time::Day;
using platform::time::DayOfMonth;
using platform::time::Month;
using platform::time::MonthOfYear;
using platform::time::Year;
using platform::time::MonthDay;
using platform::time::YearMonth;

/// The month of a year and month of year (`YearMonth`).
RASTEL_API Month fromYearMonth(const Year& y, MonthOfYear m);
/// The year and month of year of a month.
RASTEL_API std::pair<Year, MonthOfYear> toYearMonth(const Month& m);
/// The day of a month and day of month (`MonthDay`).
RASTEL_API Day fromMonthDay(const Month& m, DayOfMonth d);
/// The month and day of month of a day.
RASTEL_API std::pair<Month, DayOfMonth> toMonthDay(const Day& d);

}  // namespace Data::Time::Calendar::Month::Compat
