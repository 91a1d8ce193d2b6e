// hollin: persistent hash maps and sets.
#include "tour.hpp"

// guide: begin
#include <Data/HashMap/Strict.hpp>
#include <Data/HashSet.hpp>
#include <platform/Show.hpp>

#include <cstdio>
#include <string>
#include <vector>

int hollinProgram() {
  namespace M = Data::HashMap::Strict;
  // Count the words of a text: every insertion returns a new map.
  const std::vector<std::u32string> words{U"to", U"be", U"or", U"not", U"to", U"be"};
  M::HashMap<std::u32string, std::int64_t> counts;
  for (const auto& w : words) counts = M::insertWith([](std::int64_t n, std::int64_t o) { return n + o; }, w, std::int64_t{1}, counts);
  std::printf("%lld distinct words; \"to\" %lld times, \"is\" %s\n", static_cast<long long>(M::size(counts)),
              static_cast<long long>(M::findWithDefault(std::int64_t{0}, std::u32string(U"to"), counts)),
              M::lookup(std::u32string(U"is"), counts) ? "found" : "not found");
  // The old map is kept: deleting gives a new one.
  const auto fewer = M::delete_(std::u32string(U"not"), counts);
  std::printf("after deleting \"not\": %lld entries, the first map still %lld\n",
              static_cast<long long>(M::size(fewer)), static_cast<long long>(M::size(counts)));
  // Maps print (in map order, fixed by the keys' hashes) and read back.
  const auto small = M::fromList<std::int64_t, std::u32string>({{1, U"one"}, {2, U"two"}});
  std::printf("%s\n", platform::show(small).c_str());
  // The partial lookup `at` throws platform::Error with a fixed text.
  try {
    M::at(small, std::int64_t{3});
  } catch (const platform::Error& e) {
    std::printf("at 3: %s\n", e.text().c_str());
  }
  // A set is a map to the unit value.
  namespace S = Data::HashSet;
  const auto seen = S::fromList<std::u32string>(words);
  std::printf("%lld distinct words in the set; \"or\" a member: %s\n", static_cast<long long>(S::size(seen)),
              S::member(std::u32string(U"or"), seen) ? "yes" : "no");
  return 0;
}
// guide: end

void tourHollin() {
  tourHeading("hollin", "persistent hash maps and sets", "hollin.cpp");
  hollinProgram();
  // Whole-map operations: the left map's entry wins a union.
  namespace M = Data::HashMap::Strict;
  const auto a = M::fromList<std::int64_t, std::int64_t>({{1, 10}, {2, 20}});
  const auto b = M::fromList<std::int64_t, std::int64_t>({{2, 200}, {3, 300}});
  std::printf("union %s, intersection %s, difference %s\n", platform::show(M::union_(a, b)).c_str(),
              platform::show(M::intersectionWith([](std::int64_t x, std::int64_t y) { return x + y; }, a, b)).c_str(),
              platform::show(M::difference(a, b)).c_str());
  const auto back = platform::read<M::HashMap<std::int64_t, std::int64_t>>(platform::show(a));
  std::printf("read back equal: %s\n", back == a ? "yes" : "no");
}
