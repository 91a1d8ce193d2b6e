// Alteration, filtering, mapping, traversal, folds and list views: map
// order, identities, deferred folds and the class instances.
#include "Keys.hpp"

#include <Data/HashMap/Internal/Package.hpp>

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>
#include <vector>

using namespace hollin_test;

namespace {

// Builds small tries of known structure and checks what folds, traversals, maps, filters and
// single-key changes return, visit and share. Two helpers serve as the yardstick: walk gives the
// ids in map order and shape gives the node structure as text, while node() tells a shared node
// from a rebuilt one. Counted and Rec are instruments: the first counts monoid operations in
// static counters, the second logs effects through its own Functor and Applicative instances.
// Those specialisations have to stand before the tests whose templates use them.
std::vector<HK> range(int from, int to) {
  std::vector<HK> ks;
  for (int i = from; i <= to; ++i) ks.push_back(key(i));
  return ks;
}
// Leaves 32 and 1, a Full node of 100..131 under sub-key 2, a collision
// {7, 8} of hash 7: map order 32, 1, 100..131, 7, 8.
Map mixed() {
  std::vector<HK> ks = {key(1), key(32), key(7, 7), key(8, 7)};
  // The low five bits of each hash are 2, so all 32 keys meet under one child of the root; the
  // next five bits are i, which runs over 0..31 and fills every slot there. Key 103, for example,
  // has hash 3 << 5 | 2 = 98.
  for (int i = 0; i < 32; ++i) ks.push_back(key(100 + i, static_cast<std::uint64_t>(i) << 5 | 2));
  return build(ks);
}

// A monoid that counts its operations.
struct Counted {
  std::int64_t n;
  // Shared by every use of Counted in the program, so a test has to zero both counters before it
  // measures.
  static inline int appends = 0, empties = 0;
};

// A recording applicative: the keys an action saw, combined in order.
template <class A>
struct Rec {
  std::vector<int> log;
  A value;
};
// Stands for Rec without its argument, as a template cannot itself be a type argument. ap goes
// from the tag to Rec<A>, and the TyConOf specialisation below goes back from Rec<A> to the tag
// and A.
struct RecF {
  template <class A>
  using ap = Rec<A>;
};

}  // namespace

template <class A>
struct platform::TyConOf<Rec<A>> {
  using type = RecF;
  using arg = A;
};
template <>
struct platform::Functor<RecF> : platform::FunctorDefaults<RecF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Rec<A>& x) {
    // The log passes through unchanged: mapping the value adds no effect, so the recorded keys
    // come from the actions alone.
    return Rec<std::decay_t<std::invoke_result_t<Fn&, const A&>>>{x.log, f(x.value)};
  }
};
template <>
struct platform::Applicative<RecF> : platform::ApplicativeDefaults<RecF> {
  template <class A>
  static Rec<A> pure(A a) {
    // The empty log makes pure neutral in liftA2, so it leaves no trace in a recorded order.
    return {{}, std::move(a)};
  }
  template <class Fn, class A, class B>
  static auto liftA2(Fn&& f, const Rec<A>& x, const Rec<B>& y) {
    // The left log goes first. The check that a traversal runs its effects in map order rests on
    // this, since a swapped concatenation would reverse neighbours.
    std::vector<int> log = x.log;
    log.insert(log.end(), y.log.begin(), y.log.end());
    return Rec<std::decay_t<std::invoke_result_t<Fn&, const A&, const B&>>>{log, f(x.value, y.value)};
  }
};

template <>
struct platform::Semigroup<Counted> : platform::SemigroupDefaults<Counted> {
  static Counted combine(const Counted& a, const Counted& b) {
    ++Counted::appends;
    return {a.n + b.n};
  }
};
template <>
struct platform::Monoid<Counted> : platform::MonoidDefaults<Counted> {
  static Counted mempty() {
    // Counted apart from combine, so a fold that starts from mempty without need shows up even
    // though its sum stays right.
    ++Counted::empties;
    return {0};
  }
};

