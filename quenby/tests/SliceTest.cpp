// Measuring, cutting, searching, splitting and joining short texts.
#include <Data/Text/Short/Internal.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slice_test {

namespace {

namespace Q = Data::Text::Short::Internal;
using Q::ShortText;

ShortText T(std::u32string_view s) { return Q::fromString(s); }
// Size of the encoded text, which shows the character widths that Q::length hides: U+00E9 counts 1
// there and 2 here.
std::int64_t bytes(const ShortText& t) { return Q::toShortByteString(t).length(); }
// Compares array identity, not content: a full-length slice equals its source under == and still
// fails here.
bool same(const ShortText& a, const ShortText& b) { return sameArray(a.bytes(), b.bytes()); }
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isComma(char32_t c) { return c == U','; }

// "a", "é", "€", "😀": one character of each width.
const std::u32string mixed = U"a\u00E9\u20AC\U0001F600";

TEST(Slice, LengthCountsCharacters) {
  EXPECT_EQ(Q::length(T(mixed)), 4);
  // The widths add up as 1 + 2 + 3 + 4 = 10 bytes for four characters.
  EXPECT_EQ(bytes(T(mixed)), 10);
  EXPECT_EQ(Q::length(ShortText()), 0);
  EXPECT_TRUE(Q::null(ShortText()));
  EXPECT_FALSE(Q::null(T(U"x")));
}

TEST(Slice, SplitAtAndSplitAtEnd) {
  const ShortText t = T(U"a\u20ACb");
  struct Case {
    std::int64_t n;
    std::u32string front, back;
  };
  // Counts are characters from the front: 2 passes the one-byte "a" and the three-byte euro sign.
  // Counts outside 0 to 3 behave like the nearer end.
  const Case front[] = {{-1, U"", U"a\u20ACb"}, {0, U"", U"a\u20ACb"}, {1, U"a", U"\u20ACb"},
                        {2, U"a\u20AC", U"b"},  {3, U"a\u20ACb", U""}, {9, U"a\u20ACb", U""}};
  for (const Case& c : front) {
    auto [a, b] = Q::splitAt(c.n, t);
    EXPECT_EQ(Q::toString(a), c.front) << c.n;
    EXPECT_EQ(Q::toString(b), c.back) << c.n;
  }
  EXPECT_EQ(bytes(Q::splitAt(2, t).first), 4);  // cut at byte offset 4
  // When the cut falls at either end, the half that holds everything must be the input's own
  // array, not a copy.
  EXPECT_TRUE(same(Q::splitAt(0, t).second, t));
  EXPECT_TRUE(same(Q::splitAt(3, t).first, t));
  EXPECT_TRUE(Q::null(Q::splitAt(5, ShortText()).first));

  const Case back[] = {{-1, U"a\u20ACb", U""}, {0, U"a\u20ACb", U""}, {1, U"a\u20AC", U"b"},
                       {2, U"a", U"\u20ACb"},  {3, U"", U"a\u20ACb"}, {9, U"", U"a\u20ACb"}};
  for (const Case& c : back) {
    auto [a, b] = Q::splitAtEnd(c.n, t);
    EXPECT_EQ(Q::toString(a), c.front) << c.n;
    EXPECT_EQ(Q::toString(b), c.back) << c.n;
  }
  EXPECT_TRUE(same(Q::splitAtEnd(0, t).first, t));
  EXPECT_TRUE(same(Q::splitAtEnd(3, t).second, t));
}

TEST(Slice, SliceCopiesByteRanges) {
  const ShortText t = T(U"abcdef");
  EXPECT_EQ(Q::slice(t, 1, 3), T(U"bcd"));
  // Only 2 of the 6 bytes remain after offset 4, so the requested 10 shrink to 2.
  EXPECT_EQ(Q::slice(t, 4, 10), T(U"ef"));  // clipped
  // An offset at the end or far beyond it gives an empty text; only negative arguments are errors.
  EXPECT_TRUE(Q::null(Q::slice(t, 6, 2)));
  EXPECT_TRUE(Q::null(Q::slice(t, 60, 2)));
  EXPECT_TRUE(Q::null(Q::slice(t, 2, 0)));
  EXPECT_FALSE(same(Q::slice(t, 0, 6), t));  // always a copy
  struct Bad {
    std::int64_t o, l;
    const char* text;
    int line;
  };
  // The offset is checked before the length, which the middle case shows: with both negative, the
  // error names the offset.
  const Bad bad[] = {{-1, 2, "invalid offset", 1251}, {-1, -1, "invalid offset", 1251}, {0, -1, "invalid length", 1252}};
  for (const Bad& b : bad) {
    try {
      Q::slice(t, b.o, b.l);
      ADD_FAILURE() << b.text;
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), b.text);
      // Stops the test if no call site was recorded, since the checks below dereference it.
      ASSERT_TRUE(e.callSite());
      EXPECT_EQ(e.callSite()->line, b.line);
      EXPECT_EQ(e.callSite()->column, 18);
      EXPECT_EQ(e.callSite()->endColumn, 23);
      EXPECT_EQ(e.callSite()->module, "Data.Text.Short.Internal");
      EXPECT_EQ(e.callSite()->file, "src/Data/Text/Short/Internal");
    }
  }
}

