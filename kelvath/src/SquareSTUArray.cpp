/*
 * Computes the same distances as the rolling-row module, but keeps the whole table while it is
 * small enough. The entry points differ in whether they take separate cost fields or an EditCosts
 * value, and whether the caller states the lengths; all of them meet in square, which checks,
 * picks the storage and calls run.
 */
#include <Text/EditDistance/SquareSTUArray.hpp>

#include "Dynamic.hpp"

namespace Text::EditDistance::SquareSTUArray {
namespace {

using namespace detail;

// Counts the cells of the whole table, borders included: lengths 3 and 4 give 4 * 5 = 20. The
// product is taken in 128 bits, as lengths of 2^40 each would already give more than 2^80.
// Negative lengths yield 0, so that they pass the size test and get the wrong-lengths error
// instead.
unsigned __int128 tableCells(std::int64_t m, std::int64_t n) {
  if (m < 0 || n < 0) return 0;
  return static_cast<unsigned __int128>(m + 1) * static_cast<unsigned __int128>(n + 1);
}

template <bool Transpositions>
std::int64_t square(const char* function, const Costs<char32_t>& del, const Costs<char32_t>& ins,
                    const Costs<CharPair>& sub, const Costs<CharPair>* tr, std::int64_t m, std::int64_t n,
                    std::u32string_view s, std::u32string_view t) {
  // The full table must pass the size test even if rolling rows are used afterwards, so the
  // overflow error does not depend on the storage chosen. This must stay first, since m + 1 in
  // tableCells relies on its bounds on m when called again below.
  checkLengths(function, m, n, s, t, tableCells);
  // The limit itself still gets the table: lengths 4095 and 4095 make 4096 * 4096 = 2^24 cells, or
  // 128 MiB, while 4096 and 4095 go to rolling rows.
  if (tableCells(m, n) > kWholeTableLimit) {
    RollingRows rows(s.size(), t.size(), Transpositions ? 3 : 2);
    return run<Transpositions>(del, ins, sub, tr, s, t, rows);
  }
  // The cells start uninitialised; fill writes row 0 and then entry 0 of each later row before
  // reading them.
  WholeTable table(s.size(), t.size());
  return run<Transpositions>(del, ins, sub, tr, s, t, table);
}

}  // namespace

// Takes the cost fields one by one and has no transposition field to pass, hence the null; m and n
// must still equal the sizes of s and t.
std::int64_t levenshteinDistanceST(const Costs<char32_t>& deletionCosts, const Costs<char32_t>& insertionCosts,
                                   const Costs<CharPair>& substitutionCosts, std::int64_t m, std::int64_t n,
                                   std::u32string_view s, std::u32string_view t) {
  return square<false>("Text.EditDistance.SquareSTUArray.levenshteinDistanceST", deletionCosts,
                       insertionCosts, substitutionCosts, nullptr, m, n, s, t);
}

std::int64_t levenshteinDistanceWithLengths(const EditCosts::EditCosts& costs, std::int64_t m, std::int64_t n,
                                            std::u32string_view s, std::u32string_view t) {
  return square<false>("Text.EditDistance.SquareSTUArray.levenshteinDistanceWithLengths",
                       costs.deletionCosts, costs.insertionCosts, costs.substitutionCosts, nullptr, m, n, s,
                       t);
}

std::int64_t levenshteinDistance(const EditCosts::EditCosts& costs, std::u32string_view s,
                                 std::u32string_view t) {
  // Errors raised through this form carry the WithLengths name, because that is the function that
  // supplies it.
  return levenshteinDistanceWithLengths(costs, static_cast<std::int64_t>(s.size()),
                                        static_cast<std::int64_t>(t.size()), s, t);
}

std::int64_t restrictedDamerauLevenshteinDistanceST(const Costs<char32_t>& deletionCosts,
                                                    const Costs<char32_t>& insertionCosts,
                                                    const Costs<CharPair>& substitutionCosts,
                                                    const Costs<CharPair>& transpositionCosts, std::int64_t m,
                                                    std::int64_t n, std::u32string_view s,
                                                    std::u32string_view t) {
  return square<true>("Text.EditDistance.SquareSTUArray.restrictedDamerauLevenshteinDistanceST",
                      deletionCosts, insertionCosts, substitutionCosts, &transpositionCosts, m, n, s, t);
}

std::int64_t restrictedDamerauLevenshteinDistanceWithLengths(const EditCosts::EditCosts& costs,
                                                             std::int64_t m, std::int64_t n,
                                                             std::u32string_view s, std::u32string_view t) {
  return square<true>("Text.EditDistance.SquareSTUArray.restrictedDamerauLevenshteinDistanceWithLengths",
                      costs.deletionCosts, costs.insertionCosts, costs.substitutionCosts,
                      &costs.transpositionCosts, m, n, s, t);
}

std::int64_t restrictedDamerauLevenshteinDistance(const EditCosts::EditCosts& costs, std::u32string_view s,
                                                  std::u32string_view t) {
  return restrictedDamerauLevenshteinDistanceWithLengths(costs, static_cast<std::int64_t>(s.size()),
                                                         static_cast<std::int64_t>(t.size()), s, t);
}

}  // namespace Text::EditDistance::SquareSTUArray
