// The capturing engines and the dispatcher: group positions, release on
// demand, the choice of engine, and agreement with the engines without
// groups on generated patterns.
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine_FA.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine_NC.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine_NC_FA.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>
#include <gtest/gtest.h>

#include "Engines.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace capture_test {

namespace {

using namespace Text::Regex::ZOVI::Common;
using namespace Text::Regex::ZOVI::RirIZO;
using platform::ByteString;
using platform::LazyByteString;
using ostrel_test::compile;
using ostrel_test::kMulti;
using ostrel_test::kSingle;
using ostrel_test::Spans;


using Groups = std::vector<Spans>;  // per match, every element

Groups groupsOf(const std::vector<MatchArray>& ms) {
  Groups out;
  for (const MatchArray& m : ms) {
    Spans one;
    for (std::int64_t k = 0; k < m.count(); ++k) one.push_back(m.unsafeAt(k));
    out.push_back(one);
  }
  return out;
}
Groups wholeOnly(const Groups& g) {
  Groups out;
  for (const Spans& s : g) out.push_back({s.at(0)});
  return out;
}

// Every match with its groups, the same on every input kind.
template <class Run>
Groups onEveryKind(const std::u32string& s, Run&& run) {
  auto all = ostrel_test::onEachKind<Groups>(s, [&](const auto& in) { return groupsOf(run(in).toVector()); });
  for (const Groups& k : all) EXPECT_EQ(k, all[0]) << "input kinds differ";
  return all[0];
}
Groups capture(const Regex& r, const std::u32string& s, Position offset = 0, char32_t previous = U'\n') {
  return onEveryKind(s, [&](const auto& in) { return Engine::runCapturingEngine(r, offset, previous, in); });
}
Groups dispatch(const Regex& r, const std::u32string& s, Position offset = 0, char32_t previous = U'\n') {
  return onEveryKind(s, [&](const auto& in) { return Engine::execMatch(r, offset, previous, in); });
}
// The matches that Engine::eachMatch hands over, on every input kind.
Groups handedOver(const Regex& r, const std::u32string& s, Position offset = 0, char32_t previous = U'\n') {
  auto all = ostrel_test::onEachKind<Groups>(s, [&](const auto& in) {
    Groups out;
    Engine::eachMatch(r, offset, previous, in, [&out](std::span<const std::pair<Position, std::int64_t>> m) {
      out.emplace_back(m.begin(), m.end());
    });
    return out;
  });
  for (const Groups& k : all) EXPECT_EQ(k, all[0]) << "input kinds differ";
  return all[0];
}

TEST(CapturingEngine, GroupsTakeTheirPosixPositions) {
  struct Case {
    std::u32string_view pattern;
    std::u32string input;
    Groups matches;
  };
  for (const Case& c : std::vector<Case>{
           {U"(a)|b", U"b", {{{0, 1}, {-1, 0}}}},
           {U"(a*)", U"baa", {{{0, 0}, {0, 0}}, {{1, 2}, {1, 2}}, {{3, 0}, {3, 0}}}},
           {U"(a|ab)(c|bcd)(d*)", U"abcd", {{{0, 4}, {0, 2}, {2, 1}, {3, 1}}}},
           {U"(a*)(a*)", U"aa", {{{0, 2}, {0, 2}, {2, 0}}, {{2, 0}, {2, 0}, {2, 0}}}},
           {U"(a)*", U"aaa", {{{0, 3}, {2, 1}}, {{3, 0}, {-1, 0}}}},
           {U"a|(ab)", U"ab", {{{0, 2}, {0, 2}}}},
           {U"(ab)a", U"ababa", {{{0, 3}, {0, 2}}}},
           {U"x(y)?", U"xzxy", {{{0, 1}, {-1, 0}}, {{2, 2}, {3, 1}}}},
           // An optional part between two repetitions in a repeated body:
           // the pass that goes on through it must stay open after the first.
           {U"(b*(a)?a*)*", U"ba", {{{0, 2}, {0, 2}, {1, 1}}, {{2, 0}, {2, 0}, {-1, 0}}}},
           {U"^(b*(a)?a*)*", U"ba", {{{0, 2}, {0, 2}, {1, 1}}}},
           {U"(b?(a)?a*)*", U"bba", {{{0, 3}, {1, 2}, {2, 1}}, {{3, 0}, {3, 0}, {-1, 0}}}},
           {U"((a*b?a*)[^c]*)*", U"aba", {{{0, 3}, {0, 3}, {0, 3}}, {{3, 0}, {3, 0}, {3, 0}}}},
       }) {
    const Regex r = compile(c.pattern);
    EXPECT_EQ(capture(r, c.input), c.matches) << platform::show(std::u32string(c.pattern)) << " on " << platform::show(c.input);
    EXPECT_EQ(dispatch(r, c.input), c.matches) << platform::show(std::u32string(c.pattern)) << " on " << platform::show(c.input);
    EXPECT_EQ(handedOver(r, c.input), c.matches) << platform::show(std::u32string(c.pattern)) << " on " << platform::show(c.input);
  }
}

TEST(Dispatcher, TheGroupsOfEachMatchSeeTheElementBeforeItAndEndWhereItEnds) {
  // The groups of a match are found by a walk begun at its start: line
  // starts there are decided by the element before it (the end of the
  // match before, a newline, or the caller's previous element), and line
  // ends and the groups by the element after its end.
  struct Case {
    std::u32string_view pattern;
    CompOption options;
    std::u32string input;
    Position offset;
    char32_t previous;
    Groups matches;
  };
  for (const Case& c : std::vector<Case>{
           {U"(^a)|(a)", kMulti, U"aa\na", 0, U'\n', {{{0, 1}, {0, 1}, {-1, 0}}, {{1, 1}, {-1, 0}, {1, 1}}, {{3, 1}, {3, 1}, {-1, 0}}}},
           {U"(^a)|(a)", kMulti, U"a", 4, U'x', {{{4, 1}, {-1, 0}, {4, 1}}}},
           {U"(^a)|(a)", kMulti, U"a", 4, U'\n', {{{4, 1}, {4, 1}, {-1, 0}}}},
           {U"(^a)|(a)", kSingle, U"a\na", 0, U'\n', {{{0, 1}, {0, 1}, {-1, 0}}, {{2, 1}, {-1, 0}, {2, 1}}}},
           {U"x(^a)?|x(a)", kMulti, U"xa\nxa", 0, U'\n', {{{0, 2}, {-1, 0}, {1, 1}}, {{3, 2}, {-1, 0}, {4, 1}}}},
           {U"(a$)|(a)", kMulti, U"aa\na", 0, U'\n', {{{0, 1}, {-1, 0}, {0, 1}}, {{1, 1}, {1, 1}, {-1, 0}}, {{3, 1}, {3, 1}, {-1, 0}}}},
           {U"(a*)(a|b)", kSingle, U"aabab", 0, U'\n', {{{0, 3}, {0, 2}, {2, 1}}, {{3, 2}, {3, 1}, {4, 1}}}},
           {U"(a|ab)(c|bcd)(d*)", kSingle, U"abcdabcd", 0, U'\n', {{{0, 4}, {0, 2}, {2, 1}, {3, 1}}, {{4, 4}, {4, 2}, {6, 1}, {7, 1}}}},
           {U"(a*)", kSingle, U"baab", 2, U'a', {{{2, 0}, {2, 0}}, {{3, 2}, {3, 2}}, {{5, 0}, {5, 0}}, {{6, 0}, {6, 0}}}},
       }) {
    const Regex r = compile(c.pattern, c.options);
    const auto label = [&] { return platform::show(std::u32string(c.pattern)) + " on " + platform::show(c.input); };
    EXPECT_EQ(capture(r, c.input, c.offset, c.previous), c.matches) << label();
    EXPECT_EQ(dispatch(r, c.input, c.offset, c.previous), c.matches) << label();
    EXPECT_EQ(handedOver(r, c.input, c.offset, c.previous), c.matches) << label();
  }
}

TEST(Dispatcher, GroupsWalkAgreesWhereAttemptsSplitAndMergeOverManyDistinctSteps) {
  // Attempts that spread to two states, merge into one and compete, over
  // more (state, element) steps than the groups' walk keeps at first: its
  // table grows, arrays are handed over or copied, and every span stays the
  // one the walk with groups gives.
  std::mt19937 rng(34);
  const std::u32string alphabet = U"ab:/?#.x\n";
  std::u32string text;
  for (int k = 0; k < 3000; ++k) text += alphabet[rng() % alphabet.size()];
  for (const std::u32string_view pattern : {U"^(([^:/?#\n]+):)?(//([^/?#\n]*))?([^?#\n]*)(\\?([^#\n]*))?(#([^\n]*))?",
                                            U"((a|ab)(x|bx)?|[^:\n]+)(:[^/]*)?(/+)?"}) {
    const Regex r = compile(pattern, kMulti);
    const Groups expected = capture(r, text);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(dispatch(r, text), expected) << platform::show(std::u32string(pattern));
    EXPECT_EQ(handedOver(r, text), expected) << platform::show(std::u32string(pattern));
  }
}

TEST(Dispatcher, GroupsFoundWithoutAWalkOrByStepsAloneAreTheWalksGroups) {
  // Where one attempt goes on alone, the groups' walk takes its steps as tag
  // writes, a first stretch that every byte walks alike in one go; where the
  // groups' tags are the same on every path from the start
  // (blank, the start, or a fixed distance back from the end), they follow
  // from the match's ends without a walk. Patterns of both kinds and of
  // neither (a group that may or may not take part, groups whose ends move
  // with the text, repeated groups, line anchors), on texts with long and
  // short matches, in both line modes, after a newline or another element
  // and from an offset: the one walk's groups on every input kind.
  std::mt19937 rng(3417);
  const std::u32string alphabet = U"abAB19=:- x\n";
  std::u32string text;
  for (int k = 0; k < 500; ++k) text += k % 97 == 0 ? U'\n' : alphabet[rng() % alphabet.size()];
  for (int k = 0; k < 20; ++k) text += U"ab=19 ";
  for (const std::u32string_view pattern :
       {U"([[:alpha:]]+)", U"([a-z]*)", U"(ab)(=)", U"x([0-9]{2})-", U"([a-z]+)=", U"([a-z]+)=([0-9]+)",
        U"b|(a)", U"(a)|b", U"(a)|(b)", U"((a)b)", U"([ab]+)(9)?", U"x?(a)", U"(a|ab)(=|b=)", U"(ab)*",
        U"((a)|b)+", U"(^a|b)", U"^([A-Z]+)", U"(a$)|(a)", U"((ab)|(AB))-?", U"(\\[x\\])|([=:]+)",
        U"^([0-9]{2})([:=-])([A-Za-z]+) ([a-z]*)", U"([19]{2})([19]{2})?", U"(a|b)(ab|ba)([a-z]+)", U"([19])(1|9)+([ab])"}) {
    for (const CompOption& o : {kSingle, kMulti}) {
      const Regex r = compile(pattern, o);
      if (regex_isFrontAnchored(r)) continue;
      const auto label = [&] { return platform::show(std::u32string(pattern)) + (o.multiline ? " multiline" : ""); };
      for (const auto& [offset, previous] : {std::pair<Position, char32_t>{0, U'\n'}, {3, o.multiline ? U'a' : U'\n'}}) {
        const Groups one = capture(r, text, offset, previous);
        EXPECT_EQ(dispatch(r, text, offset, previous), one) << label();
        EXPECT_EQ(handedOver(r, text, offset, previous), one) << label();
      }
    }
  }
  // Elements past the bytes' range on the string kinds: the steps alone
  // hand over to the general walk there.
  const std::u32string wide = U"ab\u0100ab \u0101ba\u0100";
  for (const std::u32string_view pattern : {U"([^ ]+)", U"(a)([^b])", U"([ab]*)\u0100"}) {
    const Regex r = compile(pattern);
    const Groups one = groupsOf(Engine::runCapturingEngine(r, 0, U'\n', std::u32string_view(wide)).toVector());
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(groupsOf(Engine::execMatch(r, 0, U'\n', std::u32string_view(wide)).toVector()), one)
        << platform::show(std::u32string(pattern));
    EXPECT_EQ(groupsOf(Engine::execMatch(r, 0, U'\n', platform::Text::pack(wide)).toVector()), one)
        << platform::show(std::u32string(pattern));
  }
}

TEST(CapturingEngine, OffsetsCountFromTheStartingOffset) {
  EXPECT_EQ(capture(compile(U"(a)b"), U"xab", 5), (Groups{{{6, 2}, {6, 1}}}));
  EXPECT_EQ(capture(compile(U"^(a)|b"), U"ab", 5), (Groups{{{6, 1}, {-1, 0}}}));
  EXPECT_EQ(capture(compile(U"(a)*"), U"", 5), (Groups{{{5, 0}, {-1, 0}}}));
}

TEST(CapturingEngine, LongStretchesWhereNoMatchCanBeginAreWalkedExactly) {
  // As for the engine without groups: the groups of matches after long runs
  // that cannot begin one, with and without line-start tests.
  const std::u32string gap(300, U'x');
  const std::u32string s = gap + U"ab" + gap + U"\nab" + gap + U"ab\n";  // "ab" at 300, 603, 905
  EXPECT_EQ(capture(compile(U"(a)(b)"), s),
            (Groups{{{300, 2}, {300, 1}, {301, 1}}, {{603, 2}, {603, 1}, {604, 1}}, {{905, 2}, {905, 1}, {906, 1}}}));
  EXPECT_EQ(capture(compile(U"(a)(b)"), s, 7),
            (Groups{{{307, 2}, {307, 1}, {308, 1}}, {{610, 2}, {610, 1}, {611, 1}}, {{912, 2}, {912, 1}, {913, 1}}}));
  EXPECT_EQ(capture(compile(U"^(a)b", kMulti), s), (Groups{{{603, 2}, {603, 1}}}));
  EXPECT_EQ(capture(compile(U"^(a)b|(ab)$", kMulti), s), (Groups{{{603, 2}, {603, 1}, {-1, 0}}, {{905, 2}, {-1, 0}, {905, 2}}}));
  EXPECT_EQ(capture(compile(U"^(a)b"), s), (Groups{}));
}

TEST(CapturingEngine, ReleasesEachMatchOnceItIsFinalAndReadsNoFurther) {
  const MatchList ms = Engine::runCapturingEngine(compile(U"(a*)"), 0, U'\n', std::u32string_view(U"baa"));
  const auto bs = ms.batches();
  ASSERT_EQ(bs.size(), 2u);
  EXPECT_EQ(groupsOf(bs[0]), (Groups{{{0, 0}, {0, 0}}}));

  auto produced = std::make_shared<std::atomic<int>>(0);
  const LazyByteString in = LazyByteString::chunk(
      ByteString::pack("abX"), LazyByteString::defer([produced]() -> LazyByteString {
        ++*produced;
        return LazyByteString::fromChunks({ByteString::pack("ab")});
      }));
  const MatchList two = Engine::runCapturingEngine(compile(U"(a)b"), 0, U'\n', in);
  EXPECT_EQ(groupsOf({*two.head()}), (Groups{{{0, 2}, {0, 1}}}));
  EXPECT_EQ(produced->load(), 0);
  EXPECT_EQ(groupsOf(two.toVector()), (Groups{{{0, 2}, {0, 1}}, {{3, 2}, {3, 1}}}));
}

TEST(CapturingEngine, LongInputsKeepTheLastIterationOfARepeatedGroup) {
  // Long enough for the orbit logs to be shortened several times.
  std::u32string s;
  for (int i = 0; i < 200; ++i) s += U"ab";
  EXPECT_EQ(capture(compile(U"((ab)|a)*"), s), (Groups{{{0, 400}, {398, 2}, {398, 2}}, {{400, 0}, {-1, 0}, {-1, 0}}}));
  EXPECT_EQ(capture(compile(U"(a|b)*b"), s), (Groups{{{0, 400}, {398, 1}}}));
}

TEST(FrontAnchoredCapturingEngine, LongestMatchAtTheFrontWithItsGroups) {
  const auto fa = [](std::u32string_view p, const std::u32string& s) {
    const Regex r = compile(p);
    EXPECT_TRUE(regex_isFrontAnchored(r));
    return onEveryKind(s, [&](const auto& in) { return Engine_FA::execMatch(r, 0, U'\n', in); });
  };
  EXPECT_EQ(fa(U"^(a*)b", U"aab"), (Groups{{{0, 3}, {0, 2}}}));
  EXPECT_EQ(fa(U"^(a*)", U""), (Groups{{{0, 0}, {0, 0}}}));
  EXPECT_EQ(fa(U"^(a)|^(ab)", U"abab"), (Groups{{{0, 2}, {-1, 0}, {0, 2}}}));
  EXPECT_EQ(fa(U"^(b)", U"ab"), (Groups{}));
  const LazyByteString in = LazyByteString::chunk(
      ByteString::pack("abX"), LazyByteString::defer([]() -> LazyByteString { throw std::runtime_error("read too far"); }));
  EXPECT_EQ(groupsOf(Engine_FA::execMatch(compile(U"^(ab)*"), 0, U'\n', in).toVector()), (Groups{{{0, 2}, {0, 2}}}));
}

TEST(Dispatcher, ChoosesTheEngineByCaptureGroupsAndAnchoring) {
  // Capture wanted and groups present: the capturing engines.
  EXPECT_EQ(dispatch(compile(U"(a)|b"), U"ab"), (Groups{{{0, 1}, {0, 1}}, {{1, 1}, {-1, 0}}}));
  EXPECT_EQ(dispatch(compile(U"^(a)|^b"), U"ab"), (Groups{{{0, 1}, {0, 1}}}));
  // Capture off, or no group: element 0 only.
  EXPECT_EQ(dispatch(compile(U"(a)|b", kSingle, false), U"ab"), (Groups{{{0, 1}}, {{1, 1}}}));
  EXPECT_EQ(dispatch(compile(U"^(a)|^b", kSingle, false), U"ab"), (Groups{{{0, 1}}}));
  EXPECT_EQ(dispatch(compile(U"a|b"), U"ab"), (Groups{{{0, 1}}, {{1, 1}}}));
  EXPECT_EQ(dispatch(compile(U"^a"), U"ab"), (Groups{{{0, 1}}}));
}

TEST(EngineProperties, CapturingEnginesAgreeWithTheEnginesWithoutGroups) {
  std::mt19937 g(151226);
  const std::u32string_view atoms[] = {U"a", U"b", U"(a)", U"(b*)", U"(a|ab)", U"((a)|b)*", U"(ab?)*", U"(b?)", U"(a|b)*b"};
  for (int round = 0; round < 200; ++round) {
    std::u32string p;
    for (std::size_t n = 1 + g() % 3; n > 0; --n) p += atoms[g() % std::size(atoms)];
    if (g() % 3 == 0) p = U"(" + p + U")|" + std::u32string(atoms[g() % std::size(atoms)]);
    const Regex r = compile(p);
    const Regex front = compile(U"^(" + p + U")");
    for (int k = 0; k < 4; ++k) {
      std::u32string s;
      for (std::size_t len = g() % 10; len > 0; --len) s += U"ab"[g() % 2];
      const Groups all = capture(r, s);
      for (const Spans& m : all) EXPECT_EQ(m.size(), static_cast<std::size_t>(regex_groups(r).bounds().second + 1));
      EXPECT_EQ(wholeOnly(all), onEveryKind(s, [&](const auto& in) { return Engine_NC::execMatch(r, 0, U'\n', in); }))
          << platform::show(p) << " on " << platform::show(s);
      EXPECT_EQ(wholeOnly(onEveryKind(s, [&](const auto& in) { return Engine_FA::execMatch(front, 0, U'\n', in); })),
                onEveryKind(s, [&](const auto& in) { return Engine_NC_FA::execMatch(front, 0, U'\n', in); }))
          << platform::show(p) << " on " << platform::show(s);
    }
  }
}

TEST(EngineProperties, TheDispatchersTwoWalksGiveWhatTheOneWalkGives) {
  // The dispatcher takes the whole matches from the engine without groups
  // and the groups of each from a walk begun at its start; the capturing
  // engine finds both in one walk. Patterns with line anchors in both line
  // modes, after a newline or another element, from several offsets; and
  // repeated groups on inputs long enough for the orbit logs to be
  // shortened.
  const auto expectSame = [](const Regex& r, const std::u32string& p, const std::u32string& s, Position offset,
                             char32_t previous) {
    const Groups one = capture(r, s, offset, previous);
    EXPECT_EQ(dispatch(r, s, offset, previous), one) << platform::show(p) << " on " << platform::show(s);
    EXPECT_EQ(handedOver(r, s, offset, previous), one) << platform::show(p) << " on " << platform::show(s);
  };
  for (const bool multiline : {false, true}) {
    for (const auto& [n, inputs] : ostrel_test::generated(multiline ? 26341 : 26342, 120, U"ab\n", 12, true)) {
      const std::u32string p = ostrel_test::text(n);
      const Regex r = compile(p, multiline ? kMulti : kSingle);
      if (regex_isFrontAnchored(r)) continue;
      for (const std::u32string& s : inputs) {
        expectSame(r, p, s, 0, U'\n');
        expectSame(r, p, s, 3, U'a');
      }
    }
  }
  std::mt19937 g(26343);
  const std::u32string_view atoms[] = {U"a", U"b", U"(a)", U"(b*)", U"(a|ab)", U"((a)|b)*", U"(ab?)*", U"(b?)", U"(a|b)*b", U"(a|b|ab)*"};
  for (int round = 0; round < 60; ++round) {
    std::u32string p;
    for (std::size_t n = 1 + g() % 3; n > 0; --n) p += atoms[g() % std::size(atoms)];
    if (g() % 3 == 0) p = U"(" + p + U")|" + std::u32string(atoms[g() % std::size(atoms)]);
    const Regex r = compile(p);
    std::u32string s;
    for (std::size_t len = round % 4 == 0 ? 150 + g() % 200 : g() % 12; len > 0; --len) s += U"ab"[g() % 3 % 2];
    expectSame(r, p, s, 0, U'\n');
  }
}

// The first match with its groups, on every input kind: the head of the
// capturing engine's list, or none.
Spans firstOf(const Regex& r, const std::u32string& s, Position offset, char32_t previous) {
  auto all = ostrel_test::onEachKind<Spans>(s, [&](const auto& in) {
    Spans one;
    if (const std::optional<MatchArray> m = Engine::firstMatch(r, offset, previous, in))
      for (std::int64_t k = 0; k < m->count(); ++k) one.push_back(m->unsafeAt(k));
    return one;
  });
  for (const Spans& k : all) EXPECT_EQ(k, all[0]) << "input kinds differ";
  return all[0];
}
Spans headOf(const Groups& g) { return g.empty() ? Spans{} : g.front(); }

TEST(Dispatcher, TheFirstMatchIsTheHeadOfTheCapturingEnginesList) {
  // Where attempts begin only at line starts and the input begins a line,
  // the first match is looked for at the front alone: found there with its
  // groups (ending where the walk stops, or before it), none there and no
  // newline after, none there but a match after a newline, steps that need
  // the general walk, and calls that begin no line.
  struct Case {
    std::u32string_view pattern;
    CompOption options;
    std::u32string input;
  };
  for (const Case& c : std::vector<Case>{
           {U"^([0-9]{2})-([a-z]+): ", kMulti, U"12-ab: x\n34-cd: y"},
           {U"^(ab|abcd)(x)?", kMulti, U"abcz"},
           {U"^(a+)(b)?", kMulti, U"aab"},
           {U"^(a*)", kMulti, U"bbb"},
           {U"^(a)b", kMulti, U"xab"},
           {U"^(a)b", kMulti, U"xab\nab"},
           {U"^(a)b", kMulti, U"xab\n"},
           {U"^(a)b", kSingle, U"xab\nab"},
           {U"^(a|ab)(c|bcd)(d*)", kMulti, U"abcd\nabcd"},
           {U"^(a|ab)(c|bcd)(d*)", kMulti, U"x\nabcd"},
           {U"^([a-z]+)$", kMulti, U"ab\ncd"},
           {U"^(ab)*$", kMulti, U"abab"},
           {U"^(a)|(b)", kMulti, U"ba"},
           {U"^([^ ]+) ", kMulti, U"a\u0100b c"},
       }) {
    const Regex r = compile(c.pattern, c.options);
    for (const auto& [offset, previous] :
         {std::pair<Position, char32_t>{0, U'\n'}, {0, U'a'}, {4, U'\n'}, {4, U'a'}}) {
      EXPECT_EQ(firstOf(r, c.input, offset, previous), headOf(capture(r, c.input, offset, previous)))
          << platform::show(std::u32string(c.pattern)) << " on " << platform::show(c.input) << " from " << offset;
    }
  }
  // Elements past the bytes' range, on the string kinds.
  for (const std::u32string_view p : {U"^(\u03b1+)(b)", U"^([^ ]+) ", U"^(a)\u0100"}) {
    const Regex r = compile(p, kMulti);
    for (const std::u32string s : {U"\u03b1\u03b1b", U"a\u0100b c", U"x\na\u0100"}) {
      const Spans head = headOf(groupsOf(Engine::runCapturingEngine(r, 0, U'\n', std::u32string_view(s)).toVector()));
      for (const std::optional<MatchArray>& m :
           {Engine::firstMatch(r, 0, U'\n', std::u32string_view(s)), Engine::firstMatch(r, 0, U'\n', platform::Text::pack(s))})
        EXPECT_EQ(m ? groupsOf({*m}).front() : Spans{}, head) << platform::show(std::u32string(p)) << " on " << platform::show(s);
    }
  }
  // Generated patterns behind a line anchor, many of them needing the
  // general walk, in both line modes.
  for (const bool multiline : {false, true}) {
    for (const auto& [n, inputs] : ostrel_test::generated(multiline ? 27431 : 27432, 120, U"ab\n", 12, true)) {
      const std::u32string p = U"^(" + ostrel_test::text(n) + U")";
      const Regex r = compile(p, multiline ? kMulti : kSingle);
      for (const std::u32string& s : inputs)
        for (const char32_t previous : {U'\n', U'a'})
          EXPECT_EQ(firstOf(r, s, 0, previous), headOf(capture(r, s, 0, previous))) << platform::show(p) << " on " << platform::show(s);
    }
  }
}

TEST(EngineProperties, TheCapturingEnginesReadEachElementOnceAndOnlyAsFarAsNeeded) {
  for (const auto& [n, inputs] : ostrel_test::generated(26121, 150, U"abc", 10)) {
    const std::u32string p = ostrel_test::text(n);
    const Regex r = compile(p);
    const Regex front = compile(U"^(" + p + U")");
    for (const std::u32string& s : inputs) {
      {
        const auto c = ostrel_test::counted(s);
        ostrel_test::expectReadsBounded(n, s, c, Engine::runCapturingEngine(r, 0, U'\n', c.input));
      }
      if (!regex_isFrontAnchored(r)) {  // the dispatcher's two walks read no further
        const auto c = ostrel_test::counted(s);
        ostrel_test::expectReadsBounded(n, s, c, Engine::execMatch(r, 0, U'\n', c.input));
      }
      {
        const auto c = ostrel_test::counted(s);
        ostrel_test::expectReadsBounded(n, s, c, Engine_FA::execMatch(front, 0, U'\n', c.input), true);
      }
    }
  }
}

}  // namespace

}  // namespace capture_test
