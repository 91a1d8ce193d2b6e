// Text/EditDistance/Bits.hpp — unit-cost edit distances without a table.
//
// Every insertion, deletion, substitution (and, for the restricted
// Damerau-Levenshtein distance, every transposition of two adjacent
// characters) costs 1. The shorter string becomes a pattern of bit vectors,
// one bit per character, and the longer one is scanned once; each of its
// characters updates a whole column of the distance table with a fixed number
// of word operations per 64 pattern characters. Strings of any length work:
// patterns of up to 64 characters use one machine word, longer ones a vector
// of machine words. For a long pattern both distances compute only the words
// that can still lie on an alignment below a threshold (a growing guess
// first, then the cost of the best alignment seen so far), so that near
// strings cost little more than their difference and unrelated ones about
// half of the table.
// Memory is linear in the pattern.
//
//   using namespace Text::EditDistance;
//   Bits::levenshteinDistance(U"saturday", U"sunday");                  // 3
//   Bits::restrictedDamerauLevenshteinDistance(U"ab", U"ba");           // 1
//
// Characters are compared by code point only.
//
// Thread-safety: pure functions; calls share nothing.
#pragma once

#include <kelvath/export.hpp>

#include <cstdint>
#include <string_view>

namespace Text::EditDistance::Bits {

/// The Levenshtein distance between `str1` and `str2` under unit costs.
KELVATH_API std::int64_t levenshteinDistance(std::u32string_view str1, std::u32string_view str2);

/// The same, given the two lengths. Lengths that are not the strings' lengths
/// throw `platform::Error`: "Negative exponent" when the string taken as the
/// pattern is not empty and its length is negative, "arithmetic overflow" when
/// that length is 0 and neither string is empty, a message naming the
/// function and the lengths otherwise.
KELVATH_API std::int64_t levenshteinDistanceWithLengths(std::int64_t len1, std::int64_t len2,
                                                        std::u32string_view str1,
                                                        std::u32string_view str2);

/// The restricted Damerau-Levenshtein (optimal string alignment) distance
/// under unit costs: a transposed pair is not edited again.
KELVATH_API std::int64_t restrictedDamerauLevenshteinDistance(std::u32string_view str1,
                                                              std::u32string_view str2);

/// The same, given the two lengths; wrong lengths throw as for
/// `levenshteinDistanceWithLengths`.
KELVATH_API std::int64_t restrictedDamerauLevenshteinDistanceWithLengths(std::int64_t len1,
                                                                         std::int64_t len2,
                                                                         std::u32string_view str1,
                                                                         std::u32string_view str2);

}  // namespace Text::EditDistance::Bits
