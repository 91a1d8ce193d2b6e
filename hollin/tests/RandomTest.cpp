// Random point operations checked against std::unordered_map, with the
// node invariants and the map order checked after every step; the same for
// the value-strict interface and for the set against std::unordered_set.
#include "Keys.hpp"

#include <Data/HashMap/Internal/Strict.hpp>
#include <Data/HashSet/Internal.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <unordered_map>
#include <unordered_set>

namespace random_test {

using namespace hollin_test;

namespace {

std::uint64_t splitmix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}
// Every fifth key falls in one of two groups of one hash each; the groups
// share their low 15 bits, so they sit deep in the trie.
std::uint64_t hashOf(int id) {
  if (id % 5 == 0) return 0x421 + (id % 15 == 0 ? 0 : 0x8000);
  return splitmix(static_cast<std::uint64_t>(id));
}
HK k(int id) { return key(id, hashOf(id)); }

// The contents, and per hash the keys in the order a collision holds them.
struct Model {
  std::unordered_map<int, std::int64_t> values;
  std::map<std::uint64_t, std::vector<int>> arrival;
  void put(int id, std::int64_t v) {
    if (!values.count(id)) arrival[hashOf(id)].push_back(id);
    values[id] = v;
  }
  void erase(int id) {
    if (!values.erase(id)) return;
    auto& a = arrival[hashOf(id)];
    a.erase(std::find(a.begin(), a.end(), id));
  }
  // Map order: sub-keys from the lowest bits up, then arrival within a hash.
  std::vector<int> order() const {
    std::vector<std::pair<std::array<int, 13>, std::uint64_t>> hs;
    for (const auto& [h, ids] : arrival)
      if (!ids.empty()) {
        std::array<int, 13> digits;
        for (int s = 0, j = 0; s <= 60; s += 5, ++j) digits[j] = H::index(h, s);
        hs.emplace_back(digits, h);
      }
    std::sort(hs.begin(), hs.end());
    std::vector<int> out;
    for (const auto& [d, h] : hs)
      for (int id : arrival.at(h)) out.push_back(id);
    return out;
  }
};

void check(const Map& m, const Model& model) {
  checkTrie(m);
  ASSERT_EQ(H::size(m), static_cast<std::int64_t>(model.values.size()));
  ASSERT_EQ(walk(m), model.order());
  for (const auto& [id, v] : model.values) {
    const std::int64_t* got = H::lookupRaw(k(id), m);
    ASSERT_TRUE(got) << id;
    ASSERT_EQ(*got, v);
  }
  for (int id = 0; id < 300; ++id)
    if (!model.values.count(id)) {
      ASSERT_FALSE(H::lookupRaw(k(id), m)) << id;
    }
}

}  // namespace

TEST(Random, PointOperationsAgainstAStandardMap) {
  std::mt19937_64 rng(12345);
  Map m;
  Model model;
  Map snapshot;
  Model snapshotModel;
  for (int step = 0; step < 4000; ++step) {
    int id = static_cast<int>(rng() % 300);
    std::int64_t v = step;
    switch (rng() % 10) {
      case 0:
      case 1:
      case 2:
      case 3:
        m = H::insert(k(id), v, m);
        model.put(id, v);
        break;
      case 4:
      case 5:
        m = H::delete_(k(id), m);
        model.erase(id);
        break;
      case 6: {
        m = H::insertWith([](std::int64_t n, std::int64_t o) { return n * 1000 + o % 1000; }, k(id), v, m);
        auto it = model.values.find(id);
        model.put(id, it == model.values.end() ? v : v * 1000 + it->second % 1000);
        break;
      }
      case 7: {
        H::LookupPos<std::int64_t> r = H::lookupRecordCollisionRaw(hashOf(id), k(id), m);
        if (!r.value) {
          m = H::insertNewKey(hashOf(id), k(id), v, m);
          model.put(id, v);
        } else if (rng() % 2) {
          m = H::insertKeyExists(r.position, hashOf(id), k(id), v, m);
          model.put(id, v);
        } else {
          m = H::deleteKeyExists(r.position, hashOf(id), k(id), m);
          model.erase(id);
        }
        break;
      }
      default:
        m = H::unsafeInsert(k(id), v, std::move(m));
        model.put(id, v);
        break;
    }
    ASSERT_NO_FATAL_FAILURE(check(m, model)) << "step " << step;
    if (step % 250 == 0) {
      ASSERT_NO_FATAL_FAILURE(check(snapshot, snapshotModel)) << "old version changed, step " << step;
      snapshot = m;
      snapshotModel = model;
    }
  }
  // Bulk building from the map order gives the same contents and order.
  std::vector<std::pair<HK, std::int64_t>> pairs;
  for (int id : walk(m)) pairs.emplace_back(k(id), model.values.at(id));
  Map b = H::fromList<HK, std::int64_t>(pairs);
  ASSERT_NO_FATAL_FAILURE(check(b, model));
}