TEST(Folds, MapOrderAndEmptyMaps) {
  Map m = mixed();
  std::vector<int> order = walk(m);
  std::vector<int> ks;
  for (const HK& k : H::keys(m)) ks.push_back(k.id);
  EXPECT_EQ(ks, order);
  EXPECT_EQ(ks[0], 32);  // hash 32 before hash 1: lower first sub-key
  EXPECT_EQ(ks[1], 1);
  // The two iterators come from two temporary views. They form one range because both views are
  // over m, which outlives them.
  std::vector<std::int64_t> vs(H::elems(m).begin(), H::elems(m).end());
  // Fatal, because the loop below indexes order by the size of vs.
  ASSERT_EQ(vs.size(), order.size());
  for (std::size_t i = 0; i < vs.size(); ++i) EXPECT_EQ(vs[i], order[i]);
  // An iterator stays valid after its view is gone, while the map lives.
  auto it = H::keys(m).begin();
  ++it;
  EXPECT_EQ(it->id, 1);
  EXPECT_EQ((++it)->id, 100);
  auto pairs = H::toList(m).vector();
  // Positions follow from mixed: 0 is 32, 1 is 1, 2..33 are 100..131, and the collision takes 34
  // and 35.
  EXPECT_EQ(pairs[2].key.id, 100);
  EXPECT_EQ(pairs[34].key.id, 7);
  EXPECT_EQ(pairs[35].key.id, 8);

  // A right fold hands over the last entry first, so each id goes in at the front; snocL appends
  // because a left fold starts at the first entry. Both therefore end up in map order.
  auto consR = [](const HK& k, std::int64_t, std::vector<int> acc) {
    acc.insert(acc.begin(), k.id);
    return acc;
  };
  auto snocL = [](std::vector<int> acc, const HK& k, std::int64_t) {
    acc.push_back(k.id);
    return acc;
  };
  EXPECT_EQ(H::foldrWithKey_(consR, std::vector<int>{}, m), order);
  EXPECT_EQ(H::foldlWithKey_(snocL, std::vector<int>{}, m), order);
  EXPECT_EQ(H::foldrWithKey(consR, std::vector<int>{}, m), order);
  EXPECT_EQ(H::foldlWithKey(snocL, std::vector<int>{}, m), order);
  // foldr' applies the last entry first.
  std::vector<int> calls;
  // The accumulator is passed through untouched; only the order of the calls matters here.
  H::foldrWithKey_([&](const HK& k, std::int64_t, int acc) { calls.push_back(k.id); return acc; }, 0, m);
  EXPECT_EQ(calls.front(), order.back());
  EXPECT_EQ(H::foldMapWithKey([](const HK& k, std::int64_t) { return std::vector<int>{k.id}; }, m), order);
  // Keys are negated to tell them from values, which equal the ids. The expected list shows that
  // each key is combined outside its own value: -32, 32, then -1, 1.
  EXPECT_EQ(platform::bifoldr([](const HK& k, std::vector<int> acc) { acc.insert(acc.begin(), -k.id); return acc; },
                              [](std::int64_t v, std::vector<int> acc) { acc.insert(acc.begin(), int(v)); return acc; },
                              std::vector<int>{}, build({key(32), key(1)})),
            (std::vector<int>{-32, 32, -1, 1}));

  Map e;
  // With no entries the function is not applied and the starting value 5 comes back.
  EXPECT_EQ(H::foldr([](std::int64_t v, std::int64_t acc) { return v + acc; }, std::int64_t(5), e), 5);
  EXPECT_EQ(H::foldl([](const platform::Lazy<std::int64_t>& acc, std::int64_t) { return acc.force(); }, std::int64_t(5), e), 5);
  EXPECT_TRUE(H::toList(e).empty());
  EXPECT_EQ(H::keys(e).begin(), H::keys(e).end());
  EXPECT_EQ(H::foldMapWithKey([](const HK& k, std::int64_t) { return std::vector<int>{k.id}; }, e), std::vector<int>{});
  EXPECT_EQ(platform::sum(e), 0);
  EXPECT_EQ(platform::product(e), 1);
  EXPECT_EQ(platform::length(e), 0);
  EXPECT_FALSE(platform::elem(std::int64_t(1), e));
  const struct {
    const char* text;
    std::function<void()> run;
  } empties[] = {
      {"foldr1: empty structure", [&] { platform::foldr1([](std::int64_t a, std::int64_t) { return a; }, e); }},
      {"foldl1: empty structure", [&] { platform::foldl1([](std::int64_t a, std::int64_t) { return a; }, e); }},
      {"minimum: empty structure", [&] { platform::minimum(e); }},
      {"maximum: empty structure", [&] { platform::maximum(e); }},
  };
  for (const auto& c : empties) {
    try {
      c.run();
      // Reached only when run returns normally, which is a failure for an empty map.
      ADD_FAILURE() << c.text;
    } catch (const platform::Error& err) {
      EXPECT_EQ(err.text(), c.text);
      // These errors carry no call site, unlike the internal errors tested at the end.
      EXPECT_FALSE(err.callSite());
    }
  }
  Map one = build({key(4)});
  int fcalls = 0;
  // A single entry is its own result, so the combining function has nothing to combine and fcalls
  // stays 0.
  EXPECT_EQ(platform::foldr1([&](std::int64_t a, std::int64_t) { ++fcalls; return a; }, one), 4);
  EXPECT_EQ(fcalls, 0);
  EXPECT_EQ(platform::minimum(one), 4);
  EXPECT_EQ(platform::sum(m), platform::foldl_([](std::int64_t a, std::int64_t v) { return a + v; }, std::int64_t(0), m));
  EXPECT_EQ(platform::maximum(m), 131);
  // The generic toList gives the values alone, whereas H::toList above gives key and value pairs.
  EXPECT_EQ(platform::toList(m), vs);
}

