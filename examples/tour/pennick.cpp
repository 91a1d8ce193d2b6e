// pennick: two-argument functors.
#include "tour.hpp"

// guide: begin
#include <Data/Biapplicative/Mag.hpp>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

int pennickProgram() {
  using namespace Data::Biapplicative;
  // A list of pairs sequenced into a pair of lists, through one recorded traversal.
  std::vector<std::pair<int, std::string>> rows{{1, "one"}, {2, "two"}, {3, "three"}};
  auto [numbers, names] = sequenceBia(rows);
  std::string joined;
  for (const std::string& n : names) joined += (joined.empty() ? "" : ",") + n;
  std::printf("sequenceBia of %zu pairs: %zu numbers (last %d) and the names %s\n", rows.size(),
              numbers.size(), numbers.back(), joined.c_str());
  return 0;
}
// guide: end

void tourPennick() {
  tourHeading("pennick", "two-argument functors", "pennick.cpp");
  pennickProgram();
}
