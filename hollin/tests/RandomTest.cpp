// Random point operations checked against std::unordered_map, with the
// node invariants and the map order checked after every step.
#include "Keys.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <unordered_map>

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
