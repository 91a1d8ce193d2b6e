// The compiled Regex: its fields, the front-anchored flag, the invariants of
// every reachable state, the state listing, one Regex matched from eight
// threads at once, and the budget of its states.
#include <Text/Regex/ZOVI/ByteString.hpp>
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/String.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>
#include <gtest/gtest.h>
#include <suite_test/ErrorText.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <initializer_list>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace regex_test {

namespace {

using namespace Text::Regex::ZOVI::Common;
namespace Z = Text::Regex::ZOVI::ZOVI;
namespace TS = Text::Regex::ZOVI::IntArrTrieSet;
namespace CP = Text::Regex::ZOVI::CorePattern;
namespace im = platform::intmap;
namespace is = platform::intset;

constexpr CompOption kSingle{true, false, true, true, false};
constexpr CompOption kMulti{true, true, true, true, false};

CP::ParsedPattern parse(std::u32string_view p) {
  auto r = Text::Regex::ZOVI::ReadRegex::parseRegex(p);
  if (!r.isRight()) throw std::runtime_error("no parse: " + platform::show(std::u32string(p)));
  return r.right();
}
Regex compile(std::u32string_view p, const CompOption& o = kSingle) {
  return Z::patternToRegex(parse(p), o, defaultExecOpt);
}
std::vector<Index> ids(DFA d) { return is::toList(d_id(d)); }

TEST(RegexAssembly, FieldsComeFromTheNfa) {
  for (std::u32string_view p : {U"a", U"(a|b)*c", U"x(y)?(z)"}) {
    auto [start, states, tags, groups] = Text::Regex::ZOVI::TNFA::patternToNFAUnpacked(kSingle, parse(p));
    Regex r = compile(p);
    EXPECT_EQ(regex_b_index(r), states.bounds());
    EXPECT_EQ(regex_b_index(r).first, 0);
    EXPECT_EQ(regex_init(r), start);
    EXPECT_EQ(regex_b_tags(r), tags.bounds());
    EXPECT_EQ(regex_groups(r).bounds(), groups.bounds());
    EXPECT_EQ(ids(regex_dfa(r)), std::vector<Index>{start});
    EXPECT_EQ(regex_dfa(r), TS::lookupAsc(regex_trie(r), {start}));
    // The unpacked route builds the same automaton.
    auto f = Z::nfaToDFAUnpacked(start, states, tags, groups, kSingle, ExecOption{false});
    EXPECT_EQ(std::get<1>(f), start);
    EXPECT_FALSE(captureGroups(std::get<9>(f)));
    Regex r2{std::get<0>(f), std::get<1>(f), std::get<2>(f), std::get<3>(f), std::get<4>(f),
             std::get<5>(f), std::get<6>(f), std::get<7>(f), std::get<8>(f), std::get<9>(f)};
    EXPECT_EQ(Z::examineDFA(r2), Z::examineDFA(r));
  }
}

TEST(RegexAssembly, FrontAnchoredOnlyWhenTheStartCannotMoveOffALineStart) {
  struct Case {
    std::u32string_view pattern;
    CompOption options;
    bool anchored;
  };
  for (const Case& c : std::vector<Case>{{U"^a", kSingle, true},
                                         {U"^a", kMulti, false},
                                         {U"a", kSingle, false},
                                         {U"^a|b", kSingle, false},
                                         {U"^a|^b", kSingle, true},
                                         {U"^", kSingle, true},
                                         {U"$", kSingle, false}})
    EXPECT_EQ(regex_isFrontAnchored(compile(c.pattern, c.options)), c.anchored)
        << platform::show(std::u32string(c.pattern));
}

TEST(RegexAssembly, ACapturingGroupRepeatedTooOftenIsRefusedInsteadOfExhaustingMemory) {
  // The tagged NFA of such a pattern grows with about the fourth power of the count.
  const std::string refused = suite_test::errorText([] { compile(U"(a|b*){0,1000}c"); });
  EXPECT_EQ(refused.rfind("patternToRegex: the pattern is too large to compile (", 0), 0u) << refused;
  // Below the limit, and repetitions without nullable groups, compile as before.
  EXPECT_EQ(Z::examineDFA(compile(U"(a|b*){0,8}c")).rfind("Number of reachable DFA states: ", 0), 0u);
  EXPECT_EQ(regex_b_index(compile(U"(a|b){0,300}c")).first, 0);
}

// A repetition of varying length repeated again, or several of them one
// after another, lets one attempt stand in a good part of the NFA's states at
// once; every DFA state a walk meets then holds them all, and the first match
// of `(a{1,64}){1,64}` took seconds. Such patterns are refused when they are
// compiled, by the width bound read from the parsed tree.
TEST(RegexAssembly, APatternWhoseAttemptsStandInTooManyStatesAtOnceIsRefused) {
  struct Case {
    std::u32string_view pattern;
    std::int64_t width;
  };
  for (const Case& c : std::initializer_list<Case>{
           {U"ab{5}c", 1},                     // one length: one state at a time
           {U"x{1,5000}y", 2},                 // the copies of one character are passed one by one
           {U"(a){1,1000}", 1},                // (the follower is entered at any of them)
           {U"(a|b){1,2000}", 2},              // alternatives side by side
           {U"(a|aa)*b", 4},                   // a star of varying passes stands anywhere in its body
           {U"a{1,255}a{1,255}", 256},         // the second entered at any of 255 points
           {U"[a-z]{1,255}[0-9]{1,255}", 256},
           {U"x{1,200}a{5000}b", 202},         // a copy never counts more than its own states
           {U"(a{1,16}){1,16}", 241},          // the widest of its family that compiles
           {U"(a{1,17}){1,17}", 273},
           {U"((a{1,8}){1,8}){1,8}", 505},
           {U"a{1,255}a{1,255}a{1,255}", 511},  // refused without any group
           {U"(a{1,64}){1,64}", 4033}})
    EXPECT_EQ(Z::detail::attemptWidth(parse(c.pattern).first), c.width) << platform::show(std::u32string(c.pattern));
  for (std::int64_t n = 1; n <= 64; ++n) {
    const std::string ns = std::to_string(n);
    const std::string p = "(a{1," + ns + "}){1," + ns + "}";
    EXPECT_EQ(Z::detail::attemptWidth(parse(std::u32string(p.begin(), p.end())).first), n * n - n + 1) << p;
  }
  const std::string text = "patternToRegex: the pattern is too large to compile (one attempt may stand in 4033 of its "
                           "NFA states at once, past the limit of 256; bound repetitions of varying length more tightly)";
  EXPECT_EQ(suite_test::errorText([] { compile(U"(a{1,64}){1,64}"); }), text);
  EXPECT_EQ(suite_test::errorText([] { compile(U"(a{1,17}){1,17}", kMulti); }).rfind(
                "patternToRegex: the pattern is too large to compile (one attempt may stand in 273 ", 0),
            0u);
  EXPECT_EQ(suite_test::errorText([] { compile(U"a{1,255}a{1,255}a{1,255}"); }).rfind(
                "patternToRegex: the pattern is too large to compile (one attempt may stand in 511 ", 0),
            0u);
  EXPECT_EQ(suite_test::errorText([] { compile(U"a{1,255}a{1,255}a"); }).rfind(
                "patternToRegex: the pattern is too large to compile (one attempt may stand in 257 ", 0),
            0u);
  EXPECT_EQ(regex_b_index(compile(U"(a{1,16}){1,16}")).first, 0);
  EXPECT_EQ(regex_b_index(compile(U"a{1,255}a{1,255}")).first, 0);  // at the limit
  // A long list of alternatives is as wide as it is long: the limit grows
  // with the tree, so word lists compile whatever their count.
  std::u32string words;
  for (int i = 0; i < 1000; ++i) {
    const std::string w = (i ? "|w" : "w") + std::to_string(i) + "x";
    words += std::u32string(w.begin(), w.end());
  }
  EXPECT_EQ(Z::detail::attemptWidth(parse(words).first), 1000);
  EXPECT_GT(Z::detail::attemptWidthLimit(parse(words).first), 1000);
  EXPECT_EQ(Z::detail::attemptWidthLimit(parse(U"(a{1,64}){1,64}").first), Z::kMaxAttemptWidth);
  EXPECT_EQ(regex_b_index(compile(words)).first, 0);
}

// Every path of nested tests ascends in test order.
bool testsAscend(const DT& t, int above) {
  if (const auto* x = asTesting(t)) {
    const int w = static_cast<int>(x->dt_test);
    return w > above && testsAscend(x->dt_a, w) && testsAscend(x->dt_b, w);
  }
  return true;
}
template <class F>
void eachTransition(const DT& t, F&& f) {
  if (const auto* x = asTesting(t)) {
    eachTransition(x->dt_a, f);
    eachTransition(x->dt_b, f);
    return;
  }
  const DTSimple& s = *asSimple(t);
  f(s.dt_other);
  for (const auto& [c, tr] : s.dt_chars) f(tr);
}
template <class F>
void eachLeaf(const DT& t, F&& f) {
  if (const auto* x = asTesting(t)) {
    eachLeaf(x->dt_a, f);
    eachLeaf(x->dt_b, f);
  } else {
    f(*asSimple(t));
  }
}

TEST(RegexAssembly, EveryReachableStateKeepsTheInvariants) {
  const std::vector<std::u32string_view> patterns{
      U"a",          U"ab|ac",        U"(a|b)*c",        U"(a*)(b|ab)*",    U"x{2,4}y?",
      U"((ab)|(a))*b", U"^(a|b)*$",    U"(^a|b$)+",        U"[a-c]+d",        U"\\<ab\\>|\\bc",
      U"(a*b*)*c",   U"((a)*)*",      U"a.b",             U"(a|b?)+(b|c)",     U"$a^"};
  for (const CompOption& o : {kSingle, kMulti}) {
    for (std::u32string_view p : patterns) {
      SCOPED_TRACE(platform::show(std::u32string(p)));
      Regex r = compile(p, o);
      const Index start = regex_init(r);
      const auto states = Z::dfaMap(regex_dfa(r));
      for (const auto& [key, d] : states) {
        ASSERT_EQ(key, ids(d));
        ASSERT_EQ(d, TS::lookupAsc(regex_trie(r), key));  // the trie's own object
        EXPECT_TRUE(testsAscend(d_dt(d), -1));
        eachLeaf(d_dt(d), [&](const DTSimple& s) {
          for (Index k : im::keys(s.dt_win)) EXPECT_TRUE(is::member(k, d_id(d)));
        });
        eachTransition(d_dt(d), [&](const Transition& t) {
          const DTrans& how = trans_how(t);
          ASSERT_TRUE(im::member(start, how));
          std::vector<Index> keys = im::keys(how);
          EXPECT_EQ(ids(trans_many(t)), keys);
          if (im::at(how, start).empty()) std::erase(keys, start);
          EXPECT_EQ(ids(trans_single(t)), keys);
          for (const auto& [dest, sources] : how)
            for (Index src : im::keys(sources)) EXPECT_TRUE(is::member(src, d_id(d)));
        });
      }
    }
  }
}

TEST(RegexAssembly, ExamineListsReachableStatesOnce) {
  // The golden listing of a one-letter pattern: the start state 1 and the
  // state after 'a', where state 0 accepts.
  const std::string eight(8, ' ');
  const std::string moves = "  ('a', MANY fromList [0,1], SINGLE fromList [0], \n"
                            "  (0,1,(#1,Instructions {newPos = [], newOrbits = <function>}))\n"
                            "  (1,\"SPAWN\")\n"
                            ")\n\n" +
                            eight + ", dt_other = (MANY fromList [1], SINGLE fromList [], \n" +
                            "  (1,\"SPAWN\")\n" + ")\n" + eight + "}}\n";
  EXPECT_EQ(Z::examineDFA(compile(U"a")),
            "Number of reachable DFA states: 2\n"
            "DFA {d_id = fromList [0,1], d_dt = Simple' { dt_win = "
            "  (0,Instructions {newPos = [(1,SetPre)], newOrbits = <function>})\n\n" +
                eight + ", dt_trans = \n" + moves +
                "DFA {d_id = fromList [1], d_dt = Simple' { dt_win = No win\n" + eight + ", dt_trans = \n" + moves);
  EXPECT_EQ(Z::examineDFA(Regex{}), "Number of reachable DFA states: 0\n");  // never compiled
  // A cycle lists each state once; states reached only through trans_single are not listed.
  for (auto [p, someOnlySingle] : std::vector<std::pair<std::u32string_view, bool>>{
           {U"(ab)*c", true}, {U"a*", false}, {U"ab", true}}) {
    Regex r = compile(p);
    const auto states = Z::dfaMap(regex_dfa(r));
    const std::string text = Z::examineDFA(r);
    EXPECT_EQ(text.rfind("Number of reachable DFA states: " + std::to_string(states.size()) + "\n", 0), 0u);
    std::size_t listed = 0;
    for (std::size_t at = text.find("DFA {d_id = "); at != std::string::npos; at = text.find("DFA {d_id = ", at + 1))
      ++listed;
    EXPECT_EQ(listed, states.size());
    std::set<std::vector<Index>> singles;
    for (const auto& [key, d] : states) {
      EXPECT_TRUE(std::binary_search(key.begin(), key.end(), regex_init(r)));  // trans_many keeps the start
      eachTransition(d_dt(d), [&](const Transition& t) { singles.insert(ids(trans_single(t))); });
    }
    std::size_t onlySingle = 0;
    for (const auto& s : singles) {
      if (!s.empty() && !std::binary_search(s.begin(), s.end(), regex_init(r))) {
        EXPECT_FALSE(states.count(s));
        ++onlySingle;
      }
    }
    EXPECT_EQ(onlySingle > 0, someOnlySingle);  // after the first letter, without a new attempt
  }
}

// ---- eight threads on one fresh Regex ----------------------------------------------------

bool wordChar(char32_t c) { return c == U'_' || (c < 128 && std::isalnum(static_cast<int>(c))); }
bool holds(WhichTest w, std::size_t i, const std::u32string& s) {
  const bool prevWord = i > 0 && wordChar(s[i - 1]);
  const bool nextWord = i < s.size() && wordChar(s[i]);
  switch (w) {
    case WhichTest::Test_BOL:
    case WhichTest::Test_BOB: return i == 0;
    case WhichTest::Test_EOL:
    case WhichTest::Test_EOB: return i == s.size();
    case WhichTest::Test_BOW: return !prevWord && nextWord;
    case WhichTest::Test_EOW: return prevWord && !nextWord;
    case WhichTest::Test_EdgeWord: return prevWord != nextWord;
    case WhichTest::Test_NotEdgeWord: return prevWord == nextWord;
  }
  return false;
}

struct Walk {
  std::vector<std::vector<Index>> states;  // d_id at each position
  std::vector<std::vector<Index>> wins;    // accepting NFA states there
  std::vector<std::size_t> moves;          // instruction entries followed
  bool operator==(const Walk&) const = default;
};
// Walks the input the way the engines do: flat tables, flattened how, trans_many.
Walk walk(const Regex& r, const std::u32string& s, std::map<std::vector<Index>, DFA>& seen) {
  Walk w;
  DFA d = regex_dfa(r);
  for (std::size_t i = 0;; ++i) {
    const DT* t = &d_dt(d);
    while (const auto* x = asTesting(*t)) t = holds(x->dt_test, i, s) ? &x->dt_a : &x->dt_b;
    const DTSimple& leaf = *asSimple(*t);
    w.states.push_back(ids(d));
    seen.emplace(w.states.back(), d);
    w.wins.push_back(im::keys(leaf.dt_win));
    if (i == s.size()) break;
    const Transition& tr = flatTable(leaf).find(s[i]);
    std::size_t n = 0;
    for (const FlatHow& h : flatHow(tr)) n += h.instructions ? h.instructions->newPos.size() + 1 : 0;
    w.moves.push_back(n);
    d = trans_many(tr);
  }
  return w;
}

TEST(RegexThreads, EightThreadsOnAFreshRegexBuildEachStateOnce) {
  const std::vector<std::u32string_view> patterns{U"(a|b)*c", U"(a*)(b|ab)*", U"((ab)|(a))*b(c|a)?", U"^(a|b)*c$",
                                                  U"a{2,4}(b|c)+"};
  std::mt19937 rng(11);
  std::vector<std::u32string> inputs;
  for (int i = 0; i < 120; ++i) {
    std::u32string s;
    const int n = static_cast<int>(rng() % 24);
    for (int k = 0; k < n; ++k) s.push_back(U"abc"[rng() % 3]);
    inputs.push_back(s);
  }
  for (std::u32string_view p : patterns) {
    SCOPED_TRACE(platform::show(std::u32string(p)));
    // One thread on its own Regex gives the expected walks and state count.
    Regex ref = compile(p);
    std::map<std::vector<Index>, DFA> refSeen;
    std::vector<Walk> expected;
    for (const auto& s : inputs) expected.push_back(walk(ref, s, refSeen));

    Regex shared = compile(p);
    constexpr int kThreads = 8;
    std::vector<std::vector<Walk>> got(kThreads, std::vector<Walk>(inputs.size()));
    std::vector<std::map<std::vector<Index>, DFA>> seen(kThreads);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        ready.fetch_add(1);
        while (ready.load() < kThreads) std::this_thread::yield();
        for (std::size_t k = 0; k < inputs.size(); ++k) {
          const std::size_t i = (k + static_cast<std::size_t>(t) * 15) % inputs.size();
          got[static_cast<std::size_t>(t)][i] = walk(shared, inputs[i], seen[static_cast<std::size_t>(t)]);
        }
      });
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
      EXPECT_TRUE(got[static_cast<std::size_t>(t)] == expected) << "thread " << t;
      for (const auto& [key, d] : seen[static_cast<std::size_t>(t)]) EXPECT_EQ(d, TS::lookupAsc(regex_trie(shared), key));
    }
    EXPECT_EQ(Z::detail::statesBuilt(shared), Z::detail::statesBuilt(ref));
  }
}