namespace {

using Std = std::unordered_map<int, std::int64_t>;

Std asStd(const Map& m) {
  Std out;
  for (const auto& r : H::toList(m)) out[r.key.id] = r.value;
  return out;
}
// A random map and its model; ids below `range`.
std::pair<Map, Model> randomMap(std::mt19937_64& rng, int n, int range) {
  Map m;
  Model model;
  for (int i = 0; i < n; ++i) {
    int id = static_cast<int>(rng() % range);
    std::int64_t v = static_cast<std::int64_t>(rng() % 1000);
    m = H::insert(k(id), v, m);
    model.put(id, v);
  }
  return {m, model};
}
// The model of a result whose contents are `want`, keeping each hash's
// collision order as the result holds it (the orders are checked apart).
void checkContents(const Map& m, const Std& want) {
  ASSERT_NO_FATAL_FAILURE(checkTrie(m));
  ASSERT_EQ(H::size(m), static_cast<std::int64_t>(want.size()));
  ASSERT_EQ(asStd(m), want);
  for (const auto& [id, v] : want) {
    const std::int64_t* got = H::lookupRaw(k(id), m);
    ASSERT_TRUE(got) << id;
    ASSERT_EQ(*got, v);
  }
}

}  // namespace

TEST(Random, WholeMapOperationsAgainstAStandardMap) {
  std::mt19937_64 rng(777);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int range = round % 3 == 0 ? 40 : 400;
    auto [a, ma] = randomMap(rng, static_cast<int>(rng() % 200), range);
    auto [b, mb] = randomMap(rng, static_cast<int>(rng() % 200), range);
    const Std& sa = ma.values;
    const Std& sb = mb.values;

    Std u = sb, uw = sb, in, inw, d, dw;
    for (const auto& [id, v] : sa) {
      u[id] = v;
      auto it = sb.find(id);
      uw[id] = it == sb.end() ? v : v * 1000 + it->second;
      if (it != sb.end()) {
        in[id] = v;
        inw[id] = v - it->second;
        if ((v + it->second) % 2) dw[id] = v + 1;
      } else {
        d[id] = v;
        dw[id] = v;
      }
    }
    auto mul = [](std::int64_t x, std::int64_t y) { return x * 1000 + y; };
    ASSERT_NO_FATAL_FAILURE(checkContents(H::union_(a, b), u));
    ASSERT_NO_FATAL_FAILURE(checkContents(H::unionWith(mul, a, b), uw));
    ASSERT_NO_FATAL_FAILURE(checkContents(H::intersection(a, b), in));
    ASSERT_NO_FATAL_FAILURE(checkContents(H::intersectionWith([](std::int64_t x, std::int64_t y) { return x - y; }, a, b), inw));
    ASSERT_NO_FATAL_FAILURE(checkContents(H::difference(a, b), d));
    ASSERT_NO_FATAL_FAILURE(checkContents(
        H::differenceWith(
            [](std::int64_t x, std::int64_t y) { return (x + y) % 2 ? std::optional<std::int64_t>(x + 1) : std::nullopt; }, a, b),
        dw));
    bool sub = true;
    for (const auto& [id, v] : sa) sub = sub && sb.count(id) && sb.at(id) == v;
    ASSERT_EQ(H::isSubmapOf(a, b), sub);
    ASSERT_EQ(H::isSubmapOfBy([](std::int64_t, std::int64_t) { return true; }, a, b), d.empty());
    ASSERT_TRUE(H::isSubmapOf(H::intersection(a, b), a));
    ASSERT_TRUE(H::isSubmapOfBy([](std::int64_t, std::int64_t) { return true; }, a, H::union_(b, a)));

    // Union order within a hash: a first-map leaf takes its place in the
    // second map's collision (or comes last); otherwise the first map's
    // records, then the second's other keys.
    Map un = H::union_(a, b);
    Model mu;
    mu.values = u;
    for (const auto& [h, ids] : ma.arrival) mu.arrival[h] = ids;
    for (const auto& [h, ids] : mb.arrival) {
      auto& out = mu.arrival[h];
      const std::vector<int> mine = out;
      if (mine.size() == 1 && ids.size() >= 2) {
        out = ids;
        if (std::find(ids.begin(), ids.end(), mine[0]) == ids.end()) out.push_back(mine[0]);
      } else {
        for (int id : ids)
          if (std::find(mine.begin(), mine.end(), id) == mine.end()) out.push_back(id);
      }
    }
    ASSERT_EQ(walk(un), mu.order());

    // Filtering, mapping, folds and traversal against the model.
    Std even, mapped;
    std::int64_t sum = 0;
    for (const auto& [id, v] : sa) {
      if (v % 2 == 0) even[id] = v;
      mapped[id] = v * 3 + id;
      sum += v;
    }
    ASSERT_NO_FATAL_FAILURE(checkContents(H::filter([](std::int64_t v) { return v % 2 == 0; }, a), even));
    ASSERT_NO_FATAL_FAILURE(checkContents(H::mapWithKey([](const HK& key, std::int64_t v) { return v * 3 + key.id; }, a), mapped));
    ASSERT_NO_FATAL_FAILURE(checkContents(
        H::mapMaybe([](std::int64_t v) { return v % 2 == 0 ? std::optional<std::int64_t>(v) : std::nullopt; }, a), even));
    ASSERT_EQ(H::foldl_([](std::int64_t acc, std::int64_t v) { return acc + v; }, std::int64_t(0), a), sum);
    ASSERT_EQ(platform::sum(a), sum);
    ASSERT_EQ(H::foldl([](const platform::Lazy<std::int64_t>& acc, std::int64_t v) { return acc.force() + v; }, std::int64_t(0), a), sum);
    ASSERT_EQ(walk(a), ma.order());
    std::vector<int> ks;
    for (const HK& key : H::keys(a)) ks.push_back(key.id);
    ASSERT_EQ(ks, ma.order());
    auto t = H::traverse([](std::int64_t v) { return std::optional<std::int64_t>(v + 1); }, a);
    ASSERT_TRUE(t);
    ASSERT_EQ(shape(*t), shape(a));

    // Alteration of a random key.
    int id = static_cast<int>(rng() % range);
    Std altered = sa;
    altered[id] = 5;
    ASSERT_NO_FATAL_FAILURE(checkContents(H::alter([](const std::optional<std::int64_t>&) { return std::optional<std::int64_t>(5); }, k(id), a), altered));
    altered.erase(id);
    ASSERT_NO_FATAL_FAILURE(checkContents(H::alterFEager([](const std::optional<std::int64_t>&) {
                                             return platform::Identity<std::optional<std::int64_t>>{std::nullopt};
                                           }, k(id), a).runIdentity,
                                          altered));
    Std adjusted = sa;
    if (adjusted.count(id)) adjusted[id] += 1;
    ASSERT_NO_FATAL_FAILURE(checkContents(H::adjust([](std::int64_t v) { return v + 1; }, k(id), a), adjusted));
  }
}

