// The core pattern: null views, character-count ranges, boundary tags, the
// text forms, and the conversion's tag numbering and group table.
#include <Text/Regex/ZOVI/CorePattern.hpp>
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/TNFA.hpp>
#include <gtest/gtest.h>
#include <platform/Error.hpp>
#include <suite_test/ErrorText.hpp>
#include <suite_test/SmallStack.hpp>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace core_pattern_test {

namespace {

using namespace Text::Regex::ZOVI::CorePattern;
using Text::Regex::ZOVI::Common::CompOption;
using Text::Regex::ZOVI::Common::PreUpdate;
namespace PT = Text::Regex::ZOVI::Pattern;
namespace DAB = Data::Array::Base;
using enum Text::Regex::ZOVI::Common::WhichTest;
using TT = Text::Regex::ZOVI::Common::TagTask;
// Inside a test body `Test` names the framework's fixture class.
using TestNode = Text::Regex::ZOVI::CorePattern::Test;

// Builds the test map of a null view from plain numbers. Positions pass through a set, so their
// order and repeats in the argument have no effect: {2, 1} for Test_BOL prints as [#1,#2] in the
// text-form test below.
SetTestInfo tests(std::vector<std::pair<WhichTest, std::vector<std::int64_t>>> ts) {
  SetTestInfo s;
  for (auto& [w, ds] : ts) {
    std::vector<DoPa> ps;
    for (auto d : ds) ps.push_back(DoPa{d});
    s.getTests = Data::IntMap::EnumMap2::insert(w, Data::IntSet::EnumSet2::fromList(ps), s.getTests);
  }
  return s;
}
UpdateList tagAt(Tag t) { return {{t, PreUpdate(TT::TagTask)}}; }

// ---- null views and ranges --------------------------------------------------------------

TEST(NullView, CleanKeepsFirstAndDropsContainingKinds) {
  // Only the kinds of test decide what is dropped, not their positions: `bolOther` asks for
  // Test_BOL at 9 and still falls to the earlier `bol` at 1. An empty set is contained in every
  // set, so `none` removes whatever follows it. The check runs one way: an earlier, stricter
  // `bolEol` does not remove a later `bol`, because the later pair can succeed where the first
  // fails.
  const SetTestInfo none, bol = tests({{Test_BOL, {1}}}), eol = tests({{Test_EOL, {2}}}),
                    bolEol = tests({{Test_BOL, {3}}, {Test_EOL, {4}}}), bolOther = tests({{Test_BOL, {9}}});
  const UpdateList u1 = tagAt(1), u2 = tagAt(2), u3 = tagAt(3);
  const struct {
    NullView in, out;
  } cases[] = {
      {{}, {}},
      {{{none, u1}, {bol, u2}}, {{none, u1}}},
      {{{bol, u1}, {none, u2}}, {{bol, u1}, {none, u2}}},
      {{{bol, u1}, {bolEol, u2}, {eol, u3}}, {{bol, u1}, {eol, u3}}},
      {{{bol, u1}, {bolOther, u2}}, {{bol, u1}}},
      {{{bolEol, u1}, {bol, u2}, {none, u3}, {eol, u1}}, {{bolEol, u1}, {bol, u2}, {none, u3}}},
  };
  for (const auto& c : cases) EXPECT_EQ(cleanNullView(c.in), c.out) << platform::show(c.in);
}

// Sequencing pairs each view of `a` with each view of `b`, in that order, and puts `a`'s updates
// before `b`'s. Where both test the same kind, `a`'s positions win, so Test_BOL keeps 1 and loses
// 7. The second result stays although it shares Test_BOL with the first, since it lacks Test_EOW
// and so does not contain the first one's kinds.
TEST(NullView, SequenceKeepsTheFirstViewsPositionsAndCleans) {
  const NullView a{{tests({{Test_BOL, {1}}}), tagAt(2)}};
  const NullView b{{tests({{Test_BOL, {7}}, {Test_EOW, {8}}}), tagAt(3)}, {SetTestInfo{}, tagAt(4)}};
  const NullView want{{tests({{Test_BOL, {1}}, {Test_EOW, {8}}}), {{2, PreUpdate(TT::TagTask)}, {3, PreUpdate(TT::TagTask)}}},
                      {tests({{Test_BOL, {1}}}), {{2, PreUpdate(TT::TagTask)}, {4, PreUpdate(TT::TagTask)}}}};
  EXPECT_EQ(sequenceNullViews(a, b), want);
  // An empty NullView means the part cannot match empty input, so a sequence with such a part on
  // either side cannot either. This differs from a view holding one pair with no tests and no
  // updates, which always matches empty.
  EXPECT_EQ(sequenceNullViews(a, {}), NullView{});
  EXPECT_EQ(sequenceNullViews({}, b), NullView{});
}

TEST(NullView, WrappersPlaceTheirUpdatesAroundEachPair) {
  const NullView nv{{tests({{Test_EOL, {1}}}), tagAt(9)}, {SetTestInfo{}, {}}};
  // Advice names a tag that is recorded elsewhere, so wrapping with it adds no update. Only Apply
  // contributes a TagTask, which goes in front of the existing updates when it is the pre tag.
  const NullView same = wrapTagsNullView(Advice(3), Advice(4), nv);
  EXPECT_EQ(same, nv);
  const NullView pre = wrapTagsNullView(Apply(5), NoTag(), nv);
  ASSERT_EQ(pre.size(), 2u);
  EXPECT_EQ(pre[0].second, (UpdateList{{5, PreUpdate(TT::TagTask)}, {9, PreUpdate(TT::TagTask)}}));
  EXPECT_EQ(pre[1].second, tagAt(5));

  // The order of updates carries the meaning: all resets come first, then the body's own updates,
  // then the stop flag. Setting flag 8 before the body would record the group as finished before
  // its inner tags were updated.
  const NullView g = wrapGroupNullView({4, 7}, 8, {{SetTestInfo{}, tagAt(1)}});
  EXPECT_EQ(g[0].second, (UpdateList{{4, PreUpdate(TT::ResetGroupStopTask)}, {7, PreUpdate(TT::ResetGroupStopTask)},
                                     {1, PreUpdate(TT::TagTask)}, {8, PreUpdate(TT::SetGroupStopTask)}}));
  // Inner orbits are reset before the outer one is entered, and leaving comes after the body's
  // updates. Without an orbit of its own the wrapper adds just the resets, and with neither it
  // returns the view unchanged.
  const NullView o = wrapOrbitNullView(6, {2}, {{SetTestInfo{}, tagAt(1)}});
  EXPECT_EQ(o[0].second, (UpdateList{{2, PreUpdate(TT::ResetOrbitTask)}, {6, PreUpdate(TT::EnterOrbitTask)},
                                     {1, PreUpdate(TT::TagTask)}, {6, PreUpdate(TT::LeaveOrbitTask)}}));
  EXPECT_EQ(wrapOrbitNullView(std::nullopt, {}, nv), nv);
  EXPECT_EQ(wrapOrbitNullView(std::nullopt, {3}, {{SetTestInfo{}, {}}})[0].second,
            (UpdateList{{3, PreUpdate(TT::ResetOrbitTask)}}));
  EXPECT_EQ(testNullView({Test_BOW, DoPa{2}}, Apply(1), Apply(2)),
            (NullView{{tests({{Test_BOW, {2}}}), {{1, PreUpdate(TT::TagTask)}, {2, PreUpdate(TT::TagTask)}}}}));
}

// Alternatives take the lowest minimum and the highest maximum, with nullopt as unbounded, so
// (2,3) and (1,5) give (1,5). Sequences add both ends, so the same ranges give (2+1, 3+5) = (3,8).
// An empty list of alternatives yields (0,0).
TEST(Takes, RangesAndQueries) {
  constexpr auto big = std::numeric_limits<std::int64_t>::max();
  const Takes one{1, 1}, open{0, std::nullopt};
  EXPECT_EQ(alternativeTakes({one, open}), open);
  EXPECT_EQ(alternativeTakes({{2, 3}, {1, 5}}), (Takes{1, 5}));
  EXPECT_EQ(alternativeTakes({}), (Takes{0, 0}));
  EXPECT_EQ(sequenceTakes(one, open), (Takes{1, std::nullopt}));
  EXPECT_EQ(sequenceTakes({2, 3}, {1, 5}), (Takes{3, 8}));
  // Past the integers: the least count stops at the largest, the greatest becomes unbounded.
  EXPECT_EQ(sequenceTakes({big, big}, {1, 1}), (Takes{big, std::nullopt}));

  // The queries look at different ends of the range: `cannot` needs a maximum of 0, `must` a
  // minimum above 0, and `vary` a minimum that differs from the maximum. Hence (1,3) both must
  // accept and varies, while (1,1) must accept but has a fixed length.
  const struct {
    Takes t;
    bool cannot, must, vary;
  } cases[] = {
      {{0, 0}, true, false, false}, {{0, std::nullopt}, false, false, true}, {{2, std::nullopt}, false, true, true},
      {{1, 1}, false, true, false}, {{1, 3}, false, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cannotAccept(c.t), c.cannot);
    EXPECT_EQ(mayAccept(c.t), !c.cannot);
    EXPECT_EQ(mustAccept(c.t), c.must);
    EXPECT_EQ(takesVary(c.t), c.vary);
  }
}

// Apply and Advice both carry a tag number, but only Apply yields a tag to set or a boundary
// update. fromHandleTag accepts either kind, and 0 is a valid tag, so a missing tag has to be told
// apart by NoTag and not by its value.
TEST(HandleTags, SmallOperationsAndTheMissingTag) {
  EXPECT_EQ(appliedTag(Apply(3)), 3);
  EXPECT_EQ(appliedTag(Advice(3)), std::nullopt);
  EXPECT_EQ(asAdvice(Apply(3)), Advice(3));
  EXPECT_EQ(asAdvice(NoTag()), NoTag());
  EXPECT_EQ(boundaryUpdates(Apply(4)), tagAt(4));
  EXPECT_TRUE(boundaryUpdates(Advice(4)).empty());
  EXPECT_EQ(fromHandleTag(Advice(0)), 0);
  try {
    fromHandleTag(NoTag());
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "fromHandleTag");
    // ASSERT stops the test here if the call site is absent, since the checks after it dereference
    // the value.
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(e.callSite()->file, "lib/Text/Regex/ZOVI/CorePattern");
    EXPECT_EQ(e.callSite()->module, "Text.Regex.ZOVI.CorePattern");
    EXPECT_EQ(e.callSite()->line, 232);
    // rfind with start position 0 can match only at the beginning, so this tests a prefix and
    // leaves the rest of the package name open.
    EXPECT_EQ(e.callSite()->package.rfind("ostrel-0.1.0.0-", 0), 0u);
  }
}

