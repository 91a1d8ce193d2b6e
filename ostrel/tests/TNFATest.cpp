// The transition-tree algebra, continuations, state allocation and the
// one-character transitions of the tagged-NFA construction.
#include <Text/Regex/ZOVI/TNFA.hpp>
#include <gtest/gtest.h>
#include <platform/Error.hpp>
#include <suite_test/ErrorText.hpp>

#include <string>
#include <vector>

namespace tnfa_test {

namespace {

using namespace Text::Regex::ZOVI::TNFA;
using Text::Regex::ZOVI::Common::CompOption;
using Text::Regex::ZOVI::Common::PostUpdate;
using Text::Regex::ZOVI::Common::PreUpdate;
using Text::Regex::ZOVI::Common::Simple;
using Text::Regex::ZOVI::Common::Testing;
using Text::Regex::ZOVI::Common::StateEntry;
namespace PT = Text::Regex::ZOVI::Pattern;
namespace CP = Text::Regex::ZOVI::CorePattern;
namespace im = platform::intmap;
namespace ES = Data::IntSet::EnumSet2;
using enum Text::Regex::ZOVI::Common::WhichTest;
using TT = Text::Regex::ZOVI::Common::TagTask;

// Builds a one-element update list. Leaves take it as their win and entries as their updates, so a
// test can compare either with pre(n).
UpdateList pre(Tag t, TT task = TT::TagTask) { return {{t, PreUpdate(task)}}; }
StateEntry entry(std::int64_t dopa, Tag t) { return {DoPa{dopa}, pre(t)}; }
DestMap dest(Index i, std::vector<StateEntry> es) { return im::singleton(i, std::move(es)); }
// The characters are widened to 64-bit integers because the table is keyed that way. An omitted
// `other` is an empty map, which means characters outside the table lead nowhere.
QT leaf(UpdateList win, std::vector<std::pair<char32_t, DestMap>> trans, DestMap other = {}) {
  im::Pairs<DestMap> ps;
  for (auto& [c, d] : trans) ps.emplace_back(static_cast<std::int64_t>(c), d);
  return Simple(std::move(win), CharMap<DestMap>{im::fromList(ps)}, std::move(other));
}
EnumSet<DoPa> dopas(std::vector<std::int64_t> ds) {
  std::vector<DoPa> ps;
  for (auto d : ds) ps.push_back(DoPa{d});
  return ES::fromList(ps);
}
std::vector<std::int64_t> keys(const CharMap<DestMap>& m) { return im::keys(m.un); }
// Compares node addresses, which is stricter than ==. It is used where a function has to hand back
// its argument itself, not an equal copy.
bool same(const QT& a, const QT& b) { return &a.node() == &b.node(); }

/// Along every path the tests strictly ascend.
bool ordered(const QT& t, int above = -1) {
  // A null result marks a leaf, which ends the path and is trivially ordered.
  const auto* n = Text::Regex::ZOVI::Common::asTesting(t);
  if (!n) return true;
  const int x = static_cast<int>(n->qt_test);
  // The comparison is strict, so it rejects a test repeated beneath itself as well as one that is
  // out of order. Starting from -1 lets a test with the value 0 stand at the root.
  return x > above && ordered(n->qt_a, x) && ordered(n->qt_b, x);
}

// ---- transition trees -----------------------------------------------------------------------

TEST(TransitionTrees, EmptyTreeIsTheIdentityOfTheNullCheckingForms) {
  const QT t = leaf(pre(1), {{U'a', dest(3, {entry(1, 2)})}});
  EXPECT_TRUE(isEmptyQT(emptyQT()));
  EXPECT_FALSE(isEmptyQT(t));
  // Two empty branches under a test do not count as the empty tree. Testing keeps the node it is
  // asked for, and the check does not look through it.
  EXPECT_FALSE(isEmptyQT(Testing(Test_BOL, dopas({1}), emptyQT(), emptyQT())));
  EXPECT_TRUE(same(combineUnion(emptyQT(), t), t));
  EXPECT_TRUE(same(combineUnion(t, emptyQT()), t));
  EXPECT_TRUE(same(combineFirst(emptyQT(), t), t));
  // Value equality is asked for here, not node identity as in the three lines above, so this form
  // may rebuild the tree.
  EXPECT_EQ(combineFirst(t, emptyQT()), t);
}

TEST(TransitionTrees, MergedLeavesJoinEntriesAndApplyTheWinPolicy) {
  // Both leaves move on 'a' to state 3, so the merge has to join two entry lists under one state
  // instead of listing two states.
  const QT q1 = leaf(pre(1), {{U'a', dest(3, {entry(1, 10)})}});
  const QT q2 = leaf(pre(2), {{U'a', dest(3, {entry(2, 20)})}});
  const QT u = combineUnion(q1, q2);
  EXPECT_EQ(qt_trans(u).un, im::singleton(std::int64_t{'a'}, dest(3, {entry(1, 10), entry(2, 20)})));
  // A union keeps both wins in argument order, while combineFirst below takes the second win only
  // if the first is empty: {1} with {2} gives {1}, and {} with {2} gives {2}.
  EXPECT_EQ(qt_win(u), (UpdateList{{1, PreUpdate(TT::TagTask)}, {2, PreUpdate(TT::TagTask)}}));
  EXPECT_EQ(qt_win(combineFirst(q1, q2)), pre(1));
  EXPECT_EQ(qt_win(combineFirst(leaf({}, {}), q2)), pre(2));
  // combineQT takes the win policy as its first argument. The transitions are merged whichever
  // side's win is kept.
  EXPECT_EQ(qt_win(combineQT(secondWin, q1, q2)), pre(2));
  EXPECT_EQ(joinDest(dest(1, {entry(1, 1)}), dest(2, {entry(2, 2)})),
            (im::fromList<std::vector<StateEntry>>({{1, {entry(1, 1)}}, {2, {entry(2, 2)}}})));
}

TEST(TransitionTrees, MergeCharTablesKeyOrder) {
  const DestMap o1 = dest(7, {entry(7, 7)}), o2 = dest(8, {entry(8, 8)});
  // Each map targets a different state, so a joined map shows its sources: {1, 8} is 'a' from the
  // first table with the second default, and {2, 7} is 'b' from the second table with the first
  // default.
  const DestMap ta = dest(1, {entry(1, 1)}), tb = dest(2, {entry(2, 2)}), t0 = dest(0, {entry(0, 0)});
  auto table = [](std::vector<std::pair<char32_t, DestMap>> ps) { return qt_trans(leaf({}, std::move(ps))); };
  // 'b' is still pending when 'a' is met: t1['a'] first, then o2.
  const CharMap<DestMap> m = mergeCharTables(table({{U'a', ta}}), o1, table({{U'b', tb}}), o2);
  EXPECT_EQ(keys(m), (std::vector<std::int64_t>{'a', 'b'}));
  EXPECT_EQ(im::at(m.un, 'a'), joinDest(ta, o2));
  EXPECT_EQ(im::at(m.un, 'b'), joinDest(o1, tb));
  // The second table's keys are used up before 'a': o2 first, then t1['a'].
  const CharMap<DestMap> n = mergeCharTables(table({{U'a', ta}}), o1, table({{U'0', t0}}), o2);
  EXPECT_EQ(im::at(n.un, 'a'), joinDest(o2, ta));
  EXPECT_EQ(im::at(n.un, '0'), joinDest(o1, t0));
  // When both tables hold the character, neither default takes part: the result has states 1 and 2
  // but not 7 or 8.
  EXPECT_EQ(im::at(mergeCharTables(table({{U'a', ta}}), o1, table({{U'a', tb}}), o2).un, 'a'), joinDest(ta, tb));
}

// Leaves whose tables are written as runs of characters: a run's moves
// stand for each of its characters, so merging, prepending and comparing
// give what the same tables written a character at a time give.
using Text::Regex::ZOVI::Common::CharMoves;
using Text::Regex::ZOVI::Common::CharRun;
// Wraps runs in a leaf with an empty win, so the comparisons that use it are about moves and the
// default alone.
QT runs(CharMoves rs, DestMap other = {}) {
  return Text::Regex::ZOVI::Common::SimpleChars({}, std::make_shared<const CharMoves>(std::move(rs)), std::move(other));
}
/// The same runs cut into one run per character.
CharMoves singles(const CharMoves& rs) {
  // Both ends of a run are inclusive: {'a', 'c', p} becomes the three runs 'a', 'b' and 'c', each
  // with the moves p. Cutting this way changes the layout but not the meaning.
  CharMoves out;
  for (const CharRun& r : rs)
    for (std::int64_t c = r.lo; c <= r.hi; ++c) out.push_back({c, c, r.moves});
  return out;
}
/// The table of a list of runs, a character at a time.
CharMap<DestMap> spelled(const CharMoves& rs) {
  // Builds the plain map directly from the spans, without going through a run leaf. That makes it
  // an independent yardstick for what merging runs should give.
  im::Pairs<DestMap> ps;
  for (const CharRun& r : rs)
    for (std::int64_t c = r.lo; c <= r.hi; ++c) ps.emplace_back(c, r.moves);
  return CharMap<DestMap>{im::fromList(ps)};
}

TEST(TransitionTrees, RunTablesMergeAsTheirCharacters) {
  // One target state throughout, so that a join's order shows in its entries.
  const DestMap o1 = dest(3, {entry(7, 7)}), o2 = dest(3, {entry(8, 8)});
  // The entries carry positions 1, 2 and 3 for p, q and r, and 7 and 8 for the defaults, so a
  // joined list shows which sources met and in what order.
  const DestMap p = dest(3, {entry(1, 1)}), q = dest(3, {entry(2, 2)}), r = dest(3, {entry(3, 3)});
  struct Case {
    const char* what;
    CharMoves a, b;
  };
  // Within each table the runs ascend and do not overlap; the cases vary how the spans of two
  // tables meet. In "b ends inside a", '0' to '4' get p then o2, '5' to '9' get p then q, the gap
  // up to 'a' gets o1 then q, 'a' to 'c' get r then q, and 'd' to 'z' get o2 then r.
  const std::vector<Case> cases = {
      {"disjoint, a first", {{'a', 'c', p}}, {{'x', 'z', q}}},
      {"disjoint, b first", {{'x', 'z', p}}, {{'a', 'c', q}}},
      {"overlap", {{'a', 'm', p}}, {{'f', 'z', q}}},
      {"one inside the other", {{'a', 'z', p}}, {{'f', 'h', q}}},
      {"equal spans", {{'a', 'f', p}}, {{'a', 'f', q}}},
      {"split alike and unlike", {{'a', 'c', p}, {'d', 'f', p}, {'g', 'g', r}}, {{'b', 'e', q}, {'f', 'f', r}}},
      {"b ends inside a", {{'0', '9', p}, {'a', 'z', r}}, {{'5', 'c', q}}},
      {"single characters", {{'a', 'a', p}, {'c', 'c', p}}, {{'b', 'b', q}, {'c', 'c', q}, {'e', 'e', r}}},
      {"one side empty", {{'a', 'e', p}}, {}},
      {"keys below zero", {{-5, -1, p}, {3, 4, r}}, {{-3, 2, q}}},
  };
  for (const Case& c : cases) {
    const CharMap<DestMap> a = spelled(c.a), b = spelled(c.b);
    const CharMap<DestMap> got = qt_trans(combineUnion(runs(c.a, o1), runs(c.b, o2)));
    // Character by character: both tables' entries, or one's entry with the
    // other's default (the second default first once b has no later key).
    im::Pairs<DestMap> want;
    // The range has to cover the keys of all the cases, which lie between -5 and 'z' (122). A case
    // with a key outside it would give entries in `got` that `want` lacks.
    for (std::int64_t k = -8; k < 128; ++k) {
      const DestMap* x = im::find(k, a.un);
      const DestMap* y = im::find(k, b.un);
      // Keys come out ascending, so back() is the largest. The null test has to come first because
      // back() on an empty vector is undefined. For "overlap" at 'a', b still reaches 'z', so p
      // precedes o2; for "disjoint, b first" at 'x', b ended at 'c', so o2 precedes p.
      const bool laterInB = !im::null(b.un) && im::keys(b.un).back() > k;
      if (x && y) want.emplace_back(k, joinDest(*x, *y));
      else if (x) want.emplace_back(k, laterInB ? joinDest(*x, o2) : joinDest(o2, *x));
      else if (y) want.emplace_back(k, joinDest(o1, *y));
    }
    EXPECT_EQ(got.un, im::fromList(want)) << c.what;
    // The same merge on tables cut into single characters must agree, so the result may not depend
    // on where the runs were split.
    EXPECT_EQ(got.un, qt_trans(combineUnion(runs(singles(c.a), o1), runs(singles(c.b), o2))).un) << c.what;
    EXPECT_EQ(prependUpdates(pre(9), runs(c.a)), prependUpdates(pre(9), runs(singles(c.a)))) << c.what;
    // The line above compares whole trees. This one compares the tables spelled out as maps, so it
    // does not rest on the equality of run leaves.
    EXPECT_EQ(qt_trans(prependUpdates(pre(9), runs(c.a))).un, qt_trans(prependUpdates(pre(9), runs(singles(c.a)))).un)
        << c.what;
  }
}

TEST(TransitionTrees, RunTablesCompareByCharacter) {
  const DestMap p = dest(1, {entry(1, 1)}), q = dest(2, {entry(2, 2)});
  const DestMap p2 = dest(1, {entry(1, 1)});  // equal to p, another map
  // The spans are cut differently and p2 is a separate map, so equality can depend neither on run
  // boundaries nor on sharing the same moves object.
  EXPECT_EQ(runs({{'a', 'f', p}}), runs({{'a', 'b', p}, {'c', 'f', p2}}));
  EXPECT_EQ(runs({{'a', 'f', p}}), runs(singles({{'a', 'f', p}})));
  // The characters covered are the same, but 'd' to 'f' go to state 2 instead of state 1, so the
  // moves must be compared too.
  EXPECT_FALSE(runs({{'a', 'f', p}}) == runs({{'a', 'c', p}, {'d', 'f', q}}));
  EXPECT_FALSE(runs({{'a', 'f', p}}) == runs({{'a', 'b', p}, {'d', 'f', p}}));  // 'c' missing
  // One extra character at the end, and on the next line one at the front, is enough to make the
  // tables differ.
  EXPECT_FALSE(runs({{'a', 'f', p}}) == runs({{'a', 'g', p}}));
  EXPECT_FALSE(runs({{'b', 'f', p}}) == runs({{'a', 'f', p}}));
  // The printed form follows the characters as well, so run boundaries do not show in it.
  EXPECT_EQ(Text::Regex::ZOVI::Common::showQT(runs({{'a', 'c', p}})),
            Text::Regex::ZOVI::Common::showQT(runs(singles({{'a', 'c', p}}))));
  EXPECT_EQ(qt_trans(runs({{'a', 'c', p}})).un, spelled({{'a', 'c', p}}).un);
}

TEST(TransitionTrees, TestingRootsMergeInTestOrderAndPrune) {
  const QT x = leaf({}, {{U'x', dest(1, {entry(1, 1)})}});
  const QT y = leaf({}, {{U'y', dest(2, {entry(2, 2)})}});
  const QT b1 = Testing(Test_BOL, dopas({1}), x, emptyQT());
  const QT b2 = Testing(Test_BOL, dopas({2}), y, emptyQT());
  const QT m = combineUnion(b1, b2);
  EXPECT_EQ(qt_test(m), Test_BOL);
  // The same test on both sides yields one node. The positions that ask for it are united, and the
  // true branches are merged with each other, as are the false ones.
  EXPECT_EQ(qt_dopas(m), dopas({1, 2}));
  EXPECT_EQ(qt_a(m), combineUnion(x, y));
  // Branches that merge equal drop the test and its positions.
  const QT pruned = combineUnion(Testing(Test_BOL, dopas({1}), x, y), Testing(Test_BOL, dopas({2}), y, x));
  EXPECT_TRUE(Text::Regex::ZOVI::Common::asSimple(pruned));

  const QT eol = Testing(Test_EOL, dopas({3}), x, emptyQT());
  // Either argument order must put Test_BOL at the root, since the earlier test goes on top
  // whichever side brings it.
  for (const QT& r : {combineUnion(eol, b1), combineUnion(b1, eol)}) {
    EXPECT_EQ(qt_test(r), Test_BOL);
    EXPECT_EQ(qt_test(qt_a(r)), Test_EOL);
    // The false branch of b1 is empty, but merging eol into it leaves eol there, so Test_EOL
    // appears beneath both outcomes of Test_BOL.
    EXPECT_EQ(qt_test(qt_b(r)), Test_EOL);
    EXPECT_TRUE(ordered(r));
  }
  // Deeper mixes stay ordered along every path.
  const QT word = Testing(Test_EOW, dopas({4}), y, x);
  EXPECT_TRUE(ordered(combineUnion(combineUnion(word, eol), combineFirst(b2, word))));
}

TEST(TransitionTrees, GuardAndPrepend) {
  const QT x = leaf({}, {{U'x', dest(1, {entry(1, 1)})}}, dest(5, {entry(5, 5)}));
  // Guarding a tree that accepts nothing adds no test, and the empty tree itself comes back.
  EXPECT_TRUE(same(guardByTest({Test_EOL, DoPa{1}}, emptyQT()), emptyQT()));
  const QT g = guardByTest({Test_EOL, DoPa{1}}, x);
  EXPECT_EQ(g, Testing(Test_EOL, dopas({1}), x, emptyQT()));
  // Guarding by the test already at the root adds the new position to the node and keeps the true
  // branch. The old false branch x is dropped, because the guard must hold for anything to match.
  const QT again = guardByTest({Test_EOL, DoPa{2}}, Testing(Test_EOL, dopas({1}), x, x));
  EXPECT_EQ(qt_dopas(again), dopas({1, 2}));
  EXPECT_TRUE(isEmptyQT(qt_b(again)));
  const QT under = guardByTest({Test_EOW, DoPa{3}}, g);  // a later test goes beneath
  EXPECT_EQ(qt_test(under), Test_EOL);
  EXPECT_EQ(qt_test(qt_a(under)), Test_EOW);
  EXPECT_TRUE(isEmptyQT(qt_b(under)));
  // With a test that sorts earlier than the root, the guard becomes the new root instead of being
  // pushed down.
  EXPECT_EQ(qt_test(guardByTest({Test_BOL, DoPa{3}}, g)), Test_BOL);

  EXPECT_TRUE(same(prependUpdates({}, x), x));
  const QT p = prependUpdates(pre(9), x);
  // An empty win stays empty. Adding updates to it would turn a leaf that does not win into one
  // that does.
  EXPECT_TRUE(qt_win(p).empty());
  // The new update goes ahead of the entry's own, giving 9 then 1. The default moves get the same
  // treatment, as the check on state 5 shows.
  EXPECT_EQ(im::at(im::at(qt_trans(p).un, 'x'), 1),
            (std::vector<StateEntry>{{DoPa{1}, {{9, PreUpdate(TT::TagTask)}, {1, PreUpdate(TT::TagTask)}}}}));
  EXPECT_EQ(im::at(qt_other(p), 5)[0].second.front().first, 9);
  EXPECT_EQ(qt_win(prependUpdates(pre(9), leaf(pre(1), {}))), (UpdateList{{9, PreUpdate(TT::TagTask)}, {1, PreUpdate(TT::TagTask)}}));
  // The tests found are Test_EOL at the root and Test_EOW beneath it, added to the empty set
  // passed in.
  EXPECT_EQ(ES::toList(collectTests(under, {})).size(), 2u);
}

TEST(TransitionTrees, DominateAndNullGuards) {
  const QT win = leaf(pre(1), {{U'w', dest(1, {entry(1, 1)})}});
  const QT lose = leaf(pre(2), {{U'l', dest(2, {entry(2, 2)})}});
  // An empty test set is a condition that holds everywhere, so the loser vanishes completely.
  EXPECT_EQ(dominate(win, lose, CP::SetTestInfo{}, pre(7)), prependUpdates(pre(7), win));
  const CP::SetTestInfo eol = CP::singleTest(Test_EOL, DoPa{5});
  const QT d = dominate(win, lose, eol, pre(7));
  // The winner applies where the test holds and the loser where it fails. The update 7 is put on
  // the winner's branch and leaves the loser untouched.
  EXPECT_EQ(d, Testing(Test_EOL, dopas({5}), prependUpdates(pre(7), win), lose));
  EXPECT_EQ(qt_dopas(d), dopas({5}));
  // A test only the loser makes stays a branch; the condition lies beneath it.
  const QT bolLose = Testing(Test_BOL, dopas({3}), lose, emptyQT());
  const QT e = dominate(win, bolLose, eol, {});
  EXPECT_EQ(qt_test(e), Test_BOL);
  EXPECT_EQ(qt_a(e), Testing(Test_EOL, dopas({5}), win, lose));
  // Where Test_BOL fails the loser is empty, so failing Test_EOL there too leaves nothing to fall
  // back on.
  EXPECT_EQ(qt_b(e), Testing(Test_EOL, dopas({5}), win, emptyQT()));

  EXPECT_TRUE(same(nullGuardKeep({}, win), win));
  EXPECT_TRUE(same(nullGuardEmpty({}, win), win));
  // The view is a list of alternatives in priority order: with Test_EOL the updates are tag 4,
  // otherwise the unconditional second element gives tag 6. As that element covers the rest, the
  // bare tree appears in neither branch.
  const CP::NullView view{{eol, pre(4)}, {CP::SetTestInfo{}, pre(6)}};
  EXPECT_EQ(nullGuardKeep(view, win), Testing(Test_EOL, dopas({5}), prependUpdates(pre(4), win), prependUpdates(pre(6), win)));
  // With no unconditional element the two forms part ways where Test_EOL fails: nullGuardEmpty
  // leaves the empty tree there, and nullGuardKeep leaves the tree as it was.
  const CP::NullView onlyEol{{eol, pre(4)}};
  EXPECT_EQ(nullGuardEmpty(onlyEol, win), Testing(Test_EOL, dopas({5}), prependUpdates(pre(4), win), emptyQT()));
  EXPECT_EQ(nullGuardKeep(onlyEol, win), Testing(Test_EOL, dopas({5}), prependUpdates(pre(4), win), win));
}

// ---- continuations ------------------------------------------------------------------------

TEST(Continuations, PushesPlaceTasksFirst) {
  const Cont k{{{1, TT::TagTask}}, emptyQT()};
  // A pushed list goes in front of the existing tasks and keeps its own order, so group 4 still
  // comes before group 6.
  EXPECT_EQ(pushGroupSets({4, 6}, k).contTasks,
            (TaskList{{4, TT::SetGroupStopTask}, {6, TT::SetGroupStopTask}, {1, TT::TagTask}}));
  EXPECT_EQ(pushGroupResets({4}, k).contTasks, (TaskList{{4, TT::ResetGroupStopTask}, {1, TT::TagTask}}));
  EXPECT_EQ(pushTag(3, k).contTasks, (TaskList{{3, TT::TagTask}, {1, TT::TagTask}}));
  // A continuation holds bare tasks, so the pre or post marking of each update is dropped and only
  // the tag and its task remain.
  EXPECT_EQ(pushUpdatesAsTasks({{2, PreUpdate(TT::TagTask)}, {3, PostUpdate(TT::ResetOrbitTask)}}, k).contTasks,
            (TaskList{{2, TT::TagTask}, {3, TT::ResetOrbitTask}, {1, TT::TagTask}}));
}

TEST(Continuations, TreesOfContinuations) {
  const QT accepting = leaf(pre(5), {{U'a', dest(0, {entry(1, 8)})}});
  // The target is an allocated state, not a tree. contToQT reads the tree kept in the state and
  // puts the pending task before its win and before each entry's updates.
  const Cont onState{{{1, TT::TagTask}}, QNFA{4, accepting}};
  const QT t = contToQT(onState);
  EXPECT_EQ(qt_win(t), (UpdateList{{1, PreUpdate(TT::TagTask)}, {5, PreUpdate(TT::TagTask)}}));
  EXPECT_EQ(im::at(im::at(qt_trans(t).un, 'a'), 0)[0].second,
            (UpdateList{{1, PreUpdate(TT::TagTask)}, {8, PreUpdate(TT::TagTask)}}));
  EXPECT_TRUE(same(contToQT(Cont{{}, accepting}), accepting));

  // A guard cannot be attached to an existing state, so the target becomes a tree made from that
  // state's tree. The pending tasks are carried over unchanged.
  const Cont guarded = guardCont({Test_BOW, DoPa{2}}, onState);
  ASSERT_TRUE(std::holds_alternative<QT>(guarded.contTarget));
  EXPECT_EQ(std::get<QT>(guarded.contTarget), Testing(Test_BOW, dopas({2}), accepting, emptyQT()));
  EXPECT_EQ(guarded.contTasks, onState.contTasks);
  // With an empty target no test is added, yet the pending task stays in the continuation.
  const Cont emptyGuard = guardCont({Test_BOW, DoPa{2}}, Cont{{{1, TT::TagTask}}, emptyQT()});
  EXPECT_TRUE(isEmptyQT(std::get<QT>(emptyGuard.contTarget)));
  EXPECT_EQ(emptyGuard.contTasks.size(), 1u);
}

TEST(Continuations, NullContinuations) {
  const QT a = leaf({}, {{U'a', dest(1, {entry(1, 1)})}});
  const QT b = leaf({}, {{U'b', dest(2, {entry(2, 2)})}});
  // All three parts are filled: a main continuation with a task, an alternative without tasks, and
  // a ready pair of tasks and a state. A push therefore has to reach each of them.
  const NullCont full{Cont{{{1, TT::TagTask}}, a}, Cont{{}, b}, std::pair{TaskList{{9, TT::TagTask}}, QNFA{3, b}}};
  const NullCont tagged = pushTagAll(5, full);
  EXPECT_EQ(tagged.ncCont.contTasks, (TaskList{{5, TT::TagTask}, {1, TT::TagTask}}));
  EXPECT_EQ(tagged.ncAlt->contTasks, (TaskList{{5, TT::TagTask}}));
  EXPECT_EQ(tagged.ncReady->first, (TaskList{{5, TT::TagTask}, {9, TT::TagTask}}));
  EXPECT_EQ(tagged.ncReady->second.q_id, 3);
  const NullCont sets = pushGroupSetsAll({6, 7}, NullCont{Cont{{}, a}, std::nullopt, std::nullopt});
  EXPECT_EQ(sets.ncCont.contTasks, (TaskList{{6, TT::SetGroupStopTask}, {7, TT::SetGroupStopTask}}));
  // Pushing does not create the optional parts: what was absent before remains absent.
  EXPECT_FALSE(sets.ncAlt);
  EXPECT_FALSE(sets.ncReady);
  EXPECT_EQ(pushGroupResetsAll({6}, full).ncReady->first, (TaskList{{6, TT::ResetGroupStopTask}, {9, TT::TagTask}}));
  // No tag, or an empty group list, leaves the tasks as they were.
  EXPECT_EQ(pushTagAll(std::nullopt, full).ncCont.contTasks, full.ncCont.contTasks);
  EXPECT_EQ(pushGroupSetsAll({}, full).ncReady->first, full.ncReady->first);

  // A ready pair takes precedence. The result has its task 9 and its state 3, and the other two
  // parts are not used.
  const Cont ready = nullContToCont(full);
  EXPECT_EQ(ready.contTasks, (TaskList{{9, TT::TagTask}}));
  EXPECT_EQ(targetState(ready)->q_id, 3);
  const Cont merged = nullContToCont(NullCont{full.ncCont, full.ncAlt, std::nullopt});
  // Merging needs trees, so the pending tasks are folded into the tree by contToQT and none are
  // left in the continuation.
  EXPECT_TRUE(merged.contTasks.empty());
  EXPECT_EQ(std::get<QT>(merged.contTarget), combineUnion(contToQT(full.ncCont), b));
  const Cont none = nullContToCont(NullCont{Cont{{}, emptyQT()}, Cont{{}, emptyQT()}, std::nullopt});
  EXPECT_TRUE(isEmptyQT(std::get<QT>(none.contTarget)));
  // A lone continuation without tasks needs no merge, so its tree passes through as the same node.
  EXPECT_TRUE(same(targetTree(nullContToCont(NullCont{Cont{{}, a}, std::nullopt, std::nullopt})), a));
}

TEST(Allocation, IndicesFollowAllocationOrder) {
  // allocState takes the build state by value of meaning: it returns a new one beside the
  // allocated state, and each call has to be given the result of the one before.
  const auto [q0, s1] = allocState(emptyQT(), BuildState{});
  EXPECT_EQ(q0.q_id, 0);
  EXPECT_EQ(s1.nextIndex, 1);
  EXPECT_EQ(im::keys(s1.builtStates), std::vector<std::int64_t>{0});
  const QT t = leaf(pre(1), {});
  const auto [q1, s2] = allocState(t, s1);
  EXPECT_EQ(q1.q_id, 1);
  EXPECT_EQ(im::keys(s2.builtStates), (std::vector<std::int64_t>{0, 1}));
  EXPECT_TRUE(same(im::at(s2.builtStates, 1).q_qt, t));
  EXPECT_EQ(s1.nextIndex, 1);  // the earlier state is unchanged
  // The next index is the successor of the one handed out, and the largest index has none. The
  // call raises an error instead of wrapping round.
  EXPECT_EQ(suite_test::errorText([] { allocState(emptyQT(), BuildState{std::numeric_limits<Index>::max(), {}}); }),
            "Prelude.Enum.succ{Int}: tried to take `succ' of maxBound");
}

// ---- one-character transitions -----------------------------------------------------------------

CharEnv env(bool caseSensitive, bool multiline) {
  CompOption o;
  o.caseSensitive = caseSensitive;
  o.multiline = multiline;
  // The default-constructed Q is also what the internal error text of acceptTrans prints, as the
  // last test relies on.
  return CharEnv(o, CP::Q{});
}
PT::PatternSet chars(std::u32string cs) {
  PT::PatternSet s;
  s.chars = platform::ordset::fromList(std::vector<char32_t>(cs.begin(), cs.end()));
  return s;
}
// Matches acceptTrans called for state 0 with no updates, for patterns whose position is DoPa 1.
const DestMap target = dest(0, {{DoPa{1}, {}}});

TEST(OneChar, CharactersAndCaseFolding) {
  const PT::Pattern x = PT::PChar{DoPa{1}, U'x'};
  const struct {
    PT::Pattern p;
    bool caseSensitive;
    std::vector<std::int64_t> keys;
  } cases[] = {
      {x, true, {'x'}},
      {x, false, {'X', 'x'}},
      {PT::PChar{DoPa{1}, U'1'}, false, {'1'}},
      {PT::PEscape{DoPa{1}, U'B'}, false, {'B', 'b'}},
      {PT::PChar{DoPa{1}, U'\u01C5'}, false, {0x01C4, 0x01C6}},  // title case: its two mappings only
      {PT::PAny{DoPa{1}, chars(U"aAb")}, false, {'A', 'B', 'a', 'b'}},
  };
  for (const auto& c : cases) {
    const QT t = acceptTrans(env(c.caseSensitive, false), {}, c.p, 0);
    EXPECT_EQ(keys(qt_trans(t)), c.keys) << platform::show(c.p);
    EXPECT_TRUE(im::null(qt_other(t)));
    EXPECT_TRUE(qt_win(t).empty());
    EXPECT_EQ(im::at(qt_trans(t).un, c.keys[0]), target);
  }
}

TEST(OneChar, NewlineRuleOfDotAndNegatedBrackets) {
  const PT::Pattern dot = PT::PDot{DoPa{1}};
  const QT single = acceptTrans(env(true, false), {}, dot, 0);
  EXPECT_TRUE(im::null(qt_trans(single).un));
  EXPECT_EQ(qt_other(single), target);
  const QT multi = acceptTrans(env(true, true), {}, dot, 0);
  // Newline gets a table entry with no target states. That entry hides the default, so the dot
  // moves on every character except newline; without it, newline would fall through to `other`.
  EXPECT_EQ(keys(qt_trans(multi)), std::vector<std::int64_t>{'\n'});
  EXPECT_TRUE(im::null(im::at(qt_trans(multi).un, '\n')));

  const QT notA = acceptTrans(env(false, true), {}, PT::PAnyNot{DoPa{1}, chars(U"a")}, 0);
  // The excluded characters are blocked in the same way, by empty entries. Case folding adds 'A'
  // to 'a', and multiline mode adds the newline, whose code 10 sorts first.
  EXPECT_EQ(keys(qt_trans(notA)), (std::vector<std::int64_t>{'\n', 'A', 'a'}));
  for (auto [k, d] : qt_trans(notA).un) EXPECT_TRUE(im::null(d)) << k;
  EXPECT_EQ(qt_other(notA), target);
  EXPECT_EQ(keys(qt_trans(acceptTrans(env(true, false), {}, PT::PAnyNot{DoPa{1}, chars(U"a")}, 0))),
            std::vector<std::int64_t>{'a'});

  // The newline rule concerns negated sets and the dot. A bracket that names newline accepts it in
  // both modes.
  for (bool multiline : {false, true}) {
    const QT nl = acceptTrans(env(true, multiline), {}, PT::PAny{DoPa{1}, chars(U"\n")}, 0);
    EXPECT_EQ(im::at(qt_trans(nl).un, '\n'), target);
  }
}

TEST(OneChar, UpdateListOrderAndTargetState) {
  const CharEnv e = env(true, false);
  const PT::Pattern a = PT::PChar{DoPa{1}, U'a'};
  const QT next = leaf(pre(1), {});
  // Starting at 5 makes the allocation visible: the target tree becomes state 5 and the next index
  // becomes 6.
  const BuildState s{5, {}};
  const auto [k, s2] = oneCharTrans(e, {3, 5}, 2, 4, {6}, a, Cont{{{1, TT::TagTask}}, next}, s);
  // The continuation's task has moved into the transition's updates, so leaving it pending as well
  // would apply it twice.
  EXPECT_TRUE(k.contTasks.empty());
  EXPECT_EQ(s2.nextIndex, 6);
  EXPECT_TRUE(same(im::at(s2.builtStates, 5).q_qt, next));
  // Work before the character comes first, as pre updates: resets of 3 and 5, then tag 2. Work
  // after it follows as post updates: tag 4, setting group 6, and last the continuation's own tag
  // 1.
  const UpdateList want{{3, PreUpdate(TT::ResetGroupStopTask)}, {5, PreUpdate(TT::ResetGroupStopTask)},
                        {2, PreUpdate(TT::TagTask)},            {4, PostUpdate(TT::TagTask)},
                        {6, PostUpdate(TT::SetGroupStopTask)},  {1, PostUpdate(TT::TagTask)}};
  const QT& t = std::get<QT>(k.contTarget);
  EXPECT_EQ(im::at(qt_trans(t).un, 'a'), dest(5, {{DoPa{1}, want}}));

  // A target that is a state already is used as it is.
  const auto [k2, s3] = oneCharTrans(e, {}, std::nullopt, std::nullopt, {}, a, Cont{{}, QNFA{2, next}}, s);
  // Nothing is allocated, so the next index stays 5 and the transition on 'a' leads to the
  // existing state 2.
  EXPECT_EQ(s3.nextIndex, 5);
  EXPECT_EQ(im::keys(im::at(qt_trans(std::get<QT>(k2.contTarget)).un, 'a')), std::vector<std::int64_t>{2});
}

TEST(OneChar, OtherPatternsAreAnInternalError) {
  // PEmpty consumes no character, so it has no one-character transition. The message is compared
  // in full, including the printed Q and pattern.
  EXPECT_EQ(suite_test::errorText([] { acceptTrans(env(true, false), {}, PT::PEmpty{}, 0); }),
            "Explict error in module Text.Regex.ZOVI.TNFA : Cannot acceptTrans pattern (" + platform::show(CP::Q{}) +
                ",PEmpty)");
}

}  // namespace

}  // namespace tnfa_test