namespace {
namespace St = Data::HashMap::Internal::Strict;
namespace HS = Data::HashSet::Internal;
using Set = HS::HashSet<HK>;
Map asMapOfZeros(const Set& s) {
  return H::map([](const platform::Unit&) { return std::int64_t(0); }, s.asMap);
}
}  // namespace

// Many versions of one large map (full nodes two levels down), each made
// from another by a point operation, kept and dropped in random order: the
// base map first, a version before the ones made from it, or after them. A
// copied full node borrows its unchanged children from the node it was
// copied from, so every version must read as it was made whichever of its
// relatives are gone (the sanitizers catch a node freed too early, and the
// leak check one kept too long).
TEST(Random, VersionsDroppedInAnyOrder) {
  std::mt19937_64 rng(4242);
  auto kk = [](int id) { return key(id, splitmix(static_cast<std::uint64_t>(id) * 7919)); };
  Std base;
  std::vector<std::pair<HK, std::int64_t>> pairs;
  for (int id = 0; id < 3000; ++id) {
    pairs.emplace_back(kk(id), id);
    base[id] = id;
  }
  std::vector<std::pair<Map, Std>> versions;
  versions.emplace_back(H::fromList<HK, std::int64_t>(pairs), base);
  ASSERT_EQ(versions[0].first.kind(), H::Kind::Full);
  auto checkAll = [&] {
    for (const auto& [m, want] : versions) {
      ASSERT_EQ(H::size(m), static_cast<std::int64_t>(want.size()));
      for (const auto& r : H::toList(m)) ASSERT_EQ(want.at(r.key.id), r.value) << r.key.id;
    }
  };
  {
    // A copy given back the very child its base has in that place.
    using T = H::detail::Trie<HK, std::int64_t>;
    Map v1 = H::insert(kk(5000), std::int64_t(1), versions[0].first);
    const int i = H::index(kk(5000).h, 0);
    Map back = T::withChild(v1, i, versions[0].first.children()[static_cast<std::size_t>(i)]);
    v1 = Map();
    Map again = T::withChild(back, (i + 1) % 32, versions[0].first.children()[static_cast<std::size_t>((i + 1) % 32)]);
    back = Map();
    versions.emplace_back(std::move(again), base);
  }
  int fresh = 3000;
  for (int step = 0; step < 1000; ++step) {
    // Mostly from the latest version (chains), else from any.
    const std::size_t from = rng() % 3 ? versions.size() - 1 : rng() % versions.size();
    Map m = versions[from].first;
    Std want = versions[from].second;
    const int id = rng() % 4 == 0 ? fresh++ : static_cast<int>(rng() % fresh);
    const auto v = static_cast<std::int64_t>(step);
    switch (rng() % 6) {
      case 0:
        m = H::delete_(kk(id), m);
        want.erase(id);
        break;
      case 1:
        // A copy held alone, then changed in place.
        m = H::insert(kk(id), v, m);
        m = H::unsafeInsert(kk(id + 1), v, std::move(m));
        want[id] = v;
        want[id + 1] = v;
        fresh = std::max(fresh, id + 2);
        break;
      case 2:
        // Nothing changes below the root: the same children back in place.
        m = H::union_(m, versions[from].first);
        break;
      default:
        m = H::insert(kk(id), v, m);
        want[id] = v;
        break;
    }
    if (step % 20 == 0) {
      ASSERT_NO_FATAL_FAILURE(checkTrie(m)) << "step " << step;
    }
    versions.emplace_back(std::move(m), std::move(want));
    while (versions.size() > 24 || (versions.size() > 2 && rng() % 3 == 0))
      versions.erase(versions.begin() + static_cast<std::ptrdiff_t>(rng() % versions.size()));
    if (step % 100 == 99) {
      ASSERT_NO_FATAL_FAILURE(checkAll()) << "step " << step;
    }
  }
  ASSERT_NO_FATAL_FAILURE(checkAll());
}