// ---- the conversion ---------------------------------------------------------------------------

PT::Pattern ch(char32_t c, std::int64_t pos = 1) { return PT::PChar{DoPa{pos}, c}; }
PT::Pattern star(PT::Pattern p) { return PT::PStar{true, std::move(p)}; }
PT::Pattern grp(GroupIndex g, PT::Pattern p) { return PT::PGroup{g, std::move(p)}; }
PT::Pattern cat(std::vector<PT::Pattern> ps) { return PT::PConcat{std::move(ps)}; }

// Holds a conversion result in plain vectors. `tags` is indexed by the tag number itself, while
// `groups` is shifted by one, so groups[0] holds the records of group 1.
struct Converted {
  Q root;
  std::vector<OP> tags;
  std::vector<std::vector<GroupInfo>> groups;  // from group 1
};
// Wraps a hand-built pattern as the parser would deliver it and runs the whole conversion, rewrite
// included. `lastGroup` must be at least the highest group index that captures in `p`, because it
// sets the extent of the group table and the range copied out of it.
Converted convert(const PT::Pattern& p, GroupIndex lastGroup = 0, CompOption o = CompOption{}) {
  auto [q, tags, groups] = patternToQ(o, {p, {lastGroup, DoPa{0}}});
  Converted c{q, {}, {}};
  for (Tag t = 0; t < tags.count(); ++t) c.tags.push_back(DAB::at(tags, t));
  for (GroupIndex g = 1; g <= lastGroup; ++g) c.groups.push_back(DAB::at(groups, g));
  return c;
}
// Both accessors dereference the result of as<Seq>() unchecked, so the node must be a Seq. They
// return references into `q`, which has to outlive their use.
const Q& front(const Q& q) { return q.unQ.as<Seq>()->front; }
const Q& end(const Q& q) { return q.unQ.as<Seq>()->end; }

