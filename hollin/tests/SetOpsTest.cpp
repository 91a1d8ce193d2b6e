// Union, intersection, difference, the submap test and composition over
// every pair of node kinds, with the key that survives and the order inside
// collisions; the map's semigroup and monoid.
#include "Keys.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace set_ops_test {

using namespace hollin_test;

namespace {

// Every fixture binds key 1 (hash 1). Values: id * 10 + side; tags: side.
Map side(int s, const std::vector<HK>& ks) {
  // Insertion order matters: keys of equal hash stay in the order they went in, so the vectors
  // passed here also fix the order inside a collision.
  Map m;
  for (HK k : ks) {
    // The loop variable is a copy, so the caller's vector keeps its tags. Matching ignores the
    // tag, which is how a key from side 1 can meet the same id from side 2 and still be told apart
    // afterwards. On side 1, id 40 gets the value 401.
    k.tag = s;
    m = H::insert(k, std::int64_t(k.id * 10 + s), m);
  }
  return m;
}
// Ids 0 to 31 have themselves as hashes and so occupy all 32 slots of the root. The extra keys go
// in last, so one that collides ends up behind the key already in its slot.
std::vector<HK> full(std::vector<HK> extra) {
  std::vector<HK> ks;
  for (int i = 0; i < 32; ++i) ks.push_back(key(i));
  ks.insert(ks.end(), extra.begin(), extra.end());
  return ks;
}
// First maps: a leaf; a collision {1, 40} of hash 1; a sparse node whose
// sub-key 1 holds {1, 33}; a Full node whose slot 1 is the collision {1, 40}.
Map first(char kind) {
  switch (kind) {
    case 'L':
      return side(1, {key(1)});
    case 'C':
      return side(1, {key(1), key(40, 1)});
    case 'B':
      return side(1, {key(1), key(2), key(33)});
    default:
      // The second argument of key sets the hash. With its own id as hash, 40 would fall into slot
      // 8 beside key 8, not into a collision with key 1.
      return side(1, full({key(40, 1)}));
  }
}
// Second maps: a leaf; a collision {41, 1} of hash 1; a sparse node whose
// sub-key 1 holds {1, 65}; a Full node of leaves 0..31.
Map second(char kind) {
  switch (kind) {
    case 'L':
      return side(2, {key(1)});
    case 'C':
      return side(2, {key(41, 1), key(1)});
    case 'B':
      // 65 is 2 * 32 + 1: sub-key 1, then sub-key 2 one level down. The first map's 33 has sub-key
      // 1 there, so when two such nodes meet, both have a branch in slot 1 and share just key 1.
      return side(2, {key(1), key(3), key(65)});
    default:
      return side(2, full({}));
  }
}

using Contents = std::map<int, std::pair<std::int64_t, int>>;  // id -> (value, tag)
// Drops the structure and sorts by id, so maps of different shape can be compared by entries. Two
// entries with one id would fold into one here, which is why the union test checks H::size
// separately.
Contents contents(const Map& m) {
  Contents c;
  for (const auto& r : H::toList(m)) c[r.key.id] = {r.value, r.key.tag};
  return c;
}
const std::int64_t* find(const Map& m, int id) {
  for (const auto& r : H::toList(m))
    if (r.key.id == id) return &r.value;
  return nullptr;
}

struct PairCase {
  // Passed to first() and second(). 'F' has no case of its own there and reaches the Full node
  // through default.
  char a, b;
  int unionTag;         // the tag of key 1 after union: 1 first map's key, 2 second's
  int intersectionTag;  // likewise after intersection
};
// The second map's key survives a union only where a first-map collision
// meets a second-map leaf; an intersection also where a first-map branch does.
const PairCase pairCases[] = {
    {'L', 'L', 1, 1}, {'L', 'C', 1, 1}, {'L', 'B', 1, 1}, {'L', 'F', 1, 1},
    {'C', 'L', 2, 2}, {'C', 'C', 1, 1}, {'C', 'B', 2, 2}, {'C', 'F', 2, 2},
    {'B', 'L', 1, 2}, {'B', 'C', 1, 1}, {'B', 'B', 1, 1}, {'B', 'F', 1, 2},
    {'F', 'L', 2, 2}, {'F', 'C', 1, 1}, {'F', 'B', 2, 2}, {'F', 'F', 2, 2},
};

}  // namespace