TEST(Folds, DeferredFoldsStopWhereTheFunctionStops) {
  Map m = mixed();
  std::vector<int> visited;
  // The function ignores its lazy rest, so the fold ends after key 32 and the starting value -1 is
  // not reached.
  auto first = H::foldrWithKey(
      [&](const HK& k, std::int64_t, const platform::Lazy<int>&) {
        visited.push_back(k.id);
        return k.id;
      },
      -1, m);
  EXPECT_EQ(first, 32);
  EXPECT_EQ(visited, std::vector<int>{32});
  // Demanding the rest walks on, one entry at a time.
  visited.clear();
  // The call for 32 makes visited one long and forces the rest; the call for 1 makes it two long
  // and returns its own value, so the result is 1 and the other 34 entries stay unvisited.
  auto firstTwo = H::foldr(
      [&](std::int64_t v, const platform::Lazy<std::int64_t>& rest) -> std::int64_t {
        visited.push_back(int(v));
        return visited.size() < 2 ? rest.force() : v;
      },
      std::int64_t(-1), m);
  EXPECT_EQ(firstTwo, 1);
  EXPECT_EQ(visited.size(), 2u);
  visited.clear();
  // In a left fold the outermost application belongs to the last entry. As the accumulator is not
  // forced, that single call decides the result, 8.
  auto last = H::foldl(
      [&](const platform::Lazy<std::int64_t>&, std::int64_t v) {
        visited.push_back(int(v));
        return v;
      },
      std::int64_t(-1), m);
  EXPECT_EQ(last, walk(m).back());
  EXPECT_EQ(visited.size(), 1u);
  // elem stops at the first match: the comparison with later values is never made.
  struct Boom {
    int v;
    bool operator==(const Boom& o) const {
      // Throws when the right operand holds 99, which turns one comparison too many into a visible
      // error.
      if (o.v == 99) throw platform::Error("compared");
      return v == o.v;
    }
  };
  using BM = H::HashMap<std::int64_t, Boom>;
  // Key 32 precedes key 1 in map order, so the matching Boom{1} is met before the throwing one.
  BM bm = H::fromList<std::int64_t, Boom>({{32, Boom{1}}, {1, Boom{99}}});
  EXPECT_TRUE(platform::elem(Boom{1}, bm));
}