using enum Text::Regex::ZOVI::Common::OP;

TEST(PatternToQ, LeavesCreateNoTags) {
  // Tags 0 and 1 stand for the start and end of the whole match and exist in every conversion, so
  // "no tags" shows as a count of 2. Asking for two groups that the pattern lacks leaves two empty
  // record lists.
  const Converted e = convert(PT::PEmpty{}, 2);
  EXPECT_TRUE(e.root.unQ.as<Empty>());
  EXPECT_EQ(e.root.nullQ, (NullView{{SetTestInfo{}, {}}}));
  EXPECT_EQ(e.tags, (std::vector<OP>{Minimize, Maximize}));
  ASSERT_EQ(e.groups.size(), 2u);
  EXPECT_TRUE(e.groups[0].empty() && e.groups[1].empty());

  EXPECT_TRUE(convert(ch(U'a')).root.unQ.as<OneChar>());
  // The converted node is the same Test_BOL under either setting, so the multiline choice must not
  // change the shape or the tags here.
  for (bool multiline : {false, true}) {
    CompOption o;
    o.multiline = multiline;
    const Converted c = convert(PT::PCarat{DoPa{1}}, 0, o);
    ASSERT_TRUE(c.root.unQ.as<TestNode>());
    EXPECT_EQ(c.root.unQ.as<TestNode>()->test, (std::pair{Test_BOL, DoPa{1}}));
    EXPECT_EQ(c.tags.size(), 2u);
  }
}

TEST(PatternToQ, EscapesAreAssertionsOnlyUnderNewSyntax) {
  // The last row is an escape with no assertion meaning, which stays a plain character even under
  // the new syntax. With the option off, all the rows become plain characters.
  const struct {
    char32_t c;
    std::optional<WhichTest> test;
  } cases[] = {{U'`', Test_BOB},     {U'\'', Test_EOB}, {U'<', Test_BOW},       {U'>', Test_EOW},
               {U'b', Test_EdgeWord}, {U'B', Test_NotEdgeWord}, {U'x', std::nullopt}};
  for (const auto& c : cases) {
    CompOption on, off;
    on.newSyntax = true;
    off.newSyntax = false;
    const PT::Pattern p = PT::PEscape{DoPa{1}, c.c};
    const Q withNew = convert(p, 0, on).root;
    if (c.test) {
      ASSERT_TRUE(withNew.unQ.as<TestNode>());
      EXPECT_EQ(withNew.unQ.as<TestNode>()->test.first, *c.test);
      EXPECT_EQ(withNew.wants, Wanted::WantsQT);
    } else {
      EXPECT_TRUE(withNew.unQ.as<OneChar>());
    }
    EXPECT_TRUE(convert(p, 0, off).root.unQ.as<OneChar>());
  }
}

