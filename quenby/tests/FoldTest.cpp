// Folds over the characters of a short text and the transformations that
// build new texts from them.
#include <Data/Text/Short/Internal.hpp>

#include <gtest/gtest.h>

#include <string>

namespace fold_test {

namespace {

namespace Q = Data::Text::Short::Internal;
using Q::ShortText;

// Checks the folds and the filter, intersperse and reverse transformations on characters of
// different encoded widths. T builds a text, bytes measures its encoded size, and same tells
// whether two texts share one array. The fold tests use functions whose result reveals grouping,
// number of calls or failure; the transform tests compare content and size, and also expect the
// argument's own array where nothing changes.
ShortText T(std::u32string_view s) { return Q::fromString(s); }
std::int64_t bytes(const ShortText& t) { return Q::toShortByteString(t).length(); }
bool same(const ShortText& a, const ShortText& b) { return sameArray(a.bytes(), b.bytes()); }

// The four characters take 1, 2, 3 and 4 bytes, ten in all, so a walk that steps by a wrong width
// shows up.
const std::u32string mixed = U"a\u00E9\u20AC\U0001F600";

TEST(Fold, OrderAndEmptyTexts) {
  // The accumulator shows the grouping: left folds nest to the left.
  // Written with reserve and appends: the temporaries of chained + trip a
  // false bounds warning of the compiler.
  auto wrap = [](char32_t a, const std::u32string& mid, char32_t b) {
    std::u32string r;
    r.reserve(mid.size() + 3);
    r.push_back(U'(');
    // A zero character stands for no character on that side; left and right use it to add theirs
    // on one side only.
    if (a) r.push_back(a);
    r.append(mid);
    if (b) r.push_back(b);
    r.push_back(U')');
    return r;
  };
  auto left = [&](const std::u32string& acc, char32_t c) { return wrap(0, acc, c); };
  auto right = [&](char32_t c, const std::u32string& acc) { return wrap(c, acc, 0); };
  // The steps are (za), then ((za)b), then the whole, so the accumulator is the inner part each
  // time.
  EXPECT_EQ(Q::foldl(left, std::u32string(U"z"), T(U"ab\u00E9")), U"(((za)b)\u00E9)");
  EXPECT_EQ(Q::foldl_(left, std::u32string(U"z"), T(U"ab\u00E9")), U"(((za)b)\u00E9)");
  EXPECT_EQ(Q::foldr(right, std::u32string(U"z"), T(U"ab\u00E9")), U"(a(b(\u00E9z)))");
  for (const ShortText& e : {ShortText()}) {
    EXPECT_EQ(Q::foldl(left, std::u32string(U"z"), e), U"z");
    EXPECT_EQ(Q::foldl_(left, std::u32string(U"z"), e), U"z");
    EXPECT_EQ(Q::foldr(right, std::u32string(U"z"), e), U"z");
  }
  auto maxc = [](char32_t a, char32_t b) { return a > b ? a : b; };
  // Subtraction depends on grouping, unlike maxc, so it can tell a left fold from a right one.
  auto sub = [](char32_t a, char32_t b) { return char32_t(a - b + 0x100); };
  const ShortText t = T(mixed);
  EXPECT_EQ(Q::foldl1(maxc, t), U'\U0001F600');
  EXPECT_EQ(Q::foldl1_(maxc, t), U'\U0001F600');
  EXPECT_EQ(Q::foldr1(maxc, t), U'\U0001F600');
  // ((a - b) - c) against a - (b - c), on three characters.
  EXPECT_EQ(Q::foldl1(sub, T(U"\u0300ba")), char32_t(0x300 - 'b' + 0x100 - 'a' + 0x100));
  EXPECT_EQ(Q::foldr1(sub, T(U"\u0300ba")), char32_t(0x300 - ('b' - 'a' + 0x100) + 0x100));
}

TEST(Fold, OneCharacterNeedsNoCall) {
  // A single character is already the result, so a call would surface here as an exception.
  auto never = [](char32_t, char32_t) -> char32_t { throw std::runtime_error("called"); };
  EXPECT_EQ(Q::foldl1(never, T(U"\u20AC")), U'\u20AC');
  EXPECT_EQ(Q::foldl1_(never, T(U"\u20AC")), U'\u20AC');
  EXPECT_EQ(Q::foldr1(never, T(U"\u20AC")), U'\u20AC');
}

TEST(Fold, EmptyTextFailuresAndPropagation) {
  struct Case {
    char32_t (*run)(const ShortText&);
    const char* text;
    int line;
  };
  // The lambdas capture nothing and so convert to plain function pointers, which lets one table
  // drive three folds. foldl1_ reports itself under the name foldl1.
  const Case cases[] = {
      {[](const ShortText& t) { return Q::foldl1([](char32_t a, char32_t) { return a; }, t); }, "foldl1: empty ShortText", 572},
      {[](const ShortText& t) { return Q::foldl1_([](char32_t a, char32_t) { return a; }, t); }, "foldl1: empty ShortText", 600},
      {[](const ShortText& t) { return Q::foldr1([](char32_t a, char32_t) { return a; }, t); }, "foldr1: empty ShortText", 647},
  };
  for (const Case& c : cases) {
    try {
      c.run(ShortText());
      // Reached only when the fold returned instead of throwing.
      ADD_FAILURE() << c.text;
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), c.text);
      ASSERT_TRUE(e.callSite());
      EXPECT_EQ(e.callSite()->function, "error");
      EXPECT_EQ(e.callSite()->line, c.line);
      EXPECT_EQ(e.callSite()->column, 18);
      EXPECT_EQ(e.callSite()->endColumn, 23);
    }
  }
  // The fold function's own failure propagates unchanged, wherever it stands.
  auto failOnB = [](int n, char32_t c) {
    if (c == U'b') throw std::runtime_error("b");
    return n + 1;
  };
  EXPECT_THROW(Q::foldl_(failOnB, 0, T(U"abc")), std::runtime_error);
  // The count is 3, not 4: the two bytes of the last character make one call.
  EXPECT_EQ(Q::foldl_(failOnB, 0, T(U"ac\u00E9")), 3);
}