TEST(Slice, PrefixesAndSuffixes) {
  const ShortText t = T(U"h\u00E9llo"), e;
  EXPECT_TRUE(Q::isPrefixOf(e, t));
  EXPECT_TRUE(Q::isSuffixOf(e, t));
  EXPECT_TRUE(Q::isPrefixOf(t, t));
  EXPECT_TRUE(Q::isSuffixOf(t, t));
  EXPECT_TRUE(Q::isPrefixOf(T(U"h\u00E9"), t));
  EXPECT_FALSE(Q::isPrefixOf(T(U"he"), t));
  EXPECT_TRUE(Q::isSuffixOf(T(U"llo"), t));
  // The pattern is one character longer than the text and agrees with it up to there, so the
  // answer must be no.
  EXPECT_FALSE(Q::isPrefixOf(T(U"h\u00E9llo!"), t));
  EXPECT_FALSE(Q::isSuffixOf(T(U"!h\u00E9llo"), t));
  EXPECT_TRUE(Q::isPrefixOf(e, e));

  EXPECT_TRUE(same(*Q::stripPrefix(e, t), t));
  EXPECT_TRUE(same(*Q::stripSuffix(e, t), t));
  // Stripping the whole text succeeds with an empty remainder, which is different from the missing
  // result for a pattern that does not match.
  EXPECT_TRUE(Q::null(*Q::stripPrefix(T(U"h\u00E9llo"), t)));
  EXPECT_TRUE(Q::null(*Q::stripSuffix(T(U"h\u00E9llo"), t)));
  EXPECT_EQ(*Q::stripPrefix(T(U"h\u00E9"), t), T(U"llo"));
  EXPECT_EQ(*Q::stripSuffix(T(U"lo"), t), T(U"h\u00E9l"));
  EXPECT_FALSE(Q::stripPrefix(T(U"h\u00E9llo!"), t));
  EXPECT_FALSE(Q::stripSuffix(T(U"x"), t));
}