namespace {
// Has the signature of a thread entry point. The argument is a borrowed pointer to the caller's
// map, which must stay alive until the thread is joined.
void* foldOnSmallStack(void* arg) {
  auto& m = *static_cast<H::HashMap<std::int64_t, std::int64_t>*>(arg);
  // Static because the pointer is read after the thread has ended, when its stack is gone.
  static std::int64_t result;
  // Each step forces the accumulator before adding, so a plain recursive evaluation would nest
  // once per entry.
  result = H::foldl([](const platform::Lazy<std::int64_t>& acc, std::int64_t v) { return acc.force() + v; }, std::int64_t(0), m);
  return &result;
}
}  // namespace

TEST(Folds, DeferredLeftFoldOfAMillionEntriesInASmallStack) {
  std::vector<std::pair<std::int64_t, std::int64_t>> xs;
  // The keys are distinct multiples of 7919 and each value is 1, so the sum equals the number of
  // entries and a lost entry changes it.
  for (std::int64_t i = 0; i < 1000000; ++i) xs.emplace_back(i * 7919, 1);
  auto m = H::fromList<std::int64_t, std::int64_t>(xs);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // 256 * 1024 is 262144 bytes for a million entries, about a quarter of a byte each, so one stack
  // frame per entry cannot fit.
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t t;
  // Fatal, since without a started thread t must not be joined.
  ASSERT_EQ(pthread_create(&t, &attr, foldOnSmallStack, &m), 0);
  void* out = nullptr;
  // Waits for the fold to finish before out is read and before m is destroyed.
  pthread_join(t, &out);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(*static_cast<std::int64_t*>(out), 1000000);
}

TEST(Folds, MonoidFoldAppendsOncePerJoin) {
  Map m = mixed();
  // The counts are exact only from a fresh start. The 36 entries then need 35 appends and no
  // mempty, and the empty map below adds the single mempty.
  Counted::appends = Counted::empties = 0;
  EXPECT_EQ(H::foldMapWithKey([](const HK&, std::int64_t) { return Counted{1}; }, m).n, H::size(m));
  EXPECT_EQ(Counted::appends, H::size(m) - 1);
  EXPECT_EQ(Counted::empties, 0);
  EXPECT_EQ(platform::foldMap([](std::int64_t) { return Counted{1}; }, Map()).n, 0);
  EXPECT_EQ(Counted::empties, 1);
  using platform::Sum;
  EXPECT_EQ(H::foldMapWithKey([](const HK&, std::int64_t v) { return Sum<std::int64_t>{v}; }, m).getSum,
            platform::sum(m));
}

