/*
 * Computes both distances under arbitrary costs in rolling rows, so memory grows with the first
 * string only. Every entry point ends in detail::rolling, which checks the claimed lengths,
 * allocates the rows and hands them to run. The forms without lengths pass the strings' own sizes
 * to the WithLengths forms.
 */
#include <Text/EditDistance/STUArray.hpp>

#include "Dynamic.hpp"
#include "Rolling.hpp"

namespace Text::EditDistance {
namespace detail {

template <bool Transpositions>
std::int64_t rolling(const char* function, const Costs<char32_t>& del, const Costs<char32_t>& ins,
                     const Costs<CharPair>& sub, const Costs<CharPair>* tr, std::int64_t m, std::int64_t n,
                     std::u32string_view s, std::u32string_view t) {
  // The size test counts one row, m + 1 cells, whatever n is. The addition cannot overflow,
  // because checkLengths has by then refused any m above 2^61 - 1. A negative m counts as 0 here
  // and is refused by the length test that follows.
  checkLengths(function, m, n, s, t, [](std::int64_t mm, std::int64_t) {
    return static_cast<unsigned __int128>(mm < 0 ? 0 : mm + 1);
  });
  // A transposition reads row j - 2 while row j is being written. With two rows both would share a
  // buffer (5 % 2 == 3 % 2), whereas with three, rows 5, 4 and 3 fall in slots 2, 1 and 0.
  RollingRows rows(s.size(), t.size(), Transpositions ? 3 : 2);
  return run<Transpositions>(del, ins, sub, tr, s, t, rows);
}

// These match the extern declarations in Rolling.hpp; without them the callers in other sources
// would fail to link.
template std::int64_t rolling<false>(const char*, const Costs<char32_t>&, const Costs<char32_t>&,
                                     const Costs<CharPair>&, const Costs<CharPair>*, std::int64_t,
                                     std::int64_t, std::u32string_view, std::u32string_view);
template std::int64_t rolling<true>(const char*, const Costs<char32_t>&, const Costs<char32_t>&,
                                    const Costs<CharPair>&, const Costs<CharPair>*, std::int64_t,
                                    std::int64_t, std::u32string_view, std::u32string_view);

}  // namespace detail

namespace STUArray {

std::int64_t levenshteinDistanceWithLengths(const EditCosts::EditCosts& costs, std::int64_t m, std::int64_t n,
                                            std::u32string_view s, std::u32string_view t) {
  // The null is never followed: fill<false> asks for no transposition cost, and run tests the
  // pointer before using it.
  return detail::rolling<false>("Text.EditDistance.STUArray.levenshteinDistanceWithLengths",
                                costs.deletionCosts, costs.insertionCosts, costs.substitutionCosts, nullptr,
                                m, n, s, t);
}

std::int64_t levenshteinDistance(const EditCosts::EditCosts& costs, std::u32string_view s,
                                 std::u32string_view t) {
  return levenshteinDistanceWithLengths(costs, static_cast<std::int64_t>(s.size()),
                                        static_cast<std::int64_t>(t.size()), s, t);
}

std::int64_t restrictedDamerauLevenshteinDistanceWithLengths(const EditCosts::EditCosts& costs,
                                                             std::int64_t m, std::int64_t n,
                                                             std::u32string_view s, std::u32string_view t) {
  return detail::rolling<true>("Text.EditDistance.STUArray.restrictedDamerauLevenshteinDistanceWithLengths",
                               costs.deletionCosts, costs.insertionCosts, costs.substitutionCosts,
                               &costs.transpositionCosts, m, n, s, t);
}

std::int64_t restrictedDamerauLevenshteinDistance(const EditCosts::EditCosts& costs, std::u32string_view s,
                                                  std::u32string_view t) {
  return restrictedDamerauLevenshteinDistanceWithLengths(costs, static_cast<std::int64_t>(s.size()),
                                                         static_cast<std::int64_t>(t.size()), s, t);
}

}  // namespace STUArray
}  // namespace Text::EditDistance
