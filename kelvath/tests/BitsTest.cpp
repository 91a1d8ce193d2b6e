/*
 * Checks the bit-parallel distances against a table of known results, then checks the errors for
 * lengths that do not fit the strings. The table runs each pair through the plain and the
 * WithLengths forms, so both must agree on the same expected value.
 */
#include <Text/EditDistance/Bits.hpp>
#include <platform/Error.hpp>

#include <gtest/gtest.h>

#include <string>

#include "Reference.hpp"

namespace bits_test {

using kelvath_test::errorText;

using namespace Text::EditDistance;

namespace {

// `lev` counts a swap of neighbours as two edits and `osa` as one, so "ab" and "ba" expect 2 and
// 1.
struct Case {
  std::u32string a, b;
  std::int64_t lev, osa;
};

std::u32string rep(std::size_t n, char32_t c) { return std::u32string(n, c); }

// The letters repeat after 26, but neighbours always differ, even at the step from z to a, so
// swapping two of them always changes the string.
std::u32string counting(std::size_t n) {
  std::u32string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char32_t>(U'a' + i % 26);
  return s;
}

// Needs i + 1 < s.size(). The string is taken by value, so the caller's copy keeps its order.
std::u32string swapped(std::u32string s, std::size_t i) {
  std::swap(s[i], s[i + 1]);
  return s;
}

}  // namespace

TEST(Bits, KnownDistances) {
  // Lengths 64, 65 and 130 lie at and beyond the edges of 64-bit words. Expected values can be
  // worked out by hand: "abc" is a prefix of counting(65), which leaves 65 - 3 = 62 insertions.
  const Case cases[] = {
      {U"", U"", 0, 0},
      {U"", U"abc", 3, 3},
      {U"abc", U"", 3, 3},
      {U"ab", U"ba", 2, 1},
      {U"saturday", U"sunday", 3, 3},
      {U"sunday", U"saturday", 3, 3},
      {U"ca", U"abc", 3, 3},  // a transposed pair is not edited again
      {U"abcd", U"badc", 3, 2},
      {U"abc", U"cba", 2, 2},
      {U"aaa", U"aba", 1, 1},
      {U"\U0001F600x", U"x\U0001F600", 2, 1},  // beyond the basic plane, by code point
      {U"\u00e9\U00010400", U"\U00010400", 1, 1},
      {counting(64), counting(64), 0, 0},
      {counting(65), counting(65), 0, 0},
      {counting(200), counting(200), 0, 0},
      {rep(64, U'a'), rep(64, U'b'), 64, 64},
      {rep(65, U'a'), rep(65, U'b'), 65, 65},
      {counting(64), swapped(counting(64), 62), 2, 1},  // the transposition reaches the top bit
      {counting(65), swapped(counting(65), 0), 2, 1},
      {counting(130), swapped(counting(130), 63), 2, 1},  // a transposition across two words
      {U"abc", counting(65), 62, 62},
      {counting(64), counting(65), 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.size() << " / " << c.b.size());
    EXPECT_EQ(Bits::levenshteinDistance(c.a, c.b), c.lev);
    // With unit costs an insertion one way is a deletion the other way, so exchanging the strings
    // must not change the result.
    EXPECT_EQ(Bits::levenshteinDistance(c.b, c.a), c.lev);
    EXPECT_EQ(Bits::restrictedDamerauLevenshteinDistance(c.a, c.b), c.osa);
    EXPECT_EQ(Bits::levenshteinDistanceWithLengths(c.a.size(), c.b.size(), c.a, c.b), c.lev);
    EXPECT_EQ(Bits::restrictedDamerauLevenshteinDistanceWithLengths(c.a.size(), c.b.size(), c.a, c.b), c.osa);
  }
}

TEST(Bits, WrongLengthsAreErrors) {
  // The exact text is compared here, so it is part of the tested behaviour. The second length is
  // right, which leaves the negative first one as the cause.
  EXPECT_EQ(errorText([] { Bits::levenshteinDistanceWithLengths(-1, 3, U"ab", U"abc"); }), "Negative exponent");
  EXPECT_EQ(errorText([] { Bits::restrictedDamerauLevenshteinDistanceWithLengths(-1, 3, U"ab", U"abc"); }),
            "Negative exponent");
  EXPECT_EQ(errorText([] { Bits::levenshteinDistanceWithLengths(0, 3, U"ab", U"abc"); }), "arithmetic overflow");
  // Only the second length is wrong, by one, and the message must show the claimed pair before the
  // real one.
  EXPECT_EQ(errorText([] { Bits::levenshteinDistanceWithLengths(2, 4, U"ab", U"abc"); }),
            "Text.EditDistance.Bits.levenshteinDistanceWithLengths: the lengths 2 and 4 are not those of the "
            "strings (2 and 3)");
  // Lengths that only pick the other string as the pattern, or that are too
  // large for any string, are caught as well.
  EXPECT_NE(errorText([] { Bits::levenshteinDistanceWithLengths(5, 1, U"ab", U"abc"); }), "<no error>");
  EXPECT_NE(errorText([] { Bits::restrictedDamerauLevenshteinDistanceWithLengths(INT64_MAX, INT64_MAX, U"a",
                                                                                U"b"); }),
            "<no error>");
  // Both strings are empty, so the negative second length is the only thing that can cause the
  // error; its text is left open.
  EXPECT_NE(errorText([] { Bits::levenshteinDistanceWithLengths(0, -5, U"", U""); }), "<no error>");
}

}  // namespace bits_test
