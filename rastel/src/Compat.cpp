// The month and quarter conversions of the compatibility modules.
#include <Data/Time/Calendar/Month/Compat.hpp>
#include <Data/Time/Calendar/Quarter/Compat.hpp>

namespace Data::Time::Calendar::Month::Compat {

// The month number is passed on unchecked: a value outside 1 to 12 is neither rejected nor
// corrected here.
Month fromYearMonth(const Year& y, MonthOfYear m) { return YearMonth(y, m); }
std::pair<Year, MonthOfYear> toYearMonth(const Month& m) { return platform::time::matchYearMonth(m); }
// Since the pattern may clip the day, several values of d can give the same Day, and toMonthDay
// need not return the d passed in.
Day fromMonthDay(const Month& m, DayOfMonth d) { return MonthDay(m, d); }
std::pair<Month, DayOfMonth> toMonthDay(const Day& d) { return platform::time::matchMonthDay(d); }

}  // namespace Data::Time::Calendar::Month::Compat

namespace Data::Time::Calendar::Quarter::Compat {

Quarter fromYearQuarter(const Year& y, QuarterOfYear q) { return YearQuarter(y, q); }
std::pair<Year, QuarterOfYear> toYearQuarter(const Quarter& q) { return platform::time::matchYearQuarter(q); }

}  // namespace Data::Time::Calendar::Quarter::Compat