TEST(PatternToQ, GroupAroundOneCharacterCreatesOnlyItsFlag) {
  // The group adds no node of its own: the root is still the character, and the group lives in its
  // preReset and postSet lists. It spans the whole match, so its start and stop reuse tags 0 and
  // 1, and flag 2 is the one new tag.
  const Converted c = convert(grp(1, ch(U'a')), 1);
  EXPECT_EQ(c.tags, (std::vector<OP>{Minimize, Maximize, Ignore}));
  ASSERT_EQ(c.groups.size(), 1u);
  ASSERT_EQ(c.groups[0].size(), 1u);
  EXPECT_EQ(platform::show(c.groups[0][0]),
            "GroupInfo {thisIndex = 1, parentIndex = 0, startTag = 0, stopTag = 1, flagTag = 2}");
  EXPECT_TRUE(c.root.unQ.as<OneChar>());
  EXPECT_EQ(c.root.preReset, std::vector<Tag>{2});
  EXPECT_EQ(c.root.postSet, std::vector<Tag>{2});
  EXPECT_TRUE(c.root.tagged);
  EXPECT_TRUE(c.root.childGroups);
  // One character never matches empty input, so there is no empty-match path on which the group's
  // flag would have to be handled.
  EXPECT_TRUE(c.root.nullQ.empty());
}

TEST(PatternToQ, SequenceBoundaries) {
  // `a` has a fixed length of one, so the boundary before `b` follows from the start of the match
  // and needs no tag.
  const Converted plain = convert(cat({ch(U'a'), ch(U'b', 2)}));
  EXPECT_EQ(plain.tags.size(), 2u);
  EXPECT_EQ(front(plain.root).postTag, std::nullopt);
  EXPECT_EQ(end(plain.root).preTag, std::nullopt);
  EXPECT_FALSE(plain.root.tagged);

  // The end of the first star varies, so the boundary gets a tag of its own, 2. It is applied
  // once, as the front's postTag; applying it again as the end's preTag would duplicate the
  // update. Neither star has a group in its body, so neither has an orbit.
  const Converted two = convert(cat({star(ch(U'a')), star(ch(U'b', 2))}));
  EXPECT_EQ(two.tags, (std::vector<OP>{Minimize, Maximize, Maximize}));
  EXPECT_EQ(front(two.root).postTag, 2);
  EXPECT_EQ(end(two.root).preTag, std::nullopt);
  EXPECT_EQ(end(two.root).postTag, std::nullopt);
  EXPECT_EQ(front(two.root).unQ.as<Star>()->getOrbit, std::nullopt);
  EXPECT_EQ(end(two.root).unQ.as<Star>()->getOrbit, std::nullopt);
}

// The outer split takes its tag before either side is converted, so 2 always marks the outermost
// boundary and 3 the inner one. The option moves that outer boundary: after the first item when
// folding to the right, after the second when folding to the left.
TEST(PatternToQ, RightAssocDecidesFoldAndNumbering) {
  const PT::Pattern three = cat({star(ch(U'a')), star(ch(U'b', 2)), star(ch(U'c', 3))});
  CompOption right, left;
  right.rightAssoc = true;
  left.rightAssoc = false;
  const Converted r = convert(three, 0, right);
  // p1 (p2 p3): 2 between the first and the second, 3 between the second and the third.
  EXPECT_EQ(front(r.root).postTag, 2);
  EXPECT_EQ(front(end(r.root)).postTag, 3);
  const Converted l = convert(three, 0, left);
  // (p1 p2) p3: the other way round.
  EXPECT_EQ(front(front(l.root)).postTag, 3);
  // The outer boundary is carried down to the last item of the inner pair, which is why tag 2
  // appears there.
  EXPECT_EQ(end(front(l.root)).postTag, 2);
  // Both folds create two Maximize tags, so the operation lists agree although the numbers mark
  // different places.
  EXPECT_EQ(l.tags, r.tags);
}

