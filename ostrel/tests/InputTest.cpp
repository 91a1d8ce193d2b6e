/*
 * Checks that position tests such as beginning of line or edge of word, and character-by-character
 * reading, give the same results whichever string type holds the input. The assertion tests pass a
 * position as an index, the character before it and the rest after it, and everyKind repeats one
 * question over six plain inputs and the six cursors built on them. The reading tests walk inputs
 * to the end through drain, for cursors, or unconsAll, for plain values, and compare the text
 * gathered. The others pin down how often input is looked at, when lazy chunks run, and that rests
 * share storage.
 */
#include <Text/Regex/ZOVI/RirIZO/Input.hpp>
#include <Text/Regex/ZOVI/RirIZO/MakeTest.hpp>
#include <Text/Regex/ZOVI/RirIZO/Uncons.hpp>

#include <gtest/gtest.h>

#include "Inputs.hpp"

#include <string>
#include <vector>

namespace input_test {

namespace {

using namespace Text::Regex::ZOVI::RirIZO;
using Text::Regex::ZOVI::Common::WhichTest;
using MakeTest::test_common;
using MakeTest::test_multiline;
using MakeTest::test_singleline;
using platform::ByteString;
using platform::LazyByteString;

using ostrel_test::bytesOf;
using ostrel_test::chunkedOf;
using ostrel_test::lazyTextOf;
using ostrel_test::seqOf;

// The answer of one test on every input kind and every cursor; all must agree.
template <class F>
std::vector<bool> everyKind(const std::u32string& rest, F&& test) {
  // Six plain inputs come first, then a cursor over each in the same order, so result i and result
  // i + 6 belong to the same kind. The argument type differs from call to call, so test has to be
  // a generic callable.
  return {test(std::u32string_view(rest)),
          test(seqOf(rest)),
          test(bytesOf(rest)),
          test(chunkedOf(rest)),
          test(platform::Text::pack(rest)),
          test(lazyTextOf(rest)),
          test(Input::StringCursor(rest)),
          test(Input::SeqCursor(seqOf(rest))),
          test(Input::BytesCursor(bytesOf(rest))),
          test(Input::LazyBytesCursor(chunkedOf(rest))),
          test(Input::TextCursor(platform::Text::pack(rest))),
          test(Input::LazyTextCursor(lazyTextOf(rest)))};
}

// One position and its expected answers: previous is the character before it, rest is what
// follows, and single and multi are the results for test_singleline and test_multiline.
struct AssertCase {
  const char* what;
  std::u32string rest;
  std::int64_t index;
  char32_t previous;
  WhichTest test;
  bool single, multi;
};

TEST(AssertionTests, AnswerAlikeOnEveryInputKindInBothModes) {
  using enum WhichTest;
  // The modes part on line tests. For Test_BOL at index 0 after x, single-line mode goes by the
  // index and says true, while multi-line mode wants a newline before and says false; at index 3
  // after a newline the answers swap.
  const std::vector<AssertCase> cases = {
      {"start of empty input", U"", 0, U'\n', Test_BOL, true, true},
      {"start of empty input", U"", 0, U'\n', Test_EOL, true, true},
      {"start of empty input", U"", 0, U'\n', Test_BOB, true, true},
      {"start of empty input", U"", 0, U'\n', Test_EOB, true, true},
      {"start of empty input", U"", 0, U'\n', Test_NotEdgeWord, true, true},
      {"start of empty input", U"", 0, U'\n', Test_BOW, false, false},
      {"start of empty input", U"", 0, U'\n', Test_EOW, false, false},
      {"start of empty input", U"", 0, U'\n', Test_EdgeWord, false, false},
      {"start of ab", U"ab", 0, U'\n', Test_BOW, true, true},
      {"start of ab", U"ab", 0, U'\n', Test_EdgeWord, true, true},
      {"start of ab", U"ab", 0, U'\n', Test_EOW, false, false},
      {"start of ab", U"ab", 0, U'\n', Test_EOL, false, false},
      {"start of ab", U"ab", 0, U'\n', Test_EOB, false, false},
      {"offset 0 after a non-newline", U"ab", 0, U'x', Test_BOL, true, false},
      {"after a newline at 3", U"cd", 3, U'\n', Test_BOL, false, true},
      {"after a newline at 3", U"cd", 3, U'\n', Test_BOB, false, false},
      {"before a newline and more", U"\nx", 1, U'a', Test_EOL, false, true},
      {"before a newline and more", U"\nx", 1, U'a', Test_EOB, false, false},
      {"after a at the end", U"", 1, U'a', Test_EOW, true, true},
      {"after a at the end", U"", 1, U'a', Test_EdgeWord, true, true},
      {"after a at the end", U"", 1, U'a', Test_NotEdgeWord, false, false},
      {"after a at the end", U"", 1, U'a', Test_BOW, false, false},
      {"between two spaces", U" ", 1, U' ', Test_NotEdgeWord, true, true},
      {"between two words", U"b", 1, U'a', Test_NotEdgeWord, true, true},
      {"before code 233 after a space", U"\u00e9", 1, U' ', Test_BOW, false, false},
      {"after code 233 before a word", U"a", 1, U'\u00e9', Test_BOW, true, true},
      {"underscore is a word character", U" ", 1, U'_', Test_EOW, true, true},
  };
  for (const AssertCase& c : cases) {
    // Several rows share the same description, so the test number is needed to tell which one
    // failed.
    SCOPED_TRACE(std::string(c.what) + ", test " + std::to_string(static_cast<int>(c.test)));
    auto single = everyKind(c.rest, [&](const auto& r) { return test_singleline(c.test, c.index, c.previous, r); });
    auto multi = everyKind(c.rest, [&](const auto& r) { return test_multiline(c.test, c.index, c.previous, r); });
    // The expected vector takes its length from the result, so a kind added to everyKind is
    // checked without a change here.
    EXPECT_EQ(single, std::vector<bool>(single.size(), c.single));
    EXPECT_EQ(multi, std::vector<bool>(multi.size(), c.multi));
    // modeTest has to hand back the function that fits its flag: true must answer like the multi
    // column and false like the single one. Both are checked at once, so each kind yields one
    // bool.
    auto picked = everyKind(c.rest, [&](const auto& r) {
      using S = std::decay_t<decltype(r)>;
      return MakeTest::modeTest<S>(true)(c.test, c.index, c.previous, r) == c.multi &&
             MakeTest::modeTest<S>(false)(c.test, c.index, c.previous, r) == c.single;
    });
    EXPECT_EQ(picked, std::vector<bool>(picked.size(), true));
  }
}

TEST(AssertionTests, WordCharactersAreExactlyTheSixtyThreeAsciiOnes) {
  const std::u32string word = U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
  int count = 0;
  for (char32_t c = 0; c < 0x3000; ++c) {
    // The literal's terminator is not part of word, so code 0 is expected to be a non-word
    // character.
    const bool expected = word.find(c) != std::u32string::npos;
    EXPECT_EQ(MakeTest::isWord(c), expected) << static_cast<std::uint32_t>(c);
    count += MakeTest::isWord(c);
  }
  // Guards the table itself: 10 digits, 26 + 26 letters and the underscore make 63. A character
  // missing from both word and isWord would pass the loop and show up only here.
  EXPECT_EQ(count, 63);
  // Values beyond the loop's range: the highest Unicode code point and the largest 32-bit value,
  // which is no code point at all.
  EXPECT_FALSE(MakeTest::isWord(0x10FFFF));
  EXPECT_FALSE(MakeTest::isWord(0xFFFFFFFF));
}

TEST(AssertionTests, LineKindsInTheCommonTestRaiseTheUndefinedFailure) {
  // Each kind is paired with the source line its error must report, so the two cases cannot be
  // mistaken for one another.
  for (auto [test, line] : {std::pair{WhichTest::Test_BOL, 41}, std::pair{WhichTest::Test_EOL, 42}}) {
    try {
      test_common(test, 0, U'\n', std::u32string_view(U"a"));
      ADD_FAILURE() << "no error";
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), "Prelude.undefined");
      // Must stop the test when absent, because the lines below dereference the call site.
      ASSERT_TRUE(e.callSite());
      EXPECT_EQ(e.callSite()->function, "undefined");
      EXPECT_EQ(e.callSite()->module, "Text.Regex.ZOVI.RirIZO.MakeTest");
      EXPECT_EQ(e.callSite()->file, "lib/Text/Regex/ZOVI/RirIZO/MakeTest");
      EXPECT_EQ(e.callSite()->line, line);
      EXPECT_EQ(e.callSite()->column, 30);
      EXPECT_EQ(e.callSite()->endLine, line);
      // Columns 30 to 39 span the nine letters of "undefined", with the end column exclusive.
      EXPECT_EQ(e.callSite()->endColumn, 39);
    }
  }
}

