// The value-strict interface: what it forces and when, the shapes and
// identities of its own walks, its sentinels, and maps passing between the
// two interfaces.
#include "Keys.hpp"

#include <Data/HashMap/Internal/Package.hpp>
#include <Data/HashMap/Strict.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace hollin_test;

namespace {

namespace St = Data::HashMap::Internal::Strict;
using V = platform::Lazy<std::int64_t>;
using LM = H::HashMap<HK, V>;

// Nothing runs until something forces the value, so evaluated() on a stored copy shows whether the
// map code forced it.
V later(std::int64_t x) {
  return V::defer([x] { return x; });
}
// The explicit return type is needed because the body only throws and would otherwise be deduced
// as void. Only the pointer is captured, so the text must outlive the value, as a string literal
// does.
V raising(const char* what) {
  return V::defer([what]() -> std::int64_t { throw platform::Error(what); });
}
// An empty string means that no platform::Error was raised. Exceptions of other types pass through
// to the test framework.
std::string failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::Error& e) {
    return e.what();
  }
  return "";
}
// Returns a reference into the map, so the map must stay alive while it is used. A temporary map
// is fine within one full expression. Looking up does not force the value.
const V& at(const LM& m, const HK& k) {
  const V* v = H::lookupRaw(k, m);
  if (!v) throw platform::Error("absent");
  return *v;
}
// Uses the lazy insert on purpose: every value starts unevaluated and equals its key's id, so any
// forcing seen later comes from the strict function under test.
LM lazyMap(std::initializer_list<HK> ks) {
  LM m;
  for (const HK& k : ks) m = H::insert(k, later(k.id), m);
  return m;
}

// A key whose hashing fails.
struct BadHash {
  // Equality works but hashing raises, so when the value fails as well, the error's text tells
  // which of the two ran first.
  int id;
  friend bool operator==(const BadHash& a, const BadHash& b) { return a.id == b.id; }
};

// Values that log their forcing (and fail for a negative id).
std::vector<std::string>& events() {
  // The log is shared by everything in this file, so each scenario has to clear it before it
  // starts.
  static std::vector<std::string> log;
  return log;
}
V logged(int id) {
  // The entry is written before the possible failure, so a value that raises still appears as the
  // last event.
  return V::defer([id] {
    events().push_back("v" + std::to_string(id));
    if (id < 0) throw platform::Error("value");
    return std::int64_t(id);
  });
}

}  // namespace

// Both hash functions raise the same text, so it does not matter which one the map code calls.
template <>
struct platform::Hashable<BadHash> {
  static std::int64_t hashWithSalt(std::int64_t, const BadHash&) { throw platform::Error("hash"); }
  static std::int64_t hash(const BadHash&) { throw platform::Error("hash"); }
};

namespace {

// ---- single keys ----------------------------------------------------------------------------------

TEST(StrictSingleKey, ValueForcedBeforeTheKeyIsHashed) {
  using BM = H::HashMap<BadHash, V>;
  // Key and value both fail here, so the text that comes out identifies the first step. "value"
  // means the value was forced before the key was hashed.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"singleton", [] { St::singleton(BadHash{1}, raising("value")); }},
      {"insert", [] { St::insert(BadHash{1}, raising("value"), BM()); }},
  };
  for (const auto& [name, run] : cases) EXPECT_EQ(failure(run), "value") << name;
  // the lazy forms hash first and store the value unforced
  EXPECT_EQ(failure([] { H::singleton(BadHash{1}, raising("value")); }), "hash");
  LM m = H::insert(key(1), later(1), LM());
  EXPECT_FALSE(at(m, key(1)).evaluated());
  EXPECT_TRUE(at(St::singleton(key(1), later(1)), key(1)).evaluated());
  // The map already holds an unforced value for key 1. Strict insertion forces only what it is
  // given, so a map may contain both kinds after passing between the two interfaces.
  LM two = St::insert(key(2), later(2), m);
  EXPECT_TRUE(at(two, key(2)).evaluated());
  EXPECT_FALSE(at(two, key(1)).evaluated()) << "a stored value is not forced again";
  // the very value already stored: the map itself
  V same = at(m, key(1));
  // The strict insert forces the value first, yet still recognises it as the object already stored
  // and copies nothing.
  EXPECT_EQ(St::insert(key(1), same, m).node(), m.node());
}