TEST(PatternToQ, AlternationBranchTagsOnlyWithGroups) {
  // With no group to locate, it does not matter which branch matched, so no branch receives an end
  // tag.
  const Converted plain = convert(PT::POr{{ch(U'a'), ch(U'b', 2)}});
  EXPECT_EQ(plain.tags.size(), 2u);
  EXPECT_FALSE(plain.root.tagged);

  // One group in any branch is enough: each branch but the last gets an end tag, even `b`, which
  // holds no group. The group fills its whole branch and so uses the branch's end tag 2 as its
  // stop.
  const Converted g = convert(PT::POr{{grp(1, ch(U'a')), ch(U'b', 2), ch(U'c', 3)}}, 1);
  // Branch end tags 2 and 3 first, in branch order; then the group's flag, 4.
  EXPECT_EQ(g.tags, (std::vector<OP>{Minimize, Maximize, Maximize, Maximize, Ignore}));
  const auto& bs = g.root.unQ.as<Or>()->branches;
  EXPECT_EQ(bs[0].postTag, 2);
  EXPECT_EQ(bs[1].postTag, 3);
  EXPECT_EQ(bs[2].postTag, std::nullopt);
  EXPECT_EQ(g.groups[0][0].stopTag, 2);
  EXPECT_EQ(g.groups[0][0].flagTag, 4);
  EXPECT_TRUE(g.root.childGroups);
}

TEST(PatternToQ, OrbitsOfNestedStarsOutermostFirst) {
  // (a*)*: the inner repetition's body holds no group, so only the outer has an orbit.
  const Converted one = convert(star(grp(1, star(ch(U'a')))), 1);
  // Traced by number: 2 is the outer star's orbit, 3 the start of its body, and 4 the flag of
  // group 1. The inner star adds nothing.
  EXPECT_EQ(one.tags, (std::vector<OP>{Minimize, Maximize, Orbit, Maximize, Ignore}));
  const Star& outer = *one.root.unQ.as<Star>();
  EXPECT_EQ(outer.getOrbit, 2);
  EXPECT_TRUE(outer.resetOrbits.empty());
  EXPECT_EQ(outer.unStar.unQ.as<Star>()->getOrbit, std::nullopt);

  // ((a*)*)*: both outer repetitions have orbits; the outermost lists the other's.
  const Converted two = convert(star(grp(1, star(grp(2, star(ch(U'a')))))), 2);
  // The pattern of orbit, body start and flag repeats for each level that holds a group: 2, 3, 4
  // for the outer star and 5, 6, 7 for the middle one. Group 2 therefore starts at 6, and it stops
  // at 1 because its end coincides with the end of the match.
  EXPECT_EQ(two.tags, (std::vector<OP>{Minimize, Maximize, Orbit, Maximize, Ignore, Orbit, Maximize, Ignore}));
  const Star& top = *two.root.unQ.as<Star>();
  EXPECT_EQ(top.getOrbit, 2);
  // A new pass of the outer star must clear what the inner star gathered in the previous pass, so
  // it resets orbit 5. It does not list its own orbit 2.
  EXPECT_EQ(top.resetOrbits, std::vector<Tag>{5});
  const Q& middle = top.unStar;
  EXPECT_EQ(middle.unQ.as<Star>()->getOrbit, 5);
  EXPECT_EQ(middle.preReset, (std::vector<Tag>{4, 7}));  // group 1's flag, then its child group 2's
  EXPECT_EQ(middle.unQ.as<Star>()->unStar.preReset, std::vector<Tag>{7});
  EXPECT_EQ(platform::show(two.groups[1][0]),
            "GroupInfo {thisIndex = 2, parentIndex = 1, startTag = 6, stopTag = 1, flagTag = 7}");
  // Null views of nested groups: the outer star's pass over an empty body comes first.
  EXPECT_EQ(platform::show(top.unStar.nullQ[0].second).rfind("[(4,PreUpdate ResetGroupStopTask),(7,PreUpdate ResetGroupStopTask),", 0), 0u);
}