TEST(Transform, Filter) {
  const ShortText t = T(U"ab\u00E9c");
  auto ascii = [](char32_t c) { return c < 0x80; };
  // With nothing rejected the argument's array is returned, not an equal copy.
  EXPECT_TRUE(same(Q::filter([](char32_t) { return true; }, t), t));
  EXPECT_TRUE(Q::null(Q::filter([](char32_t) { return false; }, t)));
  EXPECT_TRUE(Q::null(Q::filter(ascii, ShortText())));
  const ShortText kept = Q::filter(ascii, t);
  EXPECT_EQ(kept, T(U"abc"));
  // The result must be cut to the three bytes kept out of five.
  EXPECT_EQ(bytes(kept), 3);
  EXPECT_EQ(Q::filter(ascii, T(U"ab\u00E9\u20AC")), T(U"ab"));        // an accepted prefix only
  EXPECT_EQ(Q::filter(ascii, T(U"\u00E9a\u20ACb\U0001F600")), T(U"ab"));  // nothing accepted first
  // Each character is tested in order; the first rejected and the next
  // accepted ones twice (the scan that finds them, then the copy).
  std::u32string seen;
  Q::filter([&](char32_t c) { seen += c; return c != U'x'; }, T(U"axxbc"));
  EXPECT_EQ(seen, U"axxxbbc");
}

TEST(Transform, Intersperse) {
  const ShortText one = T(U"\u00E9");
  // One character has no gap to fill, so the argument itself comes back.
  EXPECT_TRUE(same(Q::intersperse(U',', one), one));
  EXPECT_TRUE(Q::null(Q::intersperse(U',', ShortText())));
  const ShortText abc = Q::intersperse(U',', T(U"abc"));
  EXPECT_EQ(abc, T(U"a,b,c"));
  // Three characters take two separators: 3 + 2 bytes.
  EXPECT_EQ(bytes(abc), 5);
  EXPECT_EQ(Q::intersperse(char32_t(0xD800), T(U"ab")), T(U"a\uFFFDb"));
  // The separator is replaced before it is measured: 1 + 3 + 1 bytes.
  EXPECT_EQ(bytes(Q::intersperse(char32_t(0xD800), T(U"ab"))), 5);
  // Of the two equal characters at the end, the first is the separator and the second the text's
  // own.
  EXPECT_EQ(Q::intersperse(U'\U0001F600', T(mixed)),
            T(U"a\U0001F600\u00E9\U0001F600\u20AC\U0001F600\U0001F600"));
}

TEST(Transform, Reverse) {
  const ShortText t = T(mixed);
  const ShortText r = Q::reverse(t);
  EXPECT_EQ(r, T(U"\U0001F600\u20AC\u00E9a"));
  EXPECT_EQ(bytes(r), bytes(t));
  // Characters move as whole sequences; reversing single bytes would put continuation bytes before
  // their leads.
  EXPECT_TRUE(Q::isValidUtf8(r));
  EXPECT_EQ(Q::reverse(r), t);
  const ShortText one = T(U"\U0001F600");
  EXPECT_TRUE(same(Q::reverse(one), one));
  EXPECT_TRUE(Q::null(Q::reverse(ShortText())));
}

}  // namespace

}  // namespace fold_test
