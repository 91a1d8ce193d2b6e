// Text/EditDistance/SquareSTUArray.hpp — distances under arbitrary costs by
// dynamic programming over the whole table.
//
// Cell (i, j) of the (m+1) x (n+1) table holds the least cost of turning the
// first i characters of s into the first j characters of t; the distance is
// cell (m, n). The table is filled one row of t at a time. Tables of more than
// 2^24 cells are computed in rolling rows instead, with the same result and
// the same order of cost lookups (see Text/EditDistance/STUArray.hpp), so that
// memory stays linear in the strings.
//
//   using namespace Text::EditDistance;
//   EditCosts::EditCosts costs = EditCosts::defaultEditCosts();
//   costs.insertionCosts = EditCosts::ConstantCost{2};
//   SquareSTUArray::levenshteinDistance(costs, U"", U"ab");    // 4
//
// Costs are looked up anew at every use, in this order: the deletion costs of
// s; then, for each character of t, its insertion cost followed by the cells
// of its row, each asking deletion, insertion, substitution (unequal
// characters only) and, for the restricted Damerau-Levenshtein distance,
// transposition (only where s_(i-1) s_i = t_j t_(j-1)). Sums wrap around at
// 64 bits.
//
// The `...ST` functions are the state-thread computations that the other two
// run: a state-thread action is a plain call in C++, so they run when called.
//
// Errors (platform::Error): "Data.Array.Base.safe_scale: Overflow; scale: 4,
// n: N" when a length exceeds 2^61 - 1, "...; scale: 8, n: N" when the table
// would exceed 2^60 - 1 cells, and a message naming the function when the
// given lengths are not the strings' lengths. Exceptions of cost functions
// pass through.
//
// Thread-safety: pure functions; calls share nothing.
#pragma once

#include <Text/EditDistance/EditCosts.hpp>
#include <kelvath/export.hpp>

#include <cstdint>
#include <string_view>

namespace Text::EditDistance::SquareSTUArray {

/// The Levenshtein distance from `s` to `t` under `costs` (transpositions are
/// not used).
KELVATH_API std::int64_t levenshteinDistance(const EditCosts::EditCosts& costs, std::u32string_view s,
                                             std::u32string_view t);
/// The same with the lengths m of s and n of t given.
KELVATH_API std::int64_t levenshteinDistanceWithLengths(const EditCosts::EditCosts& costs, std::int64_t m,
                                                        std::int64_t n, std::u32string_view s,
                                                        std::u32string_view t);
/// The computation itself, from the three cost fields it uses.
KELVATH_API std::int64_t levenshteinDistanceST(const EditCosts::Costs<char32_t>& deletionCosts,
                                               const EditCosts::Costs<char32_t>& insertionCosts,
                                               const EditCosts::Costs<EditCosts::CharPair>& substitutionCosts,
                                               std::int64_t m, std::int64_t n, std::u32string_view s,
                                               std::u32string_view t);

/// The restricted Damerau-Levenshtein (optimal string alignment) distance
/// from `s` to `t` under `costs`.
KELVATH_API std::int64_t restrictedDamerauLevenshteinDistance(const EditCosts::EditCosts& costs,
                                                              std::u32string_view s, std::u32string_view t);
/// The same with the lengths m of s and n of t given.
KELVATH_API std::int64_t restrictedDamerauLevenshteinDistanceWithLengths(const EditCosts::EditCosts& costs,
                                                                         std::int64_t m, std::int64_t n,
                                                                         std::u32string_view s,
                                                                         std::u32string_view t);
/// The computation itself, from the four cost fields.
KELVATH_API std::int64_t restrictedDamerauLevenshteinDistanceST(
    const EditCosts::Costs<char32_t>& deletionCosts, const EditCosts::Costs<char32_t>& insertionCosts,
    const EditCosts::Costs<EditCosts::CharPair>& substitutionCosts,
    const EditCosts::Costs<EditCosts::CharPair>& transpositionCosts, std::int64_t m, std::int64_t n,
    std::u32string_view s, std::u32string_view t);

}  // namespace Text::EditDistance::SquareSTUArray