TEST(PatternToQ, NullViewsOfConvertedNodes) {
  const PT::Pattern bol = PT::PCarat{DoPa{1}}, eol = PT::PDollar{DoPa{2}};
  // The order of the pairs is their priority. An alternation lists the views of its branches in
  // branch order, and a sequence merges the tests into one pair. If a pair without tests came
  // first, cleaning would drop everything after it, so the last two cases depend on the
  // conditional pair coming first.
  const struct {
    PT::Pattern p;
    const char* nullQ;
  } cases[] = {
      {PT::POr{{bol, eol}}, "[(SetTestInfo [(Test_BOL,[#1])],[]),(SetTestInfo [(Test_EOL,[#2])],[])]"},
      {cat({bol, eol}), "[(SetTestInfo [(Test_BOL,[#1]),(Test_EOL,[#2])],[])]"},
      {cat({bol, ch(U'a', 3)}), "[]"},
      // The group's branch gets end tag 2 and flag 3; its updates sit inside the group's reset and set.
      {PT::POr{{grp(1, bol), PT::PEmpty{}}},
       "[(SetTestInfo [(Test_BOL,[#1])],[(3,PreUpdate ResetGroupStopTask),(2,PreUpdate TagTask),"
       "(3,PreUpdate SetGroupStopTask)]),(SetTestInfo [],[])]"},
      // A star whose body may be empty: its empty pass first (the body's own start tag 2), then skipping it.
      {star(PT::POr{{ch(U'a'), bol}}), "[(SetTestInfo [(Test_BOL,[#1])],[(2,PreUpdate TagTask)]),(SetTestInfo [],[])]"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::show(convert(c.p, 1).root.nullQ), c.nullQ) << platform::show(c.p);
}

TEST(PatternToQ, RepeatedGroupIndexKeepsEveryRecordLaterFirst) {
  // Tag 2 is the shared boundary, being the first copy's stop and the second copy's start; flags 3
  // and 4 follow in pattern order. The record list is newest first, so index 0 is the copy around
  // `b`.
  const Converted c = convert(cat({grp(1, ch(U'a')), grp(1, ch(U'b', 2))}), 1);
  ASSERT_EQ(c.groups[0].size(), 2u);
  EXPECT_EQ(c.groups[0][0].flagTag, 4);
  EXPECT_EQ(c.groups[0][1].flagTag, 3);
  EXPECT_EQ(c.groups[0][0].startTag, 2);
  EXPECT_EQ(c.groups[0][1].stopTag, 2);
  // Entering either copy resets the flags of both, so a capture left by one copy cannot survive
  // once the other begins.
  EXPECT_EQ(front(c.root).preReset, (std::vector<Tag>{4, 3}));
  EXPECT_EQ(end(c.root).preReset, (std::vector<Tag>{4, 3}));
}

TEST(PatternToQ, NonCapturingContextMakesNoGroups) {
  // The suppression reaches every depth: group 2 inside group 1 vanishes as well. Inside this body
  // the sequence `ab` also gets no boundary tag, so just the two whole-match tags remain.
  const Converted c = convert(PT::PNonCapture{grp(1, cat({ch(U'a'), grp(2, ch(U'b', 2))}))}, 2);
  EXPECT_EQ(c.tags.size(), 2u);
  EXPECT_TRUE(c.groups[0].empty());
  EXPECT_TRUE(c.groups[1].empty());
  EXPECT_FALSE(c.root.childGroups);
}

TEST(PatternToQ, ParsedPatternsGoThroughTheRewrite) {
  // Here the group count comes from the parser and not from a test argument. The table is indexed
  // from 1, so a count of 1 means that group 1 is its single entry.
  auto parsed = Text::Regex::ZOVI::ReadRegex::parseRegex(U"(a)?b+").right();
  auto [q, tags, groups] = patternToQ(CompOption{}, parsed);
  EXPECT_EQ(groups.count(), 1);
  EXPECT_EQ(DAB::at(groups, 1).size(), 1u);
  EXPECT_EQ(DAB::at(tags, 0), Minimize);
}

TEST(PatternToQ, RepetitionThatSurvivesUnrewrittenIsAnInternalError) {
  // The rewrite does not enter a non-capturing body, so a "?" there reaches the conversion.
  try {
    convert(PT::PNonCapture{PT::PQuest{ch(U'a')}});
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    // The message embeds the text form of the offending node, with position #1 from the default
    // argument of `ch`. A change to that text form breaks this check too.
    EXPECT_EQ(e.text(), "patternToQ cannot handle PQuest (PChar {getDoPa = #1, getPatternChar = 'a'})");
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(e.callSite()->file, "lib/Text/Regex/ZOVI/CorePattern");
    EXPECT_EQ(e.callSite()->line, 416);
  }
}

TEST(PatternToQ, DeepTreesConvertOffTheCallersStack) {
  // The rewrite of a large bound nests tens of thousands of levels deep.
  auto parsed = Text::Regex::ZOVI::ReadRegex::parseRegex(U"a{0,5000}").right();
  // Optionals let the trees be destroyed by reset() inside the small-stack call. As plain locals
  // they would be freed at the end of the test, on the normal stack, and the destructor would go
  // unexercised.
  std::optional<Q> a, b;
  a = std::get<0>(patternToQ(CompOption{}, parsed));
  b = std::get<0>(patternToQ(CompOption{}, parsed));
  suite_test::onSmallStack([&] {
    // EXPECT_TRUE around == is deliberate for such deep trees: on a failure EXPECT_EQ would print
    // both operands in full.
    EXPECT_TRUE(*a == *b);
    a.reset();
    b.reset();
  });
}

TEST(CoreNodes, DeepChainsCompareAndFreeInConstantStack) {
  // 100,000 levels through the first field of Seq, and through the last.
  const Q leaf = convert(ch(U'a')).root;
  // Each step wraps the chain so far in a new Seq, beside a plain leaf. `up` starts as a copy of
  // the leaf, so its other fields are not those of a real sequence; only the nesting matters here.
  // `last` is the innermost character.
  auto chain = [&](bool first, char32_t last) {
    Q q = convert(ch(last)).root;
    for (int i = 0; i < 100000; ++i) {
      Q up = leaf;
      up.unQ = first ? P(Seq{std::move(q), leaf}) : P(Seq{leaf, std::move(q)});
      q = std::move(up);
    }
    return q;
  };
  std::optional<Q> a = chain(true, U'x'), b = chain(true, U'x'), c = chain(false, U'x'), d = chain(false, U'y');
  suite_test::onSmallStack([&] {
    EXPECT_TRUE(*a == *b);
    // These two differ in shape at the top, while `c` and `d` differ only in the innermost
    // character, so that comparison has to descend all 100,000 levels to find the difference.
    EXPECT_FALSE(*a == *c);
    EXPECT_FALSE(*c == *d);
    a.reset();
    b.reset();
    c.reset();
    d.reset();
  });
}

TEST(PatternToQ, CopiesOfGroupsThatWouldNeedQuadraticResetListsStopClearly) {
  // Each of 3000 copies of group 1 resets the flags of all 3000.
  auto parsed = Text::Regex::ZOVI::ReadRegex::parseRegex(U"(ab){0,3000}").right();
  EXPECT_EQ(suite_test::errorText([&] { patternToQ(CompOption{}, parsed); }),
            "patternToQ: the pattern needs more than 4194304 group resets and empty-match updates (too many copies "
            "of capturing groups)");
  auto small = Text::Regex::ZOVI::ReadRegex::parseRegex(U"(ab){0,300}").right();
  EXPECT_EQ(DAB::at(std::get<2>(patternToQ(CompOption{}, small)), 1).size(), 300u);
}

// ---- text forms -------------------------------------------------------------------------------

// The unQ rule spelled out on strings: lines, 10 blanks before every line
// but the first, a newline after every line.
std::string indented(const std::string& s) {
  // Splits on newlines without requiring a final one: a last line that lacks it ends at the
  // string's size. A trailing newline adds no blank line, and empty input gives empty output. For
  // example "a\nb" becomes "a\n", ten blanks, then "b\n".
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < s.size()) {
    std::size_t nl = s.find('\n', at);
    if (nl == std::string::npos) nl = s.size();
    lines.push_back(s.substr(at, nl - at));
    at = nl + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? std::string(10, ' ') : "") + lines[i] + "\n";
  return out;
}
// `fields` starts with the bare value of nullQ, since its label is written here, and must run on
// through `wants`.
std::string nodeText(const std::string& fields, const std::string& shape) {
  return "Q { nullQ = " + fields + "\n  , unQ = " + indented(shape) + " }";
}

