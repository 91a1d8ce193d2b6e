// The public compositions and the partial accessors.
#include <Data/Text/Short/Package.hpp>
#include <Data/Text/Short/Partial.hpp>
#include <Data/Text/Short/Unsafe.hpp>

#include <gtest/gtest.h>

#include <string>

namespace public_test {

namespace {

namespace T = Data::Text::Short;
namespace P = Data::Text::Short::Partial;
using T::ShortText;

// True when both texts sit on one array, a stricter test than ==, so it tells a handed-back input
// from an equal copy.
bool same(const ShortText& a, const ShortText& b) { return sameArray(a.bytes(), b.bytes()); }

TEST(Public, CountedOperations) {
  const ShortText abc = T::pack(U"abc");
  struct Case {
    std::int64_t n;
    std::u32string take, drop, takeEnd, dropEnd;
  };
  // For 2, take and drop cut "abc" into "ab" and "c", while dropEnd and takeEnd cut it into "a"
  // and "bc". A count below zero acts as 0 and one past the length as the whole text.
  const Case cases[] = {
      {-1, U"", U"abc", U"", U"abc"}, {0, U"", U"abc", U"", U"abc"}, {2, U"ab", U"c", U"bc", U"a"},
      {3, U"abc", U"", U"abc", U""},  {4, U"abc", U"", U"abc", U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(T::unpack(T::take(c.n, abc)), c.take) << c.n;
    EXPECT_EQ(T::unpack(T::drop(c.n, abc)), c.drop) << c.n;
    EXPECT_EQ(T::unpack(T::takeEnd(c.n, abc)), c.takeEnd) << c.n;
    EXPECT_EQ(T::unpack(T::dropEnd(c.n, abc)), c.dropEnd) << c.n;
  }
  EXPECT_TRUE(same(T::take(3, abc), abc));
  EXPECT_TRUE(same(T::drop(0, abc), abc));
  // The count is in characters, not bytes: taking one character here yields two bytes, the UTF-8
  // size of U+00E9.
  const ShortText e = T::take(1, T::pack(U"\u00E9t\u00E9"));
  EXPECT_EQ(T::unpack(e), U"\u00E9");
  EXPECT_EQ(T::toShortByteString(e).length(), 2);
}

TEST(Public, PredicateOperations) {
  const ShortText t = T::pack(U"a/b/c");
  auto slash = [](char32_t c) { return c == U'/'; };
  auto none = [](char32_t c) { return c == U'#'; };
  auto every = [](char32_t) { return true; };
  // break_ cuts before the first match and breakEnd after the last one, so the slash opens the
  // second half in one case and closes the first half in the other.
  EXPECT_EQ(T::break_(slash, t), std::make_pair(T::pack(U"a"), T::pack(U"/b/c")));
  EXPECT_EQ(T::breakEnd(slash, t), std::make_pair(T::pack(U"a/b/"), T::pack(U"c")));
  // With no match, break_ leaves the whole text in the first half, but breakEnd leaves it in the
  // second.
  EXPECT_EQ(T::break_(none, t), std::make_pair(t, ShortText()));
  EXPECT_EQ(T::breakEnd(none, t), std::make_pair(ShortText(), t));
  EXPECT_TRUE(same(T::takeWhile(every, t), t));
  EXPECT_TRUE(T::null(T::dropWhile(every, t)));
  EXPECT_TRUE(same(T::takeWhileEnd(every, t), t));
  EXPECT_TRUE(T::null(T::dropWhileEnd(every, t)));
  EXPECT_EQ(T::takeWhile([](char32_t c) { return c != U'/'; }, t), T::pack(U"a"));
  EXPECT_EQ(T::dropWhileEnd([](char32_t c) { return c != U'/'; }, t), T::pack(U"a/b/"));
  EXPECT_FALSE(T::any(every, ShortText()));
  EXPECT_TRUE(T::any(slash, t));
  std::u32string seen;
  // Records what the predicate is shown: "a" is refused, "/" is accepted, and the search must end
  // there without visiting "b".
  T::any([&](char32_t c) { seen += c; return c == U'/'; }, t);
  EXPECT_EQ(seen, U"a/");
}

TEST(Public, JoiningAndIndexing) {
  const ShortText t = T::pack(U"x\u00E9");
  EXPECT_TRUE(same(T::append(ShortText(), t), t));
  EXPECT_EQ(T::append(t, t), T::pack(U"x\u00E9x\u00E9"));
  EXPECT_TRUE(T::null(T::concat({})));
  EXPECT_EQ(T::concat({t, ShortText(), t}), T::pack(U"x\u00E9x\u00E9"));
  EXPECT_EQ(T::atMaybe(t, 1), U'\u00E9');
  EXPECT_FALSE(T::atMaybe(t, -1));
  // The text is three bytes long but has two characters, so index 2 is already out of range.
  EXPECT_FALSE(T::atMaybe(t, 2));
  // 0xDABC is a surrogate, which UTF-8 cannot encode, so pack puts U+FFFD in its place. The cast
  // is needed because a literal may not spell a surrogate with an escape.
  EXPECT_EQ(T::pack(std::u32string(1, char32_t(0xDABC))), T::pack(U"\uFFFD"));
  // C0 80 is an overlong encoding that UTF-8 forbids. The unchecked constructor keeps both bytes,
  // which gives isValidUtf8 something to refuse.
  const ShortText raw = Data::Text::Short::Unsafe::fromByteStringUnsafe(platform::ByteString::pack("\xC0\x80"));
  EXPECT_FALSE(T::isValidUtf8(raw));
  EXPECT_EQ(T::toShortByteString(raw).length(), 2);
}

TEST(Partial, AccessorsAndTheirFailures) {
  const ShortText one = T::pack(U"\u20AC");
  EXPECT_EQ(P::head(one), U'\u20AC');
  EXPECT_EQ(P::last(one), U'\u20AC');
  EXPECT_TRUE(T::null(P::tail(one)));
  EXPECT_TRUE(T::null(P::init(one)));
  const ShortText t = T::pack(U"ab\u00E9");
  EXPECT_EQ(P::head(t), U'a');
  EXPECT_EQ(P::last(t), U'\u00E9');
  EXPECT_EQ(P::tail(t), T::pack(U"b\u00E9"));
  EXPECT_EQ(P::init(t), T::pack(U"ab"));
  EXPECT_EQ(P::index(t, 2), U'\u00E9');

  struct Case {
    void (*run)();
    const char* text;
    int line, column, endColumn;
  };
  // The positions are pinned to the reported call site, and each end column is the start plus 5,
  // the length of "error". For "ab" the valid indexes are 0 and 1, so -1 and 2 are the nearest
  // misses on either side.
  const Case cases[] = {
      {[] { P::head(ShortText()); }, "head: empty ShortText", 45, 15, 20},
      {[] { P::tail(ShortText()); }, "tail: empty ShortText", 57, 15, 20},
      {[] { P::init(ShortText()); }, "init: empty ShortText", 69, 15, 20},
      {[] { P::last(ShortText()); }, "last: empty ShortText", 82, 15, 20},
      {[] { P::index(T::pack(U"ab"), -1); }, "index: not within ShortText", 96, 27, 32},
      {[] { P::index(T::pack(U"ab"), 2); }, "index: not within ShortText", 96, 27, 32},
  };
  for (const Case& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.text;
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), c.text);
      // An ASSERT, because the call site is dereferenced next and a failure has to leave the test
      // first.
      ASSERT_EQ(e.callStack().entries().size(), 1u);
      const platform::CallSite& s = *e.callSite();
      EXPECT_EQ(s, platform::CallSite("error", Data::Text::Short::Internal::packageId(), "Data.Text.Short.Partial",
                                      "src/Data/Text/Short/Partial", c.line, c.column, c.line, c.endColumn));
    }
  }
}

}  // namespace

}  // namespace public_test