TEST(Traverse, EffectsInMapOrderAndShapes) {
  Map m = mixed();
  // Each action logs its key and doubles the value, so one run checks both the order of effects
  // and the rebuilt map.
  auto rec = H::traverseWithKey([](const HK& k, std::int64_t v) { return Rec<std::int64_t>{{k.id}, v * 2}; }, m);
  EXPECT_EQ(rec.log, walk(m));
  EXPECT_EQ(shape(rec.value), shape(m));
  EXPECT_EQ(*H::lookupRaw(key(7, 7), rec.value), 14);
  // Optional values: the first absence stops the walk.
  std::vector<int> seen;
  // The absence at 100, the third entry, makes the whole result absent, and seen proves that later
  // entries are not passed to the function.
  auto none = H::traverseWithKey(
      [&](const HK& k, std::int64_t v) {
        seen.push_back(k.id);
        return k.id == 100 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(v);
      },
      m);
  EXPECT_FALSE(none);
  EXPECT_EQ(seen, (std::vector<int>{32, 1, 100}));
  auto all = platform::traverse([](std::int64_t v) { return std::optional<std::int64_t>(v + 1); }, m);
  ASSERT_TRUE(all);
  EXPECT_EQ(shape(*all), shape(m));
  using OM = H::HashMap<HK, std::optional<std::int64_t>>;
  OM opts = H::map([](std::int64_t v) { return std::optional<std::int64_t>(v); }, m);
  ASSERT_TRUE(platform::sequenceA(opts));
  EXPECT_EQ(H::toList(*platform::sequenceA(opts)).vector().size(), H::toList(m).vector().size());
  // Empties the value of the last entry only, inside the collision: one absence anywhere must make
  // sequenceA absent.
  OM holed = H::adjust([](const std::optional<std::int64_t>&) { return std::optional<std::int64_t>(); }, key(8, 7), opts);
  EXPECT_FALSE(platform::sequenceA(holed));
  // Empty: pure of the empty map, f never called.
  int calls = 0;
  auto e = H::traverseWithKey([&](const HK&, std::int64_t v) { ++calls; return std::optional<std::int64_t>(v); }, Map());
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind(), H::Kind::Empty);
  EXPECT_EQ(calls, 0);
  // Lists: 2^n maps, each with arrays of its own (a subtree's results are
  // shared by the maps that agree on it).
  Map small = build({key(1), key(2), key(33), key(5, 9), key(6, 9)});
  // Two choices for each of five entries give 2^5 = 32 maps.
  auto maps = H::traverseWithKey([](const HK&, std::int64_t v) { return std::vector<std::int64_t>{v, -v}; }, small);
  ASSERT_EQ(maps.size(), 32u);
  for (std::size_t i = 0; i < maps.size(); ++i) {
    EXPECT_EQ(shape(maps[i]), shape(small));
    // Compares each root with all earlier ones, so every pair is covered once.
    for (std::size_t j = 0; j < i; ++j) {
      EXPECT_NE(maps[i].node(), maps[j].node());
    }
  }
  EXPECT_EQ(*H::lookupRaw(key(6, 9), maps[1]), -6);  // the last entry varies fastest
}

TEST(Mapping, KeepsTheTrieNodeForNode) {
  Map m = mixed();
  using SM = H::HashMap<HK, std::string>;
  // Changes the value type as well, so the order check below covers a map rebuilt with another
  // kind of record.
  SM s = H::mapWithKey([](const HK& k, std::int64_t v) { return std::to_string(k.id) + ":" + std::to_string(v); }, m);
  std::vector<int> ks;
  for (const HK& k : H::keys(s)) ks.push_back(k.id);
  EXPECT_EQ(ks, walk(m));
  EXPECT_EQ(*H::lookupRaw(key(8, 7), s), "8:8");
  // The ids 0..31 fill all 32 sub-keys of the root, which makes it a Full node.
  Map full = build(range(0, 31));
  Map f2 = platform::fmap([](std::int64_t v) { return v + 1; }, full);
  EXPECT_EQ(f2.kind(), H::Kind::Full);
  // The structure is the same but the nodes are new, since the children hold the changed values.
  EXPECT_NE(f2.children()[3].node(), full.children()[3].node());
  EXPECT_EQ(H::map([](std::int64_t v) { return v; }, Map()).kind(), H::Kind::Empty);
  // <$ stores the very same object everywhere.
  using LM = H::HashMap<HK, platform::Lazy<int>>;
  // Throws when forced, so replace, size and identical all have to leave it unevaluated; only the
  // last check forces it.
  auto boom = platform::Lazy<int>::defer([]() -> int { throw platform::Error("boom"); });
  LM r = platform::replace(boom, m);
  EXPECT_EQ(H::size(r), H::size(m));
  for (const auto& v : H::elems(r)) EXPECT_TRUE(v.identical(boom));
  EXPECT_THROW(H::lookupRaw(key(1), r)->force(), platform::Error);
}

