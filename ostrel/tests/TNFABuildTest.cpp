// The per-node construction of the tagged NFA: state numbering, task
// order, the knots of repetitions, the array invariants and a few dumps.
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/TNFA.hpp>
#include <gtest/gtest.h>
#include <platform/Error.hpp>
#include <suite_test/ErrorText.hpp>

#include <pthread.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tnfa_build_test {

namespace {

using namespace Text::Regex::ZOVI::TNFA;
using Text::Regex::ZOVI::Common::CompOption;
using Text::Regex::ZOVI::Common::PreUpdate;
namespace CP = Text::Regex::ZOVI::CorePattern;
namespace Cm = Text::Regex::ZOVI::Common;
namespace im = platform::intmap;
using TT = Text::Regex::ZOVI::Common::TagTask;

constexpr CompOption kPlain{true, false, true, true, false};  // newSyntax, single line
constexpr CompOption kGreedy{true, false, true, true, true};

CP::ParsedPattern parse(std::u32string_view p) {
  auto r = Text::Regex::ZOVI::ReadRegex::parseRegex(p);
  if (!r.isRight()) throw std::runtime_error("no parse: " + platform::show(std::u32string(p)));
  return r.right();
}
struct Nfa {
  Index start;
  StateArray states;
};
Nfa compile(std::u32string_view p, const CompOption& o = kPlain) {
  auto [start, states, tags, groups] = patternToNFAUnpacked(o, parse(p));
  return {start, states};
}
std::int64_t count(const StateArray& a) { return a.bounds().second - a.bounds().first + 1; }
const QNFA& state(const StateArray& a, Index i) { return a.unsafeAt(i); }
CP::Q core(std::u32string_view p, const CompOption& o = kPlain) { return std::get<0>(CP::patternToQ(o, parse(p))); }

/// Every target index of every entry of a tree, with each entry's updates.
void walk(const QT& t, const std::function<void(Index, const UpdateList&)>& f) {
  if (const auto* n = Cm::asTesting(t)) {
    walk(n->qt_a, f);
    walk(n->qt_b, f);
    return;
  }
  const auto* s = Cm::asSimple(t);
  f(-1, s->qt_win);
  auto dest = [&](const DestMap& d) {
    for (const auto& [i, es] : d)
      for (const auto& e : es) f(i, e.second);
  };
  for (const auto& r : s->chars())
    for (auto c = r.lo; c <= r.hi; ++c) dest(r.moves);
  dest(s->qt_other);
}
/// The lowest state index whose table moves on character c, or -1.
Index firstStateOn(const StateArray& a, char32_t c) {
  for (Index i = 0; i < count(a); ++i)
    if (Cm::asSimple(state(a, i).q_qt) && im::find(static_cast<std::int64_t>(c), Cm::qt_trans(state(a, i).q_qt).un))
      return i;
  return -1;
}
/// The state that character c takes back to itself (a loop state), or -1.
Index loopOn(const StateArray& a, char32_t c) {
  for (Index i = 0; i < count(a); ++i)
    if (Cm::asSimple(state(a, i).q_qt))
      if (const DestMap* d = im::find(static_cast<std::int64_t>(c), Cm::qt_trans(state(a, i).q_qt).un);
          d && im::find(i, *d))
        return i;
  return -1;
}

std::string dump(const Nfa& n) {
  std::string out = "start " + std::to_string(n.start) + "\n";
  for (Index i = 0; i < count(n.states); ++i) out += platform::show(state(n.states, i)) + "\n";
  return out;
}

// ---- numbering -----------------------------------------------------------------------------

TEST(NfaNumbering, StatesComeInAllocationOrder) {
  const struct {
    std::u32string pattern;
    std::int64_t states;
    Index start;
  } cases[] = {
      {U"^", 1, 0},     // nothing consumed, no tasks: one state, the start
      {U"a", 2, 1},     // 0 match end, 1 on 'a'
      {U"ab", 3, 2},    // 'b' built first: 0 match end, 1 on 'b', 2 on 'a'
      {U"a*", 1, 0},    // the loop state is the start; no extra state
      {U"a*b", 2, 1},   // 0 on 'b''s target, then the loop state 1, the start
      {U"a|b", 2, 1},   // the alternation's shared state 0 first, then the start
      {U"a$|b$", 3, 2}, // no shared state: each branch allocates its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::show(std::u32string(c.pattern)));
    const Nfa n = compile(c.pattern);
    EXPECT_EQ(count(n.states), c.states);
    EXPECT_EQ(n.start, c.start);
  }
}

TEST(NfaNumbering, AlternationWithoutSharedStateGivesEqualTables) {
  const Nfa n = compile(U"a$|b$");
  EXPECT_EQ(state(n.states, 0).q_qt, state(n.states, 1).q_qt);
  EXPECT_EQ(state(n.states, 0).q_qt, guardByTest({Cm::WhichTest::Test_EOL, DoPa{2}}, matchEndTree()));
}

TEST(NfaNumbering, SecondOfTwoNullablePartsNumbersFirst) {
  // The body of the outer repetition is a sequence of two nullable parts;
  // b*'s loop state is allocated before a*'s.
  const Nfa n = compile(U"(a*b*)*");
  const Index a = loopOn(n.states, U'a'), b = loopOn(n.states, U'b');
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_LT(b, a);
}

TEST(NfaNumbering, LoopStateFollowsTheBodysStates) {
  // (ab)*: 'b' leads to the loop state, 'a' allocates state 0 for 'b''s
  // tree; the loop state, allocated after the body, is 1 and the start.
  const Nfa n = compile(U"(ab)*");
  EXPECT_EQ(count(n.states), 2);
  EXPECT_EQ(n.start, 1);
  EXPECT_EQ(firstStateOn(n.states, U'b'), 0);
  EXPECT_EQ(firstStateOn(n.states, U'a'), 1);
}

// ---- the array invariants over a table of patterns ---------------------------------------------

TEST(NfaArray, EveryIndexOnceAndEveryTargetInRange) {
  const std::u32string patterns[] = {
      U"$",         U"a",          U"ab",           U"a|b",          U"a*",          U"(a*)*",
      U"(a|b)*c",   U"((a)|b)*",   U"^a$",          U"(a*b*)*",      U"x{2,4}",      U"(a|b*)+",
      U"(^|a)*b",   U"\\<a\\b",    U"[^a]+.",       U"(a(b)*)*",     U"(a*|b)*c",    U"((a*)$)*",
      U"((^)|a)*",   U"(a|b$|c*)*",   U"(^a|b)*(c)?",  U"a{0,3}(b|c*)", U"(((a)*)*)*", U"($)*a"};
  const CompOption opts[] = {kPlain, kGreedy, Cm::defaultCompOpt, CompOption{false, true, false, false, false}};
  for (const auto& o : opts)
    for (const auto& p : patterns) {
      SCOPED_TRACE(platform::show(p) + " " + platform::show(o));
      const Nfa n = compile(p, o);
      const std::int64_t size = count(n.states);
      ASSERT_EQ(n.states.bounds().first, 0);
      EXPECT_TRUE(n.start >= 0 && n.start < size);
      for (Index i = 0; i < size; ++i) {
        EXPECT_EQ(state(n.states, i).q_id, i);
        walk(state(n.states, i).q_qt, [&](Index t, const UpdateList&) { EXPECT_LT(t, size); });
      }
    }
}

// Under lastStarGreedy the steps add no orbit task; the updates of a null
// view come from the core pattern as they are (none here: no body matches empty).
TEST(NfaArray, OrbitTasksOnlyWithoutLastStarGreedy) {
  auto orbitTasks = [](const CompOption& o) {
    const Nfa n = compile(U"(a(b)*)*", o);
    int found = 0;
    for (Index i = 0; i < count(n.states); ++i)
      walk(state(n.states, i).q_qt, [&](Index, const UpdateList& u) {
        for (const auto& [tag, up] : u) found += up.task == TT::EnterOrbitTask || up.task == TT::LeaveOrbitTask;
      });
    return found;
  };
  EXPECT_GT(orbitTasks(kPlain), 0);
  EXPECT_EQ(orbitTasks(kGreedy), 0);
}

TEST(NfaArray, PackedAndUnpackedAgree) {
  auto [packed, tags, groups] = patternToNFA(kPlain, parse(U"(a|b)*c"));
  const Nfa n = compile(U"(a|b)*c");
  EXPECT_EQ(packed.first, n.start);
  ASSERT_EQ(count(packed.second), count(n.states));
  for (Index i = 0; i < count(n.states); ++i) EXPECT_EQ(state(packed.second, i).q_qt, state(n.states, i).q_qt);
  auto [q, tags2, groups2] = CP::patternToQ(kPlain, parse(U"(a|b)*c"));
  EXPECT_EQ(tags.bounds(), tags2.bounds());
  EXPECT_EQ(groups.bounds(), groups2.bounds());
}

TEST(NfaArray, PatternsAtTheParsersDepthBuildOffTheCallersStack) {
  const Nfa n = compile(U"a{0,5000}");
  EXPECT_EQ(count(n.states), 5001);
}

/// Runs `body` to its end on a thread with a stack of `bytes`.
void onStackOf(std::size_t bytes, const std::function<void()>& body) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, bytes);
  pthread_t t;
  ASSERT_EQ(pthread_create(
                &t, &attr, [](void* b) -> void* { (*static_cast<const std::function<void()>*>(b))(); return nullptr; },
                const_cast<std::function<void()>*>(&body)),
            0);
  pthread_attr_destroy(&attr);
  pthread_join(t, nullptr);
}

