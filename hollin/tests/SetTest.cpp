// The hash set: identity results, building in place, filtering shapes,
// folds, the class instances, reflection and lifting.
#include "Keys.hpp"

#include <Data/HashMap/Internal/Package.hpp>
#include <Data/HashSet.hpp>
#include <Data/HashSet/Internal/Data.hpp>
#include <Data/HashSet/Internal/Lift.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace hollin_test;

namespace {

namespace HS = Data::HashSet::Internal;
namespace PD = platform::data;
namespace S = Language::Haskell::Quillet::Syntax;
using Set = HS::HashSet<HK>;
using IS = HS::HashSet<std::int64_t>;
using platform::Unit;

// Inserts one element at a time through the persistent insert, so the order of the list decides
// the order inside a collision, and a repeated element follows insert's own rules. Tests of the
// in-place builder call fromList instead.
Set build(std::initializer_list<HK> ks) {
  Set s;
  for (const HK& k : ks) s = HS::insert(k, s);
  return s;
}
/// The trie of a set as `shape` draws it.
std::string shapeOf(const Set& s) {
  // A set is a map to Unit, while `shape` is used here on maps with integer values, so each Unit
  // becomes a 0 first. Mapping values leaves the trie's structure alone, so the drawing is that of
  // the set.
  return shape(H::map([](const Unit&) { return std::int64_t(0); }, s.asMap));
}
/// Element ids and tags in map order.
std::vector<std::pair<int, int>> elems(const Set& s) {
  // Equality of keys ignores the tag, so comparing sets cannot tell which of two equal objects was
  // stored. The id and tag pairs can, and they also expose the order inside collisions.
  std::vector<std::pair<int, int>> out;
  for (const HK& k : HS::toList(s)) out.emplace_back(k.id, k.tag);
  return out;
}

TEST(SetOps, IdentityResults) {
  // Elements 1 and 2 hash to themselves, while 3 and 4 share hash 9. The root therefore has three
  // children, for bits 1, 2 and 9, and the collision is the last of them.
  Set s = build({key(1), key(2), key(3, 9), key(4, 9)});
  // alone in its leaf: the set itself, the stored element stays
  Set again = HS::insert(key(1, 1, 7), s);
  // Comparing nodes is stricter than comparing contents: it fails if even one node on the path was
  // copied.
  EXPECT_EQ(again.node(), s.node());
  EXPECT_EQ(elems(again)[0], std::make_pair(1, 0));
  // inside a collision: a new node, the new element in the old one's place
  Set inColl = HS::insert(key(3, 9, 7), s);
  EXPECT_NE(inColl.node(), s.node());
  EXPECT_EQ(shapeOf(inColl), shapeOf(s));
  // Child 2 is the collision under bit 9, and record 0 is element 3, which was inserted first. Tag
  // 7 there shows the replacement kept its position.
  EXPECT_EQ(inColl.asMap.children()[2].records()[0].key.tag, 7);
  // deleting an absent element: the set itself
  EXPECT_EQ(HS::delete_(key(5), s).node(), s.node());
  // Element 5 with hash 9 gets as far as the collision and matches neither entry, whereas plain
  // element 5 already stops at the root because bit 5 is not set.
  EXPECT_EQ(HS::delete_(key(5, 9), s).node(), s.node());
  EXPECT_EQ(HS::size(HS::delete_(key(3, 9), s)), 3);
  // conversions cost nothing
  EXPECT_EQ(HS::fromMap(HS::toMap(s)).node(), s.node());
  // Hash 33 has low five bits 1, so the two keys sit under bits 1 and 2 of the root. The values 5
  // and 6 play no part in the drawn shape.
  H::HashMap<HK, std::int64_t> m = H::insert(key(2), std::int64_t(5), H::insert(key(33), std::int64_t(6), Map()));
  Set keys = HS::keysSet(m);
  EXPECT_EQ(shapeOf(keys), shape(m));
  EXPECT_TRUE(HS::member(key(33), keys));
  // 34 has the same low five bits as 2, so the search ends at the leaf of 2 and must notice the
  // different hash.
  EXPECT_FALSE(HS::member(key(34), keys));
}

TEST(SetOps, EmptyResults) {
  // The cases reach emptiness by different routes: no input at all, a leaf and a collision both
  // filtered away, a function that would produce an element if it were ever called, and two
  // operands built in opposite orders.
  const std::vector<std::pair<const char*, Set>> cases = {
      {"fromList of nothing", HS::fromList<HK>(std::vector<HK>{})},
      {"unions of nothing", HS::unions(std::vector<Set>{})},
      {"filter rejecting all", HS::filter([](const HK&) { return false; }, build({key(1), key(2, 2), key(3, 2)}))},
      {"map of the empty set", HS::map([](const HK&) { return key(1); }, Set())},
      {"difference with itself", HS::difference(build({key(1), key(2)}), build({key(2), key(1)}))},
  };
  for (const auto& [name, s] : cases) {
    EXPECT_TRUE(HS::null(s)) << name;
    EXPECT_EQ(HS::size(s), 0) << name;
    // An emptied set must have the very node of a default-built one. A branch or collision with
    // nothing in it would pass a count of elements but fail here.
    EXPECT_EQ(s.node(), Set().node()) << name;
  }
}

TEST(SetOps, DuplicatesInFromListAndMap) {
  // alone in a leaf the first occurrence stays; in a collision the last
  Set leaf = HS::fromList<HK>({key(1, 1, 1), key(1, 1, 2)});
  // The second insertion finds an equal element alone in its leaf and returns the set unchanged,
  // so tag 1 survives.
  EXPECT_EQ(elems(leaf), (std::vector<std::pair<int, int>>{{1, 1}}));
  Set coll = HS::fromList<HK>({key(1, 9, 1), key(2, 9, 1), key(1, 9, 2)});
  // Elements 1 and 2 form a collision on hash 9, then the third item replaces element 1 where it
  // stands. That gives tag 2 in first position, with element 2 untouched behind it.
  EXPECT_EQ(elems(coll), (std::vector<std::pair<int, int>>{{1, 2}, {2, 1}}));
  // a constant function: one element, the image of the first element met
  int n = 0;
  // The counter gives the images of 1, 2 and 3 the tags 1, 2 and 3. All are equal and alone in one
  // leaf, so the first image stays.
  Set one = HS::map([&n](const HK&) { return key(5, 5, ++n); }, build({key(1), key(2), key(3)}));
  EXPECT_EQ(elems(one), (std::vector<std::pair<int, int>>{{5, 1}}));
}

TEST(SetOps, BuildingInPlaceGivesThePersistentResult) {
  // fromList and map write their own trie in place; the result must be the
  // one insertion after insertion gives, tags (which element object) included
  std::mt19937_64 rng(4242);
  // The generator has a fixed seed, so each run repeats the same 40 inputs. The size runs from 0
  // to 299, which lets the empty list occur too.
  for (int round = 0; round < 40; ++round) {
    std::vector<HK> xs;
    int n = static_cast<int>(rng() % 300);
    for (int i = 0; i < n; ++i) {
      int id = static_cast<int>(rng() % 120);
      // Ids divisible by 7 share one hash, which puts up to 18 distinct elements in a single
      // collision. The others get distinct hashes, since multiplying by an odd number modulo 2^64
      // is one to one. The tag is the position in the input, so each duplicate can be told from
      // the others.
      xs.push_back(key(id, id % 7 == 0 ? 0x8421 : id * 0x9e3779b97f4a7c15ULL, i));
    }
    Set persistent;
    for (const HK& x : xs) persistent = HS::insert(x, persistent);
    Set built = HS::fromList<HK>(xs);
    // This comparison covers order and surviving objects. The shape is compared separately because
    // different tries could list the same elements in the same order.
    ASSERT_EQ(elems(built), elems(persistent)) << round;
    ASSERT_EQ(shapeOf(built), shapeOf(persistent));
    // The helper's fatal assertions only return from the helper itself, so this wrapper is needed
    // to stop the test when a trie rule is broken.
    ASSERT_NO_FATAL_FAILURE(checkTrie(H::map([](const Unit&) { return std::int64_t(0); }, built.asMap)));
    // Halving the id makes pairs such as 6 and 7 both become 3. The hash is computed from the new
    // id, so equal images have equal hashes, and the kept tag shows which source element won.
    auto f = [](const HK& k) { return key(k.id / 2, (k.id / 2) * 0x9e3779b97f4a7c15ULL, k.tag); };
    Set mappedPersistent;
    // The reference must insert the images in the source's map order, not in the order of `xs`,
    // because the first of two equal images stays.
    for (const HK& x : HS::toList(persistent)) mappedPersistent = HS::insert(f(x), mappedPersistent);
    ASSERT_EQ(elems(HS::map(f, persistent)), elems(mappedPersistent));
  }
}

TEST(SetOps, CombiningAndSubsets) {
  // equal elements: the left set's, except a right leaf replacing its equal in a left collision
  Set l = build({key(1, 1, 1), key(2, 9, 1), key(3, 9, 1)});
  Set r = build({key(1, 1, 2), key(2, 9, 2), key(4)});
  // Map order follows bits 1, 4 and 9. Element 2 takes the right side's tag but keeps its place
  // ahead of element 3 in the collision.
  EXPECT_EQ(elems(HS::union_(l, r)), (std::vector<std::pair<int, int>>{{1, 1}, {4, 0}, {2, 2}, {3, 1}}));
  EXPECT_EQ(elems(HS::intersection(l, r)), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}))
      << "a right leaf against a left collision keeps the right element";
  // Taking element 2 out of the left collision leaves element 3 alone, still the left side's
  // object.
  EXPECT_EQ(elems(HS::difference(l, r)), (std::vector<std::pair<int, int>>{{3, 1}}));
  EXPECT_EQ(HS::size(HS::unions(std::vector<Set>{l, r, build({key(5)})})), 5);
  struct Case {
    Set a, b;
    bool sub;
  };
  // The cases pair an empty set, a leaf, a collision and a branch with one another. Element 3 with
  // hash 9 meets `r`'s leaf for element 2, so equal hashes alone must not count as membership.
  // Tags differ in several cases and have no effect.
  const std::vector<Case> cases = {
      {Set(), Set(), true},       {Set(), r, true},          {r, Set(), false},
      {build({key(1)}), r, true}, {build({key(3, 9)}), r, false}, {build({key(2, 9), key(1)}), l, true},
      {l, build({key(1), key(2, 9), key(3, 9), key(8)}), true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(HS::isSubsetOf(cases[i].a, cases[i].b), cases[i].sub) << i;
}

TEST(SetOps, FilterShapes) {
  // All three elements have hash 9, so the collision is the root itself, with no branch above it.
  Set coll = build({key(1, 9), key(2, 9), key(3, 9)});
  auto keep = [](std::vector<int> ids) {
    // The list is captured by copy because the returned predicate outlives the parameter of
    // `keep`.
    return [ids](const HK& k) { return std::find(ids.begin(), ids.end(), k.id) != ids.end(); };
  };
  // A collision needs at least two entries, so a single survivor must come back as a leaf,
  // carrying the hash the collision held.
  EXPECT_EQ(HS::filter(keep({2}), coll).asMap.kind(), H::Kind::Leaf);
  EXPECT_EQ(HS::filter(keep({2}), coll).asMap.hash(), 9u);
  // Survivors stay in stored order. The order in which the ids are given to `keep` does not
  // matter.
  EXPECT_EQ(shapeOf(HS::filter(keep({3, 1}), coll)), "C(1,3)");
  Set all = HS::filter(keep({1, 2, 3}), coll);
  // Unlike insertion or deletion without effect, filtering a collision builds a new node even when
  // nothing is rejected. Code must not use node identity to detect that.
  EXPECT_NE(all.node(), coll.node());
  EXPECT_EQ(shapeOf(all), "C(1,2,3)");
  // a Full node losing one child; a branch down to one leaf gives the leaf
  std::vector<HK> ks;
  // Hashes 0 to 31 each take a different root position, which fills all 32 slots.
  for (int i = 0; i < 32; ++i) ks.push_back(key(i));
  Set full = HS::fromList<HK>(ks);
  ASSERT_EQ(full.asMap.kind(), H::Kind::Full);
  Set lost = HS::filter([](const HK& k) { return k.id != 7; }, full);
  EXPECT_EQ(lost.asMap.kind(), H::Kind::BitmapIndexed);
  // Only bit 7 is cleared, so the bitmap is 0xFFFFFF7F and the remaining 31 children are stored
  // compactly.
  EXPECT_EQ(lost.asMap.bitmap(), 0xFFFFFFFFu & ~(1u << 7));
  // 1 and 33 share root position 1 and separate one level down, at positions 0 and 1. Keeping only
  // 33 first reduces the inner branch to a leaf, and then the root, left with one child, gives way
  // to it as well.
  Set src = build({key(1), key(33), key(2)});
  Set one = HS::filter(keep({33}), src);
  EXPECT_EQ(shapeOf(one), "L33");
  EXPECT_EQ(one.node(), src.asMap.children()[0].children()[1].node()) << "the leaf itself, two levels up";
  // a kept leaf is kept as it is (an inline leaf is copied bit for bit)
  Set two = build({key(1), key(2, 2, 7)});
  Set both = HS::filter(keep({1, 2}), two);
  EXPECT_EQ(both.asMap.children()[1].leaf().key.tag, 7);
  EXPECT_EQ(both.asMap.children()[0].leaf(), two.asMap.children()[0].leaf());
  std::vector<int> order;
  // The predicate records each call, so this pins both the order and the count: 1 and 33 under bit
  // 1, then the collision in insertion order, each element once.
  HS::filter([&order](const HK& k) {
    order.push_back(k.id);
    return true;
  }, build({key(3, 9), key(1), key(2, 9), key(33)}));
  EXPECT_EQ(order, (std::vector<int>{1, 33, 3, 2}));
}

TEST(SetOps, Folds) {
  // The order expected below comes from the trie: 1 and 33 under bit 1, then 2, then the collision
  // on hash 9 in insertion order, with 4 ahead of 3.
  Set s = build({key(1), key(33), key(2), key(4, 9), key(3, 9)});
  auto ids = [](std::vector<int> acc, const HK& k) {
    acc.push_back(k.id);
    return acc;
  };
  const std::vector<int> order = {1, 33, 2, 4, 3};
  EXPECT_EQ(HS::foldl_(ids, std::vector<int>{}, s), order);
  EXPECT_EQ(HS::foldl(ids, std::vector<int>{}, s), order);
  // Inserting at the front undoes the right-to-left combination, so a right fold with this
  // function also yields map order.
  auto cons = [](const HK& k, std::vector<int> acc) {
    acc.insert(acc.begin(), k.id);
    return acc;
  };
  EXPECT_EQ(HS::foldr(cons, std::vector<int>{}, s), order);
  std::vector<int> visits;
  // The visits run backwards, from the last record of the collision to element 1, because this
  // fold computes the accumulator before each call.
  HS::foldr_([&visits](const HK& k, int acc) {
    visits.push_back(k.id);
    return acc;
  }, 0, s);
  EXPECT_EQ(visits, (std::vector<int>{3, 4, 2, 33, 1}));
  // a deferred right fold stops at the first true
  std::vector<HK> many;
  for (int i = 0; i < 100000; ++i) many.push_back(key(i, static_cast<std::uint64_t>(i) * 0x9e3779b97f4a7c15ULL));
  Set big = HS::fromList<HK>(many);
  int calls = 0;
  // The accumulator parameter is lazy and is never forced here. The rest of the 100000 elements is
  // reached only through it, so one call is enough.
  bool found = HS::foldr([&calls](const HK&, const platform::Lazy<bool>&) {
    ++calls;
    return true;
  }, false, big);
  EXPECT_TRUE(found);
  EXPECT_EQ(calls, 1);
  // a deferred left fold whose function ignores the accumulator: only the last element is visited
  int steps = 0;
  // A left fold's outermost call belongs to the last element, 3. The calls for earlier elements
  // wait behind the lazy accumulator, which this function does not force.
  int last = HS::foldl([&steps](const platform::Lazy<int>&, const HK& k) {
    ++steps;
    return k.id;
  }, 0, s);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(steps, 1);
}

// ---- instances -------------------------------------------------------------------------------------------

TEST(SetInstances, TextForms) {
  EXPECT_EQ(platform::show(IS()), "fromList []");
  std::string out;
  platform::showsPrec(out, 11, IS());
  // Showing at precedence 11, that of a function argument, puts parentheses around the application
  // even when the list is empty.
  EXPECT_EQ(out, "(fromList [])");
  // Elements print in trie order, not numerically: 33 shares root position 1 with 1 and so comes
  // before 2.
  EXPECT_EQ(platform::show(HS::fromList<std::int64_t>({2, 1, 33})), "fromList [1,33,2]");
  EXPECT_EQ(platform::show(HS::fromList<char32_t>({U'b', U'a'})), "fromList \"ab\"");
  EXPECT_EQ(platform::show(std::vector<IS>{HS::fromList<std::int64_t>({1}), IS()}), "[fromList [1],fromList []]");
  std::string lifted;
  // The supplied function receives the whole element list at once, here two elements, while the
  // prefix and the parentheses come from the set's own code.
  HS::liftShowsPrec([](std::string& o, const std::vector<std::int64_t>& xs) { o += "<" + std::to_string(xs.size()) + ">"; },
                    lifted, 11, HS::fromList<std::int64_t>({1, 2}));
  EXPECT_EQ(lifted, "(fromList <2>)");

  struct Case {
    const char* text;
    int prec;
    std::int64_t size;  // -1: no parse
  };
  // An application binds at 10, so it parses at precedence 10 but needs its own parentheses at 11.
  // Extra spaces and nested parentheses are accepted, the keyword's spelling is exact, and
  // duplicates collapse, so [1,1] has size 1.
  const std::vector<Case> cases = {
      {"fromList [1,2,3]", 0, 3},     {"fromList [3,1,2]", 0, 3},      {"  fromList  [ 1 , 2 , 3 ]  ", 0, 3},
      {"(fromList [1,2,3])", 0, 3},   {"((fromList [1,2,3]))", 0, 3},  {"fromList [1,1]", 0, 1},
      {"fromList [1,2,3]", 11, -1},   {"(fromList [1,2,3])", 11, 3},   {"fromlist [1]", 0, -1},
      {"fromList", 0, -1},            {"fromList []", 10, 0},
  };
  for (const Case& c : cases) {
    const std::u32string text(c.text, c.text + std::strlen(c.text));
    auto parses = platform::readsPrec<IS>(c.prec, std::u32string_view(text));
    std::vector<IS> whole;
    // A parse counts only if nothing but spaces is left over, since readsPrec may also return
    // parses that stop early.
    for (auto& [s, rest] : parses)
      if (rest.find_first_not_of(U' ') == std::u32string_view::npos) whole.push_back(s);
    if (c.size < 0) {
      EXPECT_TRUE(whole.empty()) << c.text;
    } else {
      // Requiring exactly one whole parse also catches an ambiguous reader that returns the same
      // set twice.
      ASSERT_EQ(whole.size(), 1u) << c.text;
      EXPECT_EQ(HS::size(whole[0]), c.size) << c.text;
    }
  }
  IS s = HS::fromList<std::int64_t>({5, 70, 3});
  EXPECT_TRUE(platform::read<IS>(platform::show(s)) == s);
  EXPECT_TRUE(platform::read<HS::HashSet<char32_t>>("fromList \"ba\"") == HS::fromList<char32_t>({U'a', U'b'}));
}

TEST(SetInstances, EqualityOrderingHashing) {
  // the same elements built in other orders, collisions included
  Set a = build({key(1), key(2, 9), key(3, 9), key(4, 9), key(33)});
  Set b = build({key(4, 9), key(33), key(3, 9), key(1), key(2, 9)});
  // The two collisions hold 2, 3, 4 and 4, 3, 2, so the listings differ. The checks that follow
  // must therefore treat a collision as unordered.
  EXPECT_NE(elems(a), elems(b));
  EXPECT_TRUE(a == b);
  auto cmpKey = [](const HK& x, const HK& y) { return platform::compare(x.id, y.id); };
  EXPECT_EQ(HS::liftCompare(cmpKey, a, b), platform::Ordering::EQ);
  EXPECT_EQ(platform::hash(a), platform::hash(b));
  EXPECT_EQ(platform::hash(a), platform::hashWithSalt(platform::defaultSalt, a));
  // Here the collision has two elements instead of three, so the comparison must also take its
  // size into account.
  EXPECT_FALSE(a == build({key(1), key(2, 9), key(3, 9), key(33)}));
  // by hash word first: {2} before {1, ...} is false, {1} before {2}
  IS one = HS::fromList<std::int64_t>({1}), two = HS::fromList<std::int64_t>({2}), both = HS::fromList<std::int64_t>({1, 2});
  EXPECT_EQ(HS::compare(one, two), platform::Ordering::LT);
  // The first elements agree and {1} then runs out, so it sorts before {1, 2}. In the next check 2
  // against 1 decides at once, whatever the sizes.
  EXPECT_EQ(HS::compare(one, both), platform::Ordering::LT);
  EXPECT_TRUE(two > both);
  IS oneAgain = HS::fromList<std::int64_t>({1});
  // For equal operands maxOf returns its second argument and minOf its first.
  EXPECT_EQ(platform::maxOf(one, oneAgain).node(), oneAgain.node());
  EXPECT_EQ(platform::minOf(one, oneAgain).node(), one.node());
  // The operands have different element types. This works because key(1) and key(2) hash to 1 and
  // 2 just as the integers do, so both tries have the same layout.
  EXPECT_TRUE(HS::liftEq([](const HK& x, std::int64_t y) { return x.id == y; }, build({key(1), key(2)}), both));
  EXPECT_FALSE(HS::liftEq([](const HK& x, std::int64_t y) { return x.id == y; }, build({key(1)}), both));
  auto byId = [](std::int64_t salt, const HK& k) { return platform::hashWithSalt(salt, std::int64_t(k.id)); };
  EXPECT_EQ(HS::liftHashWithSalt(byId, 7, a), HS::liftHashWithSalt(byId, 7, b));
  EXPECT_NE(HS::liftHashWithSalt(byId, 7, a), HS::liftHashWithSalt(byId, 8, a));
  HS::rnf(a);
  int forced = 0;
  // Each of the five elements is forced once, the three inside the collision included.
  HS::liftRnf([&forced](const HK&) { ++forced; }, a);
  EXPECT_EQ(forced, 5);
}

// Elements told apart by id but ranked by rank alone.
struct Ranked {
  // Equality looks at the id and ordering at the rank, so two different elements can tie. That
  // makes it visible which of them maximum and minimum choose.
  int id, rank;
  friend bool operator==(const Ranked& x, const Ranked& y) { return x.id == y.id; }
  friend bool operator>=(const Ranked& x, const Ranked& y) { return x.rank >= y.rank; }
  friend bool operator<=(const Ranked& x, const Ranked& y) { return x.rank <= y.rank; }
};

}  // namespace

