/*
 * Checks that index-aware maps, folds and traversals agree with one another on hash maps,
 * one-element wrappers and vectors. The hash-map tests build their input with randomMap or by
 * hand, take a fold's key order as the reference, and pass rebuilt maps to expectSameShape for a
 * node-by-node comparison. Keys carry their own hash, so a test decides which entries collide, and
 * fixed seeds repeat the same random sequence on every run.
 */
#include <gtest/gtest.h>

#include <Data/Functor/WithIndex/Instances.hpp>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace instances_test {

// Equality looks at id alone while h is whatever hash the test wants, so {7, 0} and {7, 1} hash
// alike yet stay distinct keys.
struct Key {
  std::uint64_t h;
  int id;
  friend bool operator==(const Key &a, const Key &b) { return a.id == b.id; }
};

}  // namespace instances_test

// Must precede the first use of a map over Key, since a specialization may not follow an implicit
// instantiation; hence the namespace is closed and reopened around it.
template <>
struct platform::Hashable<instances_test::Key> {
  static std::int64_t hashWithSalt(std::int64_t s, const instances_test::Key &k) {
    return platform::mix(s, static_cast<std::int64_t>(k.h));
  }
  static std::int64_t hash(const instances_test::Key &k) { return static_cast<std::int64_t>(k.h); }
};