TEST(StrictSingleKey, InsertWithOnAbsentAndPresentKeys) {
  int calls = 0;
  // The result is deferred and reads only the old value. Its being evaluated afterwards is
  // therefore the work of insertWith, and the new value can stay untouched.
  auto f = [&calls](const V&, const V& o) {
    ++calls;
    return V::defer([o] { return o.force() + 100; });  // ignores the new value
  };
  struct Case {
    const char* name;
    LM start;
    HK k;
    bool present;
  };
  // Key 1 or 2 is given with tag 7 while the stored keys have the default tag, so a replaced key
  // object can be recognised.
  const std::vector<Case> cases = {
      {"absent, empty map", LM(), key(1, 1, 7), false},
      {"absent, under a branch", lazyMap({key(2), key(3)}), key(1, 1, 7), false},
      {"absent, beside a collision", lazyMap({key(2, 9), key(3, 9)}), key(1, 9, 7), false},
      {"present in a leaf", lazyMap({key(1), key(2)}), key(1, 1, 7), true},
      {"present in a collision", lazyMap({key(1, 9), key(2, 9), key(3, 9)}), key(2, 9, 7), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls = 0;
    // For a present key the new value would raise if forced, which proves that it is only passed
    // to f. For an absent key it is itself stored and so must be forced.
    V v = c.present ? raising("new value forced") : later(5);
    LM r = St::insertWith(f, c.k, v, c.start);
    EXPECT_EQ(calls, c.present ? 1 : 0);
    const V& got = at(r, c.k);
    EXPECT_TRUE(got.evaluated());
    // The starting value equals the id, so a present key 2 ends as 102, while an absent key simply
    // holds 5.
    EXPECT_EQ(got.force(), c.present ? c.k.id + 100 : 5);
    EXPECT_FALSE(c.present && v.evaluated()) << "the new value only went to f";
    // Walking the whole map checks that neighbours, including those in the same collision, are
    // carried over without being forced.
    for (const auto& rec : H::toList(r)) {
      if (rec.key.id == c.k.id)
        EXPECT_EQ(rec.key.tag, 7) << "the given key is stored";
      else
        EXPECT_FALSE(rec.value.evaluated()) << "other values stay as they are";
    }
    EXPECT_NE(r.node(), c.start.node());
  }
}

TEST(StrictSingleKey, InsertWithShapes) {
  auto plus = [](std::int64_t n, std::int64_t o) { return n + o; };
  const std::int64_t one = 1, five = 5;
  // equal hash, other key: a collision, the old entry first
  EXPECT_EQ(shape(St::insertWith(plus, key(2, 1), five, St::singleton(key(1), std::int64_t(1)))), "C(1,2)");
  // hashes agreeing in their low ten bits: a chain of one-child nodes
  Map chain = St::insertWith(plus, key(2, 1 + (3u << 10)), five, St::singleton(key(1, 1), std::int64_t(1)));
  // The second hash is 1 + 3 * 1024 = 3073. In groups of five bits the hashes read 1, 0, 0 and 1,
  // 0, 3, so they part only at the third level, whose bitmap has bits 0 and 3 set: 9 in
  // hexadecimal.
  EXPECT_EQ(shape(chain), "B2(B1(B9(L1,L2)))");
  // a collision of another hash descends as the child of a one-child node
  Map coll = St::insertWith(plus, key(2, 1), five, St::singleton(key(1, 1), std::int64_t(1)));
  // The collision has hash 1 and the new key hash 33. Both have position 1 at the root, then
  // positions 0 and 1 below it, so the collision moves down one level as a whole.
  EXPECT_EQ(shape(St::insertWith(plus, key(3, 33), five, coll)), "B2(B3(C(1,2),L3))");
  // the 32nd child makes a Full node
  Map m;
  // Thirty-one children still need a bitmap. Only when all 32 positions are taken does the node
  // change kind.
  for (int i = 0; i < 31; ++i) m = St::insertWith(plus, key(i), one, m);
  EXPECT_EQ(m.kind(), H::Kind::BitmapIndexed);
  EXPECT_EQ(St::insertWith(plus, key(31), one, m).kind(), H::Kind::Full);
}

TEST(StrictSingleKey, AdjustCopiesThePathOfAnAbsentKey) {
  int calls = 0;
  auto inc = [&calls](std::int64_t v) {
    ++calls;
    return v + 1;
  };
  // 1 and 33 share the root's sub-key 1; 9 and 41 collide on hash 9
  Map m;
  for (const HK& k : {key(1), key(33), key(2), key(9, 9), key(41, 9)}) m = H::insert(k, std::int64_t(k.id), m);
  // The bitmap is hexadecimal: 206 has bits 1, 2 and 9 set, for the inner branch, the leaf of 2
  // and the collision.
  ASSERT_EQ(shape(m), "B206(B3(L1,L33),L2,C(9,41))");
  struct Case {
    const char* name;
    HK k;
    bool newRoot;
  };
  // Key 5 stops at the root, so nothing is copied. Key 65 has root position 1 and then 2, which
  // the inner branch lacks. Key 99 meets the leaf of 1, key 73 finds no match in the collision,
  // and hash 41 shares position 9 with the collision but is a different hash.
  const std::vector<Case> absent = {
      {"bit absent at the root", key(5), false},
      {"bit absent one level down", key(65), true},
      {"other key in a leaf's place", key(99, 1), true},
      {"other key of a collision's hash", key(73, 9), true},
      {"other hash where a collision is", key(77, 41), true},
  };
  for (const Case& c : absent) {
    SCOPED_TRACE(c.name);
    calls = 0;
    Map r = St::adjust(inc, c.k, m);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(shape(r), shape(m));
    // A new root here does not mean a changed map: the strict adjust rebuilds the path once it has
    // gone below the root. Callers cannot use node identity to learn whether the key was present.
    EXPECT_EQ(r.node() != m.node(), c.newRoot);
    EXPECT_EQ(H::adjust(inc, c.k, m).node(), m.node()) << "the lazy adjust keeps the map";
  }
  // present: the given key stored; inside a collision only that entry changes, in place
  Map r = St::adjust(inc, key(41, 9, 7), m);
  EXPECT_EQ(shape(r), shape(m));
  // Entry 41 becomes 42 and takes the given key object, tag 7, while its neighbour 9 keeps its
  // value and position.
  EXPECT_EQ(*H::lookupRaw(key(41, 9), r), 42);
  EXPECT_EQ(r.children()[2].records()[1].key.tag, 7);
  EXPECT_EQ(r.children()[2].records()[0].value, 9);
  // the new value is forced
  LM lm = lazyMap({key(1), key(2)});
  // The function hands back a deferred value, 2 * 10, so finding it evaluated shows that adjust
  // forced it before storing. Key 1 is not on the path and stays lazy.
  LM lr = St::adjust([](const V& v) { return V::defer([v] { return v.force() * 10; }); }, key(2), lm);
  EXPECT_TRUE(at(lr, key(2)).evaluated());
  EXPECT_EQ(at(lr, key(2)).force(), 20);
  EXPECT_FALSE(at(lr, key(1)).evaluated());
}

TEST(StrictSingleKey, UpdateAlterAndAlterF) {
  using OV = std::optional<V>;
  // Keys 3 and 4 share hash 3, so deletions and updates can be tried inside a collision as well as
  // on plain leaves.
  LM m = lazyMap({key(1), key(2), key(3, 3), key(4, 3)});
  int calls = 0;
  auto gone = [&calls](const V&) {
    ++calls;
    return OV();
  };
  EXPECT_EQ(H::size(St::update(gone, key(2), m)), 3);
  EXPECT_EQ(calls, 1);
  // Deleting a key that is not there gives back the map's own node, unlike the adjust of an absent
  // key below the root.
  EXPECT_EQ(St::update(gone, key(9), m).node(), m.node()) << "removing an absent key";
  EXPECT_EQ(calls, 1) << "an absent key does not call f";
  // The updated value sits inside a collision and is returned deferred, so it has to be forced
  // there just as in a leaf.
  LM u = St::update([](const V& v) { return OV(V::defer([v] { return v.force() + 1; })); }, key(3, 3), m);
  EXPECT_TRUE(at(u, key(3, 3)).evaluated());
  LM a = St::alter([](const platform::Lazy<std::optional<V>>&) { return OV(later(50)); }, key(7), m);
  EXPECT_TRUE(at(a, key(7)).evaluated());
  // f ignoring the lookup: only the deletion compares keys (key 9 shares key 1's hash)
  eqLog().clear();
  EXPECT_EQ(St::alter([](const platform::Lazy<std::optional<V>>&) { return OV(); }, key(9, 1), m).node(), m.node());
  // The function never looks at its argument, so no lookup takes place. The single comparison is
  // the deletion checking key 9 against the leaf of key 1.
  EXPECT_EQ(eqLog().size(), 1u);
  eqLog().clear();
  // Forcing the argument runs the lookup, which makes one comparison. It finds nothing, so the
  // deletion follows and makes the second.
  St::alter([](const platform::Lazy<std::optional<V>>& mv) { return mv.force(); }, key(9, 1), m);
  EXPECT_EQ(eqLog().size(), 2u) << "the lookup runs when f looks";

  // Builds a function that ignores the lookup result and always gives the same answer, so each
  // case below depends only on that answer and the key.
  auto give = [](OV r) { return [r](const OV&) { return platform::Identity<OV>{r}; }; };
  V stored = at(m, key(1));
  struct Case {
    const char* name;
    std::function<LM()> run;
    bool same;
  };
  // The stored value object given back keeps the map, but a newly deferred 1 does not, though it
  // is numerically equal: identity of the value decides, not equality. The raising probes show
  // that alterFWeird does not force them.
  const std::vector<Case> cases = {
      {"eager: nothing for an absent key", [&] { return St::alterFEager(give(std::nullopt), key(9), m).runIdentity; }, true},
      {"eager: the stored value again", [&] { return St::alterFEager(give(stored), key(1), m).runIdentity; }, true},
      {"eager: an equal new value", [&] { return St::alterFEager(give(later(1)), key(1), m).runIdentity; }, false},
      {"eager: nothing for a present key", [&] { return St::alterFEager(give(std::nullopt), key(4, 3), m).runIdentity; }, false},
      {"weird: probes never looked at",
       [&] { return St::alterFWeird(raising("x"), raising("y"), give(stored), key(1), m).runIdentity; }, true},
      {"deferred: nothing for an absent key",
       [&] { return St::alterF([](const OV&) { return platform::Identity<OV>{std::nullopt}; }, key(9), m).runIdentity; }, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run().node() == m.node(), c.same) << c.name;
  LM e = St::alterFEager(give(later(8)), key(8), m).runIdentity;
  EXPECT_TRUE(at(e, key(8)).evaluated());
  // Key 1 is already present here, so this covers replacement through alterF, while the line
  // before covers insertion through the eager form.
  LM d = St::alterF([](const OV&) { return platform::Identity<OV>{OV(later(8))}; }, key(1), m).runIdentity;
  EXPECT_TRUE(at(d, key(1)).evaluated());
  EXPECT_EQ(H::size(St::alterFEager(give(std::nullopt), key(4, 3), m).runIdentity), 3);
}

TEST(StrictSingleKey, SentinelsRaiseTheirTexts) {
  struct Case {
    std::function<void()> run;
    const char* text;
    int line, column, endColumn;
  };
  // Each sentinel raises as soon as it is called. The expected numbers are the positions reported
  // by its error, which starts and ends on one line.
  const std::vector<Case> cases = {
      {[] { St::test_bottom<int>(); }, "Data.HashMap.alterF internal error: hit test_bottom", 344, 15, 20},
      {[] { St::bogusRaw<int>(platform::unit); }, "Data.HashMap.alterF internal error: hit bogus#", 347, 12, 17},
      {[] { St::impossibleAdjust<int>(); }, "Data.HashMap.alterF internal error: impossible adjust", 350, 20, 25},
  };
  for (const Case& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.text;
    } catch (const platform::Error& e) {
      EXPECT_STREQ(e.what(), c.text);
      // A fatal check, because the next statement dereferences the call site.
      ASSERT_TRUE(e.callSite());
      EXPECT_EQ(*e.callSite(), (platform::CallSite{"error", H::packageId(), "Data.HashMap.Internal.Strict",
                                                   "./Data/HashMap/Internal/Strict", c.line, c.column, c.line, c.endColumn}));
    }
  }
}

// ---- lists and collision arrays ----------------------------------------------------------------------

TEST(StrictBuild, FromListRules) {
  LM none = St::fromList<HK, V>(std::vector<std::pair<HK, V>>{});
  EXPECT_EQ(none.kind(), H::Kind::Empty);
  // a failing value raises even though a later pair replaces it
  auto early = [] { St::fromList<HK, V>({{key(1), raising("early")}, {key(1), later(2)}}); };
  // The first value is forced when its own pair is reached, before it is known that a later pair
  // has the same key.
  EXPECT_EQ(failure(early), "early");
  LM built = St::fromList<HK, V>({{key(1), later(1)}, {key(2), later(2)}});
  for (const auto& r : H::toList(built)) EXPECT_TRUE(r.value.evaluated());

  // three equal keys: f(c, f(b, a)); values only passed to f as new are not forced
  std::vector<int> tags;
  // Logs the tag of the key it receives and extends the old value by two digits, so the final
  // number shows how often and in what order it was applied.
  auto fk = [&tags](const HK& k, const V&, const V& o) {
    tags.push_back(k.tag);
    return V::defer([o] { return o.force() * 100 + 1; });
  };
  V b = raising("b"), c = raising("c");
  LM w = St::fromListWithKey<HK, V>(fk, std::vector<std::pair<HK, V>>{{key(1, 1, 1), later(3)}, {key(1, 1, 2), b}, {key(1, 1, 3), c}});
  EXPECT_EQ(tags, (std::vector<int>{2, 3}));
  EXPECT_TRUE(at(w, key(1)).evaluated());
  // The first value 3 becomes 301 and then 30101. The first pair is stored without a call, so only
  // tags 2 and 3 are logged.
  EXPECT_EQ(at(w, key(1)).force(), 30101);
  EXPECT_FALSE(b.evaluated() || c.evaluated());
  auto mix = [](std::int64_t n, std::int64_t o) { return n * 100 + o; };
  Map order = St::fromListWith<HK, std::int64_t>(mix, std::vector<std::pair<HK, std::int64_t>>{{key(1), 1}, {key(1), 2}, {key(1), 3}});
  // The newer value comes first: 2 * 100 + 1 = 201, then 3 * 100 + 201 = 501. Swapped arguments
  // would give another number.
  EXPECT_EQ(*H::lookupRaw(key(1), order), 3 * 100 + (2 * 100 + 1));
  // one hash, unequal keys: a collision in order of first appearance
  Map coll = St::fromListWith<HK, std::int64_t>(
      mix, std::vector<std::pair<HK, std::int64_t>>{{key(3, 5), 1}, {key(1, 5), 1}, {key(3, 5), 2}, {key(2, 5), 1}});
  // The second pair for key 3 changes its value but not its position, so 3 stays ahead of 1 and 2.
  EXPECT_EQ(shape(coll), "C(3,1,2)");
}

// Each pair's value is forced just before its key is hashed, in list order,
// so the first failing step is the one raised and nothing after it runs; the
// lazy interface only hashes.
TEST(StrictBuild, FromListForcesAndHashesInListOrder) {
  using Pairs = std::vector<std::pair<HK, V>>;
  using Log = std::vector<std::string>;
  // hashes log the key (and fail for a negative id); ids 1 and 4 share a hash
  keyHooks().onHash = [](int id) {
    // The hook writes to the same log as the values, which makes the interleaving of forcing and
    // hashing visible. It logs before raising, as `logged` does.
    events().push_back("h" + std::to_string(id));
    if (id < 0) throw platform::Error("hash");
  };
  // Reducing the id modulo 3 gives 1 and 4 the hash 1, so the order is also checked while a
  // collision is being built.
  auto k = [](int id) { return key(id, static_cast<std::uint64_t>(id % 3)); };
  events().clear();
  LM m = St::fromList<HK, V>(Pairs{{k(1), logged(1)}, {k(4), logged(4)}, {k(2), logged(2)}, {k(1), logged(3)}});
  // The last pair repeats key 1 with value 3. It is forced and hashed like the rest, so there are
  // four pairs of events but only three entries.
  EXPECT_EQ(events(), (Log{"v1", "h1", "v4", "h4", "v2", "h2", "v3", "h1"}));
  EXPECT_EQ(H::size(m), 3);
  events().clear();
  // The lazy builder hashes in the same order but forces nothing, not even the value that replaces
  // an earlier one.
  LM lazy = H::fromList<HK, V>(Pairs{{k(1), logged(1)}, {k(4), logged(4)}, {k(1), logged(3)}});
  EXPECT_EQ(events(), (Log{"h1", "h4", "h1"}));
  for (const auto& r : H::toList(lazy)) EXPECT_FALSE(r.value.evaluated());
  // Each row gives the input, whether the strict builder is used, the expected error and the exact
  // log. In the first, value -2 fails before its key is hashed. In the second, value 2 is forced
  // before its key fails. In the third, value -1 is never forced, so the bad key is what raises.
  const std::vector<std::tuple<const char*, Pairs, bool, std::string, Log>> failing = {
      {"a value", Pairs{{k(1), logged(1)}, {k(2), logged(-2)}, {k(-3), logged(3)}}, true, "value", Log{"v1", "h1", "v-2"}},
      {"a key", Pairs{{k(1), logged(1)}, {k(-2), logged(2)}, {k(3), logged(-3)}}, true, "hash", Log{"v1", "h1", "v2", "h-2"}},
      {"a key, lazily", Pairs{{k(1), logged(-1)}, {k(-2), logged(2)}, {k(-3), logged(3)}}, false, "hash", Log{"h1", "h-2"}},
  };
  for (const auto& [name, xs, strict, error, log] : failing) {
    SCOPED_TRACE(name);
    events().clear();
    // The init captures are needed because C++17 does not let a lambda capture structured bindings
    // directly.
    EXPECT_EQ(failure([&, &xs = xs, strict = strict] {
                if (strict)
                  St::fromList<HK, V>(xs);
                else
                  H::fromList<HK, V>(xs);
              }),
              error);
    EXPECT_EQ(events(), log);
  }
  // The hook would otherwise stay installed and keep logging, and raising for negative ids, in
  // later tests.
  keyHooks() = {};
}

TEST(StrictBuild, CollisionArrayHelpers) {
  using R = H::L<HK, V>;
  namespace A = H::Array;
  // The array stands for the records of one collision: all keys have hash 5 and no value is
  // evaluated yet.
  A::Array<R> a = A::fromList<R>(3, {R{key(1, 5), later(1)}, R{key(2, 5), later(2)}, R{key(3, 5), later(3)}});
  int calls = 0;
  auto f = [&calls](const V& v) {
    ++calls;
    return V::defer([v] { return v.force() + 10; });
  };
  // Equal begin pointers mean that no copy was made.
  EXPECT_EQ(St::updateWith(f, key(9, 5), a).begin(), a.begin()) << "no such key: the array itself";
  EXPECT_EQ(calls, 0);
  A::Array<R> u = St::updateWith(f, key(2, 5, 7), a);
  EXPECT_EQ(calls, 1);
  // The match at index 1 gets the given key object and a forced value, while index 0 stays
  // unevaluated.
  EXPECT_EQ(A::index(u, 1).key.tag, 7);
  EXPECT_TRUE(A::index(u, 1).value.evaluated());
  EXPECT_FALSE(A::index(u, 0).value.evaluated());

  auto g = [](const HK&, const V&, const V& o) { return V::defer([o] { return o.force() * 2; }); };
  // With an empty array there is nothing to match, so the pair is appended and its value forced
  // without going through `g`.
  A::Array<R> one = St::updateOrSnocWithKey(g, key(4, 5), later(4), A::fromList<R>(0, {}));
  ASSERT_EQ(A::length(one), 1);
  EXPECT_TRUE(A::index(one, 0).value.evaluated());
  V fresh = raising("not forced");
  // On a match the length stays 3 and the old value 3 doubles to 6. The new value is passed to
  // `g`, which ignores it, so it is never forced.
  A::Array<R> hit = St::updateOrSnocWithKey(g, key(3, 5), fresh, a);
  EXPECT_EQ(A::length(hit), 3);
  EXPECT_EQ(A::index(hit, 2).value.force(), 6);
  EXPECT_FALSE(fresh.evaluated());
  // The untouched record must share the same lazy value object, not merely hold an equal one.
  EXPECT_EQ(A::index(hit, 0).value.identical(A::index(a, 0).value), true);
}

// ---- two maps ------------------------------------------------------------------------------------------

TEST(StrictTwoMaps, UnionPassesTheLeftValueFirst) {
  std::vector<std::string> calls;
  auto f = [&calls](const HK& k, const V& l, const V& r) {
    calls.push_back(std::to_string(k.id) + "/" + std::to_string(k.tag));
    // Weighting the left value by 1000 makes the result depend on the argument order.
    return V::defer([l, r] { return l.force() * 1000 + r.force(); });
  };
  struct Case {
    const char* name;
    LM left, right;
    int tag;  // the tag of the stored key 1
  };
  auto tagged = [](std::initializer_list<HK> ks, int tag) {
    LM m;
    // Iterates by value because the elements of an initializer list are const and the tag of key 1
    // has to be changed.
    for (HK k : ks) {
      if (k.id == 1) k.tag = tag;
      m = H::insert(k, later(k.id + tag), m);
    }
    return m;
  };
  // The tag shows whose key object is stored. It is the left map's except where a left collision
  // meets a right leaf, which replaces the entry together with its key.
  const std::vector<Case> cases = {
      {"leaf and leaf", tagged({key(1)}, 1), tagged({key(1)}, 2), 1},
      {"leaf and collision", tagged({key(1, 9)}, 1), tagged({key(1, 9), key(5, 9)}, 2), 1},
      {"collision and leaf", tagged({key(1, 9), key(5, 9)}, 1), tagged({key(1, 9)}, 2), 2},
      {"collision and collision", tagged({key(5, 9), key(1, 9)}, 1), tagged({key(1, 9), key(6, 9)}, 2), 1},
      {"branch and branch", tagged({key(1), key(2)}, 1), tagged({key(1), key(3)}, 2), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    LM u = St::unionWithKey(f, c.left, c.right);
    // Exactly one call is expected: keys found on one side only must not reach f. The key it is
    // given is the same object that ends up stored.
    EXPECT_EQ(calls, (std::vector<std::string>{"1/" + std::to_string(c.tag)}));
    int seen = 0;
    for (const auto& r : H::toList(u)) {
      if (r.key.id != 1) continue;
      ++seen;
      EXPECT_EQ(r.key.tag, c.tag);
      EXPECT_TRUE(r.value.evaluated());
      // Key 1 holds 1 + 1 = 2 on the left and 1 + 2 = 3 on the right, so the combined value is
      // 2003.
      EXPECT_EQ(r.value.force(), 2 * 1000 + 3);
    }
    EXPECT_EQ(seen, 1);
  }
  // an empty side gives the other map itself; a raising f raises
  LM one = lazyMap({key(1)});
  // With an empty operand there is nothing to combine, so the other map comes back as it is and
  // its lazy values are not forced.
  EXPECT_EQ(St::unionWith([](const V& l, const V&) { return l; }, one, LM()).node(), one.node());
  EXPECT_EQ(St::unionWith([](const V& l, const V&) { return l; }, LM(), one).node(), one.node());
  EXPECT_EQ(failure([&] { St::unionWith([](const V&, const V&) { return raising("f"); }, one, lazyMap({key(1)})); }), "f");
  // a leaf joining a collision of the other side is forced
  LM leafLeft = H::insert(key(7, 9), later(7), LM());
  LM joined = St::unionWith([](const V& l, const V&) { return l; }, leafLeft, lazyMap({key(1, 9), key(5, 9)}));
  // The function is not called for key 7, since no equal key exists on the right. Its value is
  // forced all the same when the leaf is added to the collision, whose own entries are not.
  EXPECT_TRUE(at(joined, key(7, 9)).evaluated());
  EXPECT_FALSE(at(joined, key(5, 9)).evaluated());
}

TEST(StrictTwoMaps, IntersectionAndDifference) {
  // Keys 1 and 33 share an inner branch, so the single leaf of `b` has to be followed down two
  // levels to meet its equal.
  LM a = lazyMap({key(1), key(33), key(2)});
  LM b = H::insert(key(1, 1, 7), later(10), LM());
  auto sum = [](const V& x, const V& y) { return V::defer([x, y] { return x.force() + y.force(); }); };
  LM in = St::intersectionWith(sum, a, b);
  // Must hold before leaf() is used, because the result is a bare leaf only when exactly one entry
  // is left.
  ASSERT_EQ(H::size(in), 1);
  EXPECT_TRUE(in.leaf().value.evaluated());
  // The first map contributes 1 and the second 10.
  EXPECT_EQ(in.leaf().value.force(), 11);
  EXPECT_EQ(in.leaf().key.tag, 7) << "the second map's leaf is looked up in the first map's branch";
  EXPECT_EQ(failure([&] { St::intersectionWithKey([](const HK&, const V&, const V&) { return raising("c"); }, a, b); }), "c");

  // differenceWith forces the values of a it keeps, and only passes to f the others
  V passed = raising("passed");
  LM a2 = H::insert(key(1), passed, lazyMap({key(2), key(3)}));
  // Key 1 is in both maps and the function drops it without reading its value, so `passed` never
  // raises. Keys 2 and 3 are only in the first map and are forced as they are kept.
  LM d = St::differenceWith([](const V&, const V&) { return std::optional<V>(); }, a2, b);
  EXPECT_EQ(H::size(d), 2);
  for (const auto& r : H::toList(d)) EXPECT_TRUE(r.value.evaluated());
  EXPECT_FALSE(passed.evaluated());
  // Key 5 is not in `b`, so the function is not consulted, but keeping the entry forces its value
  // and the failure comes out.
  EXPECT_EQ(failure([&] { St::differenceWith([](const V&, const V&) { return std::optional<V>(); },
                                             H::insert(key(5), raising("kept"), LM()), b); }),
            "kept");
  // A value returned by the function is stored in place of the old one and must be forced too,
  // even though it arrives deferred.
  LM rebound = St::differenceWith([](const V&, const V& w) { return std::optional<V>(V::defer([w] { return w.force(); })); }, a2, b);
  EXPECT_TRUE(at(rebound, key(1)).evaluated());
  EXPECT_EQ(St::differenceWith([](const V&, const V&) { return std::optional<V>(); }, LM(), b).kind(), H::Kind::Empty);
}

// ---- values ------------------------------------------------------------------------------------------------

TEST(StrictValues, MappingFilteringAndTraversal) {
  LM m = lazyMap({key(1), key(2), key(3, 3), key(4, 3)});
  auto twice = [](const V& v) { return V::defer([v] { return v.force() * 2; }); };
  LM mapped = St::map(twice, m);
  // `shape` is used on plain integers here, so the values are forced into a second map just for
  // drawing. Bits 1, 2 and 3 give the bitmap e.
  EXPECT_EQ(shape(H::map([](const V& v) { return v.force(); }, mapped)), "Be(L1,L2,C(3,4))");
  for (const auto& r : H::toList(mapped)) EXPECT_TRUE(r.value.evaluated());
  EXPECT_FALSE(H::toList(H::map(twice, m)).begin()->value.evaluated()) << "the lazy map defers";
  // The raising value is produced for the last entry of a collision, so this also shows that
  // values inside collisions are forced during the call.
  EXPECT_EQ(failure([&] { St::mapWithKey([](const HK& k, const V& v) { return k.id == 4 ? raising("four") : v; }, m); }), "four");

  // Only the odd values 1 and 3 pass, so a plain leaf disappears and the collision loses one of
  // its two entries. The result is deferred again to show that mapMaybe forces what it keeps.
  LM kept = St::mapMaybe([](const V& v) { return v.force() % 2 ? std::optional<V>(V::defer([v] { return v.force(); })) : std::nullopt; }, m);
  EXPECT_EQ(H::size(kept), 2);
  for (const auto& r : H::toList(kept)) EXPECT_TRUE(r.value.evaluated());
  EXPECT_EQ(failure([&] { St::mapMaybeWithKey([](const HK&, const V&) { return std::optional<V>(raising("kept")); }, m); }), "kept");

  std::vector<int> seen;
  // The optional serves as the effect: an empty answer would make the whole traversal empty, which
  // is why `t` is checked before it is used.
  auto t = St::traverseWithKey(
      [&seen](const HK& k, const V& v) {
        seen.push_back(k.id);
        return std::optional<V>(V::defer([v] { return v.force() + 1; }));
      },
      m);
  ASSERT_TRUE(t);
  // The order of effects must equal the map's own walk order, entries inside the collision
  // included.
  EXPECT_EQ(seen, walk(H::map([](const V& v) { return v.force(); }, m)));
  for (const auto& r : H::toList(*t)) EXPECT_TRUE(r.value.evaluated());
  // The same kind of traversal through the lazy interface leaves its results deferred, so the
  // forcing above belongs to the strict version alone.
  auto lazyT = H::traverse([](const V& v) { return std::optional<V>(V::defer([v] { return v.force(); })); }, m);
  EXPECT_FALSE(H::toList(*lazyT).begin()->value.evaluated());
}

}  // namespace