// ---- the budget of the states ------------------------------------------------------------

namespace zs = Text::Regex::ZOVI::String;
namespace zb = Text::Regex::ZOVI::ByteString;

/// A random pattern of the extended syntax over a, b and c, with groups,
/// repetitions, anchors and word tests.
std::u32string randomPattern(std::mt19937& rng, int depth) {
  const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  if (depth == 0 || pick(3) == 0) {
    static const char32_t* atoms[] = {U"a", U"b", U"c", U".", U"[ab]", U"[^a]", U"^", U"$", U"\\<", U"\\>", U"\\b", U"\\B", U"()"};
    return atoms[pick(13)];
  }
  std::u32string x = randomPattern(rng, depth - 1);
  switch (pick(8)) {
    case 0: return x + randomPattern(rng, depth - 1);
    case 1: return U"(" + x + U"|" + randomPattern(rng, depth - 1) + U")";
    case 2: return U"(" + x + U")*";
    case 3: return U"(" + x + U")+";
    case 4: return U"(" + x + U")?";
    case 5: return U"(" + x + U"){1,3}";
    case 6: return U"(" + x + U")";
    default: return x + randomPattern(rng, depth - 1) + randomPattern(rng, depth - 1);
  }
}

/// Every answer of both front ends, as text.
std::string answers(const Regex& r, const std::u32string& s) {
  std::string bytes(s.begin(), s.end());
  const platform::ByteString b = platform::ByteString::pack(bytes);
  return platform::show(zs::matchAll(r, s)) + platform::show(zs::matchOnce(r, s)) + std::to_string(zs::matchCount(r, s)) +
         (zs::matchTest(r, s) ? "T" : "F") + platform::show(zb::matchAll(r, b)) + platform::show(zb::matchOnce(r, b)) +
         std::to_string(zb::matchCount(r, b)) + (zb::matchTest(r, b) ? "T" : "F");
}

