#include "tour.hpp"

#include <platform/ContainerClasses.hpp>

#include <cstdio>

void tourContainers() {
  using namespace platform;
  IntMap<char32_t> m = intmap::fromList<char32_t>({{3, U'b'}, {-1, U'a'}});
  IntMap<char32_t> m2 = intmap::insertWith([](char32_t n, char32_t) { return n; }, 3, U'c', m);
  std::printf("[containers] %s, after an update %s (the old map kept)\n", show(m).c_str(), show(m2).c_str());
  Map<IntSet, int> states = ordmap::fromList<IntSet, int>({{intset::fromList({1, 2}), 1}, {intset::fromList({1}), 0}});
  std::printf("[containers] keyed by integer sets: %s\n", show(states).c_str());
  Seq<char32_t> input = seq::fromList<char32_t>({U'a', U'b', U'c'});
  auto first = seq::viewl(input);
  std::printf("[containers] left view of %s: %s then %s\n", show(input).c_str(), show(first->first).c_str(),
              show(first->second).c_str());
}
