// Data/Orphans/Prelude.hpp — the two field selectors of complex numbers.
//
//   Data::Orphans::Prelude::realPart(platform::Complex<double>{3, 4});   // 3
//
// Thread-safety: pure functions.
#pragma once

#include <platform/Num.hpp>

namespace Data::Orphans::Prelude {
using platform::imagPart;
using platform::realPart;
}  // namespace Data::Orphans::Prelude