// A sparse branch of many branches, copied to change or add one child,
// holds its children itself and keeps nothing of the branch it was copied
// from (so a map built by insertion holds what the same map built by
// `fromList` holds): every version of a chain reads as it was made
// whichever order the versions are dropped in, and a copy held alone is
// changed in place.
TEST(Random, SparseCopiesHoldTheirSiblings) {
  using T = H::detail::Trie<HK, std::int64_t>;
  // Root slot 0 holds a sparse branch of 20 branches of two leaves each.
  auto at = [](int id, std::uint64_t sub1, std::uint64_t sub2) { return key(id, (sub1 << 5) | (sub2 << 10)); };
  std::vector<std::pair<HK, std::int64_t>> pairs;
  Std base;
  for (int id = 0; id < 40; ++id) {
    pairs.emplace_back(at(id, static_cast<std::uint64_t>(id / 2), static_cast<std::uint64_t>(id % 2)), id);
    base[id] = id;
  }
  // Into a branch below; a new leaf; a branch where that leaf was; into
  // another branch; a leaf under the new branch.
  const HK steps[] = {at(40, 3, 5), at(41, 25, 0), at(42, 25, 1), at(43, 7, 9), at(44, 25, 2)};
  auto chain = [&](std::vector<std::pair<Map, Std>>& vs) {
    vs.emplace_back(H::fromList<HK, std::int64_t>(pairs), base);
    for (const HK& k : steps) {
      Std want = vs.back().second;
      want[k.id] = k.id;
      vs.emplace_back(H::insert(k, std::int64_t(k.id), vs.back().first), std::move(want));
    }
  };
  {
    std::vector<std::pair<Map, Std>> vs;
    chain(vs);
    const Map& b0 = vs[0].first.children()[0];
    ASSERT_EQ(b0.kind(), H::Kind::BitmapIndexed);
    ASSERT_EQ(b0.children().size(), 20u);
    // No copy of the chain keeps the branch first built: not the one that
    // changed a child below, the one with a new leaf, nor the one with a
    // branch where that leaf was. Only the versions' roots hold it.
    for (std::size_t v = 1; v < vs.size(); ++v) {
      SCOPED_TRACE(v);
      const Map& bv = vs[v].first.children()[0];
      EXPECT_NE(bv.node(), b0.node());
      EXPECT_FALSE(T::hasBaseWord(bv.node()));
    }
    EXPECT_EQ(b0.node()->refs.load(), 1u);
    EXPECT_EQ(vs[3].first.children()[0].children().size(), 21u);
    EXPECT_EQ(T::handleCount(vs[3].first.children()[0].node()), 21);
  }
  std::vector<int> order = {0, 1, 2, 3, 4, 5};
  do {
    std::vector<std::pair<Map, Std>> vs;
    chain(vs);
    std::vector<bool> gone(vs.size());
    for (int d : order) {
      vs[static_cast<std::size_t>(d)].first = Map();
      gone[static_cast<std::size_t>(d)] = true;
      for (std::size_t j = 0; j < vs.size(); ++j) {
        if (gone[j]) continue;
        ASSERT_NO_FATAL_FAILURE(checkTrie(vs[j].first));
        ASSERT_EQ(H::size(vs[j].first), static_cast<std::int64_t>(vs[j].second.size()));
        for (const auto& r : H::toList(vs[j].first)) ASSERT_EQ(vs[j].second.at(r.key.id), r.value) << r.key.id;
      }
    }
  } while (std::next_permutation(order.begin(), order.end()));
  // A copy, the last version left, changed in place.
  std::vector<std::pair<Map, Std>> vs;
  chain(vs);
  Map u = vs[1].first;
  Std want = vs[1].second;
  vs.clear();
  for (int id = 45; id < 60; ++id) {
    u = H::unsafeInsert(at(id, static_cast<std::uint64_t>(id % 7), static_cast<std::uint64_t>(id % 5 + 10)), std::int64_t(id),
                        std::move(u));
    want[id] = id;
  }
  ASSERT_NO_FATAL_FAILURE(checkTrie(u));
  ASSERT_EQ(H::size(u), static_cast<std::int64_t>(want.size()));
  for (const auto& r : H::toList(u)) ASSERT_EQ(want.at(r.key.id), r.value) << r.key.id;
}