TEST(StateBudget, PastTheBudgetEveryAnswerIsTheSame) {
  // With no budget at all every walk goes on from the NFA states of its
  // state from its first step: each engine, each option.
  std::mt19937 rng(106);
  std::vector<std::u32string> inputs{U"", U"a", U"ab c", U"abcabc\nbca", U"c\nc\n"};
  for (int i = 0; i < 3; ++i) {
    std::u32string s;
    const int n = 20 + static_cast<int>(rng() % 60);
    for (int k = 0; k < n; ++k) s.push_back(U"abc \n"[rng() % 5]);
    inputs.push_back(s);
  }
  int compared = 0;
  for (int i = 0; i < 100; ++i) {
    const std::u32string p = randomPattern(rng, 4);
    for (const CompOption& o : {kSingle, kMulti})
      for (const bool groups : {true, false}) {
        const auto whole = zs::compile(o, ExecOption{groups}, p);
        if (!whole.isRight()) continue;
        const auto bounded = zs::compile(o, ExecOption{groups}, p);
        Z::setStateBudget(bounded.right(), 0);
        for (const std::u32string& s : inputs) {
          SCOPED_TRACE(platform::show(p) + " on " + platform::show(s) + (o.multiline ? " multiline" : "") +
                       (groups ? "" : " without groups"));
          ASSERT_EQ(answers(bounded.right(), s), answers(whole.right(), s));
          ++compared;
        }
      }
  }
  EXPECT_GT(compared, 700);
}