namespace instances_test {

namespace H = Data::HashMap::Internal;
using Map = H::HashMap<Key, std::int64_t>;
using platform::Unit;
using Ids = std::vector<int>;

/// Every node of a and b alike: kinds, bitmaps, hashes, keys, positions,
/// values.
void expectSameShape(const Map &a, const Map &b) {
  // A fatal check returns from this call only, so after a mismatch the sibling subtrees are still
  // compared.
  ASSERT_EQ(a.kind(), b.kind());
  switch (a.kind()) {
    case H::Kind::Empty:
      return;
    case H::Kind::Leaf:
      EXPECT_EQ(a.hash(), b.hash());
      EXPECT_EQ(a.leaf().key.id, b.leaf().key.id);
      EXPECT_EQ(a.leaf().value, b.leaf().value);
      return;
    case H::Kind::Collision:
      EXPECT_EQ(a.hash(), b.hash());
      // Sizes must match before the loop indexes both sides. Records are compared by position, so
      // a reordered collision node fails too.
      ASSERT_EQ(a.records().size(), b.records().size());
      for (std::size_t i = 0; i < a.records().size(); ++i) {
        EXPECT_EQ(a.records()[i].key.id, b.records()[i].key.id);
        EXPECT_EQ(a.records()[i].value, b.records()[i].value);
      }
      return;
    default:
      EXPECT_EQ(a.bitmap(), b.bitmap());
      ASSERT_EQ(a.children().size(), b.children().size());
      for (std::size_t i = 0; i < a.children().size(); ++i) expectSameShape(a.children()[i], b.children()[i]);
  }
}

// n counts insertions, not entries, because ids repeat within 0 to 399. Taking rng by reference
// lets successive calls continue one sequence.
Map randomMap(std::mt19937 &rng, int n) {
  Map m;
  for (int i = 0; i < n; ++i) {
    int id = int(rng() % 400);
    // few distinct hashes: many collision nodes, some deep branches
    std::uint64_t h = (rng() % 3 == 0) ? std::uint64_t(id % 13) : std::uint64_t(rng());
    // The value depends on id alone, so later checks can predict it from the key.
    m = H::insert(Key{h, id}, std::int64_t(id) * 10, m);
  }
  return m;
}

TEST(HashMapWithIndex, FoldsShareOneOrderAndTraversalRebuildsExactly) {
  std::mt19937 rng(3);
  for (int round = 0; round < 25; ++round) {
    Map m = randomMap(rng, int(rng() % 300));
    SCOPED_TRACE(round);
    // A right fold reaches the last entry first, so inserting at the front restores map order;
    // append does the same for left folds.
    auto prepend = [](const Key &k, std::int64_t, Ids r) {
      r.insert(r.begin(), k.id);
      return r;
    };
    auto append = [](const Key &k, Ids r, std::int64_t) {
      r.push_back(k.id);
      return r;
    };
    Ids byMap = platform::ifoldMap([](const Key &k, std::int64_t) { return Ids{k.id}; }, m);
    Ids byR = platform::ifoldr(prepend, Ids{}, m);
    Ids byL = platform::ifoldl(append, Ids{}, m);
    Ids byR_ = platform::ifoldr_(prepend, Ids{}, m);
    Ids byL_ = platform::ifoldl_(append, Ids{}, m);
    Ids byHollin = H::foldrWithKey(prepend, Ids{}, m);
    EXPECT_EQ(byMap, byHollin);
    EXPECT_EQ(byR, byHollin);
    EXPECT_EQ(byL, byHollin);
    EXPECT_EQ(byR_, byHollin);
    EXPECT_EQ(byL_, byHollin);

    auto same = platform::itraverse([](const Key &, std::int64_t v) { return std::optional<std::int64_t>(v); }, m);
    ASSERT_TRUE(same.has_value());
    expectSameShape(*same, m);
    // The callback fails on every entry, so a result can exist only if it was never called, as
    // with an empty map.
    auto none = platform::itraverse([](const Key &, std::int64_t) { return std::optional<std::int64_t>(); }, m);
    EXPECT_EQ(none.has_value(), m.kind() == H::Kind::Empty);

    auto paired = platform::imap([](const Key &k, std::int64_t v) { return std::int64_t(k.id) + v; }, m);
    // Id 7 holds 70, imap adds the key's 7, and 77 is 7 * 11.
    Ids ids = platform::ifoldr(
        [](const Key &k, std::int64_t v, Ids r) {
          EXPECT_EQ(v, std::int64_t(k.id) * 11);
          r.insert(r.begin(), k.id);
          return r;
        },
        Ids{}, paired);
    EXPECT_EQ(ids, byHollin);
  }
}

TEST(HashMapWithIndex, TraversalEffectsInMapOrder) {
  std::mt19937 rng(5);
  Map m = randomMap(rng, 200);
  using Log = std::vector<int>;
  // Each step's log is joined to the previous ones, so logged.first records the order in which
  // effects ran.
  auto logged = platform::itraverse(
      [](const Key &k, std::int64_t v) { return std::pair<Log, std::int64_t>(Log{k.id}, v + 1); }, m);
  Ids order = platform::ifoldMap([](const Key &k, std::int64_t) { return Ids{k.id}; }, m);
  EXPECT_EQ(logged.first, order);
  EXPECT_EQ(platform::itraverse([](const Key &, std::int64_t v) { return std::optional<std::int64_t>(v); }, Map())
                .has_value(),
            true);
}

TEST(HashMapWithIndex, ManyCollidingKeysInLinearTime) {
  // One collision node of 20,000 entries beside ordinary leaves: the
  // traversal and a list-valued ifoldMap once copied the results so far for
  // every entry (minutes here); the order and the entries stay as they were.
  const int n = 20000;
  std::vector<H::Array::Elem<H::L<Key, std::int64_t>>> entries;
  for (int i = 0; i < n; ++i) entries.emplace_back(H::L<Key, std::int64_t>{Key{7, i}, std::int64_t(i)});
  // The node is built directly, so the hash given here must equal the h of its keys, 7.
  Map m = Map::Collision(7, H::Array::fromList<H::L<Key, std::int64_t>>(std::int64_t(n), std::move(entries)));
  for (int i = 0; i < 50; ++i) m = H::insert(Key{std::uint64_t(1000 + i) * 2654435761u, n + i}, std::int64_t(n + i), m);
  // Appending avoids shifting the whole list for each entry, but in a right fold it yields reverse
  // order, hence the std::reverse below.
  Ids order = H::foldrWithKey(
      [](const Key &k, std::int64_t, Ids r) {
        r.push_back(k.id);
        return r;
      },
      Ids{}, m);
  std::reverse(order.begin(), order.end());
  EXPECT_EQ(platform::ifoldMap([](const Key &k, std::int64_t) { return Ids{k.id}; }, m), order);
  auto same = platform::itraverse([](const Key &, std::int64_t v) { return std::optional<std::int64_t>(v); }, m);
  ASSERT_TRUE(same.has_value());
  expectSameShape(*same, m);
  // A single failing entry inside the collision node must discard the whole result.
  EXPECT_FALSE(platform::itraverse(
                   [](const Key &k, std::int64_t v) {
                     return k.id == 9000 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(v);
                   },
                   m)
                   .has_value());
}

TEST(OneFieldWithIndex, TaggedAndSolo) {
  platform::Tagged<char, int> t{1};
  EXPECT_EQ(platform::imap([](Unit, int x) { return x + 1; }, t).unTagged, 2);
  // Accumulator and element are both int, so swapped arguments would still compile; start 0
  // against element 5 tells them apart.
  EXPECT_EQ(platform::ifoldl_([](Unit, int, int a) { return a; }, 0, platform::Tagged<char, int>{5}), 5);
  EXPECT_EQ(platform::ifoldr([](Unit, int a, int) { return a; }, 0, platform::Solo<int>{7}), 7);
  EXPECT_EQ(platform::ifoldMap([](Unit, int a) { return std::vector<int>{a}; }, platform::Solo<int>{7}),
            std::vector<int>{7});
  auto tr = platform::itraverse([](Unit, int a) { return std::optional<int>(a * 2); }, platform::Solo<int>{4});
  ASSERT_TRUE(tr.has_value());
  EXPECT_EQ(tr->getSolo, 8);
  auto tt = platform::itraverse([](Unit, int) { return std::optional<int>(); }, t);
  EXPECT_FALSE(tt.has_value());
}

TEST(VectorWithIndex, PositionsInOrder) {
  auto v = platform::vector::fromList<char>({'a', 'b', 'c'});
  auto idx = platform::imap([](std::int64_t i, char) { return i; }, v);
  EXPECT_EQ(platform::toList(idx), (std::vector<std::int64_t>{0, 1, 2}));
  auto r = platform::ifoldr(
      [](std::int64_t i, char, std::vector<std::int64_t> acc) {
        acc.insert(acc.begin(), i);
        return acc;
      },
      std::vector<std::int64_t>{}, v);
  // Front insertion again, but now from first to last: [0], [1, 0], [2, 1, 0]. The mirrored
  // results tell the two directions apart.
  auto l = platform::ifoldl(
      [](std::int64_t i, std::vector<std::int64_t> acc, char) {
        acc.insert(acc.begin(), i);
        return acc;
      },
      std::vector<std::int64_t>{}, v);
  EXPECT_EQ(r, (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(l, (std::vector<std::int64_t>{2, 1, 0}));
}

}  // namespace instances_test