TEST(Random, StrictPointOperationsAgainstAStandardMap) {
  std::mt19937_64 rng(999);
  Map m;
  Model model;
  for (int step = 0; step < 3000; ++step) {
    int id = static_cast<int>(rng() % 300);
    std::int64_t v = step;
    auto it = model.values.find(id);
    bool present = it != model.values.end();
    switch (rng() % 8) {
      case 0:
      case 1:
        m = St::insert(k(id), v, m);
        model.put(id, v);
        break;
      case 2:
        m = H::delete_(k(id), m);
        model.erase(id);
        break;
      case 3:
        m = St::insertWith([](std::int64_t n, std::int64_t o) { return n * 1000 + o % 1000; }, k(id), v, m);
        model.put(id, present ? v * 1000 + it->second % 1000 : v);
        break;
      case 4:
        m = St::adjust([](std::int64_t o) { return o + 7; }, k(id), m);
        if (present) model.put(id, it->second + 7);
        break;
      case 5:
        m = St::update([](std::int64_t o) { return o % 2 ? std::optional<std::int64_t>(o + 1) : std::nullopt; }, k(id), m);
        if (present && it->second % 2)
          model.put(id, it->second + 1);
        else if (present)
          model.erase(id);
        break;
      case 6:
        m = St::alterFEager([v](const std::optional<std::int64_t>& o) {
              return platform::Identity<std::optional<std::int64_t>>{o ? std::nullopt : std::optional<std::int64_t>(v)};
            }, k(id), m).runIdentity;
        if (present)
          model.erase(id);
        else
          model.put(id, v);
        break;
      default:
        m = St::alter([v](const std::optional<std::int64_t>& o) { return std::optional<std::int64_t>(o ? *o - 1 : v); }, k(id), m);
        model.put(id, present ? it->second - 1 : v);
        break;
    }
    ASSERT_NO_FATAL_FAILURE(check(m, model)) << "step " << step;
  }
  // with plain values the two interfaces build the same tries
  std::vector<std::pair<HK, std::int64_t>> pairs;
  for (int i = 0; i < 2000; ++i) pairs.emplace_back(k(static_cast<int>(rng() % 300)), static_cast<std::int64_t>(i));
  auto add = [](std::int64_t n, std::int64_t o) { return n + 3 * o; };
  ASSERT_EQ(shape(St::fromList<HK, std::int64_t>(pairs)), shape(H::fromList<HK, std::int64_t>(pairs)));
  Map lw = H::fromListWith<HK, std::int64_t>(add, pairs), sw = St::fromListWith<HK, std::int64_t>(add, pairs);
  ASSERT_EQ(shape(sw), shape(lw));
  ASSERT_EQ(asStd(sw), asStd(lw));
  for (int round = 0; round < 60; ++round) {
    auto [a, ma] = randomMap(rng, static_cast<int>(rng() % 200), round % 3 ? 400 : 40);
    auto [b, mb] = randomMap(rng, static_cast<int>(rng() % 200), round % 3 ? 400 : 40);
    auto mul = [](const HK& key, std::int64_t x, std::int64_t y) { return x * 1000 + y + key.id; };
    auto sub = [](std::int64_t x, std::int64_t y) { return x - y; };
    auto half = [](std::int64_t x) { return x % 2 ? std::optional<std::int64_t>(x / 2) : std::nullopt; };
    auto dw = [](std::int64_t x, std::int64_t y) { return (x + y) % 3 ? std::optional<std::int64_t>(x * y) : std::nullopt; };
    const std::vector<std::pair<Map, Map>> pairsOfResults = {
        {St::unionWithKey(mul, a, b), H::unionWithKey(mul, a, b)},
        {St::intersectionWith(sub, a, b), H::intersectionWith(sub, a, b)},
        {St::differenceWith(dw, a, b), H::differenceWith(dw, a, b)},
        {St::mapWithKey([](const HK& key, std::int64_t x) { return x + key.id; }, a),
         H::mapWithKey([](const HK& key, std::int64_t x) { return x + key.id; }, a)},
        {St::mapMaybe(half, a), H::mapMaybe(half, a)},
        {*St::traverse([](std::int64_t x) { return std::optional<std::int64_t>(x + 1); }, a),
         *H::traverse([](std::int64_t x) { return std::optional<std::int64_t>(x + 1); }, a)},
    };
    for (std::size_t i = 0; i < pairsOfResults.size(); ++i) {
      ASSERT_NO_FATAL_FAILURE(checkTrie(pairsOfResults[i].first)) << i;
      ASSERT_EQ(shape(pairsOfResults[i].first), shape(pairsOfResults[i].second)) << i;
      ASSERT_EQ(asStd(pairsOfResults[i].first), asStd(pairsOfResults[i].second)) << i;
    }
    (void)ma;
    (void)mb;
  }
}

