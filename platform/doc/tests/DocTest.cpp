// The laws of layout documents as tables of cases at small line lengths.
#include <platform/Doc.hpp>
#include <platform/Error.hpp>

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <suite_test/SmallStack.hpp>

namespace doc_test {

namespace D = platform::doc;
using D::Doc;

namespace {

Doc t(const char* s) { return D::text(s); }

// One row of a table: doc rendered at line length width must give expected, and what names the row
// in a failure.
struct Case {
  const char* what;
  Doc doc;
  std::int64_t width;
  const char* expected;
};

// With 1.0 ribbons per line the ribbon is as long as the line, so in these tables the width alone
// decides.
void check(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(D::render(c.doc, D::Style{c.width, 1.0}), c.expected) << c.what;
}

TEST(Doc, EmptyAndZeroWidthText) {
  check({
      {"empty renders nothing", D::empty(), 10, ""},
      {"<+> drops empty", D::besideSpace(t("a"), D::empty()), 10, "a"},
      {"<+> keeps a zero-width text", D::besideSpace(D::besideSpace(t("a"), t("")), t("b")), 10, "a  b"},
      {"parens of empty", D::parens(D::empty()), 10, "()"},
      {"hsep of empties", D::hsep({D::empty(), D::empty()}), 10, ""},
      {"vcat of empties", D::vcat({D::empty(), D::nest(3, D::empty())}), 10, ""},
      {"$$ drops empty", D::above(D::empty(), D::nest(2, t("b"))), 10, "  b"},
      {"lists drop empties", D::hsep({t("a"), D::empty(), t("b")}), 10, "a b"},
      {"punctuate under hcat", D::hcat(D::punctuate(D::comma(), {t("a"), t("b"), t("c")})), 10, "a,b,c"},
  });
  // Emptiness passes through nests and lists, but a text without characters is not empty: it still
  // earns its blank under <+>.
  EXPECT_TRUE(D::nest(4, D::empty()).isEmpty());
  EXPECT_TRUE(D::sep({D::empty()}).isEmpty());
  EXPECT_FALSE(t("").isEmpty());
}

// In the shape case the operand begins at column 1 and its leading nest of 2 is cancelled. The
// inner nest of -2 then puts b at column -1, which is written from column 0.
TEST(Doc, BesideHangsAndIgnoresNest) {
  Doc ab = D::above(t("a"), t("b"));
  check({
      {"further lines hang where b began", D::beside(t("xy"), ab), 10, "xya\n  b"},
      {"with a blank", D::besideSpace(t("xy"), ab), 10, "xy a\n   b"},
      {"a nest on b is ignored", D::beside(t("x"), D::nest(5, t("b"))), 10, "xb"},
      {"b continues a's last line", D::beside(ab, t("c")), 10, "a\nbc"},
      {"nest keeps the shape of b's lines", D::beside(t("x"), D::nest(2, D::above(t("a"), D::nest(-2, t("b"))))),
       10, "xa\nb"},
      {"code points count one column each", D::beside(D::text(U"\u00e9\u00e9"), ab), 10, "\u00e9\u00e9a\n  b"},
  });
}

// For the negative column, ab starts at -3 and ends at -1, while c starts at -3 + 5 = 2. The gap
// is 3 blanks, although the line is written from column 0.
TEST(Doc, AboveOverlapsOnlyStrictlyRight) {
  check({
      {"starts right of the end: overlap", D::above(t("ab"), D::nest(3, t("c"))), 10, "ab c"},
      {"starts at the end: next line", D::above(t("abc"), D::nest(3, t("d"))), 10, "abc\n   d"},
      {"$+$ never overlaps", D::aboveNoOverlap(t("ab"), D::nest(3, t("c"))), 10, "ab\n   c"},
      {"nests add up", D::nest(2, D::above(t("ab"), D::nest(1, t("c")))), 10, "  ab\n   c"},
      {"negative nests", D::nest(2, D::above(t("a"), D::nest(-4, t("b")))), 10, "  a\nb"},
      {"a negative column writes from column 0", D::nest(-3, D::above(t("ab"), D::nest(5, t("c")))), 10, "ab   c"},
      {"overlap keeps b's later lines in place", D::above(t("x"), D::nest(2, D::above(t("a"), t("b")))), 10,
       "x a\n  b"},
      {"a clause keeps its where part on its line",
       D::beside(t("f "), D::above(t("= y"), D::nest(4, t("where {}")))), 40, "f = y where {}"},
      {"x = y puts it on the next", D::above(t("x = y"), D::nest(4, t("where {}"))), 40, "x = y\n    where {}"},
  });
}

// Widths are set at the exact limit and one below it: "aa bb cc" is 8 columns, so 8 fits and 7
// does not. In the last row the first sep stays on one line at width 9, because the second may
// break after cc; dd then hangs at column 6.
TEST(Doc, SepAndCat) {
  Doc items = D::sep({t("aa"), t("bb"), t("cc")});
  check({
      {"fits on one line", items, 8, "aa bb cc"},
      {"does not fit: vertical", items, 7, "aa\nbb\ncc"},
      {"cat without blanks", D::cat({t("aa"), t("bb")}), 4, "aabb"},
      {"cat vertical", D::cat({t("aa"), t("bb")}), 3, "aa\nbb"},
      {"an item of two lines forces vertical", D::sep({t("a"), D::above(t("b"), t("c"))}), 20, "a\nb\nc"},
      {"vertical overlaps like $$", D::sep({t("a"), D::nest(3, t("bbbbbbb"))}), 6, "a  bbbbbbb"},
      {"the text after the construct counts", D::beside(D::sep({t("aa"), t("bb")}), t("]")), 5, "aa\nbb]"},
      {"... and fits when there is room", D::beside(D::sep({t("aa"), t("bb")}), t("]")), 6, "aa bb]"},
      {"hang", D::hang(t("head"), 4, t("body")), 6, "head\n    body"},
      {"outer before inner", D::sep({D::sep({t("a"), t("b")}), t("c")}), 4, "a b\nc"},
      {"text after a later choice on the line",
       D::besideSpace(D::sep({t("aa"), t("bb")}), D::sep({t("cc"), t("dd")})), 9, "aa bb cc\n      dd"},
  });
}

TEST(Doc, Ribbon) {
  // 20 columns, 2.5 ribbons: at most 8 characters after the indentation.
  Doc d = D::nest(8, D::sep({t("aaaa"), t("bbbbb")}));
  EXPECT_EQ(D::render(d, D::Style{20, 2.5}), "        aaaa\n        bbbbb");
  EXPECT_EQ(D::render(d, D::Style{20, 1.0}), "        aaaa bbbbb");
  // The default style: 100 columns, 1.5 ribbons (67 characters).
  std::vector<Doc> words(17, t("abc"));  // 17 * 4 - 1 = 67
  EXPECT_EQ(D::render(D::sep(words)).find('\n'), std::string::npos);
  // The extra " d" makes 69 characters, still under 100 columns, so it is the ribbon that forces
  // the break.
  words.push_back(t("d"));
  EXPECT_NE(D::render(D::sep(words)).find('\n'), std::string::npos);
}

// A ribbon whose quotient leaves the 64-bit range is one no line reaches
// (it was read as a negative one, and nothing fitted).
TEST(Doc, RibbonBeyondTheIntegerRange) {
  // "a b" needs 3 columns. The quotients in the table leave the ribbon without effect, so the rows
  // of width 3 and more fit and the row of width 2 breaks.
  const Doc ab = D::sep({t("a"), t("b")});
  const struct {
    std::int64_t width;
    double ribbons;
    const char* expected;
  } cases[] = {
      {INT64_MAX, 1.0, "a b"}, {INT64_MAX, 0.5, "a b"}, {100, 1e-300, "a b"},
      {100, 5e-324, "a b"},    {3, 1e-300, "a b"},      {2, 1e-300, "a\nb"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(D::render(ab, D::Style{c.width, c.ribbons}), c.expected) << c.width << " / " << c.ribbons;
}

// Nests and given widths are bounded, so that the column sums cannot
// overflow; within the bounds they add up as always.
TEST(Doc, NestsAndWidthsBeyondTheBoundThrow) {
  const std::int64_t m = D::kMaxColumns;
  const struct {
    const char* what;
    // The document is built inside a function because the error is thrown on construction, and it
    // must happen within the try block below.
    std::function<Doc()> make;
    const char* error;
  } refused[] = {
      {"nest above", [&] { return D::nest(m + 1, t("x")); }, D::kNestTooWide},
      {"nest below", [&] { return D::nest(INT64_MIN, t("x")); }, D::kNestTooWide},
      {"hang", [&] { return D::hang(t("x"), INT64_MAX, t("y")); }, D::kNestTooWide},
      {"width above", [&] { return D::sizedText(INT64_MAX, "x"); }, D::kSizedTextTooWide},
      {"width below", [&] { return D::sizedText(-m - 1, "x"); }, D::kSizedTextTooWide},
  };
  for (const auto& c : refused) {
    try {
      c.make();
      // Reached only when make returned normally; without it a missing error would pass unnoticed.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const platform::Error& e) {
      EXPECT_STREQ(e.what(), c.error) << c.what;
    }
  }
  Doc d = t("x");
  // 500 nests of -m and 500 of m cancel out, so only the nest of 7 counts: x stands at column 7,
  // four blanks after abc.
  for (int i = 0; i < 1000; ++i) d = D::nest(i % 2 ? m : -m, d);
  EXPECT_EQ(D::render(D::above(t("abc"), D::nest(7, d))), "abc    x");
  d = t("x");
  // The offsets add up to -1000 * m. That is left of the end of a, so x goes to the next line and
  // is written from column 0.
  for (int i = 0; i < 1000; ++i) d = D::nest(-m, d);
  EXPECT_EQ(D::render(D::above(t("a"), d)), "a\nx");
  // The given width counts, not the characters: at -m columns abc leaves room for d on a line of
  // 3, while at m columns the one-line form overflows the default style.
  EXPECT_EQ(D::render(D::sep({D::sizedText(-m, "abc"), t("d")}), D::Style{3, 1.0}), "abc d");
  EXPECT_EQ(D::render(D::sep({D::sizedText(m, "abc"), t("d")})), "abc\nd");
}

// At width 8 the first three words fill the line exactly. In the beside case the fill starts at
// column 2, so "x aa bb" takes all 7 columns and later lines return to column 2. After an item of
// two lines the next goes below, even where it would fit.
TEST(Doc, Fill) {
  Doc f = D::fsep({t("aa"), t("bb"), t("cc"), t("dd"), t("ee")});
  check({
      {"all on one line", f, 14, "aa bb cc dd ee"},
      {"fills", f, 8, "aa bb cc\ndd ee"},
      {"the rest starts at the fill's column", D::beside(t("x "), f), 7, "x aa bb\n  cc dd\n  ee"},
      {"fcat", D::fcat({t("aa"), t("bb"), t("cc")}), 4, "aabb\ncc"},
      {"a multi-line item puts the rest below",
       D::fsep({D::above(t("a"), t("b")), t("c"), t("d")}), 10, "a\nb\nc d"},
      {"a later item that cannot be one line breaks", D::fsep({t("a"), D::above(t("b"), t("c"))}), 10, "a\nb\nc"},
  });
}

// A negative numerator is put in parentheses while a negative int stands bare, and the integer row
// goes beyond 64 bits.
TEST(Doc, NumbersAndWrappers) {
  check({
      {"int", D::int_(-12), 10, "-12"},
      {"integer", D::integer(platform::Integer::pow(10, 20)), 30, "100000000000000000000"},
      {"rational", D::rational(platform::Rational(-3, 4)), 10, "(-3) % 4"},
      {"double", D::double_(0.1), 10, "0.1"},
      {"float", D::float_(1.0e7f), 10, "1.0e7"},
      {"quotes", D::quotes(t("a")), 10, "'a'"},
      {"doubleQuotes", D::doubleQuotes(t("a")), 10, "\"a\""},
      {"brackets, braces", D::beside(D::brackets(t("a")), D::braces(D::empty())), 10, "[a]{}"},
  });
}

using suite_test::onSmallStack;

// Documents 10000 levels deep, nested on the left, on the right and on both sides, where recursion
// per level would use much stack.
TEST(Doc, DeepDocumentsOnASmallStack) {
  onSmallStack([] {
    const int depth = 10000;
    Doc left = t("x"), right = t("x"), nested = t("x");
    for (int i = 0; i < depth; ++i) {
      left = D::sep({left, t("y")});
      right = D::sep({t("y"), right});
      nested = D::besideSpace(t("("), D::beside(nested, t(")")));
    }
    std::string l = D::render(left, D::Style{80, 1.0});
    // There are depth + 1 letters with depth separators between them. Blank or line break, a
    // separator is one character, and no line is indented, so the size does not depend on the
    // layout chosen.
    EXPECT_EQ(l.size(), 2u * depth + 1);
    std::string r = D::render(right, D::Style{80, 1.0});
    EXPECT_EQ(r.size(), 2u * depth + 1);
    // Each level adds "(", a blank and ")", three characters around the single x.
    EXPECT_EQ(D::render(nested).size(), 3u * depth + 1);
  });
}

// Each level offers a choice, so trying all resolutions could take about 2^40 steps. The innermost
// levels share a line: leaf takes 4 columns and each level 4 more, so six levels make 28 of 30 and
// a seventh would not fit.
TEST(Doc, FortyNestedSepsRenderAtOnce) {
  Doc d = t("leaf");
  for (int i = 0; i < 40; ++i) d = D::sep({t("a"), d, t("b")});
  std::string out = D::render(d, D::Style{30, 1.0});
  EXPECT_EQ(out.substr(0, 2), "a\n");
  EXPECT_NE(out.find("a a a leaf b b b"), std::string::npos);
}

}  // namespace

}  // namespace doc_test
