// crandel: arrays over any index type.
#include "tour.hpp"

// guide: begin
#include <Data/Array/Base.hpp>

#include <cstdio>

int crandelProgram() {
  using namespace Data::Array::Base;
  // A sieve on a bit-packed mutable array, frozen without a copy.
  const auto composite = runSTUArray([] {
    auto m = MArray<STUArray<int, bool>>::newArray_({2, 40});
    for (int i = 2; i * i <= 40; ++i)
      if (!readArray(m, i))
        for (int j = i * i; j <= 40; j += i) writeArray(m, j, true);
    return m;
  });
  std::string primes;
  for (auto& [i, c] : assocs(composite))
    if (!c) primes += std::to_string(i) + " ";
  std::printf("primes up to 40: %s\n", primes.c_str());
  // Counting letters with accumArray over a character-indexed array.
  const std::u32string word = U"badcabcaa";
  std::vector<std::pair<char32_t, int>> ps;
  for (char32_t c : word) ps.emplace_back(c, 1);
  const auto counts = accumArray<UArray<char32_t, std::int32_t>>(std::plus<>{}, 0, {U'a', U'd'}, ps);
  std::printf("letters of badcabcaa: %s\n", platform::show(counts).c_str());
  try {
    at(counts, U'z');
  } catch (const platform::Error& e) {
    std::printf("out of bounds: %s\n", e.text().c_str());
  }
  return 0;
}
// guide: end

void tourCrandel() {
  tourHeading("crandel", "arrays over any index type", "crandel.cpp");
  crandelProgram();
}