TEST(Random, SetAgainstAStandardSet) {
  std::mt19937_64 rng(31337);
  Set s;
  Model model;  // values unused
  std::unordered_set<int> std_;
  for (int step = 0; step < 3000; ++step) {
    int id = static_cast<int>(rng() % 300);
    if (rng() % 3) {
      Set t = HS::insert(k(id), s);
      ASSERT_EQ(t.node() == s.node(), std_.count(id) && s.asMap.kind() != H::Kind::Empty &&
                                          model.arrival.at(hashOf(id)).size() == 1)
          << "an element alone in its leaf gives the set itself";
      s = t;
      model.put(id, 0);
      std_.insert(id);
    } else {
      Set t = HS::delete_(k(id), s);
      ASSERT_EQ(t.node() == s.node(), !std_.count(id));
      s = t;
      model.erase(id);
      std_.erase(id);
    }
    ASSERT_NO_FATAL_FAILURE(check(asMapOfZeros(s), model)) << "step " << step;
    ASSERT_EQ(HS::member(k(id), s), std_.count(id) == 1);
  }
  for (int round = 0; round < 80; ++round) {
    int range = round % 3 ? 400 : 40;
    std::vector<HK> xs, ys;
    std::unordered_set<int> sx, sy;
    for (int i = 0, n = static_cast<int>(rng() % 250); i < n; ++i) {
      int id = static_cast<int>(rng() % range);
      xs.push_back(key(id, hashOf(id), i));
      sx.insert(id);
    }
    for (int i = 0, n = static_cast<int>(rng() % 250); i < n; ++i) {
      int id = static_cast<int>(rng() % range);
      ys.push_back(k(id));
      sy.insert(id);
    }
    Set a = HS::fromList<HK>(xs), b = HS::fromList<HK>(ys);
    Set persistent;
    for (const HK& x : xs) persistent = HS::insert(x, persistent);
    std::vector<std::pair<int, int>> built, inserted;
    for (const HK& x : HS::toList(a)) built.emplace_back(x.id, x.tag);
    for (const HK& x : HS::toList(persistent)) inserted.emplace_back(x.id, x.tag);
    ASSERT_EQ(built, inserted) << "building in place keeps the persistent result";
    auto ids = [](const Set& t) {
      std::unordered_set<int> out;
      for (const HK& x : HS::toList(t)) out.insert(x.id);
      return out;
    };
    std::unordered_set<int> u = sx, in, d, even;
    bool subset = true;
    for (int id : sy) u.insert(id);
    for (int id : sx) {
      if (sy.count(id)) in.insert(id);
      else d.insert(id), subset = false;
      if (id % 2 == 0) even.insert(id);
    }
    const std::vector<std::pair<Set, std::unordered_set<int>>> cases = {
        {HS::union_(a, b), u},
        {HS::intersection(a, b), in},
        {HS::difference(a, b), d},
        {HS::filter([](const HK& x) { return x.id % 2 == 0; }, a), even},
        {HS::map([](const HK& x) { return k(x.id); }, a), sx},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
      ASSERT_NO_FATAL_FAILURE(checkTrie(asMapOfZeros(cases[i].first))) << i;
      ASSERT_EQ(ids(cases[i].first), cases[i].second) << i;
      ASSERT_EQ(HS::size(cases[i].first), static_cast<std::int64_t>(cases[i].second.size())) << i;
    }
    ASSERT_EQ(HS::isSubsetOf(a, b), subset);
    ASSERT_TRUE(HS::isSubsetOf(HS::intersection(a, b), b));
    ASSERT_TRUE(HS::union_(a, b) == HS::union_(b, a));
  }
}

}  // namespace random_test
