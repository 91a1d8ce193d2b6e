/*
 * Checks how matching picks and reports winners: the scratch tables and the queue of finished
 * matches, the tag-by-tag comparison of candidate histories, the compression of old orbit records,
 * and the step from final tag positions to group spans. Most tests walk a table of cases and use
 * small builders that make tag arrays, policies and records from plain vectors. Tag 0 holds the
 * match start, which orders the queue, decides a comparison first and separates the runs in
 * compression. Expected errors are compared word for word, including the module they name: Engine
 * by default, Engine_FA when that is passed in.
 */
#include <Text/Regex/ZOVI/RirIZO/Scratch.hpp>
#include <Text/Regex/ZOVI/RirIZO/Winner.hpp>

#include <gtest/gtest.h>
#include <suite_test/ErrorText.hpp>

#include <memory>
#include <string>
#include <vector>

namespace winner_test {

namespace {

using namespace Text::Regex::ZOVI::RirIZO;
using namespace Text::Regex::ZOVI::Common;
using namespace Scratch;
using namespace Winner;
namespace DAB = Data::Array::Base;

// Prefix of the engine's own error texts. It is matched letter for letter, so its spelling has to
// stay the same as in the messages raised.
const std::string kEngine = "Explict error in module Text.Regex.ZOVI.RirIZO.Engine : ";

using suite_test::errorText;

// Builds a tag array whose tag i holds v[i]. The bounds include both ends, hence size - 1;
// unsafeWrite takes offsets from 0, which equal the tags here because the lower bound is 0.
TagArray tags(const std::vector<Position>& v) {
  TagArray a = newTagArray({0, static_cast<Tag>(v.size()) - 1}, 0);
  for (std::size_t i = 0; i < v.size(); ++i) a.unsafeWrite(static_cast<std::int64_t>(i), v[i]);
  return a;
}
std::vector<Position> elems(const TagArray& a) {
  std::vector<Position> v;
  for (std::int64_t i = 0; i < a.count(); ++i) v.push_back(a.unsafeRead(i));
  return v;
}
// One policy per tag, counted from 0, so the entry for tag 0 has to be given even in cases that
// the start alone decides.
TagPolicies policies(const std::vector<OP>& ops) {
  return DAB::listArray<TagPolicies>({0, static_cast<Tag>(ops.size()) - 1}, ops);
}
platform::Seq<Position> seqOf(const std::vector<Position>& v) {
  platform::Seq<Position> s;
  for (Position p : v) s = platform::seq::snoc(s, p);
  return s;
}

// ---- scratch and the winner queue ------------------------------------------------------

TEST(Scratch, NewScratchSizesEveryTableByItsBounds) {
  // Bounds include both ends: {0, 4} gives five states and {0, 3} gives four tags.
  SScratch s = newScratch({0, 4}, {0, 3});
  for (MScratch* m : {&s._s_1, &s._s_2}) {
    EXPECT_EQ(m->m_pos.size(), 5u);
    EXPECT_EQ(m->m_orbit.size(), 5u);
    // The position arrays start as null pointers and the orbit tables as empty maps; the scratch
    // has room for the states but holds no history yet.
    for (const auto& p : m->m_pos) EXPECT_FALSE(p);
    for (const auto& o : m->m_orbit) EXPECT_TRUE(platform::intmap::null(o));
  }
  auto& [q, blank, choices] = s._s_rest;
  // An empty queue reports the largest position as its earliest start, so a comparison with any
  // smaller start needs no special case for emptiness.
  EXPECT_EQ(q.mq_earliest, std::numeric_limits<Position>::max());
  EXPECT_TRUE(q.mq_list.empty());
  EXPECT_EQ(elems(blank.blank_pos), (std::vector<Position>{-1, -1, -1, -1}));
  ASSERT_EQ(choices.size(), 5u);
  // A fresh choice can be asked for its source, which is -1, but reading its instructions,
  // positions or orbits raises an error whose number tells which of the three was read.
  EXPECT_EQ(choices[2].source(), -1);
  EXPECT_EQ(errorText([&] { (void)choices[2].instructions(); }), kEngine + "newScratch which 1");
  EXPECT_EQ(errorText([&] { (void)choices[2].pos(); }), kEngine + "newScratch which 2");
  EXPECT_EQ(errorText([&] { (void)choices[2].orbits(); }), kEngine + "newScratch which 3");

  // Reversed bounds mean no elements, even when upper - lower + 1 is negative, as with {3, 1},
  // which would give -1. The size must come out as 0 and not as a huge unsigned number.
  SScratch none = newScratch({3, 1}, {2, 1});
  EXPECT_TRUE(none._s_1.m_pos.empty());
  EXPECT_TRUE(none._s_2.m_orbit.empty());
  EXPECT_TRUE(std::get<2>(none._s_rest).empty());
  EXPECT_EQ(std::get<1>(none._s_rest).blank_pos.count(), 0);
}

TEST(Scratch, ATagCountBeyondTwoToTheSixtyIsRefusedBeforeAllocating) {
  // Bounds 0 to 2^60 hold 2^60 + 1 elements. At 8 bytes each, the byte count does not fit a signed
  // 64-bit integer, so the error must come before memory is asked for.
  EXPECT_EQ(errorText([] { newScratch({0, 1}, {0, std::int64_t{1} << 60}); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 1152921504606846977");
  // With lower bound 1 the count is exactly 2^60, and 8 times that is 2^63, one more than the
  // largest signed 64-bit value.
  EXPECT_EQ(errorText([] { newTagArray({1, std::int64_t{1} << 60}); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 1152921504606846976");
}

TEST(Scratch, CopyTagsCopiesEveryElement) {
  // The source is the first argument and the target the second. The later write to a shows that
  // the two arrays share no storage.
  TagArray a = tags({4, 5, -1}), b = newTagArray({0, 2});
  copyTags(a, b);
  EXPECT_EQ(elems(b), (std::vector<Position>{4, 5, -1}));
  a.unsafeWrite(0, 9);
  EXPECT_EQ(b.unsafeRead(0), 4);
}

// Pushes one winner per start in the given order. Tag 1 is just s + 1, since the queue is ordered
// by tag 0.
MQ queueOf(const std::vector<Position>& startsOldestFirst) {
  MQ q;
  for (Position s : startsOldestFirst) pushWinner(tags({s, s + 1}), q);
  return q;
}
// Lists the queued starts from newest to oldest and checks on the way that each stored mqa_start
// still agrees with tag 0 of its own winner.
std::vector<Position> starts(const MQ& q) {
  std::vector<Position> v;
  for (const MQA& a : q.mq_list) {
    EXPECT_EQ(a.mqa_start, a.mqa_ws.w_pos.unsafeRead(0));
    v.push_back(a.mqa_start);
  }
  return v;
}

TEST(Scratch, PushWinnerKeepsStartsStrictlyDecreasing) {
  struct Case {
    std::vector<Position> before;  // pushed oldest first
    Position push;
    std::vector<Position> after;   // newest first
    Position earliest;
  };
  // A push drops the queued starts that are equal to or later than the new one, then puts the new
  // one in front. Pushing 6 on 9, 7, 5 drops 9 and 7 and leaves 6, 5. The earliest start is
  // therefore the last in the list.
  const std::vector<Case> cases = {
      {{}, 3, {3}, 3},
      {{5, 9}, 5, {5}, 5},
      {{5, 9}, 7, {7, 5}, 5},
      {{5, 9}, 10, {10, 9, 5}, 5},
      {{5, 7, 9}, 6, {6, 5}, 5},
      {{5, 9}, 2, {2}, 2},
  };
  for (const Case& c : cases) {
    MQ q = queueOf(c.before);
    pushWinner(tags({c.push, c.push}), q);
    EXPECT_EQ(starts(q), c.after) << "push " << c.push;
    EXPECT_EQ(q.mq_earliest, c.earliest);
  }
}

TEST(Scratch, ReleaseWinnersHandsBackTheEarlierStartsNewestFirst) {
  struct Case {
    Position m;
    std::vector<Position> released, kept;
    Position earliest;
  };
  // Winners that start strictly before m are released. With m = 8, 7 and 5 go out and 9 stays;
  // with m = 5, the winner starting at 5 is kept. Once the queue is emptied, its earliest start is
  // the largest position again.
  const std::vector<Case> cases = {
      {6, {5}, {9, 7}, 7},
      {10, {9, 7, 5}, {}, std::numeric_limits<Position>::max()},
      {5, {}, {9, 7, 5}, 5},
      {8, {7, 5}, {9}, 9},
  };
  for (const Case& c : cases) {
    MQ q = queueOf({5, 7, 9});
    std::vector<Position> got;
    for (const WScratch& w : releaseWinners(c.m, q)) got.push_back(w.w_pos.unsafeRead(0));
    EXPECT_EQ(got, c.released) << "m " << c.m;
    EXPECT_EQ(starts(q), c.kept);
    EXPECT_EQ(q.mq_earliest, c.earliest);
  }
}

TEST(Scratch, MinimumStartAndTheResumePlaceholder) {
  const std::vector<Position> rest = {6, 2, 2, 3};
  // The first argument takes part in the minimum, so an empty rest gives it back unchanged.
  EXPECT_EQ(minimumStart(4, rest), 2);
  EXPECT_EQ(minimumStart(4, {}), 4);
  // Caught by hand because errorText yields just the message, and the call site is checked here
  // too. ADD_FAILURE covers the case where the call returns normally.
  try {
    undefinedScratchEntry();
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "Prelude.undefined");
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(e.callSite()->file, "lib/Text/Regex/ZOVI/RirIZO/Engine");
    EXPECT_EQ(std::tuple(e.callSite()->line, e.callSite()->column, e.callSite()->endColumn), std::tuple(126, 27, 36));
  }
}

// ---- comparison -------------------------------------------------------------------------

using Updates_ = std::vector<std::pair<Tag, Action>>;

// One candidate in a comparison: its stored positions and orbit records, plus the updates still
// pending for the step being compared.
struct Side {
  TagArray pos;
  OrbitTable orbits;
  Updates_ updates;
};
// GT means that a is the better candidate, LT that b is. The position p is what SetPre and SetPost
// are resolved against.
Ordering compare(const TagComparator& cmp, Position p, const Side& a, const Side& b) {
  return cmp(p, History{a.pos, a.orbits}, a.updates, History{b.pos, b.orbits}, b.updates);
}

TEST(Compare, TagPoliciesDecideAsTheyAscend) {
  using enum OP;
  struct Case {
    const char* what;
    std::vector<OP> ops;
    Position p;
    std::vector<Position> a;
    Updates_ ua;
    std::vector<Position> b;
    Updates_ ub;
    Ordering expected;
  };
  // The smaller start wins at tag 0; after that, the first Maximize tag that differs goes to the
  // larger value. A pending update replaces the stored value: SetPre stands for p, SetPost for p +
  // 1, SetVal for its own number. The updates are read from the front as the tags ascend, so they
  // must be sorted by tag: with tag 5 in front of tag 3, the 9 for tag 3 is missed and the stored
  // 2 loses to 3.
  const std::vector<Case> cases = {
      {"earlier start wins whatever else", {Maximize, Maximize}, 9, {2, 1}, {}, {1, 8}, {}, Ordering::LT},
      {"earlier start wins, a side", {Maximize, Maximize}, 9, {1, 1}, {}, {2, 8}, {}, Ordering::GT},
      {"SetPost against SetPre", {Maximize, Maximize}, 4, {0, 0}, {{1, SetPost}}, {0, 0}, {{1, SetPre}}, Ordering::GT},
      {"SetPre against SetPost", {Maximize, Maximize}, 4, {0, 0}, {{1, SetPre}}, {0, 0}, {{1, SetPost}}, Ordering::LT},
      {"SetVal 5 against SetVal 7", {Maximize, Maximize}, 4, {0, 0}, {{1, SetVal(5)}}, {0, 0}, {{1, SetVal(7)}},
       Ordering::LT},
      {"SetPre at 7 equals a stored 7; tag 2 decides", {Maximize, Maximize, Maximize}, 7, {0, 0, 1}, {{1, SetPre}},
       {0, 7, 3}, {}, Ordering::LT},
      {"the consumed update is not seen again", {Maximize, Maximize, Maximize}, 7, {0, 0, 4}, {{1, SetPre}, {2, SetVal(1)}},
       {0, 7, 3}, {}, Ordering::LT},
      {"an unset tag loses", {Maximize, Maximize}, 4, {0, -1}, {}, {0, 2}, {}, Ordering::LT},
      {"all equal", {Maximize, Maximize, Ignore}, 4, {0, 3, 8}, {}, {0, 3, 1}, {}, Ordering::EQ},
      {"an update behind a higher tag is never seen", {Maximize, Maximize, Maximize, Maximize, Maximize, Maximize}, 4,
       {0, 0, 0, 2, 0, 0}, {{5, SetVal(0)}, {3, SetVal(9)}}, {0, 0, 0, 3, 0, 0}, {}, Ordering::LT},
      {"ignore removes its own update", {Maximize, Ignore, Maximize}, 4, {0, 0, 0}, {{1, SetVal(1)}, {2, SetVal(9)}},
       {0, 0, 5}, {}, Ordering::GT},
      {"an orbit entry in front hides the later ones", {Maximize, Orbit, Maximize}, 4, {0, 0, 3},
       {{1, SetVal(0)}, {2, SetVal(9)}}, {0, 0, 5}, {}, Ordering::LT},
      {"tag 0 in the updates is not read for the start", {Maximize, Maximize}, 4, {0, 1}, {{0, SetVal(-5)}}, {0, 2}, {},
       Ordering::LT},
  };
  for (const Case& c : cases) {
    // A comparator is built from the policies of its own case, and both orbit tables are empty, so
    // an Orbit tag counts as equal on both sides.
    TagComparator cmp(policies(c.ops));
    EXPECT_EQ(compare(cmp, c.p, Side{tags(c.a), {}, c.ua}, Side{tags(c.b), {}, c.ub}), c.expected) << c.what;
  }
}

TEST(Compare, ChooseOrdersUpdateKindsAndRefusesMixedValues) {
  // When both sides update the same tag, the kinds are compared without a position: SetPre ranks
  // below SetPost. SetVal can be ranked against another SetVal, but a mix with SetPre or SetPost
  // raises an error.
  EXPECT_EQ(choose(SetPre, SetPost), Ordering::LT);
  EXPECT_EQ(choose(SetPost, SetPre), Ordering::GT);
  EXPECT_EQ(choose(SetPost, SetPost), Ordering::EQ);
  EXPECT_EQ(choose(SetVal(7), SetVal(5)), Ordering::GT);
  EXPECT_EQ(errorText([] { choose(SetVal(5), SetPre); }),
            kEngine + "bestTrans.compareWith.choose sees incomparable (SetVal 5,SetPre)");
  EXPECT_EQ(errorText([] { choose(SetPost, SetVal(-2), EngineModule::Engine_FA); }),
            "Explict error in module Text.Regex.ZOVI.RirIZO.Engine_FA : "
            "bestTrans.compareWith.choose sees incomparable (SetPost,SetVal (-2))");
  TagComparator cmp(policies({OP::Maximize, OP::Maximize}));
  // The same refusal comes through a whole comparison, although at position 3 both updates would
  // stand for the value 3.
  EXPECT_EQ(errorText([&] { compare(cmp, 3, Side{tags({0, 0}), {}, {{1, SetVal(3)}}}, Side{tags({0, 0}), {}, {{1, SetPre}}}); }),
            kEngine + "bestTrans.compareWith.choose sees incomparable (SetVal 3,SetPre)");
  // Only one side has an update here, so SetPost must be turned into p + 1 to meet the stored
  // value. At the largest position there is no such number, and the error replaces an overflow.
  EXPECT_EQ(errorText([&] {
              compare(cmp, std::numeric_limits<Position>::max(), Side{tags({0, 0}), {}, {{1, SetPost}}},
                      Side{tags({0, 0}), {}, {}});
            }),
            "Prelude.Enum.succ{Int}: tried to take `succ' of maxBound");
}

TEST(Compare, OrbitPositionSequencesRankAProperPrefixHigher) {
  struct Case {
    std::vector<Position> a, b;
    Ordering expected;
  };
  // The first differing position decides, and the larger one ranks higher: 3, 5 beats 3, 4. If one
  // sequence runs out first, the shorter ranks higher, so the empty sequence beats 1. This is the
  // reverse of the usual lexicographic order for prefixes.
  const std::vector<Case> cases = {
      {{3}, {3, 4}, Ordering::GT}, {{3, 4}, {3}, Ordering::LT}, {{3, 5}, {3, 4}, Ordering::GT},
      {{}, {}, Ordering::EQ},      {{}, {1}, Ordering::GT},     {{2}, {3}, Ordering::LT},
      {{1, 2}, {1, 2}, Ordering::EQ},
  };
  for (const Case& c : cases) EXPECT_EQ(compareOrbitPositions(seqOf(c.a), seqOf(c.b)), c.expected);
}

Orbits orbit(bool in, Position base, std::optional<std::int64_t> ord, const std::vector<Position>& seq) {
  return Orbits{in, base, ord, seqOf(seq)};
}

TEST(Compare, OrbitTagsCompareOrdinalsThenSequences) {
  TagComparator cmp(policies({OP::Maximize, OP::Orbit, OP::Maximize}));
  // Puts an optional record under orbit tag 1. The value for tag 2 is mostly chosen to point the
  // other way, so the result shows whether the orbit or the later tag decided.
  auto side = [](std::optional<Orbits> o, Position tag2) {
    OrbitTable t;
    if (o) t = platform::intmap::singleton(1, *o);
    return Side{tags({0, 0, tag2}), t, {}};
  };
  EXPECT_EQ(compare(cmp, 4, side(std::nullopt, 1), side(std::nullopt, 2)), Ordering::LT);  // tag 2 decides
  // A missing ordinal ranks below any present one, and a larger ordinal wins. The sequences are
  // consulted when the ordinals are equal.
  EXPECT_EQ(compare(cmp, 4, side(orbit(true, 0, std::nullopt, {}), 9), side(orbit(true, 0, 1, {}), 0)), Ordering::LT);
  EXPECT_EQ(compare(cmp, 4, side(orbit(true, 0, 2, {}), 0), side(orbit(true, 0, 1, {}), 9)), Ordering::GT);
  EXPECT_EQ(compare(cmp, 4, side(orbit(true, 0, 1, {3}), 0), side(orbit(true, 0, 1, {3, 4}), 9)), Ordering::GT);
  EXPECT_EQ(compare(cmp, 4, side(orbit(true, 7, 1, {3}), 0), side(orbit(true, 0, 1, {3}), 9)), Ordering::LT);  // basePos no say

  // One side has a record for tag 1 and the other has none. The error text lists the tag, the
  // position, the pending updates of both sides and then both records, so the updates differ here
  // to show which side is which.
  const Side a{tags({0, 0, 0}), platform::intmap::singleton(1, orbit(true, 2, std::nullopt, {5})), {{1, SetPre}}};
  const Side b{tags({0, 0, 0}), {}, {{2, SetVal(4)}}};
  EXPECT_EQ(errorText([&] { compare(cmp, 6, a, b); }),
            kEngine +
                "challenge_Orb is too stupid to handle mismatched orbit data :\n"
                "(1,6,[(1,SetPre)],[(2,SetVal 4)])\n"
                "Just (Orbits {inOrbit = True, basePos = 2, ordinal = Nothing, getOrbits = fromList [5]})\n"
                "Nothing\n");
  // Here both records exist and differ in inOrbit alone, which counts as a mismatch too.
  const Side c{tags({0, 0, 0}), platform::intmap::singleton(1, orbit(false, 2, std::nullopt, {5})), {}};
  EXPECT_NE(errorText([&] { compare(cmp, 6, a, c); }).find("challenge_Orb is too stupid"), std::string::npos);
}

TEST(Compare, StepsAreMadeOnFirstNeedAndAMinimizeTagIsRefusedThere) {
  using enum OP;
  // Decided at the start: no step is made, so a Minimize tag is harmless.
  TagComparator lazy(policies({Maximize, Minimize}));
  EXPECT_EQ(compare(lazy, 0, Side{tags({1, 0}), {}, {}}, Side{tags({0, 0}), {}, {}}), Ordering::LT);
  EXPECT_EQ(lazy.stepsMade(), 0u);

  // Decided at tag 1: the steps of tags 1 and 2 are made, no further ones.
  TagComparator upTo2(policies({Maximize, Maximize, Maximize, Minimize}));
  EXPECT_EQ(compare(upTo2, 0, Side{tags({0, 1, 0, 0}), {}, {}}, Side{tags({0, 2, 0, 0}), {}, {}}), Ordering::LT);
  // The count covers tags 1 and 2. Comparing the starts is not a step, and the Minimize tag 3 is
  // not reached, so it raises nothing.
  EXPECT_EQ(upTo2.stepsMade(), 2u);

  // A Minimize tag right after the deciding tag is still reached.
  TagComparator next(policies({Maximize, Maximize, Minimize}));
  EXPECT_EQ(errorText([&] { compare(next, 0, Side{tags({0, 1, 0}), {}, {}}, Side{tags({0, 2, 0}), {}, {}}); }),
            kEngine + "allcomps Minimize");
  // And is refused again on the next comparison.
  EXPECT_EQ(errorText([&] { compare(next, 0, Side{tags({0, 1, 0}), {}, {}}, Side{tags({0, 2, 0}), {}, {}}); }),
            kEngine + "allcomps Minimize");
}

TEST(Compare, BestTransKeepsTheFirstOfEquals) {
  TagComparator cmp(policies({OP::Maximize, OP::Maximize}));
  const Instructions none{{}, std::nullopt};
  const Instructions post{{{1, SetPost}}, std::nullopt};
  // The choices are given the addresses of none and post, so both must outlive the vector. Sources
  // 3, 4 and 6 store 5 at tag 1; source 5 stores 0 but has a pending SetPost.
  std::vector<SourceChoice> cs = {SourceChoice(3, &none, tags({0, 5}), {}), SourceChoice(4, &none, tags({0, 5}), {}),
                                  SourceChoice(5, &post, tags({0, 0}), {}), SourceChoice(6, &none, tags({0, 5}), {})};
  // A later choice replaces the best so far if it is strictly better, so source 3 stays ahead of
  // its equal, source 4.
  EXPECT_EQ(bestTrans(cmp, 4, std::span(cs).first(2)).source(), 3);
  EXPECT_EQ(bestTrans(cmp, 4, cs).source(), 3);    // SetPost at 4 is 5: equal
  EXPECT_EQ(bestTrans(cmp, 5, cs).source(), 5);    // SetPost at 5 is 6: better
  EXPECT_EQ(errorText([&] { bestTrans(cmp, 4, {}); }), "lib/Text/Regex/ZOVI/RirIZO/Engine:295:21-43|first : rest");
  TagComparator fa(policies({OP::Maximize}), EngineModule::Engine_FA);
  EXPECT_EQ(errorText([&] { bestTrans(fa, 4, {}); }), "lib/Text/Regex/ZOVI/RirIZO/Engine_FA:250:21-43|first : rest");
  // Default-made choices act like the entries of a new scratch: comparing them reads their
  // instructions, which raises the first placeholder error.
  std::vector<SourceChoice> marker(2);
  EXPECT_EQ(errorText([&] { bestTrans(cmp, 4, marker); }), kEngine + "newScratch which 1");
}

// ---- orbit compression ----------------------------------------------------------------

struct Generation {
  // Entry i of both tables in g belongs to state i, and states holds the same numbers, so an
  // offset of 0 fits unless a test shifts the states.
  MScratch g;
  StateSet states;
};
// States 0.. with the given starts, each with one record for tag 2 (or none).
Generation generation(const std::vector<std::pair<Position, std::optional<Orbits>>>& states) {
  Generation r;
  for (std::size_t i = 0; i < states.size(); ++i) {
    // Three tags per state: tag 0 carries the start, and the other two are fillers.
    r.g.m_pos.push_back(std::make_unique<TagArray>(tags({states[i].first, 0, 0})));
    OrbitTable log = platform::intmap::singleton(7, orbit(true, 0, 42, {1}));  // another tag: never touched
    if (states[i].second) log = platform::intmap::insert(2, *states[i].second, log);
    r.g.m_orbit.push_back(log);
    r.states = platform::intset::insert(static_cast<Index>(i), r.states);
  }
  return r;
}
std::optional<Orbits> recordOf(const Generation& r, std::size_t i) {
  return platform::intmap::lookup(2, r.g.m_orbit[i]);
}
// Records are compared through their text, which shows the four fields and also tells a missing
// record from a present one.
std::string shown(const std::optional<Orbits>& o) { return platform::show(o); }

TEST(Compress, ARunOfThreeGetsOrdinalsInItsSortedOrder) {
  Generation r = generation({{0, orbit(true, 10, std::nullopt, {4})},
                             {0, orbit(false, 10, std::nullopt, {4})},
                             {0, orbit(true, 10, std::nullopt, {2})}});
  // The three records share start 0 and basePos 10, so they form one run. The sequence 2 comes
  // first and gets ordinal 1. States 0 and 1 have equal ordinals and sequences and differ in
  // inOrbit alone, so they share ordinal 2. The sequences are emptied, since the ordinals now
  // carry the order.
  compressOrbits(r.g, r.states, 199, std::vector<Tag>{2}, 0);
  EXPECT_EQ(shown(recordOf(r, 2)), shown(orbit(true, 10, 1, {})));
  EXPECT_EQ(shown(recordOf(r, 0)), shown(orbit(true, 10, 2, {})));
  EXPECT_EQ(shown(recordOf(r, 1)), shown(orbit(false, 10, 2, {})));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(shown(platform::intmap::lookup(7, r.g.m_orbit[i])), shown(orbit(true, 0, 42, {1})));
}

TEST(Compress, RunsAreKeyedByStartAndBasePosAndOnlyOldRecordsChange) {
  Generation r = generation({{0, orbit(true, 148, 5, {})},            // single, empty sequence: keeps ordinal
                             {1, orbit(true, 148, 5, {9})},           // single, non-empty: loses it
                             {2, orbit(true, 149, std::nullopt, {3})},  // basePos at the cut-off: untouched
                             {3, std::nullopt},                       // no record
                             {4, orbit(true, 100, 2, {1})},           // run of two with ordinals first
                             {4, orbit(true, 100, std::nullopt, {6})},
                             {5, orbit(false, 100, std::nullopt, {2})},  // one compound key: inOrbit before
                             {5, orbit(true, 100, std::nullopt, {4})}});  // the sequences
  // At position 199, records with basePos 148 are old enough to change, while 149 is not.
  compressOrbits(r.g, r.states, 199, std::vector<Tag>{2}, 0);
  EXPECT_EQ(shown(recordOf(r, 0)), shown(orbit(true, 148, 5, {})));
  EXPECT_EQ(shown(recordOf(r, 1)), shown(orbit(true, 148, std::nullopt, {})));
  EXPECT_EQ(shown(recordOf(r, 2)), shown(orbit(true, 149, std::nullopt, {3})));
  EXPECT_FALSE(recordOf(r, 3));
  // A missing ordinal sorts before a present one, so state 5 comes first although its sequence 6
  // is larger than the 1 of state 4.
  EXPECT_EQ(shown(recordOf(r, 5)), shown(orbit(true, 100, 1, {})));
  EXPECT_EQ(shown(recordOf(r, 4)), shown(orbit(true, 100, 2, {})));
  // Numbering starts again at 1, because start 5 makes this a separate run from start 4 despite
  // the same basePos. A record with inOrbit true sorts first, so the sequence 4 precedes the 2.
  EXPECT_EQ(shown(recordOf(r, 7)), shown(orbit(true, 100, 1, {})));
  EXPECT_EQ(shown(recordOf(r, 6)), shown(orbit(false, 100, 2, {})));
}

TEST(Compress, PerTagFormStateOffsetsAndTheMissingArrayError) {
  Generation r = generation({{0, orbit(true, 1, std::nullopt, {5})}, {0, orbit(true, 1, std::nullopt, {5})}});
  // States 10 and 11 at offsets 0 and 1.
  StateSet shifted = platform::intset::insert(11, platform::intset::singleton(10));
  // The per-tag form takes the cut-off itself: basePos 1 is below 2, so the records change. The
  // last argument is subtracted from a state to find its entry, so state 10 uses entry 0. Equal
  // records tie at ordinal 1.
  compressOrbit(2, r.g, shifted, 2, 10);
  EXPECT_EQ(shown(recordOf(r, 0)), shown(orbit(true, 1, 1, {})));
  EXPECT_EQ(shown(recordOf(r, 1)), shown(orbit(true, 1, 1, {})));

  Generation before = generation({{0, orbit(true, 1, std::nullopt, {5})}});
  compressOrbits(before.g, before.states, 500, std::vector<Tag>{}, 0);  // no orbit tags: nothing changes
  EXPECT_EQ(shown(recordOf(before, 0)), shown(orbit(true, 1, std::nullopt, {5})));

  // Takes away the position array of state 1 while the state stays in the set. Its start cannot be
  // read, which raises the error.
  r.g.m_pos[1].reset();
  EXPECT_EQ(errorText([&] { compressOrbits(r.g, r.states, 500, std::vector<Tag>{2}, 0); }), kEngine + "compressOrbit,1");
  EXPECT_EQ(errorText([&] { compressOrbit(2, r.g, r.states, 500, 0, EngineModule::Engine_FA); }),
            "Explict error in module Text.Regex.ZOVI.RirIZO.Engine_FA : compressOrbit,1");
  // State 5 lies beyond the two entries and gives the same error as a missing array.
  EXPECT_EQ(errorText([&] { compressOrbit(2, r.g, platform::intset::singleton(5), 500, 0); }), kEngine + "compressOrbit,1");
}

// ---- match arrays -----------------------------------------------------------------------

using Spans = std::vector<std::pair<Position, std::int64_t>>;
// A span is a start and a length, not a start and an end; a group that took no part is -1 with
// length 0.
Spans spansOf(const MatchArray& m) {
  EXPECT_EQ(m.lower(), 0);
  return DAB::elems(m);
}
// Groups are numbered from 1, because entry 0 of a match array is the whole match and has no
// records. An empty list gives the empty bounds {1, 0}.
GroupTable groupTable(const std::vector<std::vector<GroupInfo>>& gs) {
  return DAB::listArray<GroupTable>({1, static_cast<GroupIndex>(gs.size())}, gs);
}
// The group's own index is left at 0, so the expected spans show that a group is placed by its
// position in the table and not by this field.
GroupInfo info(GroupIndex parent, Tag start, Tag stop, Tag flag) { return GroupInfo{0, parent, start, stop, flag}; }

TEST(MatchArrays, GroupsAreBelievedOnlyInsideTheirParent) {
  struct Case {
    const char* what;
    std::vector<std::vector<GroupInfo>> groups;
    std::vector<Position> pos;
    Spans expected;
  };
  // Tags 0 and 1 bound the whole match: 3 and 7 give start 3, length 4. The records of a group are
  // tried in order until one passes: its flag tag is set, its parent matched, it starts no earlier
  // than the parent, and it is no longer than the parent. Under a parent from 2 to 5, a child from
  // 4 to 7 has length 3 and passes, while 4 to 8 has length 4 and does not.
  const std::vector<Case> cases = {
      {"whole match", {{info(0, 2, 3, 2)}}, {3, 7, 4, 6}, {{3, 4}, {4, 2}}},
      {"empty match", {{info(0, 2, 3, 2)}}, {5, 5, -1, -1}, {{5, 0}, {-1, 0}}},
      {"unset flag", {{info(0, 2, 3, 4)}}, {0, 9, 1, 2, -1}, {{0, 9}, {-1, 0}}},
      {"child of an unmatched parent", {{info(0, 2, 3, 2)}, {info(1, 4, 5, 4)}}, {0, 9, -1, -1, 1, 2},
       {{0, 9}, {-1, 0}, {-1, 0}}},
      {"start before the parent", {{info(0, 2, 3, 2)}, {info(1, 4, 5, 4)}}, {0, 9, 3, 6, 2, 5},
       {{0, 9}, {3, 3}, {-1, 0}}},
      {"first passing record wins", {{info(0, 2, 3, 6), info(0, 4, 5, 4)}}, {0, 9, 1, 2, 3, 8, 1},
       {{0, 9}, {1, 1}}},
      {"failing record falls through", {{info(0, 2, 3, 6), info(0, 4, 5, 4)}}, {0, 9, 1, 2, 3, 8, -1},
       {{0, 9}, {3, 5}}},
      {"child ending after the parent's end", {{info(0, 2, 3, 2)}, {info(1, 4, 5, 4)}}, {0, 9, 2, 5, 4, 7},
       {{0, 9}, {2, 3}, {4, 3}}},
      {"child longer than the parent", {{info(0, 2, 3, 2)}, {info(1, 4, 5, 4)}}, {0, 9, 2, 5, 4, 8},
       {{0, 9}, {2, 3}, {-1, 0}}},
      {"groups beyond those that took part", {{info(0, 2, 3, 2)}, {}, {}}, {1, 2, 1, 2}, {{1, 1}, {1, 1}, {-1, 0}, {-1, 0}}},
  };
  for (const Case& c : cases) {
    const MatchArray m = groupsFromTags(groupTable(c.groups), tags(c.pos));
    // The upper bound follows the group table and not the groups that matched, so groups that took
    // no part still have an entry.
    EXPECT_EQ(m.upper(), static_cast<std::int64_t>(c.groups.size())) << c.what;
    EXPECT_EQ(spansOf(m), c.expected) << c.what;
    // Both entry points must give the same spans for the same tables.
    EXPECT_EQ(spansOf(buildMatchArray(groupTable(c.groups), tags(c.pos))), c.expected) << c.what;
  }
}

TEST(MatchArrays, InconsistentTablesGiveErrorsNotUndefinedBehaviour) {
  // Stop tag 9 is looked up among three tags, so the checked read reports it.
  EXPECT_EQ(errorText([] { groupsFromTags(groupTable({{info(0, 2, 9, 2)}}), tags({0, 1, 0})); }),
            "Error in array index; 9 not in range [0..3)");
  // Parent 4 is looked up among the spans of the result, which has two entries: the whole match
  // and group 1.
  EXPECT_EQ(errorText([] { groupsFromTags(groupTable({{info(4, 2, 2, 2)}}), tags({0, 1, 0})); }),
            "Error in array index; 4 not in range [0..2)");
  // With no groups, the result is the whole match alone: from 2 to 4 is start 2, length 2.
  const Spans none = spansOf(groupsFromTags(groupTable({}), tags({2, 4})));
  EXPECT_EQ(none, (Spans{{2, 2}}));
}

}  // namespace

}  // namespace winner_test
