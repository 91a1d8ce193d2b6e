// Text/EditDistance/STUArray.hpp — distances under arbitrary costs by dynamic
// programming in rolling rows.
//
// The same table as Text/EditDistance/SquareSTUArray.hpp, filled one row of t
// at a time, but only the rows still needed are kept: two for the
// Levenshtein distance, three for the restricted Damerau-Levenshtein distance
// (a transposition reaches back two rows). Memory is a few rows of m + 1
// integers, m being the length of s; time is m x n cells. For every costs and
// strings the result, and the order in which the costs are looked up, are
// those of the whole-table form.
//
//   using namespace Text::EditDistance;
//   EditCosts::EditCosts costs = EditCosts::defaultEditCosts();
//   costs.transpositionCosts = EditCosts::ConstantCost{5};
//   STUArray::restrictedDamerauLevenshteinDistance(costs, U"ab", U"ba");   // 2
//
// Errors (platform::Error): "Data.Array.Base.safe_scale: Overflow; scale: 4,
// n: N" when a length exceeds 2^61 - 1, "...; scale: 8, n: N" when a row would
// exceed 2^60 - 1 cells, and a message naming the function when the given
// lengths are not the strings' lengths. Exceptions of cost functions pass
// through.
//
// Thread-safety: pure functions; calls share nothing.
#pragma once

#include <Text/EditDistance/EditCosts.hpp>
#include <kelvath/export.hpp>

#include <cstdint>
#include <string_view>

namespace Text::EditDistance::STUArray {

/// The Levenshtein distance from `s` to `t` under `costs`.
KELVATH_API std::int64_t levenshteinDistance(const EditCosts::EditCosts& costs, std::u32string_view s,
                                             std::u32string_view t);
/// The same with the lengths m of s and n of t given.
KELVATH_API std::int64_t levenshteinDistanceWithLengths(const EditCosts::EditCosts& costs, std::int64_t m,
                                                        std::int64_t n, std::u32string_view s,
                                                        std::u32string_view t);

/// The restricted Damerau-Levenshtein (optimal string alignment) distance.
KELVATH_API std::int64_t restrictedDamerauLevenshteinDistance(const EditCosts::EditCosts& costs,
                                                              std::u32string_view s, std::u32string_view t);
/// The same with the lengths m of s and n of t given.
KELVATH_API std::int64_t restrictedDamerauLevenshteinDistanceWithLengths(const EditCosts::EditCosts& costs,
                                                                         std::int64_t m, std::int64_t n,
                                                                         std::u32string_view s,
                                                                         std::u32string_view t);

}  // namespace Text::EditDistance::STUArray