TEST(Filtering, ShapesAndSharing) {
  Map m = mixed();
  struct Case {
    const char* name;
    Map in;
    std::function<bool(const HK&, std::int64_t)> keep;
    // Compared as a prefix, so a long shape may be cut short. In the bitmaps bit n stands for
    // sub-key n: sub-keys 3 and 7 give 8 + 80 = 88, and a Full node without child 5 gives ffffffff
    // - 20 = ffffffdf, all in hexadecimal.
    std::string shape;
  };
  const Case cases[] = {
      {"empty", Map(), [](const HK&, std::int64_t) { return true; }, "E"},
      {"nothing kept", m, [](const HK&, std::int64_t) { return false; }, "E"},
      {"one entry kept: the leaf itself moves up", m, [](const HK& k, std::int64_t) { return k.id == 1; }, "L1"},
      {"a lone branch child is not contracted", build({key(1), key(33), key(2)}),
       [](const HK& k, std::int64_t) { return k.id != 2; }, "B2(B3(L1,L33))"},
      {"Full losing a child", build(range(0, 31)), [](const HK& k, std::int64_t) { return k.id != 5; }, "Bffffffdf("},
      {"collision of two losing one", build({key(1, 7), key(2, 7), key(3)}),
       [](const HK& k, std::int64_t) { return k.id != 1; }, "B88(L3,L2)"},
      {"collision keeping all, in order", build({key(3, 7), key(1, 7), key(2, 7)}),
       [](const HK&, std::int64_t) { return true; }, "C(3,1,2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map f = H::filterWithKey(c.keep, c.in);
    EXPECT_EQ(shape(f).substr(0, c.shape.size()), c.shape);
    // checkTrie may fail fatally inside the helper, which by itself would not end this test; the
    // macro passes the stop on.
    ASSERT_NO_FATAL_FAILURE(checkTrie(f));
  }
  // Child 1 of the root is the leaf for key 1, after 32 under sub-key 0. The filtered map is that
  // very node, not a copy.
  EXPECT_EQ(H::filterWithKey([](const HK& k, std::int64_t) { return k.id == 1; }, m).node(), m.children()[1].node());
  Map kept = H::filter([](std::int64_t) { return true; }, m);
  // Keeping every entry still builds a new root, so an unchanged node() cannot serve as a sign
  // that filter removed nothing.
  EXPECT_NE(kept.node(), m.node());
  EXPECT_EQ(shape(kept), shape(m));
  // The very records: inline leaves (records copied as bytes) are copied bit
  // for bit, other leaves are shared.
  EXPECT_EQ(kept.children()[0].leaf().key.tag, m.children()[0].leaf().key.tag);
  EXPECT_EQ(kept.children()[0].leaf(), m.children()[0].leaf());
  {
    using TM = H::HashMap<HK, std::string>;
    TM t = H::fromList<HK, std::string>({{key(1), "a"}, {key(2), "b"}});
    TM all = H::filter([](const std::string&) { return true; }, t);
    EXPECT_NE(all.node(), t.node());
    EXPECT_EQ(all.children()[0].node(), t.children()[0].node());
  }
  // The collision shrinks to a single leaf at the root, which keeps the hash 7 of its entry.
  EXPECT_EQ(H::filterWithKey([](const HK& k, std::int64_t) { return k.id != 8; }, build({key(7, 7), key(8, 7)})).hash(), 7u);
  using SM = H::HashMap<HK, std::string>;
  SM s = H::mapMaybe([](std::int64_t v) { return v % 2 ? std::optional<std::string>(std::to_string(v)) : std::nullopt; }, m);
  // The odd values are 1, 7 and the 16 odd numbers in 101..131, 18 in all.
  EXPECT_EQ(H::size(s), 18);
  EXPECT_EQ(*H::lookupRaw(key(7, 7), s), "7");
  SM all = H::mapMaybeWithKey([](const HK& k, std::int64_t) { return std::optional<std::string>(std::to_string(k.id)); }, m);
  EXPECT_EQ(shape(H::map([](const std::string& x) { return std::int64_t(std::stoi(x)); }, all)), shape(m));
}

TEST(Filtering, KeyRemapping) {
  Map m = mixed();
  using IM = H::HashMap<std::int64_t, std::int64_t>;
  // All entries land on key 0. The last one in map order wins, so the value left is 8.
  IM one = H::mapKeys([](const HK&) { return std::int64_t(0); }, m);
  EXPECT_EQ(H::size(one), 1);
  EXPECT_EQ(*H::lookupRaw(std::int64_t(0), one), walk(m).back());
  // The ids are distinct, so none merge, not even 7 and 8, which collided before.
  IM same = H::mapKeys([](const HK& k) { return std::int64_t(k.id); }, m);
  EXPECT_EQ(H::size(same), H::size(m));
}

TEST(Alteration, IdentitiesAndDeferredLookups) {
  Map m = build({key(1), key(2), key(33), key(4, 9), key(5, 9)});
  auto same = [](std::int64_t v) { return v; };
  auto inc = [](std::int64_t v) { return v + 1; };
  EXPECT_EQ(H::adjust(inc, key(1), Map()).kind(), H::Kind::Empty);
  // Each key misses at a different place: 3 has no child at the root, 65 shares sub-key 1 with 1
  // and 33 but has no slot below it, 6 meets the collision of hash 9 without an equal key, and 7
  // meets the leaf of key 2 with the same hash.
  const HK absent[] = {key(3), key(65), key(6, 9), key(7, 2)};
  for (const HK& k : absent) {
    EXPECT_EQ(H::adjust(inc, k, m).node(), m.node()) << k.id;
    EXPECT_EQ(H::adjustRaw(inc, k, m).node(), m.node()) << k.id;
  }
  // adjustRaw notices that the function gave the same value back and returns the map itself;
  // adjust, two lines below, rebuilds the path regardless.
  EXPECT_EQ(H::adjustRaw(same, key(33), m).node(), m.node());
  EXPECT_EQ(H::adjustRaw(same, key(5, 9), m).node(), m.node());
  EXPECT_NE(H::adjust(same, key(33), m).node(), m.node());
  // This key equals key(1) but carries tag 7. The filter below reads the stored key and finds that
  // tag, so adjust stores the key it was passed.
  Map a = H::adjust(inc, key(1, 1, 7), m);
  EXPECT_EQ(*H::lookupRaw(key(1), a), 2);
  EXPECT_EQ(H::toList(H::filterWithKey([](const HK& k, std::int64_t) { return k.id == 1; }, a)).begin()->key.tag, 7);
  EXPECT_EQ(*H::lookupRaw(key(5, 9), H::adjust(inc, key(5, 9), m)), 6);

  // alter and update.
  int looked = 0;
  auto constant = [](const platform::Lazy<std::optional<std::int64_t>>&) { return std::optional<std::int64_t>(9); };
  EXPECT_EQ(*H::lookupRaw(key(3), H::alter(constant, key(3), m)), 9);
  // Returning no value asks for deletion. For an absent key there is nothing to delete, so the map
  // itself comes back after exactly one call.
  auto gone = [&](const std::optional<std::int64_t>&) {
    ++looked;
    return std::optional<std::int64_t>();
  };
  EXPECT_EQ(H::alter(gone, key(3), m).node(), m.node());
  EXPECT_EQ(looked, 1);
  EXPECT_FALSE(H::member(key(4, 9), H::alter(gone, key(4, 9), m)));
  EXPECT_FALSE(H::member(key(2), H::update([](std::int64_t) { return std::optional<std::int64_t>(); }, key(2), m)));
  EXPECT_EQ(*H::lookupRaw(key(2), H::update([](std::int64_t v) { return std::optional<std::int64_t>(v * 5); }, key(2), m)), 10);

  // alterF with a constant functor: the lookup runs only if f forces it.
  using C = platform::Const<std::string, std::optional<std::int64_t>>;
  bool forced = false;
  auto probe = [&](const platform::Lazy<std::optional<std::int64_t>>& mv) {
    // Asks whether the lookup has already been evaluated, without forcing it.
    forced = forced || mv.evaluated();
    return C{"seen"};
  };
  // The log is shared, so it is cleared just before the call whose key comparisons are to be
  // observed.
  eqLog().clear();
  auto c = H::alterF(probe, key(1), m);
  EXPECT_EQ(c.getConst, "seen");
  EXPECT_FALSE(forced);
  EXPECT_TRUE(eqLog().empty());  // no lookup ran
  auto peek = [](const platform::Lazy<std::optional<std::int64_t>>& mv) { return C{mv.force() ? "here" : "not"}; };
  EXPECT_EQ(H::alterF(peek, key(2), m).getConst, "here");
  EXPECT_EQ(H::alterF(peek, key(3), m).getConst, "not");
  // Identity: nothing for an absent key gives the map itself; the old value
  // object is kept only by alterFEager.
  auto nothing = [](const std::optional<std::int64_t>&) { return platform::Identity<std::optional<std::int64_t>>{std::nullopt}; };
  auto keepOld = [](const std::optional<std::int64_t>& v) { return platform::Identity<std::optional<std::int64_t>>{v}; };
  EXPECT_EQ(H::alterF(nothing, key(3), m).runIdentity.node(), m.node());
  EXPECT_EQ(H::alterFEager(nothing, key(3), m).runIdentity.node(), m.node());
  EXPECT_EQ(H::alterFEager(keepOld, key(5, 9), m).runIdentity.node(), m.node());
  // alterFEager recognises the old value both in the collision and in a plain leaf; alterF
  // rebuilds for the same function.
  EXPECT_EQ(H::alterFEager(keepOld, key(33), m).runIdentity.node(), m.node());
  EXPECT_NE(H::alterF(keepOld, key(5, 9), m).runIdentity.node(), m.node());
  EXPECT_FALSE(H::member(key(4, 9), H::alterFEager(nothing, key(4, 9), m).runIdentity));
  EXPECT_FALSE(H::member(key(2), H::alterF(nothing, key(2), m).runIdentity));
  // The outer optional is the functor and the inner one the new value. An absent key gets 0 and a
  // present one its value plus one, so 6 becomes 0 and 5 becomes 6; the star in the checks unwraps
  // the functor.
  auto put = [](const std::optional<std::int64_t>& v) {
    using O = std::optional<std::optional<std::int64_t>>;
    if (!v.has_value()) return O(std::int64_t(0));
    return O(v.value() + 1);
  };
  EXPECT_EQ(*H::lookupRaw(key(6, 9), *H::alterFEager(put, key(6, 9), m)), 0);
  EXPECT_EQ(*H::lookupRaw(key(5, 9), *H::alterFEager(put, key(5, 9), m)), 6);
  EXPECT_EQ(*H::lookupRaw(key(5, 9), *H::alterF(put, key(5, 9), m)), 6);
  auto weird = H::alterFWeird(0, 0, put, key(2), m);
  EXPECT_EQ(*H::lookupRaw(key(2), *weird), 3);
}

TEST(Alteration, InternalErrorsCarryTheirCallSites) {
  const struct {
    const char* text;
    // A position in the file named by the call site, not in this test. The columns span the five
    // letters of the function name error: 15 to 20 and 12 to 17.
    int line, column, endColumn;
    std::function<void()> run;
  } cases[] = {
      {"Data.HashMap.alterF internal error: hit test_bottom", 1283, 15, 20, [] { (void)H::test_bottom<int>(); }},
      {"Data.HashMap.alterF internal error: hit bogus#", 1288, 12, 17, [] { (void)H::bogusRaw<std::string>(); }},
  };
  for (const auto& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.text;
    } catch (const platform::Error& err) {
      EXPECT_EQ(err.text(), c.text);
      // Fatal, because the checks below dereference the call site.
      ASSERT_TRUE(err.callSite());
      EXPECT_EQ(err.callSite()->function, "error");
      EXPECT_EQ(err.callSite()->file, "./Data/HashMap/Internal");
      EXPECT_EQ(err.callSite()->module, "Data.HashMap.Internal");
      EXPECT_EQ(err.callSite()->package, H::packageId());
      EXPECT_EQ(err.callSite()->line, c.line);
      EXPECT_EQ(err.callSite()->column, c.column);
      EXPECT_EQ(err.callSite()->endColumn, c.endColumn);
    }
  }
}
