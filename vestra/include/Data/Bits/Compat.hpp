// Data/Bits/Compat.hpp — the bit operations the generators rely on, taken
// from <bit> (population count and leading zeros, one processor instruction
// where one exists). It has no operations of its own.
//
//   Data::Bits::Compat::popcount(std::uint64_t{0xff});   // 8
//
// Thread-safety: pure functions.
#pragma once

#include <bit>

namespace Data::Bits::Compat {
using std::countl_zero;
using std::popcount;
}  // namespace Data::Bits::Compat
