/*
 * Checks the ready-made splitters and the counting functions on small inputs whose results are
 * written out by hand. The first test gathers its calls and expected pieces in one table and
 * compares them in a loop. The second calls the counting functions one by one, and where a length
 * or step cannot make progress it compares the error text with a named constant.
 */
#include <Data/List/Split/Internals.hpp>
#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include "Support.hpp"

namespace combinator_test {

using namespace Data::List::Split::Internals;
using namespace wenlow_test;

TEST(Combinators, ReadyMadeSplitters) {
  auto isSpace = [](char32_t c) { return c == U' '; };
  auto isSemi = [](char32_t c) { return c == U';'; };
  struct Case {
    std::vector<std::vector<char32_t>> got;
    Strs want;
  };
  // The calls run while this array is built, so an exception from one of them ends the test before
  // any row is compared. Matching goes from left to right and takes a whole delimiter at once: in
  // "a..b...c" the first two of the three dots are cut out and the third begins ".c".
  const Case cases[] = {
      {splitOn(v(U","), v(U"a,b,,c,")), {U"a", U"b", U"", U"c", U""}},
      {splitOn(v(U","), v(U"")), {U""}},
      {splitOn(v(U""), v(U"abc")), {U"", U"a", U"b", U"c"}},
      {splitOn(v(U".."), v(U"a..b...c")), {U"a", U"b", U".c"}},
      {sepBy(v(U","), v(U"x,y")), {U"x", U"y"}},
      {unintercalate(v(U", "), v(U"x, y")), {U"x", U"y"}},
      {splitOneOf(v(U";.,"), v(U"ab,cd;ef.gh")), {U"ab", U"cd", U"ef", U"gh"}},
      {sepByOneOf(v(U";"), v(U"a;b")), {U"a", U"b"}},
      {splitWhen<char32_t>(isSemi, v(U"a;b;")), {U"a", U"b", U""}},
      {endBy(v(U";"), v(U"ab;cd;")), {U"ab", U"cd"}},
      {endBy(v(U";"), v(U"ab;cd")), {U"ab", U"cd"}},
      {endBy(v(U";"), v(U"")), {}},
      {endByOneOf(v(U";,"), v(U"ab;cd,")), {U"ab", U"cd"}},
      {wordsBy<char32_t>(isSpace, v(U"  ab  cd e ")), {U"ab", U"cd", U"e"}},
      {wordsBy<char32_t>(isSpace, v(U"   ")), {}},
      {linesBy<char32_t>(isSemi, v(U"ab;;cd;")), {U"ab", U"", U"cd"}},
      {linesBy<char32_t>(isSemi, v(U";ab")), {U"", U"ab"}},
      {split(startsWith(v(U"ab")), v(U"abcabd")), {U"abc", U"abd"}},
      {split(startsWith(v(U"ab")), v(U"xabc")), {U"x", U"abc"}},
      {split(startsWithOneOf(v(U"AB")), v(U"AxBy")), {U"Ax", U"By"}},
      {split(endsWith(v(U".")), v(U"a.b.c")), {U"a.", U"b.", U"c"}},
      {split(endsWith(v(U".")), v(U"a.")), {U"a."}},
      {split(endsWithOneOf(v(U".!")), v(U"a!b.")), {U"a!", U"b."}},
      {split(oneOf(v(U", ")), v(U"a, b")), {U"a", U",", U"", U" ", U"b"}},
      {split(dropBlanks(oneOf(v(U","))), v(U",a,,b,")), {U",", U"a", U",,", U"b", U","}},
      {split(dropInnerBlanks(dropDelims(oneOf(v(U",")))), v(U"a,,b")), {U"a", U"b"}},
      {split(dropInitBlank(dropFinalBlank(dropDelims(oneOf(v(U","))))), v(U",a,")), {U"a"}},
  };
  // A row keeps no input, so a failure shows just the pieces got and wanted.
  for (const Case& c : cases) EXPECT_EQ(strs(c.got), c.want);
}

TEST(Combinators, CountingSplitters) {
  EXPECT_EQ(strs(chunksOf(3, v(U"abcdefgh"))), (Strs{U"abc", U"def", U"gh"}));
  EXPECT_EQ(strs(chunk(3, v(U""))), Strs{});
  // A length of zero is accepted for an empty input, but for "ab" it is an error, as the next
  // check shows.
  EXPECT_EQ(strs(splitEvery(0, v(U""))), Strs{});
  EXPECT_EQ(suite_test::errorText([] { chunksOf(0, v(U"ab")); }), kChunksOfLength);

  EXPECT_EQ(strs(splitPlaces(std::vector<int>{2, 3, 4}, v(U"abcdefgh"))), (Strs{U"ab", U"cde", U"fgh"}));
  // The 9 takes the six elements that are left, so the 3 finds nothing and yields no piece;
  // splitPlacesBlanks below still gives it an empty one.
  EXPECT_EQ(strs(splitPlaces(std::vector<long>{4, 9, 3}, v(U"abcdefghij"))), (Strs{U"abcd", U"efghij"}));
  EXPECT_EQ(strs(splitPlacesBlanks(std::vector<int>{4, 9, 3}, v(U"abcdefghij"))), (Strs{U"abcd", U"efghij", U""}));
  EXPECT_EQ(strs(splitPlaces(std::vector<int>{2, 0, 2}, v(U"abcd"))), (Strs{U"ab", U"", U"cd"}));
  // A negative length acts like zero: an empty piece, with nothing consumed.
  EXPECT_EQ(strs(splitPlaces(std::vector<int>{2, -1, 2}, v(U"abcd"))), (Strs{U"ab", U"", U"cd"}));
  // Lengths of the unbounded integer type: negative, zero, and beyond any machine word.
  using platform::Integer;
  const std::vector<Integer> big{Integer(2), Integer(-1), Integer(0), Integer::pow(Integer(10), 30)};
  EXPECT_EQ(strs(splitPlaces(big, v(U"abcdef"))), (Strs{U"ab", U"", U"", U"cdef"}));
  EXPECT_EQ(strs(splitPlacesBlanks(big, v(U"a"))), (Strs{U"a", U"", U"", U""}));

  std::vector<int> upTo20, upTo10, upTo5;
  for (int i = 1; i <= 20; ++i) upTo20.push_back(i);
  for (int i = 1; i <= 10; ++i) upTo10.push_back(i);
  for (int i = 1; i <= 5; ++i) upTo5.push_back(i);
  EXPECT_EQ(divvy(5, 5, upTo20).size(), 4u);
  // Windows start at 1, 3 and 5; one starting at 7 would hold just four elements and is left out.
  EXPECT_EQ(divvy(5, 2, upTo10),
            (std::vector<std::vector<int>>{{1, 2, 3, 4, 5}, {3, 4, 5, 6, 7}, {5, 6, 7, 8, 9}}));
  // A step of 2 over five elements starts at offsets 0, 2 and 4, hence three empty windows.
  EXPECT_EQ(divvy(0, 2, upTo5), (std::vector<std::vector<int>>(3)));
  EXPECT_EQ(divvy(-1, 2, upTo5).size(), 0u);
  EXPECT_EQ(suite_test::errorText([&] { divvy(2, 0, upTo5); }), kDivvyStep);

  // chop: pairs of elements, with a step that must make progress.
  const auto pairs = chop(
      [](std::span<const int> xs) {
        // An odd last element is taken alone, so 1+2, 3+4 and 5 give 3, 7 and 5. Reading xs[0]
        // relies on chop passing a non-empty span.
        const std::size_t k = std::min<std::size_t>(2, xs.size());
        return std::pair(xs[0] + (k > 1 ? xs[1] : 0), xs.subspan(k));
      },
      upTo5);
  EXPECT_EQ(pairs, (std::vector<int>{3, 7, 5}));
  EXPECT_EQ(chop([](std::span<const int> xs) { return std::pair(0, xs); }, std::vector<int>{}).size(), 0u);
  // The callback returns the span it was given, so nothing is consumed and chop must report an
  // error instead of looping.
  EXPECT_EQ(suite_test::errorText([&] { chop([](std::span<const int> xs) { return std::pair(0, xs); }, upTo5); }),
            kChopStep);
}

}  // namespace combinator_test