// The anonymous namespace is closed around this because a specialization must be declared in a
// namespace enclosing the template. It hashes the id alone, in line with equality, so equal
// elements have equal hashes.
template <>
struct platform::Hashable<Ranked> : platform::HashableDefaults<Ranked> {
  static std::int64_t hashWithSalt(std::int64_t s, const Ranked& r) { return platform::mix(s, r.id); }
  static std::int64_t hash(const Ranked& r) { return r.id; }
};

namespace {

TEST(SetInstances, FoldableSemigroupMonoidAndLists) {
  // Map order is 1, 2, 3, 4. Ids 3 and 1 tie at rank 5, and 1 wins although 3 comes first in the
  // input.
  HS::HashSet<Ranked> rs = HS::fromList<Ranked>({{3, 5}, {1, 5}, {2, 1}, {4, 0}});
  EXPECT_EQ(platform::maximum(rs).id, 1) << "the first of equal maxima in map order";
  EXPECT_EQ(platform::minimum(rs).id, 4);
  HS::HashSet<Ranked> ties = HS::fromList<Ranked>({{2, 0}, {1, 0}});
  EXPECT_EQ(platform::minimum(ties).id, 1);
  IS s = HS::fromList<std::int64_t>({1, 2, 3, 40});
  EXPECT_EQ(platform::sum(s), 46);
  EXPECT_EQ(platform::product(s), 240);
  EXPECT_EQ(platform::length(s), 4);
  EXPECT_TRUE(platform::elem(std::int64_t(40), s));
  EXPECT_FALSE(platform::elem(std::int64_t(41), s));
  EXPECT_EQ(platform::toList(s), (std::vector<std::int64_t>{1, 2, 3, 40}));
  EXPECT_EQ(platform::foldMap([](std::int64_t x) { return std::vector<std::int64_t>{x}; }, s), platform::toList(s));
  int calls = 0;
  // Subtraction is not associative, so the result reveals the grouping. The count shows that a
  // single element is returned without a call.
  auto f = [&calls](std::int64_t a, std::int64_t b) {
    ++calls;
    return a - b;
  };
  IS single = HS::fromList<std::int64_t>({9});
  EXPECT_EQ(platform::foldr1(f, single), 9);
  EXPECT_EQ(platform::foldl1(f, single), 9);
  EXPECT_EQ(calls, 0);
  // The left grouping is ((1 - 2) - 3) - 40 = -44.
  EXPECT_EQ(platform::foldl1(f, s), 1 - 2 - 3 - 40);
  const std::vector<std::pair<std::string, std::function<void()>>> empties = {
      {"foldr1: empty structure", [&] { platform::foldr1(f, IS()); }},
      {"foldl1: empty structure", [&] { platform::foldl1(f, IS()); }},
      {"maximum: empty structure", [] { platform::maximum(IS()); }},
      {"minimum: empty structure", [] { platform::minimum(IS()); }},
  };
  for (const auto& [text, run] : empties) {
    try {
      run();
      ADD_FAILURE() << text;
    } catch (const platform::Error& e) {
      // `text` is a std::string, so this compares characters and not pointers. Each message names
      // the operation that raised it.
      EXPECT_EQ(e.what(), text);
    }
  }

  using SG = platform::Semigroup<IS>;
  // Union with itself adds nothing, so a positive repeat count can return the set's own node.
  EXPECT_EQ(SG::stimes(5, s).node(), s.node());
  EXPECT_TRUE(HS::null(SG::stimes(0, s)));
  try {
    SG::stimes(-1, s);
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_STREQ(e.what(), platform::kStimesNegative);
  }
  EXPECT_EQ(SG::sconcat(platform::NonEmpty<IS>{s, {}}).node(), s.node());
  // {9}, {1, 2, 3, 40} and {7} are disjoint, giving 1 + 4 + 1 = 6 elements.
  EXPECT_EQ(HS::size(SG::sconcat(platform::NonEmpty<IS>{single, {s, HS::fromList<std::int64_t>({7})}})), 6);
  EXPECT_TRUE(HS::null(platform::Monoid<IS>::mempty()));
  EXPECT_EQ(HS::size(platform::Monoid<IS>::mconcat(std::vector<IS>{s, single})), 5);
  // The length passed in does not limit the result: with 0 given, both elements are still stored.
  EXPECT_EQ(HS::size(platform::IsList<IS>::fromListN(0, {1, 2})), 2);
  EXPECT_EQ(platform::IsList<IS>::toList(s), platform::toList(s));
}

// ---- reflection and lifting ---------------------------------------------------------------------------------

TEST(SetData, DescriptorsAndMaps) {
  const PD::Data& d = PD::dataOf<IS>();
  PD::Constr c = PD::toConstr(IS());
  EXPECT_EQ(PD::constrName(c), U"fromList");
  EXPECT_EQ(PD::constrIndex(c), 1);
  EXPECT_EQ(PD::constrFixity(c), PD::Fixity::Prefix);
  EXPECT_TRUE(PD::constrFields(c).empty());
  EXPECT_EQ(PD::dataTypeName(PD::dataTypeOf(IS())), U"Data.HashSet.Internal.HashSet");
  EXPECT_EQ(PD::dataTypeConstrs(HS::hashSetDataType()).size(), 1u);
  EXPECT_EQ(PD::showTypeRep(PD::typeRepOf<IS>()), "HashSet Int");

  // gmapQ over the empty set: the query of the empty list
  auto count = [](const PD::Data&, const std::any& x) {
    return std::any(std::any_cast<const std::vector<std::int64_t>&>(x).size());
  };
  // The dictionary's functions take the dictionary itself as first argument. A set presents one
  // child, its element list, so the query returns one answer even when that list is empty.
  std::vector<std::any> q = d.gmapQ(d, count, std::any(IS()));
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(std::any_cast<std::size_t>(q[0]), 0u);
  IS s = HS::fromList<std::int64_t>({4, 1, 36});
  EXPECT_TRUE(PD::gmapT<IS>([](const PD::Data&, const std::any& x) { return x; }, s) == s);
  IS halved = PD::gmapT<IS>(
      [](const PD::Data&, const std::any& x) {
        auto xs = std::any_cast<std::vector<std::int64_t>>(x);
        // The elements 1, 4 and 36 become 1, 0 and 0. The set is rebuilt from the changed list,
        // which removes the duplicate.
        for (auto& e : xs) e = e % 2;
        return std::any(xs);
      },
      s);
  EXPECT_EQ(platform::toList(halved), (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(std::any_cast<std::size_t>(d.gmapQi(d, 0, count, std::any(s))), 3u);
  // Index 0, the element list, is the only child, so index 1 raises.
  EXPECT_THROW(d.gmapQi(d, 1, count, std::any(s)), platform::Error);
}

TEST(SetData, GunfoldAndCast) {
  const PD::Data& d = PD::dataOf<IS>();
  // Supplies the constructor's one argument, a list with a duplicate, so a successful unfold must
  // give {3, 4}.
  auto k = [](const PD::Data&, const std::any& p) {
    return std::any(std::any_cast<const PD::Partial&>(p).apply(std::any(std::vector<std::int64_t>{3, 3, 4})));
  };
  auto z = [](const PD::Partial& p) { return std::any(p); };
  // Two layers are unwrapped: gunfold's answer holds a Partial, and once `k` has applied its
  // argument, value() holds the finished set.
  auto run = [&](const PD::Constr& c) { return std::any_cast<IS>(std::any_cast<PD::Partial>(d.gunfold(d, k, z, c)).value()); };
  EXPECT_TRUE(run(HS::fromListConstr()) == HS::fromList<std::int64_t>({3, 4}));
  PD::DataType other = PD::mkDataType("T.Other", {PD::ConstrSpec{"A"}, PD::ConstrSpec{"B"}});
  // The constructor belongs to another type yet is accepted, because the unfold goes by the
  // constructor's index, 1, and not by its type or name.
  EXPECT_TRUE(run(PD::indexConstr(other, 1)) == HS::fromList<std::int64_t>({3, 4}));
  try {
    run(PD::indexConstr(other, 2));
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_STREQ(e.what(), "gunfold");
    // The call site is dereferenced just below, so an absent one has to end the test here.
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(*e.callSite(), (platform::CallSite{"error", H::packageId(), "Data.HashSet.Internal", "./Data/HashSet/Internal",
                                                 234, 14, 234, 19}));
  }
  // A constructor of a primitive integer type does not name the set's constructor by index, and
  // the unfold raises an error.
  EXPECT_THROW(run(PD::mkIntegralConstr(PD::mkPrimType("Prim", PD::DataRep::IntRep), platform::Integer(1))), platform::Error);

  PD::Cast1 name = [](const PD::Data& e) { return std::any(PD::showTypeRep(e.typeRep(e))); };
  // The cast succeeds only for the bare HashSet constructor and hands `name` the element type's
  // dictionary. Another type's constructor, or the complete type HashSet Int, gives nothing, as
  // does the two-parameter cast.
  auto c1 = d.dataCast1(d, HS::hashSetTyConRep(), name);
  ASSERT_TRUE(c1.has_value());
  EXPECT_EQ(std::any_cast<std::string>(*c1), "Int");
  EXPECT_FALSE(d.dataCast1(d, H::hashMapTyConRep(), name));
  EXPECT_FALSE(d.dataCast1(d, PD::typeRepOf<IS>(), name));
  EXPECT_FALSE(d.dataCast2(d, HS::hashSetTyConRep(), name));
}

TEST(SetLift, TheConstructorOverTheLiftedMap) {
  // The expected text is put together from the map's own lifted form, so the test depends only on
  // the constructor around it. The typed lift must give the same expression once its type is
  // dropped.
  for (const IS& s : {IS(), HS::fromList<std::int64_t>({1, 33, 2})}) {
    std::string set = platform::show(S::runQIO(S::lift(s)));
    std::string map = platform::show(S::runQIO(S::lift(s.asMap)));
    EXPECT_EQ(set, "AppE (ConE Data.HashSet.Internal.HashSet) (" + map + ")");
    EXPECT_EQ(platform::show(S::runQIO(S::unTypeCode(S::liftTyped(s)))), set);
  }
}

}  // namespace