TEST(StateBudget, ALongTextKeepsTheStatesWithinTheBudget) {
  // (a|b)*a(a|b){12}c has some 2^13 states, which a long random text of a
  // and b meets nearly all of: past the budget the walks go on without
  // keeping more. A c ends a match where the letter 13 before it is an a.
  const std::u32string p = U"(a|b)*a(a|b){12}c";
  std::mt19937 rng(7);
  std::string text;
  std::int64_t expected = 0;
  std::size_t run = 0;
  for (int i = 0; i < 15000; ++i) {
    if (rng() % 500 == 0) {
      expected += run >= 13 && text[text.size() - 13] == 'a';
      text.push_back('c');
      run = 0;
    } else {
      text.push_back(rng() % 2 ? 'a' : 'b');
      ++run;
    }
  }
  const platform::ByteString b = platform::ByteString::pack(text);
  constexpr std::size_t kBudget = 256 << 10;
  for (const bool groups : {false, true}) {
    SCOPED_TRACE(groups ? "with groups" : "without groups");
    const Regex r = zs::compile(kSingle, ExecOption{groups}, p).right();
    EXPECT_EQ(Z::stateBudget(r), Z::kDefaultStateBudget);
    Z::setStateBudget(r, kBudget);
    EXPECT_EQ(zb::matchCount(r, b), expected);
    EXPECT_TRUE(zb::matchTest(r, b));
    EXPECT_EQ(zb::matchAll(r, b).size(), static_cast<std::size_t>(expected));
    // A state or two past the budget (the last one built, with the prefixes
    // it was built from).
    EXPECT_LE(Z::detail::stateBytes(r), kBudget + (64 << 10));
    EXPECT_GT(Z::detail::stateBytes(r), kBudget / 2);
  }
  // Threads on one expression past its budget answer alike, with groups
  // and without.
  const Regex shared = zs::compile(kSingle, ExecOption{false}, p).right();
  const Regex sharedGroups = zs::compile(kSingle, ExecOption{true}, p).right();
  Z::setStateBudget(shared, 64 << 10);
  Z::setStateBudget(sharedGroups, 64 << 10);
  std::vector<std::int64_t> got(4, -1);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < got.size(); ++t)
    threads.emplace_back([&, t] {
      got[t] = zb::matchCount(shared, b) + zb::matchTest(shared, b) +
               static_cast<std::int64_t>(zb::matchAll(sharedGroups, b).size());
    });
  for (auto& th : threads) th.join();
  for (const std::int64_t n : got) EXPECT_EQ(n, 2 * expected + 1);
}

}  // namespace

}  // namespace regex_test