// A rest that counts how often a test looks at it.
struct CountingRest {
  std::optional<char32_t> next;
  // Points at the caller's counter, so a const peek can count and copies of the rest add to the
  // same total. The counter must outlive them.
  int* peeks;
  std::optional<char32_t> peek() const {
    ++*peeks;
    return next;
  }
};

TEST(AssertionTests, TestsPeekOnlyWhenThePreviousCharacterLeavesTheAnswerOpen) {
  using enum WhichTest;
  struct Case {
    WhichTest test;
    char32_t previous;
    bool multiline;
    int peeks;
  };
  // After the word character a, a word cannot begin, so Test_BOW needs no look; after a space the
  // answer hangs on the next character, so it takes one. Test_EOW is the mirror image, and
  // Test_EdgeWord still needs the next character after a. The counts are exact, so a second peek
  // would fail too.
  const std::vector<Case> cases = {
      {Test_BOW, U'a', false, 0}, {Test_BOW, U' ', false, 1}, {Test_EOW, U' ', false, 0},
      {Test_EOW, U'a', false, 1}, {Test_BOB, U'a', false, 0}, {Test_BOL, U'a', false, 0},
      {Test_BOL, U'a', true, 0},  {Test_EdgeWord, U'a', false, 1}, {Test_EOL, U'a', true, 1},
  };
  for (const Case& c : cases) {
    int peeks = 0;
    CountingRest r{U'b', &peeks};
    if (c.multiline)
      (void)test_multiline(c.test, 4, c.previous, r);
    else
      (void)test_singleline(c.test, 4, c.previous, r);
    EXPECT_EQ(peeks, c.peeks) << static_cast<int>(c.test) << " after " << static_cast<std::uint32_t>(c.previous);
  }
}

