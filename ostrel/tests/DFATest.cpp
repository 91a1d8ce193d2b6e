// The DFA construction over a hand-made NFA, the instruction compiler,
// the choice between candidates and the orbit changes.
#include <Data/Array/Base.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>
#include <gtest/gtest.h>
#include <suite_test/ErrorText.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace dfa_test {

namespace {

using namespace Text::Regex::ZOVI::Common;
namespace Z = Text::Regex::ZOVI::ZOVI;
namespace TS = Text::Regex::ZOVI::IntArrTrieSet;
namespace im = platform::intmap;
namespace cm = Data::IntMap::CharMap2;
namespace es = Data::IntSet::EnumSet2;
using suite_test::errorText;
using TT = TagTask;

// Prefix the engine's error texts must carry. The tests compare whole strings, so this spelling
// has to match the emitted one letter for letter.
const std::string kErr = "Explict error in module Text.Regex.ZOVI.ZOVI : ";

// Moves to a single destination. Each entry pairs a DoPa with the tag updates run on that move,
// and several entries for one destination are the candidates that bestTrans has to choose between.
NfaMoves to(Index dest, std::vector<StateEntry> entries) {
  return im::fromList<std::vector<StateEntry>>({{dest, std::move(entries)}});
}
QT emptyTree() { return Simple({}, {}, {}); }
// Wins with a pre-update of tag 1, which compiles to newPos [(1,SetPre)] and no orbit change.
QT accepting() { return Simple({{1, PreUpdate(TT::TagTask)}}, {}, {}); }

// An operation's place in the list is its tag, so the table covers tags 0 to size - 1. Two
// operations give the bounds 0 and 1.
Z::TagTable policies(std::vector<OP> ops) {
  return Data::Array::Base::listArray<Z::TagTable>(std::pair<Tag, Tag>{0, static_cast<Tag>(ops.size()) - 1}, ops);
}

// The NFA the construction tests walk; the start is state 1.
struct Fixture {
  static constexpr Index kStart = 1;
  std::shared_ptr<const Z::DFAEnv> env;
  StateTrie trie;
  // The place of a tree in the list is its state number, and the moves, the kStart constant and
  // the expected sets in the tests all refer to those numbers. Inserting a tree in the middle
  // renumbers everything after it, so add new ones at the end.
  Fixture() {
    std::vector<QT> trees{
        accepting(),                                                                              // 0
        Simple({}, cm::fromList<NfaMoves>({{U'a', to(0, {{DoPa{1}, {{0, PreUpdate(TT::TagTask)}}}})}}), {}),  // 1
        Simple({}, {}, to(0, {{DoPa{2}, {}}})),                                                   // 2: default only
        Testing(WhichTest::Test_EOL, es::fromList<DoPa>({DoPa{3}}), accepting(), emptyTree()),    // 3
        Testing(WhichTest::Test_BOL, es::fromList<DoPa>({DoPa{4}}),
                Simple({}, cm::fromList<NfaMoves>({{U'b', to(0, {{DoPa{4}, {}}})}}), {}), emptyTree()),  // 4
        emptyTree(),                                                                              // 5
        Simple({}, cm::fromList<NfaMoves>({{U'c', to(kStart, {{DoPa{6}, {}}})}}), {}),            // 6: back to the start
        Testing(WhichTest::Test_BOL, es::fromList<DoPa>({DoPa{7}}), accepting(), emptyTree()),    // 7
        Simple({}, cm::fromList<NfaMoves>({{U'x', to(0, {{DoPa{1}, {{0, PostUpdate(TT::SetGroupStopTask)}}},
                                                          {DoPa{2}, {{0, PreUpdate(TT::TagTask)}}}})}}),
               {}),  // 8: candidates whose actions cannot be compared
    };
    std::vector<QNFA> qs;
    for (std::size_t i = 0; i < trees.size(); ++i) qs.push_back(QNFA{static_cast<Index>(i), trees[i]});
    auto states = Data::Array::Base::listArray<Z::StateArray>(
        std::pair<Index, Index>{0, static_cast<Index>(qs.size()) - 1}, qs);
    // Both tags 0 and 1 need a policy: comparing the two candidates of state 8 looks up tag 0 in
    // this table.
    env = Z::makeDFAEnv(kStart, states, policies({OP::Maximize, OP::Maximize}));
    trie = Z::stateTrie(env);
  }
  // The indices are passed in ascending order; an empty list asks for the dead state.
  DFA at(std::initializer_list<Index> ks) const { return TS::lookupAsc(trie, ks); }
};

std::vector<Index> ids(DFA d) { return platform::intset::toList(d_id(d)); }
std::vector<Index> keysOf(const DTrans& how) { return im::keys(how); }
// The NFA states that lead to dest. An empty result is the spawn marker: dest is entered afresh
// rather than reached from a state.
std::vector<Index> sourcesAt(const DTrans& how, Index dest) { return im::keys(im::at(how, dest)); }

// State 5 has no win, no characters and no default, so whatever its DFA state holds was put there
// by the construction itself: the start, spawned at the next position.
TEST(DFAConstruction, AnEmptyTableSpawnsTheStartOnEveryCharacter) {
  Fixture f;
  DFA d = f.at({5});
  const DT& t = d_dt(d);
  EXPECT_TRUE(im::null(dt_win(t)));
  EXPECT_TRUE(im::null(dt_trans(t).un));
  const Transition& o = dt_other(t);
  EXPECT_EQ(keysOf(trans_how(o)), std::vector<Index>{1});
  EXPECT_TRUE(im::at(trans_how(o), 1).empty());  // the spawn marker
  // trans_many includes the spawned start, while trans_single leaves it out. With no move of state
  // 5's own, the single side has nothing left and is the dead state.
  EXPECT_EQ(trans_many(o), f.at({1}));
  EXPECT_EQ(trans_single(o), Z::deadDFA());
  // The primitive conversion gives the same shape as a fresh object.
  DFA again = Z::singletonDFA(*f.env, 5);
  // DFA values compare by identity, so equal content in a separately made object still counts as
  // different. The content is compared through the text of showDT.
  EXPECT_NE(again, d);
  EXPECT_EQ(showDT(d_dt(again)), showDT(t));
}

TEST(DFAConstruction, AcceptingEntriesAndARealTransitionToTheStart) {
  Fixture f;
  const auto& win = dt_win(d_dt(f.at({0})));
  ASSERT_EQ(im::keys(win), std::vector<Index>{0});
  EXPECT_EQ(platform::show(im::at(win, 0)), "Instructions {newPos = [(1,SetPre)], newOrbits = <function>}");
  // The text above prints newOrbits as <function> even though none is set, so its absence needs a
  // check of its own.
  EXPECT_FALSE(im::at(win, 0).newOrbits);
  EXPECT_TRUE(im::null(dt_win(d_dt(f.at({1})))));
  // State 6 reaches the start on 'c': no marker, both destinations contain it.
  const Transition& c = im::at(dt_trans(d_dt(f.at({6}))).un, static_cast<std::int64_t>(U'c'));
  // The start is reached by a real move here, so the source list names state 6 instead of being
  // empty, and leaving out the spawn changes nothing: both destinations are {1}.
  EXPECT_EQ(sourcesAt(trans_how(c), 1), std::vector<Index>{6});
  EXPECT_EQ(trans_many(c), trans_single(c));
  EXPECT_EQ(ids(trans_many(c)), std::vector<Index>{1});
}

TEST(DFAConstruction, JoiningACharacterTableWithADefault) {
  Fixture f;
  DFA d = f.at({1, 2});
  EXPECT_EQ(ids(d), (std::vector<Index>{1, 2}));
  const DT& t = d_dt(d);
  ASSERT_EQ(im::keys(dt_trans(t).un), std::vector<std::int64_t>{U'a'});
  // 'a': state 1's entry joined with state 2's default.
  const Transition& a = im::at(dt_trans(t).un, static_cast<std::int64_t>(U'a'));
  // Destination 0 comes from states 1 and 2, destination 1 only from the spawn. That makes
  // trans_many {0,1} and trans_single {0}.
  EXPECT_EQ(keysOf(trans_how(a)), (std::vector<Index>{0, 1}));
  EXPECT_EQ(sourcesAt(trans_how(a), 0), (std::vector<Index>{1, 2}));
  EXPECT_EQ(ids(trans_many(a)), (std::vector<Index>{0, 1}));
  EXPECT_EQ(ids(trans_single(a)), std::vector<Index>{0});
  EXPECT_EQ(trans_single(a), f.at({0}));
  // Any other character: both defaults.
  const Transition& o = dt_other(t);
  // State 1 has no default, so on other characters only state 2 leads to 0.
  EXPECT_EQ(sourcesAt(trans_how(o), 0), std::vector<Index>{2});
  EXPECT_TRUE(im::at(trans_how(o), 1).empty());
  const auto& flat = flatHow(a);
  ASSERT_EQ(flat.size(), 3u);
  // Rows are ordered by destination, then source: (0,1), (0,2), (1,-1). The spawn marker, an empty
  // source map in trans_how, becomes one row with source -1.
  EXPECT_EQ((std::vector<Index>{flat[0].dest, flat[0].source, flat[1].source, flat[2].dest, flat[2].source}),
            (std::vector<Index>{0, 1, 2, 1, -1}));
  // The row points at the instructions held in the trans_how map rather than at a copy, so it is
  // usable only as long as that map's entry.
  EXPECT_EQ(flat[0].instructions, &im::at(trans_how(a), 0).begin().operator*().second.second);
  EXPECT_EQ(&flatHow(a), &flat);  // built once
}

TEST(DFAConstruction, JoinedTestsStayInOrder) {
  Fixture f;
  // Test_EOL (state 3) with Test_BOL (state 4): Test_BOL on top, Test_EOL in both branches.
  const DT& t = d_dt(f.at({3, 4}));
  EXPECT_EQ(dt_test(t), WhichTest::Test_BOL);
  // Only state 4's position belongs to the Test_BOL node; position 3 stays with the Test_EOL nodes
  // below it.
  EXPECT_EQ(platform::intset::toList(dt_dopas(t).un), std::vector<std::int64_t>{4});
  EXPECT_EQ(dt_test(dt_a(t)), WhichTest::Test_EOL);
  EXPECT_EQ(dt_test(dt_b(t)), WhichTest::Test_EOL);
  // Taking a at Test_BOL and b at Test_EOL drops state 3's win and leaves state 4's move on 'b'.
  // The opposite path, checked next, keeps only the win, which is keyed by the source state 3.
  EXPECT_EQ(im::keys(dt_trans(dt_b(dt_a(t))).un), std::vector<std::int64_t>{U'b'});
  EXPECT_EQ(im::keys(dt_win(dt_a(dt_b(t)))), std::vector<Index>{3});
  // Two Test_BOL trees: one node, the positions united.
  const DT& u = d_dt(f.at({4, 7}));
  EXPECT_EQ(dt_test(u), WhichTest::Test_BOL);
  EXPECT_EQ(platform::intset::toList(dt_dopas(u).un), (std::vector<std::int64_t>{4, 7}));
  // Both a branches are merged: state 7 supplies the win, state 4 only a move. Both b branches are
  // empty, so the merged one is a plain Simple node with no further test.
  EXPECT_EQ(im::keys(dt_win(dt_a(u))), std::vector<Index>{7});
  EXPECT_TRUE(asSimple(dt_b(u)));
}

TEST(DFAConstruction, OneObjectPerIndexSetAndTheDeadStateLeadsToItself) {
  Fixture f;
  EXPECT_EQ(f.at({0, 1, 2}), f.at({0, 1, 2}));
  EXPECT_EQ(f.at({0, 1}), f.at({0, 1}));  // built on the way, the same object
  EXPECT_EQ(f.at({}), Z::deadDFA());
  DFA dead = Z::deadDFA();
  EXPECT_TRUE(platform::intset::null(d_id(dead)));
  // Unlike other states without moves, the dead state does not spawn the start: its trans_how is
  // empty and both destinations are itself.
  EXPECT_EQ(trans_many(dt_other(d_dt(dead))), dead);
  EXPECT_EQ(trans_single(dt_other(d_dt(dead))), dead);
  EXPECT_TRUE(im::null(trans_how(dt_other(d_dt(dead)))));
  // A transition finds the trie's object.
  const Transition& a = im::at(dt_trans(d_dt(f.at({1}))).un, static_cast<std::int64_t>(U'a'));
  // State 1 goes to 0 on 'a', and the spawned start adds 1.
  EXPECT_EQ(trans_many(a), f.at({0, 1}));
  // The flat table of a Simple' node: direct below 256, the default elsewhere.
  // Its entries are the node's own list entries; the map form's copies share
  // their cells (the destinations built once).
  const DTSimple& s1 = *asSimple(d_dt(f.at({1})));
  const FlatTable& ft = flatTable(s1);
  const auto entry = std::find_if(s1.dt_chars.begin(), s1.dt_chars.end(), [](const auto& e) { return e.first == U'a'; });
  ASSERT_NE(entry, s1.dt_chars.end());
  // These checks compare addresses, since equal content would not show that the table refers to
  // the node's own entries. 'z' has no entry and U+4E00 lies above the direct range, so both must
  // give the address of the default.
  EXPECT_EQ(&ft.find(U'a'), &entry->second);
  EXPECT_EQ(&ft.find(U'a').cell(), &a.cell());
  EXPECT_EQ(&ft.find(U'z'), &dt_other(d_dt(f.at({1}))));
  EXPECT_EQ(&ft.find(U'\u4e00'), &dt_other(d_dt(f.at({1}))));
  EXPECT_EQ(&flatTable(*asSimple(d_dt(f.at({1})))), &ft);
}

// A state made at once from its single states (its prefixes unbuilt) is
// the state the chain of joins over its prefixes gives.
TEST(DFAConstruction, AStateMadeAtOnceIsTheJoinOfItsPrefixes) {
  // State 8 is left out because building any set that holds it raises the incomparable error. The
  // lists mix tests, defaults, characters and moves to the start.
  const std::vector<std::vector<Index>> lists = {{0, 1, 2, 3, 4, 5, 6, 7}, {3, 4, 7}, {1, 2}, {2, 6}, {0, 3, 5, 7}};
  for (const auto& list : lists) {
    Fixture f;  // nothing built: the list shares nothing and is made at once
    const DFA made = TS::lookupAsc(f.trie, list);
    DFA chain = Z::singletonDFA(*f.env, list.front());
    // Folds from the left, so {3,4,7} becomes (3 join 4) join 7. It works from env directly and
    // does not ask the trie for the prefixes.
    for (std::size_t i = 1; i < list.size(); ++i) chain = Z::joinDFA(*f.env, chain, Z::singletonDFA(*f.env, list[i]));
    EXPECT_EQ(ids(made), list);
    EXPECT_EQ(showDT(d_dt(made)), showDT(d_dt(chain)));
    // a prefix asked for afterwards is the join of its own prefixes
    std::vector<Index> prefix(list.begin(), list.end() - 1);
    // {1,2} and {2,6} leave a prefix of one index, which involves no join to check.
    if (prefix.size() >= 2) {
      DFA p = Z::singletonDFA(*f.env, prefix.front());
      for (std::size_t i = 1; i < prefix.size(); ++i) p = Z::joinDFA(*f.env, p, Z::singletonDFA(*f.env, prefix[i]));
      // The longer set is already in the trie at this point, so this also shows that building it
      // first does not disturb a prefix requested later.
      EXPECT_EQ(showDT(d_dt(TS::lookupAsc(f.trie, prefix))), showDT(d_dt(p)));
    }
  }
}

TEST(DFAConstruction, AnInternalErrorLeavesTheStateUnbuilt) {
  Fixture f;
  // On 'x' state 8 offers two ways to 0. For tag 0 the first sets a group stop, SetVal 0, and the
  // second records the position before the character, SetPre. The message gives the tag and then
  // both actions.
  const std::string text = kErr + "bestTrans.compareWith.choose sees incomparable (0,SetVal 0,SetPre)";
  EXPECT_EQ(errorText([&] { (void)f.at({8}); }), text);
  EXPECT_EQ(errorText([&] { (void)f.at({8}); }), text);  // raised again, not kept
  EXPECT_EQ(errorText([&] { (void)f.at({1, 8}); }), text);
  // The failed lookup of {1,8} must not spoil its part {1}, which is still built normally.
  EXPECT_EQ(ids(f.at({1})), std::vector<Index>{1});
  EXPECT_NE(errorText([&] { (void)f.at({9}); }), "<no error>");  // outside the NFA
}

// ---- instructions --------------------------------------------------------------------

TEST(Instructions, CompileUpdates) {
  // Updates are applied in list order, so the order within a case matters; the expected texts are
  // sorted by tag.
  struct Case {
    Z::UpdateList updates;
    std::string positions;
    std::string orbits;  // "" when absent
  };
  auto pre = [](Tag t, TT k) { return std::pair{t, PreUpdate(k)}; };
  auto post = [](Tag t, TT k) { return std::pair{t, PostUpdate(k)}; };
  // A later position action on a tag replaces the earlier one: tag 2 recorded and then reset ends
  // as SetVal (-1). Orbit commands combine instead. Entering after a leave or a reset gives
  // freshOrbit True, entering alone gives False, and a leave after a reset remains AlterReset. A
  // lone leave touches no position.
  const std::vector<Case> cases{
      {{pre(1, TT::EnterOrbitTask), pre(1, TT::LeaveOrbitTask)}, "[(1,SetVal 0)]",
       "[(1,AlterModify {newInOrbit = False, freshOrbit = False})]"},
      {{pre(1, TT::LeaveOrbitTask), pre(1, TT::EnterOrbitTask)}, "[(1,SetVal 0)]",
       "[(1,AlterModify {newInOrbit = True, freshOrbit = True})]"},
      {{pre(1, TT::ResetOrbitTask), pre(1, TT::EnterOrbitTask)}, "[(1,SetVal 0)]",
       "[(1,AlterModify {newInOrbit = True, freshOrbit = True})]"},
      {{pre(1, TT::EnterOrbitTask)}, "[(1,SetVal 0)]", "[(1,AlterModify {newInOrbit = True, freshOrbit = False})]"},
      {{pre(3, TT::LeaveOrbitTask)}, "[]", "[(3,AlterLeave)]"},
      {{pre(3, TT::ResetOrbitTask), pre(3, TT::LeaveOrbitTask)}, "[(3,SetVal (-1))]", "[(3,AlterReset)]"},
      {{pre(2, TT::TagTask), post(0, TT::TagTask), pre(2, TT::ResetGroupStopTask)}, "[(0,SetPost),(2,SetVal (-1))]", ""},
      {{post(4, TT::SetGroupStopTask), pre(4, TT::TagTask), pre(1, TT::SetGroupStopTask)}, "[(1,SetVal 0),(4,SetPre)]", ""},
      {{}, "[]", ""},
  };
  for (const Case& c : cases) {
    Instructions i = Z::compileUpdates(c.updates);
    EXPECT_EQ(platform::show(i.newPos), c.positions) << c.positions;
    std::string orbits;
    // newOrbits is unset when no orbit command occurred, which the expected text shows as ""
    // rather than "[]".
    if (i.newOrbits) {
      std::vector<std::pair<Tag, AlterOrbit>> es;
      for (const OrbitChange& o : *i.newOrbits) es.emplace_back(o.tag, o.alter);
      orbits = platform::show(es);
    }
    EXPECT_EQ(orbits, c.orbits) << c.positions;
  }
  // An orbit task is accepted only as a pre-update.
  EXPECT_EQ(errorText([&] { Z::compileUpdates({post(4, TT::EnterOrbitTask)}); }),
            kErr + "assemble : Weird orbit command: (4,PostUpdate EnterOrbitTask)");
  // A second enter of the same tag with no leave or reset between them is refused, and the message
  // ends with that tag.
  EXPECT_EQ(errorText([&] { Z::compileUpdates({pre(5, TT::EnterOrbitTask), pre(5, TT::EnterOrbitTask)}); }),
            kErr + "enterOrbit: Cannot enterOrbit twice in a row: 5");
}

TEST(Instructions, BestTransFollowsThePoliciesThenTheLargerPosition) {
  // Tags: 0 Maximize, 1 Minimize, 2 Orbit, 3 Ignore.
  const Z::TagTable ops = policies({OP::Maximize, OP::Minimize, OP::Orbit, OP::Ignore});
  auto pre = [](Tag t) { return std::pair{t, PreUpdate(TT::TagTask)}; };
  auto post = [](Tag t) { return std::pair{t, PostUpdate(TT::TagTask)}; };
  struct Case {
    std::vector<StateEntry> candidates;
    std::string winner;  // DoPa and positions of the result
  };
  // Tags are compared in ascending order and the first one that differs decides; DoPa is looked at
  // only after a tie on every tag. That is why position 9 loses to position 1 in the Orbit, Ignore
  // and Maximize rows.
  const std::vector<Case> cases{
      {{{DoPa{1}, {pre(0)}}, {DoPa{1}, {post(0)}}}, "(#1,[(0,SetPost)])"},  // Maximize: post
      {{{DoPa{1}, {post(0)}}, {DoPa{1}, {pre(0)}}}, "(#1,[(0,SetPost)])"},
      {{{DoPa{1}, {pre(1)}}, {DoPa{1}, {post(1)}}}, "(#1,[(1,SetPre)])"},  // Minimize: pre
      {{{DoPa{1}, {post(1)}}, {DoPa{1}, {pre(1)}}}, "(#1,[(1,SetPre)])"},
      {{{DoPa{3}, {}}, {DoPa{5}, {}}}, "(#5,[])"},  // a full tie: the larger position
      {{{DoPa{5}, {}}, {DoPa{3}, {}}}, "(#5,[])"},
      {{{DoPa{4}, {pre(3)}}, {DoPa{4}, {post(3)}}}, "(#4,[(3,SetPre)])"},  // equal position: the first stays
      {{{DoPa{9}, {pre(2)}}, {DoPa{1}, {}}}, "(#1,[])"},                  // Orbit: leaving it alone wins
      {{{DoPa{9}, {}}, {DoPa{1}, {pre(3)}}}, "(#1,[(3,SetPre)])"},        // Ignore: recording wins
      {{{DoPa{9}, {}}, {DoPa{1}, {pre(0)}}}, "(#1,[(0,SetPre)])"},        // Maximize: recording wins
      // A reset is no record: tag 0 ties, tag 1 (Minimize) prefers the second's pre.
      {{{DoPa{1}, {{0, PreUpdate(TT::ResetGroupStopTask)}, post(1)}}, {DoPa{2}, {pre(1)}}}, "(#2,[(1,SetPre)])"},
      {{{DoPa{7}, {pre(99)}}}, "(#7,[(99,SetPre)])"},  // one candidate: nothing compared
  };
  for (const Case& c : cases) {
    auto [d, i] = Z::bestTrans(ops, c.candidates);
    EXPECT_EQ("(" + platform::show(d) + "," + platform::show(i.newPos) + ")", c.winner);
  }
  EXPECT_EQ(errorText([&] { Z::bestTrans(ops, {}); }), kErr + "bestTrans : There were no transition choose from!");
  // Both candidates act on tag 2, but one with SetVal 0 and the other with SetPre, and there is no
  // order between these two kinds.
  EXPECT_EQ(errorText([&] { Z::bestTrans(ops, {{DoPa{1}, {{2, PreUpdate(TT::EnterOrbitTask)}}}, {DoPa{2}, {pre(2)}}}); }),
            kErr + "bestTrans.compareWith.choose sees incomparable (2,SetVal 0,SetPre)");
  // With two candidates the policy of tag 9 is needed, and the table ends at 3. The case with tag
  // 99 passes because a lone candidate is never compared. The wording of this error is left open.
  EXPECT_NE(errorText([&] { Z::bestTrans(ops, {{DoPa{1}, {pre(9)}}, {DoPa{2}, {}}}); }), "<no error>");  // tag 9 unknown
}

TEST(Instructions, OrbitChangesApplyInTagOrder) {
  // The two values differ only in inOrbit, so a difference between their results comes from that
  // flag alone.
  const Orbits inside{true, 2, std::nullopt, platform::seq::fromList<Position>({4})};
  const Orbits outside{false, 2, std::nullopt, platform::seq::fromList<Position>({4})};
  auto apply = [](AlterOrbit a, const std::optional<Orbits>& old) {
    OrbitTable m;
    if (old) m = im::singleton(Tag{5}, Orbits(*old));
    // Every change is applied to tag 5 at position 7. That makes a 7 in the results new, while 2
    // and 4 are carried over from the old entry.
    OrbitTable r = applyOrbitChanges({OrbitChange{5, a}}, 7, m);
    const Orbits* o = im::find(5, r);
    return o ? platform::show(*o) : std::string("absent");
  };
  // Already inside and not fresh: the base stays 2 and position 7 is appended to [4]. From
  // outside, the next check, the same change starts over with base 7 and an empty list.
  EXPECT_EQ(apply(AlterModify(true, false), inside),
            "Orbits {inOrbit = True, basePos = 2, ordinal = Nothing, getOrbits = fromList [4,7]}");
  EXPECT_EQ(apply(AlterModify(true, false), outside),
            "Orbits {inOrbit = True, basePos = 7, ordinal = Nothing, getOrbits = fromList []}");
  // With no old entry a modify creates one based at the current position, even when newInOrbit is
  // False.
  EXPECT_EQ(apply(AlterModify(false, false), std::nullopt),
            "Orbits {inOrbit = False, basePos = 7, ordinal = Nothing, getOrbits = fromList []}");
  // freshOrbit discards the old base and list even though the orbit was still open.
  EXPECT_EQ(apply(AlterModify(true, true), inside),
            "Orbits {inOrbit = True, basePos = 7, ordinal = Nothing, getOrbits = fromList []}");
  // Leaving only clears the flag; base and list stay. It creates no entry where none exists,
  // whereas a reset removes the existing one.
  EXPECT_EQ(apply(AlterLeave, inside), "Orbits {inOrbit = False, basePos = 2, ordinal = Nothing, getOrbits = fromList [4]}");
  EXPECT_EQ(apply(AlterLeave, std::nullopt), "absent");
  EXPECT_EQ(apply(AlterReset, inside), "absent");
  // Text forms and the selectors of AlterModify.
  std::string at11;
  // At precedence 11, that of a constructor argument, the record form is wrapped in parentheses;
  // plain show omits them.
  platform::showsPrec(at11, 11, AlterModify(true, false));
  EXPECT_EQ(at11, "(AlterModify {newInOrbit = True, freshOrbit = False})");
  EXPECT_EQ(platform::show(AlterModify(true, false)), "AlterModify {newInOrbit = True, freshOrbit = False}");
  EXPECT_EQ(platform::show(std::vector<AlterOrbit>{AlterReset, AlterLeave}), "[AlterReset,AlterLeave]");
  EXPECT_TRUE(newInOrbit(AlterModify(true, false)));
  EXPECT_FALSE(freshOrbit(AlterModify(true, false)));
  // AlterReset and AlterLeave carry no fields, so asking them for one raises an error instead of
  // returning a default.
  EXPECT_EQ(errorText([] { (void)newInOrbit(AlterReset); }), "No match in record selector newInOrbit");
  EXPECT_EQ(errorText([] { (void)freshOrbit(AlterLeave); }), "No match in record selector freshOrbit");
}

}  // namespace

}  // namespace dfa_test
