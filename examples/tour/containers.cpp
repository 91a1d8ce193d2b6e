// platform_containers: persistent containers.
#include "tour.hpp"

// guide: begin
#include <platform/ContainerClasses.hpp>

#include <cstdio>

int containersProgram() {
  using namespace platform;
  // An update returns a new map; the old one is kept.
  IntMap<char32_t> m = intmap::fromList<char32_t>({{3, U'b'}, {-1, U'a'}});
  IntMap<char32_t> m2 = intmap::insertWith([](char32_t n, char32_t) { return n; }, 3, U'c', m);
  std::printf("%s, after an update %s (the old map kept)\n", show(m).c_str(), show(m2).c_str());
  // Ordered maps take any ordered key.
  Map<IntSet, int> states = ordmap::fromList<IntSet, int>({{intset::fromList({1, 2}), 1}, {intset::fromList({1}), 0}});
  std::printf("keyed by integer sets: %s\n", show(states).c_str());
  // A sequence with cheap ends.
  Seq<char32_t> input = seq::fromList<char32_t>({U'a', U'b', U'c'});
  auto first = seq::viewl(input);
  std::printf("left view of %s: %s then %s\n", show(input).c_str(), show(first->first).c_str(),
              show(first->second).c_str());
  return 0;
}
// guide: end

void tourContainers() {
  tourHeading("platform_containers", "persistent containers", "containers.cpp");
  containersProgram();
}
