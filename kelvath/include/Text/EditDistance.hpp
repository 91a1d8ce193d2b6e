// Text/EditDistance.hpp — how far apart two strings are.
//
// The Levenshtein distance counts the insertions, deletions and substitutions
// that turn the first string into the second; the restricted
// Damerau-Levenshtein distance (optimal string alignment) also allows
// transposing two adjacent characters, where a transposed pair is not edited
// again. Each edit is priced by an `EditCosts` record
// (Text/EditDistance/EditCosts.hpp): constants, or functions of the
// characters involved.
//
//   #include <Text/EditDistance.hpp>
//   using namespace Text::EditDistance;
//   levenshteinDistance(EditCosts::defaultEditCosts(), U"kitten", U"sitting");   // 3
//   restrictedDamerauLevenshteinDistance(EditCosts::defaultEditCosts(), U"ab", U"ba");   // 1
//
// With the default costs (every edit costs 1) the distance is computed by the
// bit-parallel algorithms of Text/EditDistance/Bits.hpp, for strings of any
// length; with any other costs by dynamic programming in rolling rows
// (Text/EditDistance/STUArray.hpp). Both roads keep memory linear in the
// strings. Deletion costs are asked for characters of the first string,
// insertion costs for characters of the second, substitution and
// transposition costs for the pair (character of the first, character of the
// second); equal characters cost nothing.
//
// Thread-safety: pure functions; calls share nothing.
#pragma once

#include <Text/EditDistance/EditCosts.hpp>
#include <kelvath/export.hpp>

#include <cstdint>
#include <string_view>

namespace Text::EditDistance {

/// The Levenshtein distance from `str1` to `str2` under `costs` (the
/// transposition price is never used, but a record whose transposition price
/// is not the constant 1 is not the default).
KELVATH_API std::int64_t levenshteinDistance(const EditCosts::EditCosts& costs, std::u32string_view str1,
                                             std::u32string_view str2);

/// The restricted Damerau-Levenshtein distance from `str1` to `str2`.
KELVATH_API std::int64_t restrictedDamerauLevenshteinDistance(const EditCosts::EditCosts& costs,
                                                              std::u32string_view str1,
                                                              std::u32string_view str2);

}  // namespace Text::EditDistance