// ---- reading ------------------------------------------------------------------------

template <class C>
std::u32string drain(C c) {
  std::u32string out;
  while (true) {
    // exhausted and peek are asked before step because step moves the cursor. The three must agree
    // at each position, the end included.
    const bool end = c.exhausted();
    const std::optional<char32_t> p = c.peek();
    EXPECT_EQ(end, !p);
    const std::optional<char32_t> s = c.step();
    EXPECT_EQ(p, s);
    if (!s) break;
    out += *s;
  }
  EXPECT_FALSE(c.step());  // stays at the end
  return out;
}

// Takes its input by value and replaces it with the returned rest each round, so the caller's copy
// stays at the start.
template <class S>
std::u32string unconsAll(S s) {
  std::u32string out;
  while (auto u = Uncons::uncons(s)) {
    out += u->first;
    s = std::move(u->second);
  }
  return out;
}

TEST(Reading, EveryKindStepsThroughTheSameCharacters) {
  // The explicit length 6 keeps the embedded null and the z after it; without it the string would
  // end after four characters. No code exceeds 255, so each one fits in a byte.
  for (const std::u32string& s : {std::u32string(), std::u32string(U"abc"), std::u32string(U"a\u00e9\n\u00ff\0z", 6)}) {
    EXPECT_EQ(drain(Input::StringCursor(s)), s);
    EXPECT_EQ(drain(Input::SeqCursor(seqOf(s))), s);
    EXPECT_EQ(drain(Input::BytesCursor(bytesOf(s))), s);
    EXPECT_EQ(drain(Input::LazyBytesCursor(chunkedOf(s))), s);
    EXPECT_EQ(drain(Input::LazyBytesCursor(LazyByteString::fromStrict(bytesOf(s)))), s);
    EXPECT_EQ(drain(Input::TextCursor(platform::Text::pack(s))), s);
    EXPECT_EQ(drain(Input::LazyTextCursor(lazyTextOf(s))), s);
    EXPECT_EQ(unconsAll(std::u32string_view(s)), s);
    EXPECT_EQ(unconsAll(seqOf(s)), s);
    EXPECT_EQ(unconsAll(bytesOf(s)), s);
    EXPECT_EQ(unconsAll(chunkedOf(s)), s);
    EXPECT_EQ(unconsAll(platform::Text::pack(s)), s);
    EXPECT_EQ(unconsAll(lazyTextOf(s)), s);
  }
}

TEST(Reading, ChunksAStepLikeTheWholeString) {
  const LazyByteString chunks = LazyByteString::fromChunks({ByteString::pack("a"), ByteString::pack("bc")});
  Input::LazyBytesCursor c(chunks);
  Input::BytesCursor whole(ByteString::pack("abc"));
  // Three characters but four rounds: the last compares both cursors at the end, where peek and
  // step have nothing to give. The rests must compare equal by content although their chunks are
  // divided differently.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c.peek(), whole.peek());
    EXPECT_EQ(c.rest(), LazyByteString::fromStrict(whole.rest()));
    EXPECT_EQ(c.step(), whole.step());
  }
  // A copy of a cursor walks on independently.
  Input::LazyBytesCursor d(chunks);
  // Leaves d exactly at the boundary between the two chunks, so the copy is taken there.
  d.step();
  Input::LazyBytesCursor e = d;
  EXPECT_EQ(d.step(), U'b');
  EXPECT_EQ(e.step(), U'b');
}