TEST(Slice, SpanAndSpanEnd) {
  const ShortText t = T(U"ab12");
  auto yes = [](char32_t) { return true; };
  auto no = [](char32_t) { return false; };
  EXPECT_TRUE(same(Q::span(yes, t).first, t));
  EXPECT_TRUE(Q::null(Q::span(yes, t).second));
  EXPECT_TRUE(Q::null(Q::span(no, t).first));
  EXPECT_TRUE(same(Q::span(no, t).second, t));
  EXPECT_TRUE(Q::null(Q::span(yes, ShortText()).first));
  EXPECT_TRUE(Q::null(Q::span(yes, ShortText()).second));
  EXPECT_EQ(Q::span([](char32_t c) { return !isDigit(c); }, t), std::make_pair(T(U"ab"), T(U"12")));
  // spanEnd collects the accepted characters from the back, yet the pair keeps text order: the
  // untouched front comes first and the digits second.
  EXPECT_EQ(Q::spanEnd(isDigit, t), std::make_pair(T(U"ab"), T(U"12")));
  EXPECT_TRUE(same(Q::spanEnd(yes, t).second, t));
  EXPECT_TRUE(same(Q::spanEnd(no, t).first, t));
  // The predicate sees the characters from the back, and stops at the first rejection.
  std::u32string seen;
  // From the back, "4" is accepted and the emoji refused, so "3" is never shown. The emoji must
  // arrive as one character although it takes four bytes.
  Q::spanEnd([&](char32_t c) { seen += c; return isDigit(c); }, T(U"x\u00E93\U0001F6004"));
  EXPECT_EQ(seen, U"4\U0001F600");
}

TEST(Slice, Split) {
  struct Case {
    std::u32string in;
    std::vector<std::u32string> pieces;
  };
  // A text with n separators gives n + 1 pieces: the three commas of "a,,b," make four, two of
  // them empty. The empty text gives one empty piece, not an empty list.
  const Case cases[] = {
      {U"", {U""}},
      {U"abc", {U"abc"}},
      {U",", {U"", U""}},
      {U"a,,b,", {U"a", U"", U"b", U""}},
      {U"\u00E9,\U0001F600", {U"\u00E9", U"\U0001F600"}},
  };
  for (const Case& c : cases) {
    std::vector<std::u32string> got;
    for (const ShortText& p : Q::split(isComma, T(c.in))) got.push_back(Q::toString(p));
    EXPECT_EQ(got, c.pieces);
  }
  const ShortText t = T(U"abc");
  // Without a separator the single piece is the input's own array.
  EXPECT_TRUE(same(Q::split(isComma, t).front(), t));
}

TEST(Slice, SearchesAndDropAround) {
  EXPECT_FALSE(Q::find(isDigit, ShortText()));
  EXPECT_FALSE(Q::findIndex(isDigit, ShortText()));
  // No character can fail the predicate in an empty text, so all holds there while the searches
  // find nothing.
  EXPECT_TRUE(Q::all(isDigit, ShortText()));
  EXPECT_EQ(Q::find([](char32_t c) { return c > 0x7F; }, T(U"ab\u00E9\u20AC")), U'\u00E9');
  EXPECT_EQ(Q::findIndex([](char32_t c) { return c == U'a'; }, T(U"\u20ACa")), 1);  // an index, not byte 3
  EXPECT_FALSE(Q::all(isDigit, T(U"12a")));
  EXPECT_TRUE(Q::all(isDigit, T(U"12")));

  const auto space = [](char32_t c) { return c == U' '; };
  EXPECT_TRUE(Q::null(Q::dropAround(space, T(U"   "))));
  EXPECT_TRUE(Q::null(Q::dropAround(space, ShortText())));
  const ShortText t = T(U"a b");
  // With nothing to trim at either end, the input itself comes back; the inner space does not
  // count.
  EXPECT_TRUE(same(Q::dropAround(space, t), t));
  EXPECT_EQ(Q::dropAround(space, T(U"  \u00E9 b  ")), T(U"\u00E9 b"));
  EXPECT_EQ(Q::dropAround(space, T(U"ab  ")), T(U"ab"));
  EXPECT_EQ(Q::dropAround(space, T(U" ab")), T(U"ab"));
  // A predicate that changes its mind breaks the scan's consistency.
  int calls = 0;
  try {
    // Only the first call says keep, and later ones say drop. One scan thus finds a character to
    // stop at and the other finds none, a contradiction that is reported as an error instead of an
    // empty text.
    Q::dropAround([&](char32_t) { return ++calls > 1; }, T(U"ab"));
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "dropAround: the impossible happened");
    EXPECT_EQ(e.callSite()->line, 1238);
    EXPECT_EQ(e.callSite()->column, 30);
  }
}

