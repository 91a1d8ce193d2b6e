#include <Text/EditDistance.hpp>

#include <Text/EditDistance/Bits.hpp>

#include "Rolling.hpp"

namespace Text::EditDistance {

// Unit costs go to the bit-parallel algorithms whatever the lengths (they
// work with vectors of machine words for long strings); other costs to the
// rolling rows, which give the same result and ask the costs in the same
// order as the whole table, in memory linear in the strings.

std::int64_t levenshteinDistance(const EditCosts::EditCosts& costs, std::u32string_view str1,
                                 std::u32string_view str2) {
  if (EditCosts::isDefaultEditCosts(costs)) return Bits::levenshteinDistance(str1, str2);
  const auto m = static_cast<std::int64_t>(str1.size()), n = static_cast<std::int64_t>(str2.size());
  return detail::rolling<false>("Text.EditDistance.levenshteinDistance", costs.deletionCosts,
                                costs.insertionCosts, costs.substitutionCosts, nullptr, m, n, str1, str2);
}

std::int64_t restrictedDamerauLevenshteinDistance(const EditCosts::EditCosts& costs, std::u32string_view str1,
                                                  std::u32string_view str2) {
  if (EditCosts::isDefaultEditCosts(costs)) return Bits::restrictedDamerauLevenshteinDistance(str1, str2);
  const auto m = static_cast<std::int64_t>(str1.size()), n = static_cast<std::int64_t>(str2.size());
  return detail::rolling<true>("Text.EditDistance.restrictedDamerauLevenshteinDistance", costs.deletionCosts,
                               costs.insertionCosts, costs.substitutionCosts, &costs.transpositionCosts, m, n,
                               str1, str2);
}

}  // namespace Text::EditDistance