TEST(Reading, UnconsOfOneByteChunksAndStrings) {
  const LazyByteString l = LazyByteString::fromChunks({ByteString::pack("\xe9"), ByteString::pack("xy")});
  auto u = Uncons::uncons(l);
  ASSERT_TRUE(u);
  // The byte must be widened as unsigned; sign extension would turn 0xe9 into a huge value instead
  // of 233.
  EXPECT_EQ(u->first, char32_t{233});
  EXPECT_EQ(u->second, LazyByteString::fromStrict(ByteString::pack("xy")));
  auto s = Uncons::uncons(ByteString::pack("q"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->first, U'q');
  EXPECT_TRUE(s->second.null());
  EXPECT_FALSE(Uncons::uncons(ByteString()));
  EXPECT_FALSE(Uncons::uncons(LazyByteString()));
}

TEST(Reading, ALazyChunkIsPulledOnlyWhenItsFirstByteIsNeeded) {
  int pulls = 0;
  // The deferred tail counts its runs through a reference to pulls, which therefore has to outlive
  // source.
  const LazyByteString source = LazyByteString::chunk(ByteString::pack("a"), LazyByteString::defer([&pulls] {
                                                        ++pulls;
                                                        return LazyByteString::fromStrict(ByteString::pack("bc"));
                                                      }));
  Input::LazyBytesCursor c(source);
  EXPECT_EQ(c.peek(), U'a');
  EXPECT_EQ(c.step(), U'a');  // the last byte of the first chunk
  EXPECT_EQ(pulls, 0);
  Input::LazyBytesCursor saved = c;  // copying does not pull either
  (void)c.rest();
  EXPECT_EQ(pulls, 0);
  EXPECT_EQ(c.peek(), U'b');
  EXPECT_EQ(pulls, 1);
  EXPECT_EQ(saved.step(), U'b');
  EXPECT_EQ(c.step(), U'b');
  EXPECT_EQ(pulls, 1);  // the chunk is run once and shared

  // The same through uncons: the rest after the last byte of a chunk is the
  // following chunks, not yet run.
  int unconsPulls = 0;
  // The deferred tail turns out empty, so uncons can only report the end after running it, which
  // is why the count reaches 1 although no character follows.
  const LazyByteString other = LazyByteString::chunk(ByteString::pack("a"), LazyByteString::defer([&unconsPulls] {
                                                       ++unconsPulls;
                                                       return LazyByteString();
                                                     }));
  auto u = Uncons::uncons(other);
  ASSERT_TRUE(u);
  EXPECT_EQ(unconsPulls, 0);
  EXPECT_FALSE(Uncons::uncons(u->second));
  EXPECT_EQ(unconsPulls, 1);
}

// An input of the caller's own, read through its member uncons().
struct Countdown {
  // Yields the digits from n down to 1, then ends, so 3 reads as "321". Keep n between 0 and 9:
  // larger values leave the digits, and a negative one never meets the stop at 0.
  int n;
  Uncons::Step<Countdown> uncons() const {
    if (n == 0) return std::nullopt;
    return std::pair<char32_t, Countdown>(U'0' + n, Countdown{n - 1});
  }
};

TEST(Reading, AnInputWithItsOwnUnconsIsReadLikeTheOthers) {
  static_assert(Uncons::UnconsInput<Countdown>);
  EXPECT_EQ(unconsAll(Countdown{3}), U"321");
  EXPECT_EQ(drain(Input::UnconsCursor<Countdown>(Countdown{2})), U"21");
  // Countdown{0} is empty, so the end of a line holds; Countdown{1} next gives the digit 1, a word
  // character, so a word begins after the space.
  EXPECT_TRUE(test_multiline(WhichTest::Test_EOL, 0, U'x', Countdown{0}));
  EXPECT_TRUE(test_singleline(WhichTest::Test_BOW, 0, U' ', Countdown{1}));
}

TEST(Reading, RestsShareTheInputsStorage) {
  const ByteString b = ByteString::pack("xyz");
  Input::BytesCursor c(b);
  c.step();
  // Comparing addresses rather than contents shows that a rest points into the original buffer,
  // one byte further on, instead of holding a copy.
  EXPECT_EQ(c.rest().data(), b.data() + 1);
  auto u = Uncons::uncons(b);
  EXPECT_EQ(u->second.data(), b.data() + 1);
  const std::u32string s = U"pq";
  Input::StringCursor sc(s);
  sc.step();
  EXPECT_EQ(sc.rest().data(), s.data() + 1);
}

}  // namespace

}  // namespace input_test
