// The Int-code counting of the reversed enumerations.
#include <Data/Orphans.hpp>

namespace Data::Orphans {

platform::CountedCursor<std::int64_t> codesFromTo(std::int64_t d1, std::int64_t dy) {
  return platform::Enum<std::int64_t>::enumFromTo(d1, dy);
}

platform::CountedCursor<std::int64_t> codesFromThenTo(std::int64_t d1, std::int64_t d2, std::int64_t dy) {
  // The step and the count are taken in 128 bits, so neither the step d2 - d1 nor any
  // element past the bound is formed in 64 bits.
  return platform::Enum<std::int64_t>::enumFromThenTo(d1, d2, dy);
}

}  // namespace Data::Orphans