TEST(Slice, EndsAndIndexes) {
  EXPECT_FALSE(Q::uncons(ShortText()));
  EXPECT_FALSE(Q::unsnoc(ShortText()));
  auto u = Q::uncons(T(U"\u00E9"));
  ASSERT_TRUE(u);
  EXPECT_EQ(u->first, U'\u00E9');
  EXPECT_TRUE(Q::null(u->second));
  auto v = Q::unsnoc(T(U"\U0001F600"));
  ASSERT_TRUE(v);
  // unsnoc returns the rest first and the character second, the reverse of uncons, so that each
  // pair follows text order.
  EXPECT_EQ(v->second, U'\U0001F600');
  EXPECT_TRUE(Q::null(v->first));
  EXPECT_EQ(Q::uncons(T(mixed))->second, T(U"\u00E9\u20AC\U0001F600"));
  EXPECT_EQ(Q::unsnoc(T(mixed))->first, T(U"a\u00E9\u20AC"));

  const ShortText t = T(mixed);
  for (std::int64_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Q::indexMaybe(t, i), mixed[static_cast<std::size_t>(i)]);
    // The UTF-32 string holds one element per character, so it can serve as the reference. Index 0
    // from the end is mixed[3], the emoji, and index 3 is mixed[0], "a".
    EXPECT_EQ(Q::indexEndMaybe(t, i), mixed[static_cast<std::size_t>(3 - i)]);
  }
  // 2^40 guards against narrowing: cut to 32 bits it would become 0 and wrongly find a character.
  for (std::int64_t i : {std::int64_t{-1}, std::int64_t{4}, std::int64_t{1} << 40}) {
    EXPECT_FALSE(Q::indexMaybe(t, i));
    EXPECT_FALSE(Q::indexEndMaybe(t, i));
  }
}

TEST(Slice, ReplicateAndIntercalate) {
  const ShortText e = T(U"\u00E9");
  EXPECT_TRUE(Q::null(Q::replicate(0, e)));
  EXPECT_TRUE(Q::null(Q::replicate(-3, e)));
  EXPECT_TRUE(Q::null(Q::replicate(5, ShortText())));
  EXPECT_EQ(Q::replicate(3, e), T(U"\u00E9\u00E9\u00E9"));
  EXPECT_EQ(bytes(Q::replicate(3, e)), 6);
  // Even a single repetition builds a new array, unlike the cuts above that hand back their input.
  EXPECT_FALSE(same(Q::replicate(1, e), e));
  try {
    // At two bytes per copy the product is one more than the largest std::int64_t, 2^63 - 1, so it
    // must be refused before it can wrap.
    Q::replicate(std::int64_t{1} << 62, e);  // 2^63 bytes
    ADD_FAILURE();
  } catch (const platform::Error& err) {
    EXPECT_EQ(err.text(), "replicate: size overflow");
  }

  const ShortText sep = T(U", ");
  EXPECT_TRUE(Q::null(Q::intercalate(sep, {})));
  // A single element needs no separator and is returned as it is, without copying.
  EXPECT_TRUE(same(Q::intercalate(sep, {e}), e));
  EXPECT_EQ(Q::intercalate(ShortText(), {e, T(U"x"), e}), T(U"\u00E9x\u00E9"));
  // An empty element still counts as an element, so it has a separator on both sides and two of
  // them meet in the result.
  EXPECT_EQ(Q::intercalate(sep, {e, ShortText(), T(U"x")}), T(U"\u00E9, , x"));
}

}  // namespace

}  // namespace slice_test