TEST(Union, EveryPairOfNodeKinds) {
  for (const PairCase& c : pairCases) {
    SCOPED_TRACE(std::string("first ") + c.a + ", second " + c.b);
    Map a = first(c.a), b = second(c.b);
    Contents ca = contents(a), cb = contents(b);
    Map u = H::union_(a, b);
    ASSERT_NO_FATAL_FAILURE(checkTrie(u));
    Contents cu = contents(u);
    // Start from the second map and overwrite with the first, so the first map's value wins for
    // shared ids.
    Contents want = cb;
    for (const auto& [id, vt] : ca) want[id] = vt;
    // Key and value can come from different maps: for 'C' with 'L', key 1 keeps the value 11 but
    // carries tag 2. The other shared ids meet as leaf against leaf and keep tag 1, so key 1 alone
    // needs this correction.
    want[1].second = c.unionTag;
    EXPECT_EQ(cu, want);
    EXPECT_EQ(H::size(u), static_cast<std::int64_t>(want.size()));
    // The combining function gets the first map's value first, and the key the entry keeps.
    std::map<int, int> seen;  // id -> tag of the key the function got
    // Runs for keys present in both maps. The result shows the argument order: key 1 gives 11 *
    // 1000 + 12 = 11012, while swapped arguments would give 12011.
    auto record = [&](const HK& k, std::int64_t x, std::int64_t y) {
      seen[k.id] = k.tag;
      return x * 1000 + y;
    };
    Map w = H::unionWithKey(record, a, b);
    ASSERT_NO_FATAL_FAILURE(checkTrie(w));
    for (const auto& [id, vt] : ca)
      if (cb.count(id)) {
        ASSERT_TRUE(find(w, id));
        EXPECT_EQ(*find(w, id), vt.first * 1000 + cb[id].first) << id;
      }
    // Had the function not been called for key 1, seen[1] would create a 0, which matches neither
    // expected tag.
    EXPECT_EQ(seen[1], c.unionTag);
    for (const auto& [id, tag] : seen) EXPECT_EQ(contents(w)[id].second, tag) << id;
    EXPECT_EQ(contents(H::unionWith([](std::int64_t x, std::int64_t y) { return x * 1000 + y; }, a, b)), contents(w));

    Map i = H::intersection(a, b);
    ASSERT_NO_FATAL_FAILURE(checkTrie(i));
    Contents ci = contents(i), wanti;
    for (const auto& [id, vt] : ca)
      if (cb.count(id)) wanti[id] = vt;
    // Key 1 is in every fixture, so this changes an existing entry and does not add one.
    wanti[1].second = c.intersectionTag;
    EXPECT_EQ(ci, wanti);
    // Forget the keys recorded by the union, or the size check below would count them too.
    seen.clear();
    Map iw = H::intersectionWithKey(record, a, b);
    EXPECT_EQ(*find(iw, 1), 11 * 1000 + 12);
    EXPECT_EQ(seen[1], c.intersectionTag);
    EXPECT_EQ(seen.size(), ci.size());
    for (const auto& [id, tag] : seen) EXPECT_EQ(contents(iw)[id].second, tag) << id;
    // The two functions compute different values, so the maps are compared by shape, which leaves
    // values out.
    EXPECT_EQ(shape(H::intersectionWith([](std::int64_t x, std::int64_t y) { return x - y; }, a, b)), shape(iw));

    Map d = H::difference(a, b);
    ASSERT_NO_FATAL_FAILURE(checkTrie(d));
    Contents wantd;
    for (const auto& [id, vt] : ca)
      if (!cb.count(id)) wantd[id] = vt;
    EXPECT_EQ(contents(d), wantd);
    // The intersection keeps the first map's values, so it is a submap of a by plain equality.
    // Values in b end in 2, not 1, so the comparisons with b accept any pair of values and test
    // keys alone.
    EXPECT_TRUE(H::isSubmapOf(i, a));
    EXPECT_TRUE(H::isSubmapOfBy([](std::int64_t, std::int64_t) { return true; }, i, b));
    // On keys alone, a lies within b exactly when the difference is empty: true for 'L' with 'L',
    // false for 'C' with 'L', where key 40 is left over.
    EXPECT_EQ(H::isSubmapOfBy([](std::int64_t, std::int64_t) { return true; }, a, b), wantd.empty());
  }
}

