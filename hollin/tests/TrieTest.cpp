// The trie's shapes, identities, errors and the known-state operations.
#include "Keys.hpp"

#include <Data/HashMap/Internal/Package.hpp>
#include <Data/HashMap/Internal/Strict.hpp>

#include <gtest/gtest.h>

#include <platform/Lazy.hpp>

#include <algorithm>
#include <bit>
#include <cstring>
#include <forward_list>
#include <list>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace trie_test {

using namespace hollin_test;

namespace {

Map bulk(const std::vector<HK>& keys) {
  std::vector<std::pair<HK, std::int64_t>> xs;
  for (const HK& k : keys) xs.emplace_back(k, k.id);
  return H::fromList<HK, std::int64_t>(xs);
}
std::vector<HK> range(int from, int to) {
  std::vector<HK> ks;
  for (int i = from; i <= to; ++i) ks.push_back(key(i));
  return ks;
}
std::string leaves(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += (i > from ? ",L" : "L") + std::to_string(i);
  return s;
}

}  // namespace

TEST(Trie, ShapesOfInsertionAndBulkBuildingAgree) {
  struct Case {
    const char* name;
    std::vector<HK> keys;
    std::string shape;
    std::vector<int> order;
  };
  std::vector<int> all32(32), all31(31);
  for (int i = 0; i < 32; ++i) all32[i] = i;
  for (int i = 0; i < 31; ++i) all31[i] = i;
  const std::vector<Case> cases = {
      {"one key", {key(5)}, "L5", {5}},
      {"hashes 1 and 32", {key(1), key(32)}, "B3(L32,L1)", {32, 1}},
      {"0x0 and 0x400: three levels", {key(0, 0x0), key(1, 0x400)}, "B1(B1(B3(L0,L1)))", {0, 1}},
      {"hashes 0-31: Full", range(0, 31), "F(" + leaves(0, 31) + ")", all32},
      {"hashes 0-30", range(0, 30), "B7fffffff(" + leaves(0, 30) + ")", all31},
      {"one hash: a collision in arrival order", {key(3, 7), key(1, 7), key(2, 7)}, "C(3,1,2)", {3, 1, 2}},
      {"a collision beside another hash", {key(1, 7), key(2, 7), key(3, 39)}, "B80(B3(C(1,2),L3))", {1, 2, 3}},
      {"another hash arriving at a collision", {key(3, 39), key(1, 7), key(2, 7)}, "B80(B3(C(1,2),L3))", {1, 2, 3}},
      {"negative hash: top sub-key 15", {key(1, ~0ULL), key(2, 0x7FFFFFFFFFFFFFFFULL)},
       "B80000000(B80000000(B80000000(B80000000(B80000000(B80000000(B80000000(B80000000(B80000000(B80000000("
       "B80000000(B80000000(B8080(L2,L1)))))))))))))",
       {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map a = build(c.keys), b = bulk(c.keys);
    EXPECT_EQ(shape(a), c.shape);
    EXPECT_EQ(shape(b), c.shape);
    EXPECT_EQ(walk(a), c.order);
    EXPECT_EQ(H::size(a), static_cast<std::int64_t>(c.keys.size()));
  }
}

TEST(Trie, HashArithmetic) {
  EXPECT_EQ(H::index(~0ULL, 60), 15);
  EXPECT_EQ(H::index(0x8000000000000000ULL, 60), 8);
  EXPECT_EQ(H::mask(~0ULL, 60), 1ULL << 15);
  EXPECT_EQ(H::mask(31, 0), 1ULL << 31);
  EXPECT_EQ(H::sparseIndex(0b1011, 0b1000), 2);
  EXPECT_EQ(H::sparseIndex(0b1011, 0b0001), 0);
  EXPECT_EQ(H::hash(std::int64_t(-1)), ~0ULL);
  EXPECT_EQ(H::fullNodeMask, 0xFFFFFFFFULL);
  namespace A = H::Array;
  A::Array<Map> kids = A::fromList<Map>(32, std::vector<A::Elem<Map>>(32, Map(H::singleton(key(1), std::int64_t(1)))));
  EXPECT_EQ(H::bitmapIndexedOrFull(0xFFFFFFFF, kids).kind(), H::Kind::Full);
  A::Array<Map> kids31 = A::fromList<Map>(31, std::vector<A::Elem<Map>>(31, Map(H::singleton(key(1), std::int64_t(1)))));
  EXPECT_EQ(H::bitmapIndexedOrFull(0x7FFFFFFF, kids31).kind(), H::Kind::BitmapIndexed);
  EXPECT_THROW(Map::BitmapIndexed(0x7, kids31), platform::Error);
  EXPECT_THROW(Map::Full(kids31), platform::Error);
  EXPECT_THROW(Map::BitmapIndexed(0x1, A::singleton<Map>(Map())), platform::Error);
  EXPECT_THROW(Map::Collision(7, A::singleton<H::L<HK, std::int64_t>>(H::L<HK, std::int64_t>{key(1, 7), 1})),
               platform::Error);
  Map built = Map::BitmapIndexed(0x3, A::pair<Map>(H::singleton(key(32), std::int64_t(32)), H::singleton(key(1), std::int64_t(1))));
  EXPECT_EQ(shape(built), "B3(L32,L1)");
  EXPECT_EQ(H::lookup(key(32), built), std::optional<std::int64_t>(32));
}

TEST(Trie, DeletionContracts) {
  struct Case {
    const char* name;
    std::vector<HK> keys;
    HK removed;
    std::string shape;
  };
  const std::vector<Case> cases = {
      {"the only key", {key(1)}, key(1), "E"},
      {"two leaves: the other leaf is the map", {key(1), key(2)}, key(1), "L2"},
      {"leaf beside an interior node", {key(0), key(32), key(1)}, key(1), "B1(B3(L0,L32))"},
      {"a chain collapses", {key(0, 0x0), key(1, 0x400)}, key(1, 0x400), "L0"},
      {"Full loses a direct child", range(0, 31), key(5), "Bffffffdf(" + leaves(0, 4) + "," + leaves(6, 31) + ")"},
      {"collision of three", {key(1, 7), key(2, 7), key(3, 7)}, key(2, 7), "C(1,3)"},
      {"collision of two", {key(1, 7), key(2, 7)}, key(1, 7), "L2"},
      {"collision under a node", {key(1, 7), key(2, 7), key(3, 39)}, key(3, 39), "C(1,2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map m = build(c.keys);
    Map d = H::delete_(c.removed, m);
    EXPECT_EQ(shape(d), c.shape);
    EXPECT_EQ(H::size(d), static_cast<std::int64_t>(c.keys.size()) - 1);
    EXPECT_EQ(shape(m), shape(build(c.keys)));  // the input is unchanged
  }
  Map c2 = build({key(1, 7), key(2, 7)});
  EXPECT_EQ(H::delete_(key(1, 7), c2).hash(), 7u);
}

TEST(Trie, UnchangedResultsAreTheInputItself) {
  Map m = build({key(1), key(2), key(33), key(4, 9), key(5, 9)});
  const HK absent[] = {key(3), key(65), key(97, 1), key(6, 9), key(7, 2)};
  for (const HK& k : absent) EXPECT_EQ(H::delete_(k, m).node(), m.node()) << k.id;
  EXPECT_EQ(H::delete_(key(1), Map()).kind(), H::Kind::Empty);
  // The same value object: the very map, keeping the stored key object.
  Map same = H::insert(key(1, 1, 7), std::int64_t(1), m);
  EXPECT_EQ(same.node(), m.node());
  EXPECT_EQ(H::lookupRaw(key(1), m), H::lookupRaw(key(1), same));
  // A different value: a new map holding the given key object.
  Map other = H::insert(key(1, 1, 7), std::int64_t(10), m);
  EXPECT_NE(other.node(), m.node());
  EXPECT_EQ(*H::lookupRaw(key(1), other), 10);
  // In a collision the node is always rebuilt.
  EXPECT_NE(H::insert(key(4, 9), std::int64_t(4), m).node(), m.node());
  // Handles compare by identity; other values count as new.
  using LM = H::HashMap<std::int64_t, platform::Lazy<int>>;
  platform::Lazy<int> lz(1);
  LM lm = H::insert(std::int64_t(1), lz, LM());
  EXPECT_EQ(H::insert(std::int64_t(1), lz, lm).node(), lm.node());
  EXPECT_NE(H::insert(std::int64_t(1), platform::Lazy<int>(1), lm).node(), lm.node());
  using SM = H::HashMap<std::int64_t, std::u32string>;
  SM sm = H::singleton(std::int64_t(1), std::u32string(U"a"));
  EXPECT_NE(H::insert(std::int64_t(1), std::u32string(U"a"), sm).node(), sm.node());
}

TEST(Trie, LookupPositionsAndKeyComparisons) {
  Map m = build({key(1, 7), key(2, 7), key(3, 7), key(4)});
  EXPECT_EQ(H::lookupRecordCollisionRaw(4, key(4), m).position, -1);
  EXPECT_EQ(H::lookupRecordCollisionRaw(7, key(3, 7), m).position, 2);
  EXPECT_EQ(H::lookupRecordCollision(7, key(9, 7), m), (H::LookupRes<std::int64_t>(H::Absent{})));
  EXPECT_EQ(H::lookupRecordCollision(7, key(2, 7), m), (H::LookupRes<std::int64_t>(H::Present<std::int64_t>{2, 1})));
  eqLog().clear();
  EXPECT_EQ(H::lookup(key(2, 7), m), std::optional<std::int64_t>(2));
  EXPECT_EQ(eqLog(), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
  eqLog().clear();
  EXPECT_FALSE(H::member(key(5, 4), m));  // the leaf's hash, another key
  EXPECT_EQ(eqLog(), (std::vector<std::pair<int, int>>{{5, 4}}));
  eqLog().clear();
  EXPECT_FALSE(H::member(key(6, 8), m));  // another hash: no comparison
  EXPECT_TRUE(eqLog().empty());
  EXPECT_EQ(H::atMaybe(m, key(4)), std::optional<std::int64_t>(4));
  EXPECT_EQ(H::findWithDefault(std::int64_t(-1), key(8), m), -1);
  EXPECT_EQ(H::lookupDefault(std::int64_t(-1), key(4), m), 4);
  EXPECT_EQ(H::at(m, key(4)), 4);
  Map e;
  EXPECT_FALSE(H::lookup(key(1), e));
  EXPECT_TRUE(H::null(e));
  EXPECT_EQ(H::size(e), 0);
  EXPECT_FALSE(H::null(m));
  EXPECT_EQ(H::size(build({key(1, 7), key(2, 7), key(3, 7), key(4), key(5)})), 5);
}

// One map with every way down: a Full root of inline leaves, sparse
// branches below it, a collision beside a leaf, and a chain to the last
// level (hashes apart only in their top bits).
TEST(Trie, LookupThroughEveryKindOfNode) {
  std::vector<HK> keys = range(0, 31);
  const std::uint64_t top2 = 2 | (1ULL << 62), top3 = 2 | (1ULL << 63);
  for (HK k : {key(40, 32), key(41, 33), key(42, 33), key(51, top2), key(52, top3)}) keys.push_back(k);
  Map m = build(keys);
  ASSERT_EQ(m.kind(), H::Kind::Full);
  EXPECT_EQ(shape(m).substr(0, 22), "F(B3(L0,L40),B3(L1,C(4");
  for (const HK& k : keys) {
    SCOPED_TRACE(k.id);
    H::LookupPos<std::int64_t> r = H::lookupRecordCollisionRaw(k.h, k, m);
    ASSERT_NE(r.value, nullptr);
    EXPECT_EQ(*r.value, k.id);
    EXPECT_EQ(r.position, k.id == 41 ? 0 : k.id == 42 ? 1 : -1);
  }
  struct Miss {
    HK k;
    std::vector<std::pair<int, int>> compared;
  };
  const std::vector<Miss> misses = {
      {key(60, 64), {}},                    // no such sub-key under a sparse branch
      {key(61, 32 | 0x400), {}},            // an inline leaf of another hash
      {key(67, 32 | (1ULL << 56)), {}},     // the same, apart in the top bits
      {key(62, 33), {{62, 41}, {62, 42}}},  // the collision's hash, another key
      {key(63, 33 | 0x400), {}},            // the collision's place, another hash
      {key(64, 3 | (1ULL << 63)), {}},      // a leaf of the Full root, another hash
      {key(65, 2 | (3ULL << 60)), {}},      // the last level, a sub-key not there
      {key(66, top3), {{66, 52}}},          // the last level, the leaf's hash
  };
  for (const Miss& x : misses) {
    SCOPED_TRACE(x.k.id);
    eqLog().clear();
    EXPECT_FALSE(H::member(x.k, m));
    EXPECT_EQ(eqLog(), x.compared);
  }
}

// The top of a large map is `Full` nodes without inline leaves, which the
// lookup runs down by their header word alone; below them it reads branches
// of both kinds as usual.
TEST(Trie, LookupDownFullNodesWithoutInlineLeaves) {
  std::vector<HK> keys;
  int id = 0;
  for (std::uint64_t i = 0; i < 32; ++i) {
    if (i == 7) {  // a collision straight under the root
      keys.push_back(key(id++, 7));
      keys.push_back(key(id++, 7));
      continue;
    }
    for (std::uint64_t j = 0; j < 32; ++j) {
      if (i == 9) {  // a Full node of inline leaves
        keys.push_back(key(id++, i | j << 5));
        continue;
      }
      for (std::uint64_t l = 0; l < 2; ++l) keys.push_back(key(id++, i | j << 5 | l << 10));
    }
  }
  for (const Map& m : {build(keys), bulk(keys)}) {
    ASSERT_EQ(m.kind(), H::Kind::Full);
    const Map& a = m.children()[0];
    ASSERT_EQ(a.kind(), H::Kind::Full);
    EXPECT_EQ(shape(a.children()[3]), "B3(L" + std::to_string(2 * 3) + ",L" + std::to_string(2 * 3 + 1) + ")");
    EXPECT_EQ(m.children()[7].kind(), H::Kind::Collision);
    EXPECT_EQ(m.children()[9].kind(), H::Kind::Full);
    for (const HK& k : keys) {
      SCOPED_TRACE(k.id);
      const std::int64_t* v = H::lookupRaw(k, m);
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(*v, k.id);
    }
    const std::vector<HK> misses = {
        key(-1, 0 | 3 << 5 | 2 << 10),           // a sub-key not there, two plain levels down
        key(-2, 0 | 3 << 5 | 1ULL << 40),        // an inline leaf there, of another hash
        key(-3, 7 | 1 << 5),                     // the collision's place, another hash
        key(-4, 7),                              // the collision's hash, another key
        key(-5, 9 | 4 << 5 | 1ULL << 50),        // an inline leaf of the Full node, another hash
        key(-6, 31 | 31 << 5 | 1 << 10 | 1 << 15),  // the last place of every level
    };
    for (const HK& k : misses) {
      SCOPED_TRACE(k.id);
      EXPECT_EQ(H::lookupRaw(k, m), nullptr);
    }
  }
  // Records too large to be inline: a `Full` node's leaves are nodes of
  // their own, so the walk from the top ends at a leaf or a collision.
  using Wide = H::HashMap<HK, std::string>;
  Wide w;
  for (int i = 0; i < 32; ++i) w = H::insert(key(i), std::to_string(i), w);
  w = H::insert(key(40, 7), std::string("40"), w);
  ASSERT_EQ(w.kind(), H::Kind::Full);
  EXPECT_EQ(w.children()[3].kind(), H::Kind::Leaf);
  EXPECT_EQ(w.children()[7].kind(), H::Kind::Collision);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(H::lookup(key(i), w), std::optional<std::string>(std::to_string(i))) << i;
  EXPECT_EQ(H::lookup(key(40, 7), w), std::optional<std::string>("40"));
  for (const HK& k : {key(-1, 3 | 1 << 5), key(-2, 7), key(-3, 7 | 1 << 5)}) EXPECT_EQ(H::lookup(k, w), std::nullopt) << k.id;
}

TEST(Trie, ErrorsCarryTheirCallSites) {
  Map e;
  try {
    (void)H::at(e, key(1));
    FAIL();
  } catch (const platform::Error& err) {
    EXPECT_EQ(err.text(), "Data.HashMap.Internal.(!): key not found");
    ASSERT_TRUE(err.callSite());
    EXPECT_EQ(err.callSite()->function, "error");
    EXPECT_EQ(err.callSite()->module, "Data.HashMap.Internal");
    EXPECT_EQ(err.callSite()->file, "./Data/HashMap/Internal");
    EXPECT_EQ(err.callSite()->package, H::packageId());
    EXPECT_EQ(err.callSite()->endColumn, err.callSite()->column + 5);
  }
  platform::CallStack caller = platform::CallStack::fromCallSiteList({platform::CallSite{"f", "p", "M", "M", 1, 1}});
  try {
    (void)H::at(e, key(1), caller);
  } catch (const platform::Error& err) {
    EXPECT_EQ(err.callStack().entries().size(), 2u);
  }
  try {
    (void)H::at(e, key(1), caller.freeze());
  } catch (const platform::Error& err) {
    EXPECT_EQ(err.callStack().entries().size(), 1u);
  }
  // The package identifier follows docs/packages.md.
  EXPECT_EQ(H::packageId().rfind("hollin-0.1.0.0-", 0), 0u);
  EXPECT_EQ(H::packageId().size(), std::string("hollin-0.1.0.0-").size() + 16);
}

TEST(Trie, KnownStateOperations) {
  Map m = build({key(1, 7), key(2, 7), key(3, 7), key(4), key(36)});
  // insertKeyExists replaces at the reported position, keeping the order.
  Map r = H::insertKeyExists(1, 7, key(2, 7, 5), std::int64_t(20), m);
  EXPECT_EQ(shape(r), shape(m));
  EXPECT_EQ(*H::lookupRaw(key(2, 7), r), 20);
  EXPECT_EQ(H::insertKeyExists(-1, 4, key(4), std::int64_t(40), m).kind(), H::Kind::BitmapIndexed);
  EXPECT_EQ(*H::lookupRaw(key(4), H::insertKeyExists(-1, 4, key(4), std::int64_t(40), m)), 40);
  // deleteKeyExists removes at the reported position.
  Map c2 = build({key(1, 7), key(2, 7)});
  EXPECT_EQ(shape(H::deleteKeyExists(0, 7, key(1, 7), c2)), "L2");
  EXPECT_EQ(shape(H::deleteKeyExists(1, 7, key(2, 7), c2)), "L1");
  EXPECT_EQ(shape(H::deleteKeyExists(-1, 36, key(36), m)), shape(H::delete_(key(36), m)));
  // A position, kind or hash that does not fit is an error, never a lost binding.
  struct Bad {
    const char* name;
    std::int64_t p;
    std::uint64_t h;
  };
  const Bad bad[] = {{"leaf with a collision position", 0, 4},
                     {"collision with the leaf position", -1, 7},
                     {"position past the collision", 3, 7},
                     {"clear bitmap bit", -1, 5},
                     {"leaf of another hash", -1, 0x404}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    EXPECT_THROW(H::insertKeyExists(b.p, b.h, key(99, b.h), std::int64_t(0), m), platform::Error);
    EXPECT_THROW(H::deleteKeyExists(b.p, b.h, key(99, b.h), m), platform::Error);
  }
  EXPECT_THROW(H::deleteKeyExists(-1, 1, key(1), Map()), platform::Error);
  // insertNewKey makes a collision without comparing keys.
  eqLog().clear();
  Map n = H::insertNewKey(4, key(5, 4), std::int64_t(5), m);
  EXPECT_TRUE(eqLog().empty());
  EXPECT_EQ(H::size(n), 6);
  EXPECT_EQ(walk(H::delete_(key(36), n)), (std::vector<int>{4, 5, 1, 2, 3}));
}

TEST(Trie, BulkBuildingKeepsArrivalAndReplacementRules) {
  // A later pair replaces; the very same value keeps the first key object.
  Map a = H::fromList<HK, std::int64_t>({{key(1, 1, 1), 5}, {key(1, 1, 2), 6}});
  EXPECT_EQ(H::size(a), 1);
  EXPECT_EQ(a.leaf().key.tag, 2);
  Map b = H::fromList<HK, std::int64_t>({{key(1, 1, 1), 5}, {key(1, 1, 2), 5}});
  EXPECT_EQ(b.leaf().key.tag, 1);
  Map c = H::fromList<HK, std::int64_t>({{key(1, 7), 1}, {key(2, 7), 2}, {key(1, 7, 3), 3}});
  EXPECT_EQ(shape(c), "C(1,2)");
  EXPECT_EQ(c.records()[0].key.tag, 3);
  EXPECT_EQ(c.records()[0].value, 3);
  using Pairs = std::vector<std::pair<HK, std::int64_t>>;
  EXPECT_EQ((H::fromList<HK, std::int64_t>(Pairs{})).kind(), H::Kind::Empty);

  using SM = H::HashMap<std::int64_t, std::u32string>;
  std::vector<std::pair<std::int64_t, std::u32string>> xs = {{1, U"a"}, {2, U"x"}, {1, U"b"}, {1, U"c"}};
  SM w = H::fromListWith<std::int64_t, std::u32string>([](const std::u32string& n, const std::u32string& o) { return n + o; }, xs);
  EXPECT_EQ(H::lookup(std::int64_t(1), w), std::optional<std::u32string>(U"cba"));
  SM wk = H::fromListWithKey<std::int64_t, std::u32string>(
      [](std::int64_t k, const std::u32string& n, const std::u32string& o) { return std::u32string(1, U'0' + k) + n + o; }, xs);
  EXPECT_EQ(H::lookup(std::int64_t(1), wk), std::optional<std::u32string>(U"1c1ba"));
  EXPECT_EQ(H::size(wk), 2);
}

namespace {

// The in-place insertions one by one that bulk building stands for.
template <class V, class Pairs>
H::HashMap<HK, V> insertedOneByOne(const Pairs& xs) {
  H::HashMap<HK, V> acc;
  for (const auto& [k, v] : xs) acc = H::unsafeInsert(k, v, std::move(acc));
  return acc;
}

// Node for node: kinds, bitmaps, hashes, which leaves sit inside their
// branch, record order, the key objects (id and tag) and the value objects.
template <class V>
void expectSameNodes(const H::HashMap<HK, V>& a, const H::HashMap<HK, V>& b, const std::string& at = "root") {
  ASSERT_EQ(a.kind(), b.kind()) << at;
  auto sameRecord = [&](const H::L<HK, V>& x, const H::L<HK, V>& y, const std::string& where) {
    ASSERT_EQ(std::tie(x.key.h, x.key.id, x.key.tag), std::tie(y.key.h, y.key.id, y.key.tag)) << where;
    ASSERT_TRUE(H::sameValue(x.value, y.value)) << where;
  };
  switch (a.kind()) {
    case H::Kind::Empty:
      return;
    case H::Kind::Leaf:
      ASSERT_EQ(a.hash(), b.hash()) << at;
      ASSERT_EQ(a.node()->spare, b.node()->spare) << at << ": inline or not";
      return sameRecord(a.leaf(), b.leaf(), at);
    case H::Kind::Collision:
      ASSERT_EQ(a.hash(), b.hash()) << at;
      ASSERT_EQ(a.records().size(), b.records().size()) << at;
      for (std::size_t i = 0; i < a.records().size() && !::testing::Test::HasFatalFailure(); ++i)
        sameRecord(a.records()[i], b.records()[i], at + " record " + std::to_string(i));
      return;
    default:
      ASSERT_EQ(a.bitmap(), b.bitmap()) << at;
      for (std::size_t i = 0; i < a.children().size(); ++i)
        ASSERT_NO_FATAL_FAILURE(expectSameNodes(a.children()[i], b.children()[i], at + "/" + std::to_string(i)));
  }
}

// Hashes for key ids 0.. that make one kind of trie.
struct HashMix {
  const char* name;
  std::uint64_t (*hashOf)(int id, std::mt19937_64& rng);
};
const HashMix hashMixes[] = {
    {"random hashes", [](int, std::mt19937_64& rng) -> std::uint64_t { return rng(); }},
    {"ids as hashes: full nodes at the root", [](int id, std::mt19937_64&) -> std::uint64_t { return std::uint64_t(id); }},
    {"hashes apart only in their top bits", [](int, std::mt19937_64& rng) -> std::uint64_t { return 0x2A5A5A5A5A5ULL | (rng() << 50); }},
    {"a few hashes: collisions in chains", [](int id, std::mt19937_64&) -> std::uint64_t {
       const std::uint64_t few[] = {0x123, 0x123 | (1ULL << 63), 0x123 | (1ULL << 40), 0x3123};
       return few[id % 4];
     }},
    {"one hash", [](int, std::mt19937_64&) -> std::uint64_t { return 42; }},
};

}  // namespace

// Bulk building gives, node for node, what the insertions one by one give:
// random lists with repeated keys, repeated values (the very same value
// keeps the bound key object while the binding is a leaf), keys of one hash
// and hashes that share long runs of sub-keys, for leaves inside their
// branch (integer values) and leaves of their own (lazy values).
TEST(Trie, BulkBuildingIsTheInsertionsOneByOne) {
  using LV = platform::Lazy<std::int64_t>;
  std::mt19937_64 rng(20261216);
  for (const HashMix& mix : hashMixes)
    for (int n : {0, 1, 2, 31, 32, 33, 129, 1000, 2000})
      for (int spread : {1, 4}) {  // ids drawn from n / 2 or 4n values
        if (&mix == &hashMixes[4] && n > 1000) continue;  // one hash: quadratic
        SCOPED_TRACE(std::string(mix.name) + ", " + std::to_string(n) + " pairs, spread " + std::to_string(spread));
        int ids = std::max(1, spread == 1 ? n / 2 : 4 * n);
        std::vector<std::uint64_t> hashes(ids);
        for (int i = 0; i < ids; ++i) hashes[i] = mix.hashOf(i, rng);
        const LV pool[] = {LV(0), LV(1)};
        std::vector<std::pair<HK, std::int64_t>> xs;
        std::vector<std::pair<HK, LV>> lazy;
        for (int i = 0; i < n; ++i) {
          int id = &mix == &hashMixes[1] && spread == 4 ? i : static_cast<int>(rng() % ids);
          HK k = key(id, hashes[id], i);
          xs.emplace_back(k, static_cast<std::int64_t>(rng() % 3));
          lazy.emplace_back(k, rng() % 3 ? pool[rng() % 2] : LV(std::int64_t(i)));
        }
        eqLog().clear();
        Map bulk = H::fromList<HK, std::int64_t>(xs);
        ASSERT_NO_FATAL_FAILURE(expectSameNodes(bulk, insertedOneByOne<std::int64_t>(xs)));
        ASSERT_NO_FATAL_FAILURE(checkTrie(bulk));
        H::HashMap<HK, LV> lazyBulk = H::fromList<HK, LV>(lazy);
        ASSERT_NO_FATAL_FAILURE(expectSameNodes(lazyBulk, insertedOneByOne<LV>(lazy)));
        eqLog().clear();
      }
}

namespace {
// One random walk of point operations, each applied to a map kept by value
// (the persistent operations) and to a map handed over (`std::move`), which
// changes in place what it alone holds. Some versions of the second are
// kept along the way, so that shared nodes must be copied; each ends node
// for node as its persistent twin, values compared as objects (taken from
// a pool, so that both walks store the very same ones).
template <class V>
void handedOverWalk(const HashMix& mix, std::mt19937_64& rng, int ids, int steps) {
  using M = H::HashMap<HK, V>;
  namespace S = H::Strict;
  std::vector<V> pool;
  for (int i = 0; i < 64; ++i) pool.push_back(V(std::int64_t(i)));
  auto val = [&](const V& x) -> const V& { return pool[static_cast<std::size_t>(platform::force(x) + 7) % 64]; };
  std::vector<std::uint64_t> hashes(static_cast<std::size_t>(ids));
  for (auto& h : hashes) h = mix.hashOf(static_cast<int>(&h - hashes.data()), rng);
  M kept, owned;
  std::vector<std::pair<M, M>> versions;  // persistent twin, held version
  std::vector<platform::Lazy<std::optional<V>>> lookups;  // kept by alter's function
  std::vector<std::optional<V>> seen;
  for (int step = 0; step < steps; ++step) {
    const int id = static_cast<int>(rng() % static_cast<std::uint64_t>(ids));
    const HK k = key(id, hashes[static_cast<std::size_t>(id)], step);
    const V& v = pool[rng() % 64];
    auto combine = [&](const V& n, const V& o) -> V { return val(pool[static_cast<std::size_t>(platform::force(n) ^ platform::force(o)) % 64]); };
    auto next = [&](const V& o) -> V { return val(o); };
    auto change = [&](const std::optional<V>& o) -> std::optional<V> {
      if (o && platform::force(*o) % 3 == 0) return std::nullopt;
      return o ? val(*o) : v;
    };
    const unsigned op = static_cast<unsigned>(rng() % 12);
    SCOPED_TRACE("step " + std::to_string(step) + ", operation " + std::to_string(op));
    // The operation on the kept map, then on the one handed over.
    auto both = [&](auto&& apply) {
      kept = apply(kept);
      owned = apply(std::move(owned));
    };
    // A function that keeps the lookup it is handed: the map it looks into
    // must stay as it was.
    auto keep = [&](const platform::Lazy<std::optional<V>>& l) -> std::optional<V> {
      lookups.push_back(l);
      seen.push_back(H::lookup(k, owned));
      return v;
    };
    switch (op) {
      case 0:
      case 1:
      case 2:
        both([&](auto&& m) { return H::insert(k, v, std::forward<decltype(m)>(m)); });
        break;
      case 3:
      case 4:
        both([&](auto&& m) { return H::delete_(k, std::forward<decltype(m)>(m)); });
        break;
      case 5:
        both([&](auto&& m) { return H::insertWith(combine, k, v, std::forward<decltype(m)>(m)); });
        break;
      case 6:
        both([&](auto&& m) { return H::adjust(next, k, std::forward<decltype(m)>(m)); });
        break;
      case 7:
        both([&](auto&& m) { return H::alter(change, k, std::forward<decltype(m)>(m)); });
        break;
      case 8:
        kept = H::alter(keep, k, kept);
        lookups.pop_back();
        seen.pop_back();
        owned = H::alter(keep, k, std::move(owned));
        break;
      case 9:
        both([&](auto&& m) { return S::insertWith(combine, k, v, std::forward<decltype(m)>(m)); });
        break;
      case 10:
        both([&](auto&& m) { return S::adjust(next, k, std::forward<decltype(m)>(m)); });
        break;
      default:
        both([&](auto&& m) { return S::update(change, k, std::forward<decltype(m)>(m)); });
        break;
    }
    ASSERT_NO_FATAL_FAILURE(expectSameNodes(kept, owned));
    if constexpr (std::is_same_v<V, std::int64_t>) {
      ASSERT_NO_FATAL_FAILURE(checkTrie(owned));
    }
    if (rng() % 8 == 0) versions.emplace_back(kept, owned);
  }
  for (const auto& [twin, held] : versions) ASSERT_NO_FATAL_FAILURE(expectSameNodes(twin, held));
  for (std::size_t i = 0; i < lookups.size(); ++i) {
    const std::optional<V>& got = lookups[i].force();
    ASSERT_EQ(got.has_value(), seen[i].has_value()) << i;
    if (got) {
      ASSERT_TRUE(H::sameValue(*got, *seen[i])) << i;
    }
  }
}
}  // namespace

// The operations on a map handed over give, node for node, the maps the
// persistent ones give, and leave every other holder's version as it was.
TEST(Trie, OperationsOnAMapHandedOverAreThePersistentOnes) {
  std::mt19937_64 rng(20261217);
  for (const HashMix& mix : hashMixes) {
    SCOPED_TRACE(mix.name);
    ASSERT_NO_FATAL_FAILURE(handedOverWalk<std::int64_t>(mix, rng, 120, 900));
    ASSERT_NO_FATAL_FAILURE(handedOverWalk<platform::Lazy<std::int64_t>>(mix, rng, 120, 600));
  }
  // A map whose root is `Full` (ids as hashes), emptied key by key in place.
  Map m = bulk(range(0, 63)), p = m;
  for (int id = 0; id < 64; ++id) {
    p = H::delete_(key(id), p);
    m = H::delete_(key(id), std::move(m));
    ASSERT_NO_FATAL_FAILURE(expectSameNodes(p, m)) << id;
    ASSERT_NO_FATAL_FAILURE(checkTrie(m)) << id;
  }
  EXPECT_EQ(m.kind(), H::Kind::Empty);
  // An equality that throws on the way leaves the map handed over empty or
  // as it was, and a version someone holds as it was.
  Map held = bulk(range(0, 40)), keep = held;
  keyHooks().onEqual = [](int a, int b) {
    if (a < 0 || b < 0) throw platform::Error("equality");
  };
  const HK clash = key(-1, 7);  // the hash of key 7, another key
  for (int shared : {0, 1}) {
    Map a = bulk(range(0, 40)), b = a, c = a;
    if (shared) keep = a;
    EXPECT_THROW(a = H::insert(clash, std::int64_t(1), std::move(a)), platform::Error);
    EXPECT_THROW(b = H::delete_(clash, std::move(b)), platform::Error);
    EXPECT_THROW(c = H::adjust([](std::int64_t x) { return x; }, clash, std::move(c)), platform::Error);
    for (const Map* x : {&a, &b, &c}) {
      if (x->kind() != H::Kind::Empty) {
        ASSERT_NO_FATAL_FAILURE(expectSameNodes(*x, held));
      }
    }
  }
  keyHooks() = {};
  eqLog().clear();
  ASSERT_NO_FATAL_FAILURE(expectSameNodes(keep, held));
}

// Lists that are not random access, or not sized, build the same map; lists
// of other element types go through the insertions.
TEST(Trie, BulkBuildingFromOtherRanges) {
  std::vector<std::pair<HK, std::int64_t>> xs;
  for (int i = 0; i < 300; ++i) xs.emplace_back(key(i % 200, i % 200 % 7 == 0 ? 5 : i % 200 * 33), i % 2);
  Map want = insertedOneByOne<std::int64_t>(xs);
  std::list<std::pair<HK, std::int64_t>> asList(xs.begin(), xs.end());
  std::forward_list<std::pair<HK, std::int64_t>> unsized(xs.begin(), xs.end());
  std::vector<std::pair<const HK, std::int64_t>> constKeys(xs.begin(), xs.end());
  std::vector<std::pair<HK, int>> converted(xs.begin(), xs.end());
  std::vector<std::tuple<HK, std::int64_t>> tuples(xs.begin(), xs.end());
  ASSERT_NO_FATAL_FAILURE(expectSameNodes((H::fromList<HK, std::int64_t>(asList)), want));
  ASSERT_NO_FATAL_FAILURE(expectSameNodes((H::fromList<HK, std::int64_t>(unsized)), want));
  ASSERT_NO_FATAL_FAILURE(expectSameNodes((H::fromList<HK, std::int64_t>(constKeys)), want));
  ASSERT_NO_FATAL_FAILURE(expectSameNodes((H::fromList<HK, std::int64_t>(converted)), want));
  ASSERT_NO_FATAL_FAILURE(expectSameNodes((H::fromList<HK, std::int64_t>(tuples)), want));
  eqLog().clear();
}

// A key equality that fails while a collision settles, with finished
// subtrees all around it: the error comes out and nothing built so far is
// lost (the leak check at exit sees every node).
TEST(Trie, BulkBuildingLetsAFailingEqualityThrough) {
  std::mt19937_64 rng(7);
  std::vector<std::pair<HK, std::int64_t>> xs;
  for (int i = 0; i < 400; ++i) xs.push_back({key(i, rng()), i});
  keyHooks().onEqual = [](int a, int b) {
    if (a < 0 || b < 0) throw platform::Error("equality");
  };
  for (int at : {0, 399}) {
    auto ys = xs;
    ys.insert(ys.begin() + at, {key(-1, ys[200].first.h), 0});
    EXPECT_THROW((H::fromList<HK, std::int64_t>(ys)), platform::Error) << at;
  }
  keyHooks() = {};
  eqLog().clear();
}

TEST(Trie, InPlaceInsertionWritesOnlyWhatItSolelyOwns) {
  Map m = bulk(range(0, 3));
  const auto* root = m.node();
  m = H::unsafeInsert(key(33), std::int64_t(33), std::move(m));  // bit of 1 is set
  EXPECT_EQ(m.node(), root);
  EXPECT_EQ(shape(m), "Bf(L0,B3(L1,L33),L2,L3)");
  // A map somebody else holds is copied, not changed.
  Map held = m;
  Map n = H::unsafeInsert(key(65), std::int64_t(65), Map(held));
  EXPECT_NE(n.node(), held.node());
  EXPECT_EQ(shape(held), "Bf(L0,B3(L1,L33),L2,L3)");
  EXPECT_EQ(shape(n), "Bf(L0,B7(L1,L33,L65),L2,L3)");
  // A shared child below a sole root is copied too.
  Map child = n.children()[1];
  Map o = H::unsafeInsert(key(97), std::int64_t(97), std::move(n));
  EXPECT_EQ(shape(child), "B7(L1,L33,L65)");
  EXPECT_EQ(shape(o), "Bf(L0,Bf(L1,L33,L65,L97),L2,L3)");
}

// A sparse branch grown by insertion into a map handed over keeps room in
// its block, so that the next insertions write into it: one branch filled
// key by key up to `Full`, emptied in place and filled again, a leaf turned
// into a branch on the way, is node for node the persistent map at every
// step, and the versions taken now and then (each makes the next insertion
// copy its path) stay as they were. Records stored inline and records behind
// handles of their own.
template <class V>
void growInPlace() {
  using M = H::HashMap<HK, V>;
  M owned, kept;
  std::vector<std::pair<M, M>> versions;
  int steps = 0;
  auto put = [&](int id, std::uint64_t h) {
    const V v(std::int64_t{id});
    kept = H::insert(key(id, h), v, kept);
    owned = H::insert(key(id, h), v, std::move(owned));
  };
  auto drop = [&](int id, std::uint64_t h) {
    kept = H::delete_(key(id, h), kept);
    owned = H::delete_(key(id, h), std::move(owned));
  };
  auto check = [&](const std::string& at) {
    ASSERT_NO_FATAL_FAILURE(expectSameNodes(kept, owned)) << at;
    if constexpr (std::is_same_v<V, std::int64_t>) {
      ASSERT_NO_FATAL_FAILURE(checkTrie(owned)) << at;
    }
    if (++steps % 5 == 0) versions.emplace_back(kept, owned);
  };
  put(0, 0);  // the root: a branch of two children, the second filled below
  for (int j = 0; j < 32; ++j) {
    const int i = j * 13 % 32;  // sub-keys out of order: leaves move within the block
    put(i + 1, 1 + 32 * static_cast<std::uint64_t>(i));
    ASSERT_NO_FATAL_FAILURE(check("fill " + std::to_string(i)));
  }
  for (int j = 0; j < 30; ++j) {
    const int i = j * 7 % 32;
    drop(i + 1, 1 + 32 * static_cast<std::uint64_t>(i));
    ASSERT_NO_FATAL_FAILURE(check("empty " + std::to_string(i)));
  }
  for (int i = 0; i < 32; i += 3) {
    put(i + 1, 1 + 32 * static_cast<std::uint64_t>(i));
    put(100 + i, 1 + 32 * static_cast<std::uint64_t>(i) + 1024);  // the leaf there becomes a branch
    put(200 + i, 1 + 32 * static_cast<std::uint64_t>(i) + 2048);
    ASSERT_NO_FATAL_FAILURE(check("refill " + std::to_string(i)));
  }
  for (const auto& [twin, held] : versions) ASSERT_NO_FATAL_FAILURE(expectSameNodes(twin, held));
}

TEST(Trie, BranchesGrownInPlaceAreThePersistentOnes) {
  static_assert(!H::detail::Trie<HK, platform::Lazy<std::int64_t>>::inlineLeaves);
  ASSERT_NO_FATAL_FAILURE(growInPlace<std::int64_t>());
  ASSERT_NO_FATAL_FAILURE(growInPlace<platform::Lazy<std::int64_t>>());
  eqLog().clear();
}

// Leaves of small trivially copyable records live inside their branch; a
// handle taken from one holds the branch, and in-place insertion writes such
// a leaf only when nobody else holds the branch.
TEST(Trie, InlineLeavesAndTheHandlesTakenFromThem) {
  static_assert(H::detail::Trie<HK, std::int64_t>::inlineLeaves);
  static_assert(!H::detail::Trie<HK, std::string>::inlineLeaves);
  Map m = bulk(range(0, 3));
  Map leaf = m.children()[2];
  Map under = H::delete_(key(1), H::delete_(key(3), H::delete_(key(0), m)));
  m = Map();
  EXPECT_EQ(shape(leaf), "L2");
  EXPECT_EQ(shape(under), "L2") << "the last leaf of a branch is the map";
  EXPECT_EQ(H::lookup(key(2), under), std::optional<std::int64_t>(2));
  Map grown = H::insert(key(34), std::int64_t(34), under);
  EXPECT_EQ(shape(grown), "B4(B3(L2,L34))");
  under = Map();
  leaf = Map();
  ASSERT_NO_FATAL_FAILURE(checkTrie(grown));

  // In place: a new value over an inline leaf, then a node in its place.
  Map w = bulk(range(0, 3));
  const auto* root = w.node();
  w = H::unsafeInsert(key(2), std::int64_t(20), std::move(w));
  w = H::unsafeInsert(key(34), std::int64_t(34), std::move(w));
  EXPECT_EQ(w.node(), root);
  EXPECT_EQ(shape(w), "Bf(L0,L1,B3(L2,L34),L3)");
  EXPECT_EQ(H::lookup(key(2), w), std::optional<std::int64_t>(20));
  // A handle to an inline leaf makes its branch shared: copied, not written.
  Map held = w.children()[0];
  Map v = H::unsafeInsert(key(0), std::int64_t(7), std::move(w));
  EXPECT_NE(v.node(), root);
  EXPECT_EQ(H::lookup(key(0), held), std::optional<std::int64_t>(0));
  EXPECT_EQ(H::lookup(key(0), v), std::optional<std::int64_t>(7));
  ASSERT_NO_FATAL_FAILURE(checkTrie(v));

  // In place, nodes taking the places of two inline leaves of a branch of
  // nine and a sparse child: each time the inline leaves after the place
  // move down one, and the handles to them follow.
  std::vector<HK> keys = range(0, 9);
  keys.push_back(key(40));  // shares sub-key 8 with key 8: the sparse child
  Map x = bulk(keys);
  const auto* before = x.node();
  for (int id : {3, 5}) {
    x = H::unsafeInsert(key(100 + id, id | (1ULL << 5)), std::int64_t(100 + id), std::move(x));
    SCOPED_TRACE(id);
    EXPECT_EQ(x.node(), before);
    ASSERT_NO_FATAL_FAILURE(checkTrie(x));
    for (const HK& k : keys) EXPECT_EQ(H::lookup(k, x), std::optional<std::int64_t>(k.id)) << k.id;
    EXPECT_EQ(H::lookup(key(100 + id, id | (1ULL << 5)), x), std::optional<std::int64_t>(100 + id));
  }
  EXPECT_EQ(shape(x), "B3ff(L0,L1,L2,B3(L3,L103),L4,B3(L5,L105),L6,L7,B3(L8,L40),L9)");
}

// A branch keeps no handle to its inline leaves: its children's view makes
// one for each, found by place. Children taken from the views of versions
// that share those leaves (copied, inserted into, turned from a leaf into a
// node) outlive every version, whichever order the versions go in.
TEST(Trie, ChildrenTakenFromVersionsOutliveThemInAnyOrder) {
  // Leaves at sub-keys 0, 1, 2, 4 and 6, sparse children at 3 and 5.
  Map m0 = bulk({key(0), key(1), key(2), key(3), key(35), key(4), key(5), key(37), key(6)});
  std::vector<std::pair<Map, std::string>> versions{{m0, shape(m0)}};
  auto add = [&](const HK& k) {
    Map v = H::insert(k, std::int64_t(k.id), versions.back().first);
    versions.emplace_back(v, shape(v));
  };
  add(key(7));   // a leaf in a new place
  add(key(34));  // the leaf at 2 becomes a node
  add(key(67));  // into the sparse child at 3
  add(key(8));   // a leaf in a new place again
  EXPECT_EQ(versions.back().second, "B1ff(L0,L1,B3(L2,L34),B7(L3,L35,L67),L4,B3(L5,L37),L6,L7,L8)");
  // Every way to reach a child gives the same one, in sub-key order.
  std::vector<std::pair<Map, std::string>> held;
  for (const auto& [v, s] : versions) {
    const auto cs = v.children();
    ASSERT_EQ(cs.size(), static_cast<std::size_t>(std::popcount(v.bitmap())));
    std::size_t i = 0;
    for (H::Bitmap rest = v.bitmap(); rest; rest &= rest - 1, ++i) {
      const Map& c = cs[i];
      EXPECT_EQ(c.node(), v.childAtBit(rest & (~rest + 1)).node()) << s << " " << i;
      held.emplace_back(c, shape(c));
    }
    i = 0;
    for (const Map& c : cs) EXPECT_EQ(c.node(), cs[i++].node()) << s;
    EXPECT_EQ(cs.front().node(), cs[0].node());
    EXPECT_EQ(cs.back().node(), cs[cs.size() - 1].node());
  }
  std::vector<int> order(versions.size());
  for (std::size_t j = 0; j < order.size(); ++j) order[j] = static_cast<int>(j);
  do {
    SCOPED_TRACE(::testing::PrintToString(order));
    std::vector<std::pair<Map, std::string>> vs = versions;
    std::vector<std::pair<Map, std::string>> hs = held;
    for (int j : order) {
      vs[static_cast<std::size_t>(j)].first = Map();
      for (const auto& [v, s] : vs)
        if (v.kind() != H::Kind::Empty) {
          ASSERT_EQ(shape(v), s);
        }
      for (const auto& [c, s] : hs) ASSERT_EQ(shape(c), s);
    }
    for (auto& [c, s] : hs) {
      ASSERT_EQ(shape(c), s);
      c = Map();
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Trie, PersistentCombiningInsertions) {
  using SM = H::HashMap<std::int64_t, std::u32string>;
  SM m = H::fromList<std::int64_t, std::u32string>({{1, U"a"}, {2, U"b"}});
  auto cat = [](const std::u32string& n, const std::u32string& o) { return n + o; };
  SM absent = H::insertWith(cat, std::int64_t(3), std::u32string(U"c"), m);
  EXPECT_EQ(H::lookup(std::int64_t(3), absent), std::optional<std::u32string>(U"c"));
  SM present = H::insertWith(cat, std::int64_t(1), std::u32string(U"z"), m);
  EXPECT_EQ(H::lookup(std::int64_t(1), present), std::optional<std::u32string>(U"za"));
  EXPECT_EQ(H::lookup(std::int64_t(1), m), std::optional<std::u32string>(U"a"));
  Map k = build({key(1, 7), key(2, 7), key(3)});
  EXPECT_EQ(H::insertModifying(std::int64_t(0), [](std::int64_t y) { return y; }, key(2, 7), k).node(), k.node());
  EXPECT_EQ(H::insertModifying(std::int64_t(0), [](std::int64_t y) { return y; }, key(3), k).node(), k.node());
  Map k2 = H::insertModifying(std::int64_t(0), [](std::int64_t y) { return y + 1; }, key(2, 7), k);
  EXPECT_EQ(*H::lookupRaw(key(2, 7), k2), 3);
  EXPECT_EQ(*H::lookupRaw(key(9, 7), H::insertModifying(std::int64_t(0), [](std::int64_t y) { return y; }, key(9, 7), k)), 0);
}

TEST(Trie, ValuesAreStoredAsGiven) {
  using LM = H::HashMap<std::int64_t, platform::Lazy<int>>;
  auto boom = platform::Lazy<int>::defer([]() -> int { throw platform::Error("boom"); });
  LM m = H::fromList<std::int64_t, platform::Lazy<int>>({{1, boom}});
  EXPECT_TRUE(H::member(std::int64_t(1), m));
  ASSERT_TRUE(H::lookup(std::int64_t(1), m));
  EXPECT_FALSE(H::lookup(std::int64_t(1), m)->evaluated());
  EXPECT_THROW(H::lookup(std::int64_t(1), m)->force(), platform::Error);
}

TEST(Trie, ManyKeysOfOneHash) {
  Map m;
  for (int i = 0; i < 2000; ++i) m = H::insert(key(i, 42), std::int64_t(i), m);
  ASSERT_EQ(m.kind(), H::Kind::Collision);
  EXPECT_EQ(H::size(m), 2000);
  EXPECT_EQ(H::lookupRecordCollisionRaw(42, key(1999, 42), m).position, 1999);
  Map b = bulk([] {
    std::vector<HK> ks;
    for (int i = 0; i < 2000; ++i) ks.push_back(key(i, 42));
    return ks;
  }());
  EXPECT_EQ(b.kind(), H::Kind::Collision);
  m = H::insert(key(5000, 42 + 32), std::int64_t(0), m);  // another hash: the collision moves down one level
  EXPECT_EQ(shape(m).substr(0, 15), "B400(B6(C(0,1,2");
  for (int i = 0; i < 2000; ++i) m = H::delete_(key(i, 42), m);
  EXPECT_EQ(shape(m), "L5000");
}

// A collision's count of records is a word of its own: a weak hash may put
// any number of keys in one node.
TEST(Trie, ACollisionHoldsMoreThan65535Keys) {
  using R = Map::Record;
  constexpr int n = 65536;
  std::vector<H::Array::Elem<R>> rs;
  rs.reserve(n);
  for (int i = 0; i < n; ++i) rs.emplace_back(R{key(i, 7), std::int64_t(i)});
  Map m = Map::Collision(7, H::Array::fromList<R>(n, std::move(rs)));
  ASSERT_EQ(m.kind(), H::Kind::Collision);
  EXPECT_EQ(H::size(m), n);
  m = H::insert(key(n, 7), std::int64_t(-1), m);  // the 65,537th key of the hash
  ASSERT_EQ(H::size(m), n + 1);
  EXPECT_EQ(m.records().size(), std::size_t(n + 1));
  EXPECT_EQ(m.records()[n].key.id, n);
  EXPECT_EQ(H::lookupRecordCollisionRaw(7, key(n, 7), m).position, n);
  ASSERT_TRUE(H::lookup(key(n - 1, 7), m));
  EXPECT_EQ(*H::lookup(key(n - 1, 7), m), n - 1);
  m = H::insert(key(1, 7 + 32), std::int64_t(0), m);  // another hash: the collision moves down
  m = H::delete_(key(0, 7), m);
  EXPECT_EQ(H::size(m), n + 1);
  EXPECT_FALSE(H::member(key(0, 7), m));
  EXPECT_TRUE(H::member(key(n, 7), m));
  eqLog().clear();
}

// The persistent insertion of a new key takes a path of its own (walked
// down once, copied back up); it makes the very nodes the general walk
// (`insertWith`) makes: kinds, bitmaps, inline leaves, base words and bases,
// the nodes off the path shared, and the same counts on the input's nodes.
// Keys of 64 bits (whose path is compiled in the library) and test keys.
template <class K, class V>
void sameNodes(const H::HashMap<K, V>& a, const H::HashMap<K, V>& b) {
  using T = H::detail::Trie<K, V>;
  if (a.node() == b.node()) return;
  ASSERT_EQ(a.kind(), b.kind());
  ASSERT_EQ(a.node()->spare, b.node()->spare);
  ASSERT_EQ(a.node()->count, b.node()->count);
  switch (a.kind()) {
    case H::Kind::Leaf:
      ASSERT_EQ(a.hash(), b.hash());
      ASSERT_EQ(std::memcmp(&a.leaf(), &b.leaf(), sizeof a.leaf()), 0);
      return;
    case H::Kind::Collision:
      ASSERT_EQ(a.records().size(), b.records().size());
      ASSERT_EQ(std::memcmp(a.records().data(), b.records().data(), a.records().size_bytes()), 0);
      return;
    case H::Kind::BitmapIndexed:
    case H::Kind::Full: {
      ASSERT_TRUE(T::inlineLeavesAgree(a));
      ASSERT_EQ(a.bitmap(), b.bitmap());
      ASSERT_EQ(T::inlineBits(a), T::inlineBits(b));
      ASSERT_EQ(T::hasBaseWord(a.node()), T::hasBaseWord(b.node()));
      if (T::hasBaseWord(a.node())) {
        ASSERT_EQ(T::baseOf(a.node()), T::baseOf(b.node()));
      }
      auto ca = a.children(), cb = b.children();
      for (auto i = ca.begin(), j = cb.begin(); i != ca.end(); ++i, ++j) ASSERT_NO_FATAL_FAILURE(sameNodes(*i, *j));
      return;
    }
    case H::Kind::Empty:
      return;
  }
}
// The counts of every node of m, in map order.
template <class K, class V>
void countsOf(const H::HashMap<K, V>& m, std::vector<std::uint32_t>& out) {
  out.push_back(H::detail::owner(m.node())->refs.load());
  if (m.kind() == H::Kind::BitmapIndexed || m.kind() == H::Kind::Full)
    for (const auto& c : m.children()) countsOf(c, out);
}
template <class K, class V>
std::vector<std::uint32_t> countsOf(const H::HashMap<K, V>& m) {
  std::vector<std::uint32_t> out;
  countsOf(m, out);
  return out;
}
template <class K, class V>
void insertsAsTheGeneralWalk(const H::HashMap<K, V>& m, const K& k, const V& v) {
  using T = H::detail::Trie<K, V>;
  const auto before = countsOf(m);
  H::HashMap<K, V> a = H::insert(k, v, m);
  const auto withA = countsOf(m);
  H::HashMap<K, V> b = T::insertWith(H::hash(k), k, m, H::detail::KeepNew<K, V>{v});
  ASSERT_NO_FATAL_FAILURE(sameNodes(a, b));
  ASSERT_EQ(H::size(a), H::size(b));
  ASSERT_EQ(*H::lookupRaw(k, a), v);
  a = {};
  ASSERT_EQ(countsOf(m), withA);
  b = {};
  ASSERT_EQ(countsOf(m), before);
}

TEST(Trie, PersistentInsertionMakesTheNodesOfTheGeneralWalk) {
  using IM = H::HashMap<std::int64_t, std::int64_t>;
  auto mixed = [](std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    return static_cast<std::int64_t>(x ^ (x >> 31));
  };
  for (int n : {1, 40, 1000, 3000}) {
    SCOPED_TRACE(n);
    std::vector<std::pair<std::int64_t, std::int64_t>> xs;
    for (int i = 0; i < n; ++i) xs.emplace_back(mixed(static_cast<std::uint64_t>(i)), i);
    // The map built, and a chain of versions (copies of copies, which
    // borrow from their bases until they own too many children).
    std::vector<IM> maps = {H::fromList<std::int64_t, std::int64_t>(xs)};
    for (int i = 0; i < 8; ++i) maps.push_back(H::insert(mixed(1000000 + i), std::int64_t(i), maps.back()));
    for (const IM& m : maps)
      for (int i = 0; i < 16; ++i) {
        // New keys; keys there with a new value and with the same one.
        ASSERT_NO_FATAL_FAILURE(insertsAsTheGeneralWalk(m, mixed(2000000 + i), std::int64_t(i)));
        const std::int64_t there = xs[static_cast<std::size_t>(i) % xs.size()].first;
        ASSERT_NO_FATAL_FAILURE(insertsAsTheGeneralWalk(m, there, std::int64_t(-1)));
        ASSERT_NO_FATAL_FAILURE(insertsAsTheGeneralWalk(m, there, *H::lookupRaw(there, m)));
      }
  }
  ASSERT_NO_FATAL_FAILURE(insertsAsTheGeneralWalk(IM(), std::int64_t(7), std::int64_t(1)));

  // Test keys, whose hashes place them: a sparse node filled to `Full`; a
  // leaf whose hash agrees with the new one for three more sub-keys; a
  // sparse node of many branches (a copy that borrows); collisions.
  auto at = [](int id, std::uint64_t sub0, std::uint64_t sub1, std::uint64_t sub2 = 0) {
    return key(id, sub0 | (sub1 << 5) | (sub2 << 10));
  };
  std::vector<HK> thirtyOne, branches;
  for (int i = 0; i < 31; ++i) thirtyOne.push_back(at(i, 3, static_cast<std::uint64_t>(i)));
  for (int i = 0; i < 24; ++i) branches.push_back(at(i, static_cast<std::uint64_t>(i % 12), static_cast<std::uint64_t>(i / 12)));
  // Two leaves under each of the root's places: a `Full` root of branches,
  // which the insertion copies on its way down before it meets the leaf.
  std::vector<HK> underFull;
  for (int i = 0; i < 64; ++i) underFull.push_back(at(i, static_cast<std::uint64_t>(i % 32), static_cast<std::uint64_t>(i / 32)));
  const Map full = bulk(underFull);
  ASSERT_EQ(shape(full).substr(0, 2), "F(");
  struct Case {
    const char* name;
    Map m;
    HK k;
  };
  const std::vector<Case> cases = {
      {"into the empty map", Map(), key(1)},
      {"beside a lone leaf", build({key(1)}), key(2)},
      {"the 32nd child of a sparse node", bulk(thirtyOne), at(31, 3, 31)},
      {"a sparse node's 31st child", build(std::vector<HK>(thirtyOne.begin(), thirtyOne.end() - 1)), at(30, 3, 30)},
      {"under a leaf agreeing for three more sub-keys", build({key(1, 0x21), key(3, 0x2)}),
       key(2, 0x21 | (0x1bULL << 20))},
      {"a leaf under a branch of many branches", bulk(branches), at(30, 4, 7)},
      {"a branch under a branch of many branches", bulk(branches), at(31, 5, 0, 9)},
      {"a key of a leaf's hash", build({key(1, 9), key(2, 41)}), key(3, 41)},
      {"a key of a collision's hash", build({key(1, 9), key(2, 9)}), key(3, 9)},
      {"another hash beside a collision", build({key(1, 9), key(2, 9)}), key(3, 41)},
      {"a key of a leaf's hash under a full node", full, at(64, 5, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(insertsAsTheGeneralWalk(c.m, c.k, std::int64_t(c.k.id)));
    Map r = H::insert(c.k, std::int64_t(c.k.id), c.m);
    ASSERT_NO_FATAL_FAILURE(checkTrie(r));
    std::vector<int> want = walk(c.m);
    want.push_back(c.k.id);
    std::vector<int> got = walk(r);
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
  }
  EXPECT_EQ(shape(H::insert(at(31, 3, 31), std::int64_t(31), bulk(thirtyOne))).substr(0, 4), "B8(F");
  // A key there under the full node: a new value, and the same one, which
  // gives back the very map.
  ASSERT_NO_FATAL_FAILURE(insertsAsTheGeneralWalk(full, at(37, 5, 1), std::int64_t(-1)));
  ASSERT_NO_FATAL_FAILURE(insertsAsTheGeneralWalk(full, at(37, 5, 1), std::int64_t(37)));
  EXPECT_EQ(H::insert(at(37, 5, 1), std::int64_t(37), full).node(), full.node());
  EXPECT_EQ(*H::lookupRaw(at(37, 5, 1), H::insert(at(37, 5, 1), std::int64_t(-1), full)), -1);
}

// Nodes freed on one thread are kept for that thread's next allocations:
// maps made on a thread that has ended, freed on another, and the versions
// of persistent insertions dropped one after another, all stay intact.
TEST(Trie, NodeMemoryPassesBetweenThreads) {
  using IM = H::HashMap<std::int64_t, std::int64_t>;
  auto build = [](std::int64_t from) {
    IM m;
    for (std::int64_t i = from; i < from + 3000; ++i) m = H::insert(i * 7919, i, m);
    return m;
  };
  IM made;
  std::thread([&] { made = build(0); }).join();
  IM base = build(5000);
  std::thread([&] {
    made = IM();  // freed here, kept by this thread until it ends
    for (std::int64_t i = 0; i < 2000; ++i) {
      IM next = H::insert(i * 7919 + 1, i, base);
      ASSERT_EQ(H::size(next), 3001);
    }
  }).join();
  for (std::int64_t i = 0; i < 2000; ++i) {
    IM next = H::insert(i * 7919 + 1, -i, base);
    ASSERT_EQ(H::lookup(i * 7919 + 1, next).value_or(0), -i);
  }
  EXPECT_EQ(H::size(base), 3000);
  for (std::int64_t i = 5000; i < 8000; ++i) ASSERT_EQ(H::lookup(i * 7919, base).value_or(-1), i);
}

// A map held in the values of a map held in the values of ... is freed
// without a level of recursion per map: a chain of 1,000,000 maps, each
// level a leaf, a branch beside other entries or a collision, held by the
// last handle or shared by a copy dropped in either order (the chain of
// branches and collisions is shorter: the walk is the same).
namespace {
struct Nest {
  H::HashMap<HK, Nest> inner;
};
}  // namespace
TEST(Trie, MapsNestedInValuesAreFreedAtAnyDepth) {
  for (int shape = 0; shape < 3; ++shape) {
    const int depth = shape == 0 ? 1000000 : 100000;
    Nest top;
    for (int i = 0; i < depth; ++i) {
      Nest up;
      const HK k = shape == 2 ? key(i % 3, 7) : key(i % 40);
      up.inner = H::singleton(k, std::move(top));
      if (shape == 1) up.inner = H::insert(key(40 + i % 7), Nest{}, std::move(up.inner));
      if (shape == 2) up.inner = H::insert(key(3 + i % 3, 7), Nest{}, std::move(up.inner));
      top = std::move(up);
    }
    Nest copy = top;
    EXPECT_EQ(H::size(copy.inner), shape == 0 ? 1 : 2);
    if (shape == 1) copy = Nest{};
    top = Nest{};
  }
}

}  // namespace trie_test
