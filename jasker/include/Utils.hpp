// Utils.hpp — powers of ten and digit helpers of the scientific decimals.
//
// `magnitude<T>(e)` is 10^e in the numeric type T: exact in
// `platform::Integer` (10^0 to 10^323 come from a shared table, larger
// powers are that table's last entry times a power by repeated squaring),
// and wrapping in a fixed-width integer type, as that type's multiplication
// wraps (`magnitude<std::int64_t>(19)` is negative, every power from 10^64
// on is 0). A negative exponent throws `platform::Error`; so does an
// `Integer` power above 10^maxDigits, which would need megabytes.
//
//   platform::Integer p = Utils::magnitude<platform::Integer>(400);   // 10^400
//   Utils::roundTo(2, {9, 9, 5});                                    // (1, {1, 0, 0})
//
// Thread-safety: the table is built once, on first use, whichever threads
// ask; everything else is pure.
//
// Everything is defined in <Data/Scientific/detail/Utils.hpp>, which the
// library's own headers include: a header named Utils.hpp of the program
// that uses the suite does not hide it from them.
#pragma once

#include <Data/Scientific/detail/Utils.hpp>