TEST(Union, ShapesIdentitiesAndCollisionOrder) {
  Map a = first('B');
  EXPECT_EQ(H::union_(a, Map()).node(), a.node());
  EXPECT_EQ(H::union_(Map(), a).node(), a.node());
  Map l1 = side(1, {key(1)}), l2 = side(2, {key(1)});
  EXPECT_EQ(H::union_(l1, l2).node(), l1.node());  // the first leaf itself
  // No identity shortcut for branches: the union with itself is new but equal.
  Map self = H::union_(a, a);
  EXPECT_NE(self.node(), a.node());
  EXPECT_EQ(shape(self), shape(a));
  struct Case {
    const char* name;
    Map a, b;
    std::string shape;
  };
  // In a shape, B is followed by the bitmap in hex and each level uses five bits of the hash.
  // 0x401 has sub-keys 1, 0, 1 and 0x801 has 1, 0, 2, so the levels have bitmaps 2, 1 and 6, and
  // the leaves part at the third level.
  const Case cases[] = {
      {"equal hashes, other keys: the first entry first", side(1, {key(5, 7)}), side(2, {key(6, 7)}), "C(5,6)"},
      {"hashes sharing two sub-keys", side(1, {key(1, 0x401)}), side(2, {key(2, 0x801)}), "B2(B1(B6(L1,L2)))"},
      {"first leaf matches inside the second collision", side(1, {key(1)}), second('C'), "C(41,1)"},
      {"first leaf unmatched: appended last", side(1, {key(9, 1)}), second('C'), "C(41,1,9)"},
      {"second leaf unmatched: appended last", first('C'), side(2, {key(9, 1)}), "C(1,40,9)"},
      {"two collisions: first array, then the rest of the second", first('C'), second('C'), "C(1,40,41)"},
      {"bitmaps covering all 32 bits give Full", side(1, full({})), second('L'), "F("},
      {"31 children and the missing leaf give Full", [] {
         std::vector<HK> ks;
         for (int i = 0; i < 31; ++i) ks.push_back(key(i));
         return side(1, ks);
       }(), side(2, {key(31)}), "F("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map u = H::union_(c.a, c.b);
    // The expected text is a prefix, so "F(" checks the kind of the root without spelling out its
    // 32 children.
    EXPECT_EQ(shape(u).substr(0, c.shape.size()), c.shape);
    ASSERT_NO_FATAL_FAILURE(checkTrie(u));
  }
  Map lb = H::union_(side(1, {key(1, 0x401)}), side(2, {key(2, 0x801)}));
  // Three steps down is where the two hashes part. Child 0 is the lower sub-key, 1, which belongs
  // to the first map's key.
  EXPECT_EQ(lb.children()[0].children()[0].children()[0].leaf().key.tag, 1);
}

TEST(Union, UnionsSemigroupAndMonoidKeepTheEarliestEntry) {
  Map m1 = side(1, {key(1), key(2)}), m2 = side(2, {key(2), key(3)}), m3 = side(3, {key(3), key(4), key(1)});
  // Key 1 is in m1 and m3 and keeps 11, not 13. Key 2 comes from m1, key 3 from m2, and key 4
  // exists in m3 alone.
  Contents want = {{1, {11, 1}}, {2, {21, 1}}, {3, {32, 2}}, {4, {43, 3}}};
  std::vector<Map> ms = {m1, m2, m3};
  EXPECT_EQ(contents(H::unions(ms)), want);
  EXPECT_EQ(contents(platform::mconcat(ms)), want);
  EXPECT_EQ(contents(platform::sconcat(platform::NonEmpty<Map>{m1, {m2, m3}})), want);
  EXPECT_EQ(contents(platform::combine(m1, m2)), contents(H::union_(m1, m2)));
  EXPECT_EQ(H::unions(std::vector<Map>{m1}).node(), m1.node());
  EXPECT_EQ(platform::mconcat(std::vector<Map>{m1}).node(), m1.node());
  EXPECT_EQ(platform::sconcat(platform::NonEmpty<Map>{m1, {}}).node(), m1.node());
  EXPECT_EQ(H::unions(std::vector<Map>{}).kind(), H::Kind::Empty);
  EXPECT_EQ(platform::mconcat(std::vector<Map>{}).kind(), H::Kind::Empty);
  EXPECT_EQ(platform::mempty<Map>().kind(), H::Kind::Empty);
  // A union of a branch with itself gives a new node, as the test above shows, so getting the same
  // node back means stimes did no such union.
  EXPECT_EQ(platform::stimes(5, m1).node(), m1.node());
  EXPECT_EQ(platform::stimes(0, m1).kind(), H::Kind::Empty);
  EXPECT_THROW(platform::stimes(-1, m1), platform::Error);
}

TEST(Union, MergingArraysDirectly) {
  namespace A = H::Array;
  using R = H::L<HK, std::int64_t>;
  A::Array<R> a1 = A::fromList<R>(2, {R{key(1, 7, 1), 1}, R{key(2, 7, 1), 2}});
  A::Array<R> a2 = A::fromList<R>(2, {R{key(3, 7, 2), 3}, R{key(1, 7, 2), 4}});
  // Key 1 is in both arrays with values 1 and 4, giving 14 in its place in the first array. Key 2
  // stays, and key 3, unknown to the first array, is appended: 2 + 2 - 1 = 3 entries.
  A::Array<R> c = H::updateOrConcatWithKey([](const HK&, std::int64_t x, std::int64_t y) { return x * 10 + y; }, a1, a2);
  ASSERT_EQ(A::length(c), 3);
  EXPECT_EQ(A::index(c, 0).key.tag, 1);
  EXPECT_EQ(A::index(c, 0).value, 14);
  EXPECT_EQ(A::index(c, 1).value, 2);
  EXPECT_EQ(A::index(c, 2).key.id, 3);
  // Bits 1 and 2 hold 1 and 2 on the left, bits 1 and 3 hold 3 and 4 on the right. Shared bit 1
  // combines to 1 * 10 + 3 = 13, and the others follow in bit order.
  A::Array<int> u = H::unionArrayBy([](int x, int y) { return x * 10 + y; }, 0b0110, 0b1010, A::fromList<int>(2, {1, 2}),
                                    A::fromList<int>(2, {3, 4}));
  EXPECT_EQ(A::toList(u), (std::vector<A::Elem<int>>{13, 2, 4}));
}

TEST(Intersection, ShapesAndContraction) {
  struct Case {
    const char* name;
    Map a, b;
    std::string shape;
  };
  std::vector<HK> all, allBut5;
  // Ids i and i + 32 share slot i and part one level down, so each slot holds a two-leaf branch.
  for (int i = 0; i < 32; ++i) {
    all.push_back(key(i));
    all.push_back(key(i + 32));
    if (i != 5) allBut5.push_back(key(i));
    if (i != 5) allBut5.push_back(key(i + 32));
  }
  // 69 is 2 * 32 + 5. Without it the second root would have 31 children and not be Full, and the
  // case of two Full nodes would not be reached.
  allBut5.push_back(key(69));  // slot 5 holds a key the first map lacks
  // A lone leaf rises to the top, since its stored hash does not depend on depth. A lone branch
  // must stay under its one-bit node: its bitmap is for the second sub-key and would be read with
  // the wrong hash bits one level higher. In the mask ffffffdf, bit 5 is the one cleared.
  const Case cases[] = {
      {"either map empty", first('B'), Map(), "E"},
      {"no common key", side(1, {key(1), key(2)}), side(2, {key(3), key(4)}), "E"},
      {"a deep single common key is a bare leaf", side(1, {key(1, 0x401), key(2, 0x801)}), side(2, {key(1, 0x401)}), "L1"},
      {"a lone branch child stays under a one-bit node", side(1, {key(1), key(33), key(2)}),
       side(2, {key(1), key(33), key(3)}), "B2(B3(L1,L33))"},
      {"two Full nodes all surviving", side(1, all), side(2, all), "F("},
      {"two Full nodes losing one pair", side(1, all), side(2, allBut5), "Bffffffdf("},
      {"two collisions with one common key", first('C'), second('C'), "L1"},
      {"two collisions with two common keys: first order", side(1, {key(1, 7), key(2, 7), key(3, 7)}),
       side(2, {key(3, 7), key(9, 7), key(1, 7)}), "C(1,3)"},
      {"collisions of different hashes", side(1, {key(1, 7), key(2, 7)}), side(2, {key(1, 8), key(2, 8)}), "E"},
      {"a collision whose bit the branch lacks", side(1, {key(1, 7), key(2, 7)}), side(2, {key(3, 3), key(4, 4)}), "E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Map i = H::intersection(c.a, c.b);
    EXPECT_EQ(shape(i).substr(0, c.shape.size()), c.shape);
    ASSERT_NO_FATAL_FAILURE(checkTrie(i));
  }
  // 31 surviving pairs of a Full node: bit 5 cleared.
  Map lost = H::intersection(side(1, all), side(2, allBut5));
  EXPECT_EQ(lost.kind(), H::Kind::BitmapIndexed);
  // 31 slots with two keys each.
  EXPECT_EQ(H::size(lost), 62);
  Map l1 = side(1, {key(1)});
  EXPECT_EQ(H::intersection(l1, second('C')).node(), l1.node());  // the first leaf itself
  // The second map's values are never read: any value type will do.
  using SM = H::HashMap<HK, std::u32string>;
  SM words = H::fromList<HK, std::u32string>({{key(1), U"x"}, {key(7), U"y"}});
  // The value 11 comes from the first map, while tag 0 belongs to the key in words, which was not
  // built by side().
  EXPECT_EQ(contents(H::intersection(first('B'), words)), (Contents{{1, {11, 0}}}));  // a second-map leaf met a branch
  H::HashMap<HK, std::u32string> mixed =
      H::intersectionWith([](std::int64_t v, const std::u32string& w) { return std::u32string(v, U'a') + w; }, side(1, {key(1), key(7)}), words);
  // Key 7 has the value 7 * 10 + 1 = 71 in the first map, hence 71 letters before the word.
  EXPECT_EQ(*H::lookupRaw(key(7), mixed), std::u32string(71, U'a') + U"y");
  // A function that fails fails during the walk.
  EXPECT_THROW(H::intersectionWithKeyRaw([](const HK&, std::int64_t, std::int64_t) -> std::int64_t { throw platform::Error("f"); },
                                         first('B'), second('B')),
               platform::Error);
}

TEST(Difference, ResultsAndCompose) {
  Map a = first('F'), b = second('B');
  EXPECT_EQ(H::difference(Map(), b).kind(), H::Kind::Empty);
  // Unlike union, difference with an empty map rebuilds: the entries are equal but the node is
  // new.
  Map copy = H::difference(a, Map());
  EXPECT_NE(copy.node(), a.node());
  EXPECT_EQ(contents(copy), contents(a));
  EXPECT_EQ(H::difference(a, a).kind(), H::Kind::Empty);
  // The function decides about shared keys: no result drops the entry, a result replaces its
  // value. Keys found in the first map alone stay untouched.
  auto never = [](std::int64_t, std::int64_t) { return std::optional<std::int64_t>(); };
  auto keep = [](std::int64_t x, std::int64_t) { return std::optional<std::int64_t>(x); };
  EXPECT_EQ(contents(H::differenceWith(never, a, b)), contents(H::difference(a, b)));
  EXPECT_EQ(contents(H::differenceWith(keep, a, b)), contents(a));
  Map changed = H::differenceWith([](std::int64_t x, std::int64_t y) { return std::optional<std::int64_t>(x - y); }, a, b);
  EXPECT_EQ(*find(changed, 1), 11 - 12);
  EXPECT_EQ(*find(changed, 3), 31 - 32);
  // Kept collision entries are inserted anew, in map order.
  EXPECT_EQ(shape(H::difference(side(1, {key(3, 7), key(1, 7), key(2, 7)}), side(2, {key(1, 7)}))), "C(3,2)");

  // compose: a -> b through b -> c.
  using IM = H::HashMap<std::int64_t, std::int64_t>;
  using SM = H::HashMap<std::int64_t, std::u32string>;
  SM bc = H::fromList<std::int64_t, std::u32string>({{10, U"ten"}, {20, U"twenty"}});
  IM ab = H::fromList<std::int64_t, std::int64_t>({{1, 10}, {2, 30}, {3, 20}});
  // The outer map comes first. Key 1 goes through 10 to "ten" and key 3 through 20 to "twenty";
  // key 2 leads to 30, which bc lacks, so it drops out.
  SM ac = H::compose(bc, ab);
  EXPECT_EQ(H::size(ac), 2);
  EXPECT_EQ(H::lookup(std::int64_t(1), ac), std::optional<std::u32string>(U"ten"));
  EXPECT_EQ(H::lookup(std::int64_t(3), ac), std::optional<std::u32string>(U"twenty"));
  EXPECT_FALSE(H::member(std::int64_t(2), ac));
  EXPECT_EQ(H::compose(SM(), ab).kind(), H::Kind::Empty);
}

TEST(Submap, PredicateOrderAndEarlyRejection) {
  using CM = H::HashMap<std::int64_t, char32_t>;
  // Not symmetric, so it shows that the first map's value is the left argument: 'a' <= 'b' holds,
  // 'b' <= 'a' does not.
  auto le = [](char32_t x, char32_t y) { return x <= y; };
  CM a1 = H::fromList<std::int64_t, char32_t>({{1, U'a'}});
  CM b1 = H::fromList<std::int64_t, char32_t>({{1, U'b'}, {2, U'c'}});
  CM a2 = H::fromList<std::int64_t, char32_t>({{1, U'b'}});
  CM b2 = H::fromList<std::int64_t, char32_t>({{1, U'a'}, {2, U'c'}});
  struct Case {
    const char* name;
    CM m1, m2;
    bool want;
  };
  const Case cases[] = {
      {"{1:'a'} in {1:'b', 2:'c'}", a1, b1, true},
      {"{1:'b'} not in {1:'a', 2:'c'}", a2, b2, false},
      {"empty in anything", CM(), b1, true},
      {"something not in empty", a1, CM(), false},
      {"a bigger map", b1, a1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(H::isSubmapOfBy(le, c.m1, c.m2), c.want) << c.name;

  int calls = 0;
  auto counting = [&calls](std::int64_t, std::int64_t) {
    ++calls;
    return true;
  };
  std::vector<HK> nearlyAll;
  for (int i = 0; i < 31; ++i) nearlyAll.push_back(key(i));
  // 32 entries cannot fit into 31, and the zero count shows that this is settled before any values
  // are compared.
  EXPECT_FALSE(H::isSubmapOfBy(counting, side(1, full({})), side(2, nearlyAll)));
  EXPECT_EQ(calls, 0);
  Map c3 = side(1, {key(1, 7), key(2, 7), key(3, 7)}), c2 = side(2, {key(1, 7), key(2, 7)});
  // Building the collisions compares keys, so the log is cleared after both maps exist. An empty
  // log afterwards means three entries against two were rejected without a single key comparison.
  eqLog().clear();
  EXPECT_FALSE(H::isSubmapOfBy(counting, c3, c2));
  EXPECT_TRUE(eqLog().empty());
  EXPECT_EQ(calls, 0);
  // The order of the union matters: with second('C') first, key 1 keeps the value 12. The other
  // way round it would be 11 and the test for equal values would fail.
  EXPECT_TRUE(H::isSubmapOf(second('C'), H::union_(second('C'), first('F'))));
}

TEST(SetOps, CollisionsOfThousandsOfKeys) {
  std::vector<HK> evens, low;
  for (int i = 0; i < 3000; ++i) {
    // One hash for all keys makes each map a single collision. a has the 1500 even ids, b the ids
    // 0 to 1499, and they share the 750 even ids below 1500.
    if (i % 2 == 0) evens.push_back(key(i, 99));
    if (i < 1500) low.push_back(key(i, 99));
  }
  Map a = side(1, evens), b = side(2, low);
  Map u = H::union_(a, b), i = H::intersection(a, b), d = H::difference(a, b);
  EXPECT_EQ(H::size(u), 1500 + 750);
  EXPECT_EQ(H::size(i), 750);
  EXPECT_EQ(H::size(d), 750);
  EXPECT_EQ(u.records()[0].key.tag, 1);
  EXPECT_EQ(walk(u)[1500], 1);  // after a's 1500 entries, b's odd keys in order
  EXPECT_EQ(walk(i)[1], 2);
  // The evens below 1500 are removed, so 1500 is the first one left.
  EXPECT_EQ(walk(d)[0], 1500);
  EXPECT_TRUE(H::isSubmapOf(i, a));
  // Both maps have 1500 entries, so their sizes cannot settle this one; b lacks key 1500, and the
  // shared keys have different values.
  EXPECT_FALSE(H::isSubmapOf(a, b));
}

TEST(SetOps, TheStoredHashOfABranchIsAnInternalError) {
  using W = H::detail::Walks<HK, std::int64_t>;
  try {
    (void)W::leafHashCode(first('B'));
    // Reached when nothing was thrown, so a call that returns quietly does not pass.
    FAIL();
  } catch (const platform::Error& err) {
    EXPECT_EQ(err.text(), "leafHashCode");
    // An assertion, not an expectation: the lines below dereference the call site.
    ASSERT_TRUE(err.callSite());
    EXPECT_EQ(err.callSite()->file, "./Data/HashMap/Internal");
    EXPECT_EQ(err.callSite()->line, 1609);
    EXPECT_EQ(err.callSite()->column, 22);
    EXPECT_EQ(err.callSite()->endLine, 1609);
    EXPECT_EQ(err.callSite()->endColumn, 27);
  }
  // A collision does have one hash, shared by its entries, so here the call succeeds.
  EXPECT_EQ(W::leafHashCode(first('C')), 1u);
}

}  // namespace set_ops_test
