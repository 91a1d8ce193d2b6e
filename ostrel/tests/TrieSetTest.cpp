// The memo trie of integer sets: values by prefix merging, the index
// errors, on-demand nodes, at-most-once values, and concurrent first use.
#include <Text/Regex/ZOVI/IntArrTrieSet.hpp>
#include <gtest/gtest.h>
#include <suite_test/ErrorText.hpp>

#include <atomic>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace trie_set_test {

namespace {

using namespace Text::Regex::ZOVI::IntArrTrieSet;
using suite_test::errorText;

struct Counted {
  std::map<std::string, int> merges;  // result text -> times made
  std::map<Key, int> singles;
};

TrieSet<std::string> concatTrie(Counted& c, std::pair<Key, Key> bounds = {1, 3}) {
  return fromSinglesMerge<std::string>(
      "",
      [&c](const std::string& a, const std::string& b) {
        ++c.merges[a + b];
        return a + b;
      },
      bounds,
      [&c](Key k) {
        ++c.singles[k];
        return std::to_string(k);
      });
}

TEST(TrieSet, MergingGivesPrefixValuesOnceAndTheSameObject) {
  Counted c;
  auto t = concatTrie(c);
  const std::string& v123 = lookupAsc(t, {1, 2, 3});
  EXPECT_EQ(v123, "123");
  // [1,2,3] made [1], [2], [3] and [1,2] on the way, each once.
  EXPECT_EQ(c.singles, (std::map<Key, int>{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(c.merges, (std::map<std::string, int>{{"12", 1}, {"123", 1}}));
  EXPECT_EQ(lookupAsc(t, {2}), "2");
  EXPECT_EQ(lookupAsc(t, {}), "");
  EXPECT_EQ(lookupAsc(t, {1, 3}), "13");
  EXPECT_EQ(&lookupAsc(t, {1, 2, 3}), &v123);
  EXPECT_EQ(&lookupAsc(t, {1, 2}), &lookupAsc(t, {1, 2}));
  EXPECT_EQ(c.singles, (std::map<Key, int>{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(c.merges, (std::map<std::string, int>{{"12", 1}, {"123", 1}, {"13", 1}}));
}

// A core with `many`: a list that shares less than half of itself with the
// list valued before it is made at once, building no prefix; a list that
// shares more is made by the merges from its valued prefix.
TEST(TrieSet, ListsThatShareLittleAreMadeAtOnce) {
  Counted c;
  std::vector<std::vector<Key>> atOnce;
  auto core = std::make_shared<TrieCore<std::string>>(1, 9);
  core->kind = TrieCore<std::string>::Kind::Merge;
  core->emptyValue.emplace();
  core->merge = [&c](const std::string& a, const std::string& b) {
    ++c.merges[a + b];
    return a + b;
  };
  core->single = [](Key k) { return std::to_string(k); };
  core->many = [&](std::span<const Key> ks) {
    atOnce.emplace_back(ks.begin(), ks.end());
    std::string out;
    for (Key k : ks) out += std::to_string(k);
    return out;
  };
  const TrieSet<std::string> t(core);
  EXPECT_EQ(lookupAsc(t, {1, 2, 3, 4}), "1234");
  EXPECT_EQ(atOnce, (std::vector<std::vector<Key>>{{1, 2, 3, 4}}));
  EXPECT_TRUE(c.merges.empty());
  // shares [1,2,3] (more than half) but [1,2,3] has no value: merges from [1]
  EXPECT_EQ(lookupAsc(t, {1, 2, 3, 5}), "1235");
  EXPECT_EQ(c.merges, (std::map<std::string, int>{{"12", 1}, {"123", 1}, {"1235", 1}}));
  // shares nothing with [1,2,3,5]
  EXPECT_EQ(lookupAsc(t, {6, 7, 8}), "678");
  EXPECT_EQ(atOnce.size(), 2u);
  // a list whose parent has a value is one merge
  EXPECT_EQ(lookupAsc(t, {1, 2, 3, 9}), "1239");
  EXPECT_EQ(c.merges.count("1239"), 1u);
  EXPECT_EQ(atOnce.size(), 2u);
  EXPECT_EQ(&lookupAsc(t, {1, 2, 3, 4}), &lookupAsc(t, {1, 2, 3, 4}));
}

TEST(TrieSet, KeysOutOfRangeOrOrderRaiseTheIndexError) {
  Counted c;
  auto t = concatTrie(c);
  const std::string ix = errorText([] { (void)platform::index(std::pair<Key, Key>{1, 3}, Key{0}); });
  ASSERT_NE(ix, "<no error>");
  for (const std::vector<Key>& ks : std::vector<std::vector<Key>>{{2, 2}, {3, 1}, {0}, {4}, {1, 2, 3, 3}})
    EXPECT_EQ(errorText([&] { (void)lookupAsc(t, ks); }), ix) << ks.size();
  // Upper below lower: only the empty list is there.
  Counted c2;
  auto none = concatTrie(c2, {5, 4});
  EXPECT_EQ(lookupAsc(none, {}), "");
  EXPECT_EQ(errorText([&] { (void)lookupAsc(none, {5}); }), ix);
  EXPECT_EQ(errorText([&] { (void)lookupAsc(none, {4}); }), ix);
  // A node whose list ends at the largest integer has no successor to start its children.
  constexpr Key top = std::numeric_limits<Key>::max();
  Counted c3;
  auto high = concatTrie(c3, {top - 1, top});
  EXPECT_EQ(lookupAsc(high, {top - 1, top}), std::to_string(top - 1) + std::to_string(top));
  EXPECT_EQ(errorText([&] { (void)lookupAsc(high, {top, top}); }),
            "Prelude.Enum.succ{Int}: tried to take `succ' of maxBound");
}

TEST(TrieSet, NodesAndValuesAreMadeOnlyWhenReached) {
  int calls = 0;
  std::vector<std::vector<Key>> asked;
  auto t = fromBounds<int>({-100000, 1000000}, [&](const std::vector<Key>& ks) {
    ++calls;
    asked.push_back(ks);
    return static_cast<int>(ks.size());
  });
  // A wide range: the path to a list costs blocks along it only.
  EXPECT_EQ(lookupAsc(t, {-100000, 0, 999999, 1000000}), 4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(asked.back(), (std::vector<Key>{-100000, 0, 999999, 1000000}));
  EXPECT_EQ(lookupAsc(t, {-5}), 1);
  EXPECT_EQ(calls, 2);
  // The node view.
  auto root = t.root();
  EXPECT_EQ(root.nextBounds(), (std::pair<Key, Key>{-100000, 1000000}));
  auto n = root.next(999999);
  EXPECT_EQ(n.nextBounds(), (std::pair<Key, Key>{1000000, 1000000}));
  EXPECT_EQ(n.value(), 1);
  EXPECT_EQ(n.next(1000000).nextBounds(), (std::pair<Key, Key>{1000001, 1000000}));
  EXPECT_EQ(calls, 3);
}

TEST(TrieSet, SumCombinesSinglesInOrderAndAFailureIsRaisedAgain) {
  int singles = 0;
  auto sum = fromSinglesSum<std::string>(
      [](const std::vector<std::string>& vs) {
        std::string out;
        for (const auto& v : vs) out += v + ";";
        return out;
      },
      {0, 9},
      [&](Key k) {
        ++singles;
        return std::to_string(k);
      });
  EXPECT_EQ(lookupAsc(sum, {1, 5, 9}), "1;5;9;");
  EXPECT_EQ(lookupAsc(sum, {1, 5}), "1;5;");
  EXPECT_EQ(singles, 5);  // nothing shared between lists
  // A value function that throws leaves the value unset: the next lookup tries again.
  int tries = 0;
  auto flaky = fromBounds<int>({0, 3}, [&](const std::vector<Key>&) {
    if (++tries == 1) platform::raise("first try fails");
    return 7;
  });
  EXPECT_EQ(errorText([&] { (void)lookupAsc(flaky, {2}); }), "first try fails");
  EXPECT_EQ(lookupAsc(flaky, {2}), 7);
  EXPECT_EQ(lookupAsc(flaky, {2}), 7);
  EXPECT_EQ(tries, 2);
}

TEST(TrieSet, AValueFunctionMayLookUpItsOwnTrie) {
  // The knot of fromSinglesMerge written by hand with fromBounds.
  std::optional<TrieSet<Key>> self;
  int calls = 0;
  self = fromBounds<Key>({0, 40}, [&](const std::vector<Key>& ks) -> Key {
    ++calls;
    if (ks.empty()) return 0;
    return lookupAsc(*self, std::vector<Key>(ks.begin(), ks.end() - 1)) + ks.back();
  });
  std::vector<Key> all;
  for (Key k = 0; k <= 40; ++k) all.push_back(k);
  EXPECT_EQ(lookupAsc(*self, all), 820);
  EXPECT_EQ(calls, 42);
  self.reset();  // the trie goes with its last copy (the function holds none)
}

TEST(TrieSet, EightThreadsComputeEachValueOnce) {
  std::atomic<int> merges{0}, singles{0};
  auto t = fromSinglesMerge<std::vector<Key>>(
      {},
      [&](const std::vector<Key>& a, const std::vector<Key>& b) {
        merges.fetch_add(1, std::memory_order_relaxed);
        std::vector<Key> out = a;
        out.insert(out.end(), b.begin(), b.end());
        return out;
      },
      {0, 200},
      [&](Key k) {
        singles.fetch_add(1, std::memory_order_relaxed);
        return std::vector<Key>{k};
      });
  std::vector<std::vector<Key>> lists;
  std::mt19937 rng(7);
  for (int i = 0; i < 300; ++i) {
    std::vector<Key> ks;
    for (Key k = 0; k <= 200; ++k)
      if (rng() % 23 == 0) ks.push_back(k);
    lists.push_back(ks);
  }
  std::vector<std::vector<const std::vector<Key>*>> seen(8);
  std::vector<std::thread> threads;
  for (int w = 0; w < 8; ++w)
    threads.emplace_back([&, w] {
      for (std::size_t i = 0; i < lists.size(); ++i) {
        const auto& ks = lists[(i * 7 + static_cast<std::size_t>(w) * 37) % lists.size()];
        seen[static_cast<std::size_t>(w)].push_back(&lookupAsc(t, ks));
      }
    });
  for (auto& th : threads) th.join();
  // Each distinct prefix of a non-empty list is one merge or one single.
  std::set<std::vector<Key>> prefixes;
  std::set<Key> ones;
  for (const auto& ks : lists)
    for (std::size_t n = 1; n <= ks.size(); ++n) {
      prefixes.insert(std::vector<Key>(ks.begin(), ks.begin() + static_cast<std::ptrdiff_t>(n)));
      ones.insert(ks[n - 1]);
    }
  std::size_t longer = 0;
  for (const auto& p : prefixes) longer += p.size() > 1;
  EXPECT_EQ(static_cast<std::size_t>(merges.load()), longer);
  EXPECT_EQ(static_cast<std::size_t>(singles.load()), ones.size());
  for (int w = 0; w < 8; ++w)
    for (std::size_t i = 0; i < lists.size(); ++i) {
      const auto& ks = lists[(i * 7 + static_cast<std::size_t>(w) * 37) % lists.size()];
      EXPECT_EQ(seen[static_cast<std::size_t>(w)][i], &lookupAsc(t, ks));
      EXPECT_EQ(*seen[static_cast<std::size_t>(w)][i], ks);
    }
}

// A node holds its first child itself and the others under its directory:
// threads that race to make the children of one node, each in its own
// order, all get the same node for a key, wherever it went.
TEST(TrieSet, ThreadsRacingForANodesFirstChildShareEveryChild) {
  for (int round = 0; round < 20; ++round) {
    auto t = fromBounds<Key>({0, 63}, [](const std::vector<Key>& ks) { return ks.back() * 100 + static_cast<Key>(ks.size()); });
    std::vector<std::vector<const Key*>> seen(8, std::vector<const Key*>(64 * 2));
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < 8; ++w)
      threads.emplace_back([&, w] {
        ready.fetch_add(1);
        while (ready.load() < 8) {
        }
        for (Key i = 0; i < 64; ++i) {
          const Key k = (i * 13 + w * 5 + round) % 64;  // 13 is prime to 64: every key once
          seen[static_cast<std::size_t>(w)][static_cast<std::size_t>(k)] = &lookupAsc(t, {k});
          if (k < 63) seen[static_cast<std::size_t>(w)][static_cast<std::size_t>(64 + k)] = &lookupAsc(t, {k, 63});
        }
      });
    for (auto& th : threads) th.join();
    for (Key k = 0; k < 64; ++k) {
      EXPECT_EQ(lookupAsc(t, {k}), k * 100 + 1);
      if (k < 63) {
        EXPECT_EQ(lookupAsc(t, {k, 63}), 6302);
      }
      for (int w = 0; w < 8; ++w) {
        EXPECT_EQ(seen[static_cast<std::size_t>(w)][static_cast<std::size_t>(k)], &lookupAsc(t, {k}));
        if (k < 63) {
          EXPECT_EQ(seen[static_cast<std::size_t>(w)][static_cast<std::size_t>(64 + k)], &lookupAsc(t, {k, 63}));
        }
      }
    }
  }
}

}  // namespace

}  // namespace trie_set_test
