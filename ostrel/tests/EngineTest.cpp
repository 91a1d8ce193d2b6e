// The yes/no tester and the engines without groups: the six input kinds,
// leftmost-longest non-overlapping matches, release on demand, anchors,
// whole matches handed over one at a time, and generated patterns against a
// small independent matcher.
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine_NC.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine_NC_FA.hpp>
#include <Text/Regex/ZOVI/RirIZO/Tester.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>
#include <gtest/gtest.h>

#include "Engines.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine_test {

namespace {

using namespace Text::Regex::ZOVI::Common;
using namespace Text::Regex::ZOVI::RirIZO;
using platform::ByteString;
using platform::LazyByteString;
using ostrel_test::compile;
using ostrel_test::kMulti;
using ostrel_test::kSingle;
using ostrel_test::Span;
using ostrel_test::Spans;


Spans spansOf(const std::vector<MatchArray>& ms) {
  Spans out;
  for (const MatchArray& m : ms) {
    EXPECT_EQ(m.bounds().first, 0);
    EXPECT_EQ(m.bounds().second, 0);
    out.push_back(m.unsafeAt(0));
  }
  return out;
}

// Whole matches of the all-matches engine, the same on every input kind.
Spans nc(const Regex& r, const std::u32string& s, Position offset = 0, char32_t previous = U'\n') {
  auto all = ostrel_test::onEachKind<Spans>(s, [&](const auto& in) { return spansOf(Engine_NC::execMatch(r, offset, previous, in).toVector()); });
  for (const Spans& k : all) EXPECT_EQ(k, all[0]) << "input kinds differ";
  return all[0];
}
Spans ncfa(const Regex& r, const std::u32string& s, Position offset = 0) {
  auto all = ostrel_test::onEachKind<Spans>(s, [&](const auto& in) { return spansOf(Engine_NC_FA::execMatch(r, offset, U'x', in).toVector()); });
  for (const Spans& k : all) EXPECT_EQ(k, all[0]) << "input kinds differ";
  return all[0];
}
// Whole matches handed over one at a time, groups aside, by the engine the
// regex calls for.
Spans eachWhole(const Regex& r, const std::u32string& s) {
  auto all = ostrel_test::onEachKind<Spans>(s, [&](const auto& in) {
    Spans out;
    Engine::eachWholeMatch(r, 0, U'\n', in, [&out](Position o, std::int64_t n) { out.emplace_back(o, n); });
    return out;
  });
  for (const Spans& k : all) EXPECT_EQ(k, all[0]) << "input kinds differ";
  return all[0];
}
bool tester(const Regex& r, const std::u32string& s) {
  auto all = ostrel_test::onEachKind<bool>(s, [&](const auto& in) { return Tester::matchTest(r, in); });
  for (bool k : all) EXPECT_EQ(k, all[0]) << "input kinds differ";
  return all[0];
}

// ---- the tester ------------------------------------------------------------------------

TEST(Tester, AnswersByTheLineModeOfTheRegex) {
  struct Case {
    std::u32string_view pattern;
    CompOption options;
    std::u32string input;
    bool matches;
  };
  for (const Case& c : std::vector<Case>{
           {U"b", kSingle, U"ab", true},
           {U"b", kSingle, U"", false},
           {U"x*", kSingle, U"", true},
           {U"a$", kSingle, U"a\nb", false},  // single-line: $ only at the end
           {U"a$", kMulti, U"a\nb", true},
           {U"^b", kSingle, U"a\nb", false},
           {U"^b", kMulti, U"a\nb", true},
           {U"a$", kSingle, U"ba", true},
           {U"^ab", kSingle, U"ab", true},  // front-anchored walk
           {U"^ab", kSingle, U"aab", false},
           {U"^a$", kSingle, U"a\n", false},
           {U"\\<b", kSingle, U"a b", true},
           {U"\\<b", kSingle, U"ab", false},
           {U"a\\`", kSingle, U"a", false},
           {U"a\\'", kSingle, U"ba", true},
       }) {
    EXPECT_EQ(tester(compile(c.pattern, c.options), c.input), c.matches)
        << platform::show(std::u32string(c.pattern)) << " on " << platform::show(c.input);
  }
}

TEST(Tester, AnswersWithoutReadingPastTheFirstAcceptingState) {
  // An input whose second chunk fails when it is produced.
  const Regex r = compile(U"ab");
  const LazyByteString in = LazyByteString::chunk(
      ByteString::pack("xab"), LazyByteString::defer([]() -> LazyByteString { throw std::runtime_error("read too far"); }));
  EXPECT_TRUE(Tester::matchTest(r, in));
}

// The strict-bytes walk stops skipping over a row whose skips stay short;
// its answers stay those of a plain search before and after.
TEST(Tester, AnswersAlikeWhenShortSkipsAreGivenUp) {
  const Regex r = compile(U"(agggtaaa|tttaccct)");
  std::mt19937_64 rng(7);
  for (int line = 0; line < 1200; ++line) {
    std::string s;
    for (int k = 0; k < 60; ++k) s += "acgt"[rng() % 4];
    if (line % 97 == 0) s.replace(static_cast<std::size_t>(line % 50), 8, line % 2 ? "agggtaaa" : "tttaccct");
    const bool want = s.find("agggtaaa") != std::string::npos || s.find("tttaccct") != std::string::npos;
    ASSERT_EQ(Tester::matchTest(r, ByteString::pack(s)), want) << s;
  }
}

// ---- the all-matches engine -------------------------------------------------------------

TEST(EngineNC, LeftmostLongestNonOverlapping) {
  struct Case {
    std::u32string_view pattern;
    std::u32string input;
    Spans matches;
  };
  for (const Case& c : std::vector<Case>{
           {U"a*", U"baa", {{0, 0}, {1, 2}, {3, 0}}},
           {U"a*", U"aa", {{0, 2}, {2, 0}}},
           {U"a*", U"", {{0, 0}}},
           {U"a|ab", U"ab", {{0, 2}}},
           {U"aba", U"ababa", {{0, 3}}},
           {U"ab|b", U"abb", {{0, 2}, {2, 1}}},
           {U"x", U"abc", {}},
           {U"(a)|b", U"b", {{0, 1}}},  // groups do not show here
           {U"a$", U"a\na", {{2, 1}}},
           {U"\\<a", U"a aa", {{0, 1}, {2, 1}}},
       }) {
    EXPECT_EQ(nc(compile(c.pattern), c.input), c.matches)
        << platform::show(std::u32string(c.pattern)) << " on " << platform::show(c.input);
  }
}

TEST(EngineNC, OffsetsCountFromTheStartingOffset) {
  EXPECT_EQ(nc(compile(U"ab"), U"abab", 5), (Spans{{5, 2}, {7, 2}}));
  // Single-line ^ holds at offset 0 only, multi-line ^ after a newline.
  EXPECT_EQ(nc(compile(U"^a|b"), U"ab", 5), (Spans{{6, 1}}));
  EXPECT_EQ(nc(compile(U"^a", kMulti), U"a", 5, U'\n'), (Spans{{5, 1}}));
  EXPECT_EQ(nc(compile(U"^a", kMulti), U"a", 5, U'x'), (Spans{}));
  EXPECT_EQ(nc(compile(U"^a|a$", kMulti), U"a\nba\nab"), (Spans{{0, 1}, {3, 1}, {5, 1}}));
  EXPECT_EQ(nc(compile(U"^a|a$"), U"a\nba\nab"), (Spans{{0, 1}}));
  // Bytes are characters of their own code.
  EXPECT_EQ(nc(compile(U"\u00e9+"), U"x\u00e9\u00e9"), (Spans{{1, 2}}));
}

TEST(EngineNC, LongStretchesWhereNoMatchCanBeginAreWalkedExactly) {
  // 300 bytes that cannot begin a match around each "ab": between matches, at
  // both ends, after a newline, and under line-start tests in both modes.
  const std::u32string gap(300, U'x');
  const std::u32string s = gap + U"ab" + gap + U"\nab" + gap + U"ab\n";  // "ab" at 300, 603, 905
  EXPECT_EQ(nc(compile(U"ab"), s), (Spans{{300, 2}, {603, 2}, {905, 2}}));
  EXPECT_EQ(nc(compile(U"ab"), s, 7), (Spans{{307, 2}, {610, 2}, {912, 2}}));
  EXPECT_EQ(nc(compile(U"^ab", kMulti), s), (Spans{{603, 2}}));
  EXPECT_EQ(nc(compile(U"^ab|ab$", kMulti), s), (Spans{{603, 2}, {905, 2}}));
  EXPECT_EQ(nc(compile(U"^ab"), s), (Spans{}));
  EXPECT_EQ(nc(compile(U"^ab"), U"ab" + s), (Spans{{0, 2}}));
  EXPECT_EQ(nc(compile(U"^x", kMulti), s, 0, U'y'), (Spans{}));
  EXPECT_EQ(nc(compile(U"^x", kMulti), s, 0, U'\n'), (Spans{{0, 1}}));
  EXPECT_EQ(nc(compile(U"^x", kMulti), gap + U"\n" + gap), (Spans{{0, 1}, {301, 1}}));
}

TEST(EngineNC, TheStartStateBeginsAgainAtTheElementAfterAMatch) {
  // After the match "aa" ends at 2 the attempts begun inside it are dropped,
  // and the next attempt begins at 2 itself, so "ab" there is found whole.
  EXPECT_EQ(nc(compile(U"aa|ab"), U"aab"), (Spans{{0, 2}}));
  EXPECT_EQ(nc(compile(U"aa|b*"), U"aab"), (Spans{{0, 2}, {2, 1}, {3, 0}}));
  EXPECT_EQ(nc(compile(U"a*b|a"), U"aaab"), (Spans{{0, 4}}));
  EXPECT_EQ(nc(compile(U"(ab|a)(ba)*"), U"ababab"), (Spans{{0, 5}}));
}

TEST(EngineNC, ReleasesEachMatchOnceItIsFinalAndReadsNoFurther) {
  const Regex r = compile(U"a*");
  const MatchList ms = Engine_NC::execMatch(r, 0, U'\n', std::u32string_view(U"baa"));
  const auto bs = ms.batches();
  ASSERT_EQ(bs.size(), 2u);
  EXPECT_EQ(spansOf(bs[0]), (Spans{{0, 0}}));
  EXPECT_EQ(spansOf(bs[1]), (Spans{{1, 2}, {3, 0}}));

  // The first match of "ab" is final once the X is read; the chunk after the
  // X is never produced unless a second match is asked for.
  auto produced = std::make_shared<std::atomic<int>>(0);
  const LazyByteString in = LazyByteString::chunk(
      ByteString::pack("abX"), LazyByteString::defer([produced]() -> LazyByteString {
        ++*produced;
        return LazyByteString::fromChunks({ByteString::pack("ab")});
      }));
  const MatchList two = Engine_NC::execMatch(compile(U"ab"), 0, U'\n', in);
  EXPECT_EQ(spansOf({*two.head()}), (Spans{{0, 2}}));
  EXPECT_EQ(produced->load(), 0);
  EXPECT_EQ(spansOf(two.toVector()), (Spans{{0, 2}, {3, 2}}));
  EXPECT_EQ(produced->load(), 1);
}

TEST(EngineNC, AFailingInputLeavesTheBatchesBeforeItValid) {
  const LazyByteString in = LazyByteString::chunk(
      ByteString::pack("abXab"), LazyByteString::defer([]() -> LazyByteString { throw std::runtime_error("broken"); }));
  const MatchList ms = Engine_NC::execMatch(compile(U"ab"), 0, U'\n', in);
  EXPECT_EQ(spansOf(ms.batch().matches), (Spans{{0, 2}}));
  EXPECT_THROW(ms.batch().rest->batch(), std::runtime_error);
  EXPECT_THROW(ms.batch().rest->batch(), std::runtime_error);  // raised again
  EXPECT_EQ(spansOf(ms.batch().matches), (Spans{{0, 2}}));
}

TEST(EngineNC, ALongListOfBatchesIsReleasedWithoutDeepRecursion) {
  const std::u32string text(300000, U'a');
  std::size_t n = 0;
  {
    const MatchList ms = Engine_NC::execMatch(compile(U"a"), 0, U'\n', std::u32string_view(text));
    n = ms.batches().size();
  }  // every batch is freed here, one after another
  EXPECT_EQ(n, 300000u);
}

TEST(EngineNC, ThreadsReadingOneListSeeEachBatchOnce) {
  const Regex r = compile(U"ab");
  std::u32string text;
  for (int i = 0; i < 2000; ++i) text += U"abx";
  auto calls = std::make_shared<std::atomic<int>>(0);
  const auto inner = Engine_NC::execMatch(r, 0, U'\n', std::u32string_view(text));
  // Count the producer's calls by wrapping the list's batches.
  const MatchList ms = MatchList::fromProducer([calls, at = std::make_shared<MatchList>(inner)]() {
    ++*calls;
    const auto& b = at->batch();
    std::vector<MatchArray> out = b.matches;
    if (b.rest) *at = *b.rest;
    return out;
  });
  std::vector<std::thread> ts;
  std::vector<Spans> seen(4);
  for (int t = 0; t < 4; ++t) ts.emplace_back([&, t] { seen[static_cast<std::size_t>(t)] = spansOf(ms.toVector()); });
  for (auto& t : ts) t.join();
  for (const Spans& s : seen) EXPECT_EQ(s.size(), 2000u);
  for (const Spans& s : seen) EXPECT_EQ(s, seen[0]);
  EXPECT_EQ(calls->load(), 2001);  // one per batch and one for the end
}

// ---- the front-anchored engine -------------------------------------------------------------

TEST(EngineNCFA, LongestMatchAtTheFrontOnly) {
  struct Case {
    std::u32string_view pattern;
    std::u32string input;
    Position offset;
    Spans matches;
  };
  for (const Case& c : std::vector<Case>{
           {U"^a*", U"aab", 0, {{0, 2}}},
           {U"^a*", U"", 0, {{0, 0}}},
           {U"^a", U"", 0, {}},
           {U"^ab|^abcde", U"abcdXfg", 0, {{0, 2}}},
           {U"^ab|^abcde", U"abcdefg", 0, {{0, 5}}},
           {U"^abc", U"ab", 0, {}},
           {U"^a", U"a", 3, {}},  // ^ is position 0, not the starting offset
           {U"^a$", U"a\n", 0, {}},
           {U"^a\\>", U"a b", 0, {{0, 1}}},
           {U"^a\\>", U"ab", 0, {}},
           {U"^\\<a", U"a", 0, {{0, 1}}},
       }) {
    EXPECT_EQ(ncfa(compile(c.pattern, c.pattern == U"^a$" ? kMulti : kSingle), c.input, c.offset), c.matches)
        << platform::show(std::u32string(c.pattern)) << " on " << platform::show(c.input);
  }
}

TEST(EngineNCFA, StopsAtTheFirstDeadState) {
  const LazyByteString in = LazyByteString::chunk(
      ByteString::pack("abX"), LazyByteString::defer([]() -> LazyByteString { throw std::runtime_error("read too far"); }));
  EXPECT_EQ(spansOf(Engine_NC_FA::execMatch(compile(U"^(ab)*"), 0, U'\n', in).toVector()), (Spans{{0, 2}}));
}

// ---- generated patterns against an independent matcher --------------------------------------

using ostrel_test::ends;
using ostrel_test::NodeP;
using ostrel_test::reference;
using ostrel_test::text;

TEST(EngineProperties, GeneratedPatternsAgreeWithTheReference) {
  for (const auto& [n, inputs] : ostrel_test::generated(20261215, 250, U"abc", 9)) {
    const std::u32string p = text(n);
    const Regex r = compile(p);
    const Regex anchored = compile(U"^(" + p + U")");
    for (const std::u32string& s : inputs) {
      const Spans want = reference(n, s);
      EXPECT_EQ(nc(r, s), want) << platform::show(p) << " on " << platform::show(s);
      EXPECT_EQ(eachWhole(r, s), want) << platform::show(p) << " on " << platform::show(s);
      EXPECT_EQ(tester(r, s), !want.empty()) << platform::show(p) << " on " << platform::show(s);
      const auto front = ends(n, s, 0);
      const Spans wantFront = front.empty() ? Spans{} : Spans{{0, static_cast<std::int64_t>(*front.rbegin())}};
      ASSERT_TRUE(regex_isFrontAnchored(anchored));
      EXPECT_EQ(ncfa(anchored, s), wantFront) << platform::show(p) << " on " << platform::show(s);
      EXPECT_EQ(eachWhole(anchored, s), wantFront) << platform::show(p) << " on " << platform::show(s);
      EXPECT_EQ(tester(anchored, s), !wantFront.empty()) << platform::show(p) << " on " << platform::show(s);
    }
  }
}

// Over strict bytes the tester walks a table kept with the regex and steps
// over the bytes that leave a state unchanged, sixteen at a time when at
// most four bytes leave it: a match (or the byte that ends a run) at every
// place of long inputs, against the tester's walk over the other kinds and
// against the engine, with the table warm from the earlier inputs.
TEST(Tester, TheTableWalkOverBytesStepsToTheBytesThatLeaveAState) {
  struct Case {
    std::u32string_view pattern;
    CompOption options;
    std::u32string_view needle;
  };
  for (const Case& c : {Case{U"(19|20)x", kSingle, U"20x"}, Case{U"q", kSingle, U"q"}, Case{U"ab|cd|ef|gh", kSingle, U"gh"},
                        Case{U"[abcde]z", kSingle, U"ez"}, Case{U"^a", kMulti, U"\na"}, Case{U"a$", kMulti, U"a\n"},
                        Case{U"^a", kSingle, U"a"}, Case{U"(^|x)yz", kMulti, U"\nyz"}}) {
    const Regex r = compile(c.pattern, c.options);
    for (std::size_t n = 0; n <= 70; n += 3)
      for (std::size_t at = 0; at <= n; at += 7)
        for (const bool with : {true, false}) {
          std::u32string s(n, U'.');
          if (with) s.insert(at, c.needle);
          const auto label = [&] { return platform::show(std::u32string(c.pattern)) + " on " + platform::show(s); };
          EXPECT_EQ(tester(r, s), !nc(r, s).empty()) << label();
        }
  }
}

// The tester stops at the first accepting state: it pulls no element past the
// earliest end of any match, or, when there is none, past the one that ends
// the last attempt. `front`: only the attempt begun at 0 counts.
void expectTesterReadsBounded(const NodeP& n, const Regex& r, const std::u32string& s, bool multiline = false, bool front = false) {
  std::size_t first = s.size() + 1, reach = 0;
  for (std::size_t t = 0; t <= (front ? 0 : s.size()); ++t) {
    const auto e = ends(n, s, t, multiline);
    if (!e.empty()) first = std::min(first, *e.begin());
    reach = std::max(reach, ostrel_test::viable(n, s, t, multiline));
  }
  const auto c = ostrel_test::counted(s);
  const bool yes = Tester::matchTest(r, c.input);
  const auto label = [&] { return platform::show(text(n)) + (multiline ? " (multi-line)" : "") + " on " + platform::show(s); };
  EXPECT_EQ(yes, first <= s.size()) << label();
  EXPECT_LE(c.reads(), std::min(yes ? first : reach, s.size()) + 1) << label();
  EXPECT_TRUE(c.eachAtMostOnce()) << label();
}

TEST(EngineProperties, EachElementIsReadOnceAndOnlyAsFarAsTheAnswerNeeds) {
  using ostrel_test::counted;
  for (const auto& [n, inputs] : ostrel_test::generated(15122026, 150, U"abc", 10)) {
    const std::u32string p = text(n);
    const Regex r = compile(p);
    const Regex anchored = compile(U"^(" + p + U")");
    for (const std::u32string& s : inputs) {
      {
        const auto c = counted(s);
        ostrel_test::expectReadsBounded(n, s, c, Engine_NC::execMatch(r, 0, U'\n', c.input));
      }
      {  // the same walk through its tables
        const auto c = counted(s);
        ostrel_test::expectReadsBounded(n, s, c, Engine_NC::detail::execMatchAfter(r, 0, U'\n', c.input, 0));
      }
      {
        const auto c = counted(s);
        ostrel_test::expectReadsBounded(n, s, c, Engine_NC_FA::execMatch(anchored, 0, U'\n', c.input), true);
      }
      expectTesterReadsBounded(n, r, s);
      expectTesterReadsBounded(n, anchored, s, false, true);
    }
  }
}

TEST(EngineProperties, TheTesterAgreesWithTheEngineOnLineAnchors) {
  for (const auto& [n, inputs] : ostrel_test::generated(1512, 250, U"ab\n", 9, true)) {
    const std::u32string p = text(n);
    for (const bool multiline : {false, true}) {
      const Regex r = compile(p, multiline ? kMulti : kSingle);
      for (const std::u32string& s : inputs) {
        const auto label = [&] { return platform::show(p) + (multiline ? " (multi-line)" : "") + " on " + platform::show(s); };
        const Spans want = reference(n, s, multiline);
        const Spans got = nc(r, s);
        EXPECT_EQ(got, want) << label();
        const bool yes = tester(r, s);
        EXPECT_EQ(yes, !got.empty()) << label();
        EXPECT_EQ(yes, !want.empty()) << label();
        const auto c = ostrel_test::counted(s);
        ostrel_test::expectReadsBounded(n, s, c, Engine_NC::execMatch(r, 0, U'\n', c.input), false, multiline);
        expectTesterReadsBounded(n, r, s, multiline);
      }
    }
  }
}

// ---- the table walk against the plain walk ---------------------------------------------------

// Whole matches and their batches, from the walk that makes its tables after
// `plain` elements (negative: never).
struct Walked {
  std::vector<Spans> batches;
  Spans each;
  bool operator==(const Walked&) const = default;
};
Walked walked(const Regex& r, const std::u32string& s, Position offset, char32_t previous, std::int64_t plain) {
  auto all = ostrel_test::onEachKind<Walked>(s, [&](const auto& in) {
    Walked w;
    for (const auto& b : Engine_NC::detail::execMatchAfter(r, offset, previous, in, plain).batches())
      w.batches.push_back(spansOf(b));
    Engine_NC::detail::eachMatchAfter(r, offset, previous, in, [&w](Position o, std::int64_t n) { w.each.emplace_back(o, n); },
                                      plain);
    return w;
  });
  for (const Walked& k : all) EXPECT_EQ(k, all[0]) << "input kinds differ";
  return all[0];
}
// The same over strict bytes alone, from the start: the only kind whose
// runs are stepped over many bytes at a time.
Walked walkedBytes(const Regex& r, const std::u32string& t, std::int64_t plain) {
  Walked w;
  for (const auto& b : Engine_NC::detail::execMatchAfter(r, 0, U'\n', ostrel_test::bytesOf(t), plain).batches())
    w.batches.push_back(spansOf(b));
  Engine_NC::detail::eachMatchAfter(r, 0, U'\n', ostrel_test::bytesOf(t),
                                    [&w](Position o, std::int64_t n) { w.each.emplace_back(o, n); }, plain);
  return w;
}

TEST(EngineProperties, TheTableWalkGivesThePlainWalksAnswers) {
  // Long inputs of short generated lines, so that matches, line starts and
  // idle stretches all come many times; the tables made from the first
  // element, or part of the way in.
  std::mt19937 g(16122026);
  for (const auto& [n, inputs] : ostrel_test::generated(2612, 60, U"ab\n", 12, true)) {
    const std::u32string p = text(n);
    std::u32string s;
    while (s.size() < 300) s += inputs[g() % inputs.size()] + std::u32string(g() % 3, U"abx\n"[g() % 4]);
    for (const bool multiline : {false, true}) {
      const Regex r = compile(p, multiline ? kMulti : kSingle);
      const auto label = [&] { return platform::show(p) + (multiline ? " (multi-line)" : ""); };
      const Spans want = reference(n, s, multiline);
      const Walked plain = walked(r, s, 0, U'\n', -1);
      EXPECT_EQ(plain.each, want) << label();
      EXPECT_EQ(walked(r, s, 0, U'\n', 0), plain) << label();
      EXPECT_EQ(walked(r, s, 0, U'\n', 37), plain) << label();
      EXPECT_EQ(walked(r, s, 5, U'y', 0), walked(r, s, 5, U'y', -1)) << label();
    }
  }
}

TEST(EngineNC, RunsEndAtEveryByteThatCanChangeTheWalk) {
  // Stretches of every length up to 40 between the bytes that end a run,
  // for one, two, four, eight and more such bytes, inside matches, and
  // where a byte leaves the run and the next comes straight back.
  std::mt19937 g(1612);
  std::u32string s;
  for (int i = 0; i < 100; ++i) {
    s += std::u32string(g() % 41, U'.');
    s += U"abcdefghijklmnop\n"[g() % 17];
    s += std::u32string(g() % 41, U"qa"[g() % 2]);
  }
  for (const std::u32string_view p : {U"a", U"[ab]q", U"[a-d]q*", U"[a-h]q+", U"[a-p]", U"[^.]+", U"a[^\n]*", U"^.*", U"ab", U"[a-h]b|qq", U"^a."}) {
    for (const bool multiline : {false, true}) {
      const Regex r = compile(p, multiline ? kMulti : kSingle);
      EXPECT_EQ(walked(r, s, 0, U'\n', 0), walked(r, s, 0, U'\n', -1)) << platform::show(std::u32string(p));
    }
  }
}

TEST(EngineNC, RunsWithPairsEndWhereAPairLeavesTheWalkOut) {
  // Few bytes can begin a match and most of them are followed by a byte
  // that ends the attempt at once: once such pairs are found often, runs
  // of strict bytes step over them sixteen positions at a time. Stretches
  // of every length around a block, pairs that come back and pairs that do
  // not, first bytes twice in a row, a first byte just before the end, and
  // newlines, which in multi-line mode end a run of their own. Long inputs,
  // so strict bytes only (the other kinds never take these runs).
  std::mt19937 g(2612);
  const std::u32string_view pieces[] = {U"a.", U"b ", U"cx", U"e ", U"fq",  U"gx",  U"hq", U"d.",  U"a.",  U"bx",
                                        U"ab", U"ba", U"cd", U"cdq", U"ee", U"f\n", U"aa", U"ad", U"ac", U"eef",
                                        U"abc", U"gab", U"\nab", U"\ne"};
  std::u32string s;
  for (int i = 0; i < 1000; ++i) {
    s += std::u32string(g() % 21, U".xq "[g() % 4]);
    s += pieces[g() % std::size(pieces)];
  }
  for (const std::u32string tail : {U"", U"cd", U"..............a"}) {
    const std::u32string t = s + tail;
    for (const std::u32string_view p :
         {U"(ab|ba|cd|eef|fg)", U"ab|cdq", U"(ab|ac|ad|ba)", U"(a|b)c", U"(abc|bcd|cde|def|efa|fab|gab|hab)",
          U"cd(q|\n)", U"^(ab|e)", U"(ab|ba|e)$", U"(ab|ba|e)", U"d[^.]"}) {
      for (const bool multiline : {false, true}) {
        const Regex r = compile(p, multiline ? kMulti : kSingle);
        const Walked plain = walkedBytes(r, t, -1);
        EXPECT_EQ(walkedBytes(r, t, 0), plain) << platform::show(std::u32string(p)) << (multiline ? " (multi-line)" : "")
                                               << " tail " << t.size() - s.size();
      }
    }
  }
}

TEST(EngineNC, RunsStepToWhereAnAttemptMayBeginByItsFirstThreeBytes) {
  // Where an attempt that begins at a position can neither match nor live
  // past three bytes, the walk from a state of the start state alone steps
  // over it sixteen positions at a time. Beginnings at every place of a
  // block and next to its edges, overlapping ones, near misses that share
  // one or two bytes with a beginning, matches shorter than three bytes,
  // beginnings just before the end, and patterns that test where lines
  // begin and end, or match the empty string, which walk as before. Long
  // inputs of strict bytes (the other kinds never take these runs), with
  // stretches long enough for the scan to pay.
  std::mt19937 g(3112);
  const std::u32string_view pieces[] = {
      U"error", U"eerror", U"rerefused", U"reset", U"rese", U"re", U"er", U"ERROR", U"Reset", U"deNied",
      U"ab",    U"abcd",   U"abd",       U"ab1",   U"ek1",  U"ek", U"ax5", U"cx",   U"bx12",  U"abc",
      U"a-c",   U"\nab",  U"\ncd",     U"cd\n", U"\n",  U"ababcd", U"eref", U"errr"};
  std::u32string s;
  for (int i = 0; i < 1500; ++i) {
    s += std::u32string(g() % 49, U".q z-"[g() % 5]);
    s += pieces[g() % std::size(pieces)];
  }
  constexpr CompOption kFolded{false, false, true, true, false};
  constexpr CompOption kFoldedMulti{false, true, true, true, false};
  struct Case {
    std::u32string_view pattern;
    std::vector<CompOption> options;
  };
  const std::vector<CompOption> modes{kSingle, kMulti};
  for (const Case& c : std::vector<Case>{
           {U"(error|warning|timeout|refused|denied|failed|unreachable|reset)", {kSingle, kMulti, kFolded}},
           {U"ab|abcd|abd", modes},
           {U"a", modes},
           {U"(ab1|ab2|ac3|bd4|be5|cf6|cg7|dh8|di9|ej0|ek1)", {kSingle, kFolded}},
           {U"[a-c]x[0-9]+", {kSingle, kFoldedMulti}},
           {U"a.c", modes},
           {U"e(rr|ef)+", modes},
           {U"(ab|cd)$", modes},
           {U"^(ab|cd)", modes},
           {U"(ab)*", modes},
       }) {
    for (const std::u32string tail : {U"", U"ab", U"abc", U"error", U"rese", U"e", U"cd\n"}) {
      const std::u32string t = s + tail;
      for (const CompOption& o : c.options) {
        const Regex r = compile(c.pattern, o);
        const Walked plain = walkedBytes(r, t, -1);
        EXPECT_EQ(walkedBytes(r, t, 0), plain) << platform::show(std::u32string(c.pattern))
                                               << (o.multiline ? " (multi-line)" : "")
                                               << (o.caseSensitive ? "" : " (case folded)") << " tail "
                                               << platform::show(tail);
      }
    }
  }
}

TEST(EngineNC, LinesTheTesterRulesOutGiveTheWalksAnswers) {
  // One call per short line of strict bytes, as a line filter makes them:
  // where the walk stops often and most lines hold no match, the tester is
  // asked first and a line it finds no match in is not walked. Phases of
  // lines that seldom match, then of lines that mostly do (where asking
  // first stops paying), line anchors, and calls that begin inside a text.
  // Each call against the same call over code points, which always walks.
  struct Case {
    std::u32string_view pattern;
    CompOption options;
    std::u32string_view alphabet, planted;
  };
  for (const Case& c : std::vector<Case>{
           {U"(agggtaaa|tttaccct)", kSingle, U"acgt", U"agggtaaa"},
           {U"(ab|ba|cd)c?", kSingle, U"abcdxy", U"ab"},
           {U"^(ab|ba)|(cd|dc)$", kMulti, U"abcd\n", U"cd"},
           {U"(error|refused)", kSingle, U".q z", U"error"},
       }) {
    const Regex r = compile(c.pattern, c.options);
    std::mt19937 g(1712);
    for (int line = 0; line < 1500; ++line) {
      std::u32string s;
      for (int k = 0; k < 60; ++k) s += c.alphabet[g() % c.alphabet.size()];
      // One line in thirty planted until line 800, nine in ten from then on.
      if (line < 800 ? line % 30 == 0 : line % 10 != 0) s.replace(g() % 50, c.planted.size(), c.planted);
      const auto label = [&] { return platform::show(std::u32string(c.pattern)) + " line " + std::to_string(line); };
      const ByteString bytes = ostrel_test::bytesOf(s);
      const std::u32string_view points(s);
      ASSERT_EQ(Engine_NC::firstMatch(r, 0, U'\n', bytes), Engine_NC::firstMatch(r, 0, U'\n', points)) << label();
      Spans fromBytes, fromPoints;
      Engine_NC::eachMatch(r, 0, U'\n', bytes, [&](Position o, std::int64_t n) { fromBytes.emplace_back(o, n); });
      Engine_NC::eachMatch(r, 0, U'\n', points, [&](Position o, std::int64_t n) { fromPoints.emplace_back(o, n); });
      ASSERT_EQ(fromBytes, fromPoints) << label();
      if (line % 7 == 0) {
        ASSERT_EQ(Engine_NC::firstMatch(r, 5, U'x', bytes), Engine_NC::firstMatch(r, 5, U'x', points)) << label();
        ASSERT_EQ(Engine_NC::firstMatch(r, 0, U'x', bytes), Engine_NC::firstMatch(r, 0, U'x', points)) << label();
      }
    }
  }
}

TEST(EngineProperties, TheTableWalkHandsOverToThePlainWalkPastItsLimit) {
  // "a" twelve elements back: every one of the 4096 last-twelve histories is
  // a state of its own, more than one call keeps tables for.
  const Regex r = compile(U"a[ab]{12}");
  std::mt19937 g(4096);
  std::u32string s;
  for (int i = 0; i < 40000; ++i) s += (g() & 1) ? U'a' : U'b';
  Spans plain, tables;
  Engine_NC::detail::eachMatchAfter(r, 0, U'\n', std::u32string_view(s), [&](Position o, std::int64_t n) { plain.emplace_back(o, n); }, -1);
  Engine_NC::detail::eachMatchAfter(r, 0, U'\n', std::u32string_view(s), [&](Position o, std::int64_t n) { tables.emplace_back(o, n); }, 0);
  EXPECT_GT(plain.size(), 1000u);
  EXPECT_EQ(tables, plain);
}

TEST(EngineNC, CharactersAboveTheByteRangeStepThroughTheTables) {
  struct Case {
    std::u32string_view pattern;
    CompOption options;
  };
  std::u32string s;
  for (int i = 0; i < 200; ++i) s += U"\u03b1\u03b2\u03b3 x\u00e9\u4e00\u4e00 \U0001F600a\n";
  for (const Case& c : std::vector<Case>{{U"[\u03b1-\u03c9]+", kSingle},
                                         {U"\u4e00+|x", kSingle},
                                         {U"\U0001F600?a$", kMulti},
                                         {U"[^ \n]+", kSingle}}) {
    Spans plain, tables;
    const Regex r = compile(c.pattern, c.options);
    Engine_NC::detail::eachMatchAfter(r, 3, U'\n', std::u32string_view(s), [&](Position o, std::int64_t n) { plain.emplace_back(o, n); }, -1);
    Engine_NC::detail::eachMatchAfter(r, 3, U'\n', std::u32string_view(s), [&](Position o, std::int64_t n) { tables.emplace_back(o, n); }, 0);
    EXPECT_GE(plain.size(), 200u) << platform::show(std::u32string(c.pattern));
    EXPECT_EQ(tables, plain) << platform::show(std::u32string(c.pattern));
  }
}

// Under a counted repetition of a group, an attempt goes on to the next
// position of its pass and to the first of the next pass, and each pass's
// first takes one attempt of many: a step copies an array only for the
// passes' firsts (at most one per pass), handing every other one on, where
// it copied one per NFA state of the DFA state (hundreds here).
TEST(EngineCapture, StepsCopyTagArraysOnlyForTheStatesThatShareASource) {
  const std::u32string as(128, U'a');
  for (const std::u32string_view p : {U"(a{1,16}){1,16}", U"^(a{1,16}){1,16}"}) {
    const Regex r = compile(p);
    const std::u32string_view in(as);
    (void)Engine::firstMatch(r, 0, U'\n', in);  // builds the states
    const std::uint64_t before = Engine::stepCopies();
    const std::optional<MatchArray> m = Engine::firstMatch(r, 0, U'\n', in);
    const std::uint64_t copies = Engine::stepCopies() - before;
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->unsafeAt(0), (Span{0, 128}));
    EXPECT_EQ(m->unsafeAt(1), (Span{112, 16}));
    EXPECT_LE(copies, 128u * 16u) << std::string(p.begin(), p.end());
  }
}

}  // namespace

}  // namespace engine_test