TEST(TextForms, OneCharacterNodeAndNesting) {
  const std::string charFields =
      "[]\n  , takes = (1,Just 1)\n  , preReset = []\n  , postSet = []\n  , preTag = Nothing\n"
      "  , postTag = Nothing\n  , tagged = False\n  , wants = WantsQNFA";
  const std::string a = nodeText(charFields, "OneChar (PChar {getDoPa = #1, getPatternChar = 'a'})");
  EXPECT_EQ(platform::show(convert(ch(U'a')).root), a);

  const std::string b = nodeText(charFields, "OneChar (PChar {getDoPa = #2, getPatternChar = 'b'})");
  const std::string seqFields =
      "[]\n  , takes = (2,Just 2)\n  , preReset = []\n  , postSet = []\n  , preTag = Nothing\n"
      "  , postTag = Nothing\n  , tagged = False\n  , wants = WantsQNFA";
  // The texts of the inner nodes are already indented and are indented again as part of the outer
  // shape, which gives ten more blanks per level. The sequence's takes of 2 is the sum of its two
  // characters.
  const std::string ab = nodeText(seqFields, "Seq " + a + " " + b);
  EXPECT_EQ(platform::show(convert(cat({ch(U'a'), ch(U'b', 2)})).root), ab);

  // Two levels: every nested line carries the blanks of each level.
  const std::string starFields =
      "[(SetTestInfo [],[])]\n  , takes = (0,Nothing)\n  , preReset = []\n  , postSet = []\n  , preTag = Nothing\n"
      "  , postTag = Nothing\n  , tagged = True\n  , wants = WantsQT";
  const std::string s = nodeText(starFields, "Star {getOrbit = Nothing, resetOrbits = [], firstNull = True, unStar = " +
                                                 ab + "}");
  EXPECT_EQ(platform::show(convert(star(cat({ch(U'a'), ch(U'b', 2)}))).root), s);
}

TEST(TextForms, SmallRecords) {
  EXPECT_EQ(platform::show(tests({{Test_EOW, {3}}, {Test_BOL, {2, 1}}})), "SetTestInfo [(Test_BOL,[#1,#2]),(Test_EOW,[#3])]");
  EXPECT_EQ(platform::show(SetTestInfo{}), "SetTestInfo []");
  // A negative argument is put in parentheses even at the top level. At precedence 11 a
  // constructor with arguments is wrapped as well, while one without, such as Empty, stays bare.
  EXPECT_EQ(platform::show(std::vector<HandleTag>{NoTag(), Advice(3), Apply(-1)}), "[NoTag,Advice 3,Apply (-1)]");
  std::string s;
  platform::showsPrec(s, 11, Advice(3));
  EXPECT_EQ(s, "(Advice 3)");
  EXPECT_EQ(platform::show(std::vector<Wanted>{Wanted::WantsQNFA, Wanted::WantsQT, Wanted::WantsBoth, Wanted::WantsEither}),
            "[WantsQNFA,WantsQT,WantsBoth,WantsEither]");
  std::string t, e;
  platform::showsPrec(t, 11, P(TestNode{{Test_BOL, DoPa{1}}}));
  platform::showsPrec(e, 11, P());
  EXPECT_EQ(t, "(Test (Test_BOL,#1))");
  EXPECT_EQ(e, "Empty");
}