// Patterns nesting about as deep as the compiler walks on the caller's
// stack (256 levels): a long sequence, nested groups, a long alternation and
// a sequence of repeated groups; each built
// on a thread of 2 MiB of stack (about twice what the deepest takes with an
// instrumented build's frames; an optimised build takes far less).
TEST(NfaArray, PatternsOfOrdinaryDepthBuildOnASmallStack) {
  constexpr std::size_t kStack = 2u << 20;
  std::u32string longSequence(250, U'a');
  std::u32string nested = std::u32string(30, U'(') + U"a" + std::u32string(30, U')');
  std::u32string alternation = U"a";
  for (int k = 0; k < 120; ++k) alternation += U"|b";
  std::u32string repeats;
  for (int k = 0; k < 150; ++k) repeats += U"(a[bc]?)*";
  for (const std::u32string& p : {longSequence, nested, alternation, repeats}) {
    namespace Pt = Text::Regex::ZOVI::Pattern;
    const std::int64_t depth = Pt::nestingDepth(Pt::starTrans(parse(p).first));
    EXPECT_LE(depth, 256);  // walked on the caller's stack
    EXPECT_GE(depth, 120) << "pattern of " << p.size() << " characters";
    std::int64_t states = 0;
    onStackOf(kStack, [&] { states = count(compile(p).states); });
    EXPECT_GT(states, 0);
  }
}

