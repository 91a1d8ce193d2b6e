// corrith: compatibility instances for platform types.
#include "tour.hpp"

// guide: begin
#include <Data/Orphans.hpp>
#include <platform/Show.hpp>

#include <cstdio>
#include <limits>
#include <string>

int corrithProgram() {
  using platform::Down;
  using E = platform::Enum<Down<std::int64_t>>;
  // Down reverses the order, so a range of Down values counts downwards.
  std::string walked;
  auto c = E::enumFromThenTo(Down<std::int64_t>{10}, {8}, {3});  // a cursor: nothing computed until walked
  while (auto next = c.uncons()) {
    walked += std::to_string(next->first.getDown) + " ";
    c = next->second;
  }
  std::printf("Down 10, Down 8 .. Down 3: %s\n", walked.c_str());
  std::printf("succ (Down 3) = %s\n", platform::show(E::succ(Down<std::int64_t>{3})).c_str());
  // At the ends of the order, succ and pred throw platform::Error.
  try {
    E::succ(Down<std::int64_t>{std::numeric_limits<std::int64_t>::min()});
  } catch (const platform::Error& e) {
    std::printf("%s\n", e.text().c_str());
  }
  return 0;
}
// guide: end

void tourCorrith() {
  tourHeading("corrith", "compatibility instances for platform types", "corrith.cpp");
  corrithProgram();
}