// ---- node memory across threads ------------------------------------------------------------

// Parsed and core-pattern nodes take their memory from a per-thread cache of
// freed nodes. Nodes made on one thread, read after it has ended and freed
// on another (more of them than one thread keeps) keep their values, and no
// block is lost or used twice (the sanitizers watch the memory).
TEST(NodeMemory, NodesOutliveAndCrossTheThreadsThatMadeThem) {
  const std::u32string text = U"(a|b)*c{2,3}[x-z]+(d?e)";
  auto parse = [&text] { return Text::Regex::ZOVI::ReadRegex::parseRegex(text).right(); };
  auto core = [](const ParsedPattern& p) { return std::get<0>(patternToQ(CompOption{}, p)); };
  const ParsedPattern parsed = parse();
  const std::string shown = platform::show(core(parsed));
  // Shared without a lock: `maker` alone writes it until join(), the main thread then reads it,
  // and `freer` alone clears it. The joins provide the ordering.
  std::vector<std::pair<PT::Pattern, Q>> made;
  std::thread maker([&] {
    for (int i = 0; i < 600; ++i) {
      const ParsedPattern p = parse();
      made.emplace_back(p.first, core(p));
    }
  });
  maker.join();
  for (const auto& [p, q] : made) {
    ASSERT_EQ(p, parsed.first);
    ASSERT_EQ(platform::show(q), shown);
  }
  std::thread freer([&made] { made.clear(); });
  freer.join();
  // Runs after the foreign frees, to show that this thread still builds correct nodes.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(platform::show(core(parse())), shown);
}

// A conversion and a construction reuse what the thread kept from the one
// before (the attribute memo, the first block of cells): whatever ran
// before, on whichever thread, each result is the one a first run gives.
TEST(PatternToQ, ResultsDoNotDependOnWhatTheThreadConvertedBefore) {
  std::u32string wide;  // a memo larger than the thread keeps afterwards
  // Builds 9000 two-letter branches, `ab|ac|…|au|ab|…`, with the second letter cycling through 20
  // values. The bar is left out before the first branch, which would otherwise be preceded by an
  // empty one.
  for (int i = 0; i < 9000; ++i) wide += std::u32string(i ? U"|" : U"") + U"a" + char32_t(U'b' + i % 20);
  const std::vector<std::u32string> texts = {U"(a|b)*c{2,3}[x-z]+(d?e)", wide, U"x", U"((a)|(b))*(c|())",
                                             U"^([0-9]{4})-([0-9]{2}) \\[([A-Z]+)\\]", U"(ab|a)(c|bcd)(d*)"};
  auto both = [&wide](const std::u32string& t, const CompOption& o) {
    const auto parsed = Text::Regex::ZOVI::ReadRegex::parseRegex(t).right();
    std::string out = platform::show(std::get<0>(patternToQ(o, parsed)));
    if (t == wide) return out;  // its NFA would pass the work limit
    return out + "\n" + platform::show(std::get<0>(Text::Regex::ZOVI::TNFA::patternToNFA(o, parsed)).second);
  };
  const CompOption opts[] = {CompOption{}, CompOption{false, true, false, true, true}};
  // Filled with options as the outer loop and texts as the inner one, so the result for text t
  // under option set o sits at o × 6 + t.
  std::vector<std::string> first;
  for (const auto& o : opts)
    for (const auto& t : texts) first.push_back(both(t, o));
  // Repeats every conversion in the chosen order but stores each result at its original index, so
  // the vector compares directly with `first`. Index 8 decodes to text 8 % 6 = 2 and option set 8
  // / 6 = 1; reversed, the run begins at index 11.
  auto again = [&](bool reversed) {
    std::vector<std::string> out(first.size());
    for (std::size_t k = 0; k < first.size(); ++k) {
      const std::size_t i = reversed ? first.size() - 1 - k : k;
      out[i] = both(texts[i % texts.size()], opts[i / texts.size()]);
    }
    return out;
  };
  // Going backwards gives nearly every conversion a different predecessor, so state left over from
  // an earlier one would show up as a difference.
  EXPECT_EQ(again(true), first);
  // One slot per thread, so the two never write to the same vector; both are read after the joins.
  // New threads begin with nothing kept from the main thread's conversions, and the two run in
  // opposite orders.
  std::vector<std::string> there[2];
  std::thread a([&] { there[0] = again(false); });
  std::thread b([&] { there[1] = again(true); });
  a.join();
  b.join();
  EXPECT_EQ(there[0], first);
  EXPECT_EQ(there[1], first);
}

}  // namespace

}  // namespace core_pattern_test