// ---- dumps worked by hand ------------------------------------------------------------------------


TEST(NfaDump, SmallPatterns) {
  const struct {
    std::u32string pattern;
    std::string dump;
  } cases[] = {
      {U"ab",
       "start 2\n"
       "QNFA {q_id = 0\n     ,q_qt = {qt_win=[(1,PreUpdate TagTask)]\n, qt_trans=[]\n, qt_other=[]}\n}\n"
       "QNFA {q_id = 1\n     ,q_qt = {qt_win=[]\n, qt_trans=[('b',[(0,[(#2,[])])])]\n, qt_other=[]}\n}\n"
       "QNFA {q_id = 2\n     ,q_qt = {qt_win=[]\n, qt_trans=[('a',[(1,[(#1,[])])])]\n, qt_other=[]}\n}\n"},
      // The loop state takes 'a' back to itself and accepts; it is the start.
      {U"a*",
       "start 0\n"
       "QNFA {q_id = 0\n     ,q_qt = {qt_win=[(1,PreUpdate TagTask)]\n, qt_trans=[('a',[(0,[(#1,[])])])]\n, qt_other=[]}\n}\n"},
      // Both branches lead to the shared state 0; the start is allocated last.
      {U"a|b",
       "start 1\n"
       "QNFA {q_id = 0\n     ,q_qt = {qt_win=[(1,PreUpdate TagTask)]\n, qt_trans=[]\n, qt_other=[]}\n}\n"
       "QNFA {q_id = 1\n     ,q_qt = {qt_win=[]\n, qt_trans=[('a',[(0,[(#1,[])])]),('b',[(0,[(#2,[])])])]\n, qt_other=[]}\n}\n"},
      // The group's flag is tag 2: reset before the character, set after it.
      {U"(a)",
       "start 1\n"
       "QNFA {q_id = 0\n     ,q_qt = {qt_win=[(1,PreUpdate TagTask)]\n, qt_trans=[]\n, qt_other=[]}\n}\n"
       "QNFA {q_id = 1\n     ,q_qt = {qt_win=[]\n, qt_trans=[('a',[(0,[(#1,[(2,PreUpdate ResetGroupStopTask),"
       "(2,PostUpdate SetGroupStopTask)])])])]\n, qt_other=[]}\n}\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(dump(compile(c.pattern)), c.dump) << platform::show(c.pattern);
}

// ---- task order -------------------------------------------------------------------------------------

TaskList tasks(std::vector<std::pair<Tag, TT>> ts) { return TaskList(ts.begin(), ts.end()); }

TEST(NfaTasks, LeafBookkeepingOrder) {
  CP::Q empty;
  empty.preReset = {7};
  empty.preTag = 2;
  empty.postTag = 3;
  empty.postSet = {8};
  empty.nullQ = {{CP::SetTestInfo{}, {}}};
  const CharEnv env(kPlain, empty);
  const Cont k{tasks({{1, TT::TagTask}}), matchEndTree()};
  const TaskList want = tasks({{7, TT::ResetGroupStopTask}, {2, TT::TagTask}, {3, TT::TagTask},
                               {8, TT::SetGroupStopTask}, {1, TT::TagTask}});
  EXPECT_EQ(getTransTagged(env, empty, k, BuildState{}).first.contTasks, want);
  const auto [n, s] = actNullableTagged(env, empty, NullCont{k, std::nullopt, std::nullopt}, BuildState{});
  EXPECT_EQ(n.ncCont.contTasks, want);
  EXPECT_FALSE(n.ncAlt);
  EXPECT_FALSE(n.ncReady);

  // A test keeps every task pending and puts the state's tree under itself.
  CP::Q test = core(U"^");
  test.preTag = 2;
  test.postTag = 3;
  auto [q0, s0] = allocState(matchEndTree(), BuildState{});
  const auto [kt, st] = getTransTagged(env, test, Cont{tasks({{1, TT::TagTask}}), q0}, s0);
  EXPECT_EQ(kt.contTasks, tasks({{2, TT::TagTask}, {3, TT::TagTask}, {1, TT::TagTask}}));
  ASSERT_FALSE(targetState(kt));
  EXPECT_EQ(targetTree(kt), guardByTest({Cm::WhichTest::Test_BOL, DoPa{1}}, matchEndTree()));
  EXPECT_EQ(st.nextIndex, 1);
  // Applied to a ready state, an assertion drops it.
  const NullCont ready{Cont{{}, q0}, std::nullopt, std::pair{TaskList{}, q0}};
  EXPECT_FALSE(actNullableTagged(env, test, ready, s0).first.ncReady);
}

TEST(NfaTasks, NullableBodyOpensWithResetsThenTag) {
  // A nullable body (a*) with a group reset and an opening tag: every
  // transition of its consuming tree starts with them.
  CP::Q body = core(U"a*");
  body.preReset = {5};
  body.preTag = 4;
  const CharEnv env(kPlain, body);
  const auto [t, s] = loopTrans(env, body, Cont{{}, matchEndTree()}, BuildState{});
  ASSERT_TRUE(t);
  int entries = 0;
  walk(*t, [&](Index i, const UpdateList& u) {
    if (i < 0) return;
    ++entries;
    ASSERT_GE(u.size(), 2u);
    EXPECT_EQ(u[0], (std::pair<Tag, Cm::TagUpdate>{5, PreUpdate(TT::ResetGroupStopTask)}));
    EXPECT_EQ(u[1], (std::pair<Tag, Cm::TagUpdate>{4, PreUpdate(TT::TagTask)}));
  });
  EXPECT_GT(entries, 0);
}

TEST(NfaTasks, LoopTransOfLeaves) {
  const CharEnv env(kPlain, CP::Q{});
  const Cont k{{}, matchEndTree()};
  // A lone assertion or an empty node offers no consuming path and allocates nothing.
  CP::Q empty;
  empty.nullQ = {{CP::SetTestInfo{}, {}}};
  for (const CP::Q& q : {empty, core(U"^")}) {
    const auto [t, s] = loopTrans(env, q, k, BuildState{});
    EXPECT_FALSE(t);
    EXPECT_EQ(s.nextIndex, 0);
  }
  // A single character: its own one-character tree.
  const CP::Q a = core(U"a");
  const auto [t, s] = loopTrans(env, a, k, BuildState{});
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, targetTree(getTransTagged(env, a, k, BuildState{}).first));
  EXPECT_EQ(s.nextIndex, 1);
}

// ---- repetitions -------------------------------------------------------------------------------------

TEST(NfaStar, SkipAndLoopContinuations) {
  const CharEnv env(kPlain, CP::Q{});
  const Cont k{{}, matchEndTree()};
  // A body that cannot match empty: the loop continuation, a state.
  const auto [l, s1] = getTransTagged(env, core(U"a*"), k, BuildState{});
  ASSERT_TRUE(targetState(l));
  EXPECT_EQ(targetState(l)->q_id, 0);
  EXPECT_EQ(s1.nextIndex, 1);
  // A body whose greatest length is 0 builds no loop: the skip continuation.
  const auto [sk, s2] = getTransTagged(env, core(U"(^)*"), k, BuildState{});
  EXPECT_EQ(s2.nextIndex, 0);
  EXPECT_FALSE(targetState(sk));
}

TEST(NfaStar, OrbitUpdatesOpenTheBody) {
  // The outer body varies and holds groups: it has an orbit; the inner
  // body (a) does not vary, so there is nothing nested to reset.
  const CP::Q q = core(U"(b(a)*)*");
  const auto* st = q.unQ.as<CP::Star>();
  ASSERT_TRUE(st && st->getOrbit);
  const CharEnv env(kPlain, q);
  const auto [c, s] = getTransTagged(env, q, Cont{{}, matchEndTree()}, BuildState{});
  bool entered = false, left = false;
  walk(contToQT(c), [&](Index i, const UpdateList& u) {
    for (const auto& [tag, up] : u) {
      if (tag == *st->getOrbit && up.task == TT::EnterOrbitTask) entered = true;
      if (tag == *st->getOrbit && up.task == TT::LeaveOrbitTask) left = true;
    }
    (void)i;
  });
  EXPECT_TRUE(entered);
  EXPECT_TRUE(left);
}

// ---- internal errors ---------------------------------------------------------------------------------

TEST(NfaErrors, InconsistentNodesStopLoudly) {
  const CP::Q a = core(U"a");
  const CharEnv env(kPlain, a);
  const Cont k{{}, matchEndTree()};
  const NullCont n{k, std::nullopt, std::nullopt};
  const std::string head = "Explict error in module Text.Regex.ZOVI.TNFA : ";
  EXPECT_EQ(suite_test::errorText([&] { loopTransTagless(env, a, k, BuildState{}); }),
            head + "OneChar cannot have nullable True");
  EXPECT_EQ(suite_test::errorText([&] { actNullableTagged(env, a, n, BuildState{}); }),
            head + "OneChar cannot have nullable True ");
  EXPECT_EQ(suite_test::errorText([&] { actNullableTagless(env, CP::Q{}, n, BuildState{}); }),
            head + "This case in Text.Regex.TNFA.TNFA.actNullableTagless cannot happen: " +
                platform::show(std::pair<CP::Q, CP::Q>{a, CP::Q{}}));

  // NonEmpty over a body that must consume, and over one that cannot.
  CP::Q ne;
  ne.nullQ = {{CP::SetTestInfo{}, {}}};
  ne.takes = {0, std::nullopt};
  ne.unQ = CP::NonEmpty{a};
  EXPECT_EQ(suite_test::errorText([&] { getTransTagged(env, ne, k, BuildState{}); }),
            head + "getTransTagless/NonEmpty : provided with a *mustAccept* pattern: " +
                platform::show(std::pair<CP::Q, CP::Q>{a, ne}));
  ne.unQ = CP::NonEmpty{core(U"^")};
  EXPECT_EQ(suite_test::errorText([&] { actNullableTagless(env, ne, n, BuildState{}); }),
            head + "actNullableTagless/NonEmpty : provided with a *cannotAccept* pattern: " +
                platform::show(std::pair<CP::Q, CP::Q>{a, ne}));
}

TEST(NfaErrors, NonEmptyOfANullableBody) {
  // NonEmpty (a*): the consuming passes of a*, plus the empty path to k.
  CP::Q ne;
  ne.nullQ = {{CP::SetTestInfo{}, {}}};
  ne.takes = {0, std::nullopt};
  ne.unQ = CP::NonEmpty{core(U"a*")};
  const CharEnv env(kPlain, ne);
  const auto [c, s] = getTransTagged(env, ne, Cont{{}, matchEndTree()}, BuildState{});
  const QT t = contToQT(c);
  EXPECT_EQ(qt_win(t), (UpdateList{{1, PreUpdate(TT::TagTask)}}));
  EXPECT_TRUE(im::find(std::int64_t{'a'}, qt_trans(t).un));
}

}  // namespace

}  // namespace tnfa_build_test
