// kelvath: edit distances.
#include "tour.hpp"

// guide: begin
#include <Text/EditDistance.hpp>
#include <Text/EditDistance/STUArray.hpp>

#include <cstdio>
#include <string>

int kelvathProgram() {
  using namespace Text::EditDistance;
  const auto& unit = EditCosts::defaultEditCosts();
  std::printf("levenshtein kitten -> sitting: %lld\n",
              static_cast<long long>(levenshteinDistance(unit, U"kitten", U"sitting")));
  std::printf("ab -> ba: levenshtein %lld, with transpositions %lld\n",
              static_cast<long long>(levenshteinDistance(unit, U"ab", U"ba")),
              static_cast<long long>(restrictedDamerauLevenshteinDistance(unit, U"ab", U"ba")));

  // Vowels may be swapped for one another at a quarter of the price.
  EditCosts::EditCosts vowels = unit;
  vowels.deletionCosts = EditCosts::ConstantCost{4};
  vowels.insertionCosts = EditCosts::ConstantCost{4};
  vowels.substitutionCosts = EditCosts::VariableCost<EditCosts::CharPair>{[](const EditCosts::CharPair& p) {
    auto vowel = [](char32_t c) { return std::u32string_view(U"aeiou").find(c) != std::u32string_view::npos; };
    return std::int64_t{vowel(p.first) && vowel(p.second) ? 1 : 4};
  }};
  std::printf("colour -> color at 4 an edit: %lld; gray -> grey with cheap vowels: %lld\n",
              static_cast<long long>(STUArray::levenshteinDistance(vowels, U"colour", U"color")),
              static_cast<long long>(levenshteinDistance(vowels, U"gray", U"grey")));

  // Long strings take vectors of machine words, in memory linear in the strings.
  std::u32string a(100000, U'a'), b = a;
  b[50000] = U'b';
  b.erase(10, 2);
  std::printf("two strings of 100000 characters: %lld\n",
              static_cast<long long>(levenshteinDistance(unit, a, b)));
  return 0;
}
// guide: end

void tourKelvath() {
  tourHeading("kelvath", "edit distances", "kelvath.cpp");
  kelvathProgram();
}
