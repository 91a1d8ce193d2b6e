// Data/Time/Calendar/Types.hpp — the number types of calendar parts.
//
//   Data::Time::Calendar::Types::Year y = 2024;   // an unbounded integer
//
// Declarations only. Thread-safety: plain value types.
#pragma once

#include <platform/Integer.hpp>

#include <cstdint>

namespace Data::Time::Calendar::Types {

using Year = platform::Integer;
using MonthOfYear = std::int64_t;  // 1 to 12
using DayOfMonth = std::int64_t;   // 1 to 31
using DayOfYear = std::int64_t;    // 1 to 366
using WeekOfYear = std::int64_t;

}  // namespace Data::Time::Calendar::Types
