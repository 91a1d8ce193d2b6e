// A key whose hash word is chosen by the test, and which logs its equality
// calls (left operand id, right operand id).
#pragma once

#include <Data/HashMap/Internal.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hollin_test {

namespace H = Data::HashMap::Internal;

inline std::vector<std::pair<int, int>>& eqLog() {
  static std::vector<std::pair<int, int>> log;
  return log;
}

/// Calls a test may watch (or make fail by throwing): the ids of each key
/// hashed and of each pair of keys compared. Reset them when done.
struct KeyHooks {
  std::function<void(int)> onHash;
  std::function<void(int, int)> onEqual;
};
inline KeyHooks& keyHooks() {
  static KeyHooks hooks;
  return hooks;
}

struct HK {
  std::uint64_t h;
  int id;
  int tag = 0;  // tells key objects of one id apart; not compared
  friend bool operator==(const HK& a, const HK& b) {
    eqLog().emplace_back(a.id, b.id);
    if (keyHooks().onEqual) keyHooks().onEqual(a.id, b.id);
    return a.id == b.id;
  }
};

/// Keys 0..: key i has hash i unless given.
inline HK key(int id, std::uint64_t h, int tag = 0) { return HK{h, id, tag}; }
inline HK key(int id) { return HK{static_cast<std::uint64_t>(id), id, 0}; }

using Map = H::HashMap<HK, std::int64_t>;

// A map of the keys, each bound to its id plus `bump`, inserted in order.
inline Map build(const std::vector<HK>& keys, std::int64_t bump = 0) {
  Map m;
  for (const HK& k : keys) m = H::insert(k, std::int64_t(k.id) + bump, m);
  return m;
}

/// The tree as text: E, L<id>, C(<ids>), B<bitmap hex>(...), F(...).
inline std::string shape(const Map& m) {
  char buf[32];
  switch (m.kind()) {
    case H::Kind::Empty:
      return "E";
    case H::Kind::Leaf:
      return "L" + std::to_string(m.leaf().key.id);
    case H::Kind::Collision: {
      std::string s = "C(";
      for (const auto& r : m.records()) s += (s.size() > 2 ? "," : "") + std::to_string(r.key.id);
      return s + ")";
    }
    default: {
      std::string s;
      if (m.kind() == H::Kind::Full) {
        s = "F(";
      } else {
        std::snprintf(buf, sizeof buf, "B%llx(", static_cast<unsigned long long>(m.bitmap()));
        s = buf;
      }
      bool first = true;
      for (const Map& c : m.children()) {
        s += (first ? "" : ",") + shape(c);
        first = false;
      }
      return s + ")";
    }
  }
}

/// Key ids in map order.
inline void walk(const Map& m, std::vector<int>& out) {
  switch (m.kind()) {
    case H::Kind::Empty:
      return;
    case H::Kind::Leaf:
      out.push_back(m.leaf().key.id);
      return;
    case H::Kind::Collision:
      for (const auto& r : m.records()) out.push_back(r.key.id);
      return;
    default:
      for (const Map& c : m.children()) walk(c, out);
  }
}
inline std::vector<int> walk(const Map& m) {
  std::vector<int> out;
  walk(m, out);
  return out;
}

/// The node invariants: hashes fit their place, bitmaps their children, no
/// lone leaf or collision under a one-child node, collisions of one hash
/// with distinct keys, a branch's inline leaves in step with its map and
/// its handles. `low` holds the sub-keys above. Use under ASSERT_NO_FATAL_FAILURE.
inline void checkNode(const Map& t, int s, std::uint64_t low, bool root) {
  std::uint64_t lowMask = s >= 64 ? ~0ULL : ((1ULL << s) - 1);
  switch (t.kind()) {
    case H::Kind::Empty:
      ASSERT_TRUE(root) << "Empty inside an array";
      return;
    case H::Kind::Leaf:
      ASSERT_EQ(t.hash(), t.leaf().key.h);
      ASSERT_EQ(t.hash() & lowMask, low);
      return;
    case H::Kind::Collision: {
      ASSERT_GE(t.records().size(), 2u);
      ASSERT_EQ(t.hash() & lowMask, low);
      for (std::size_t i = 0; i < t.records().size(); ++i) {
        ASSERT_EQ(t.records()[i].key.h, t.hash());
        for (std::size_t j = 0; j < i; ++j) ASSERT_NE(t.records()[i].key.id, t.records()[j].key.id);
      }
      return;
    }
    case H::Kind::BitmapIndexed: {
      ASSERT_TRUE((H::detail::Trie<HK, std::int64_t>::inlineLeavesAgree(t))) << "inline leaves out of step";
      H::Bitmap b = t.bitmap();
      ASSERT_EQ(b >> 32, 0u);
      ASSERT_NE(b, H::fullNodeMask);
      ASSERT_EQ(std::popcount(b), static_cast<int>(t.children().size()));
      ASSERT_GE(t.children().size(), 1u);
      if (t.children().size() == 1) {
        H::Kind ck = t.children()[0].kind();
        ASSERT_TRUE(ck == H::Kind::BitmapIndexed || ck == H::Kind::Full) << "lone leaf or collision not lifted";
      }
      std::size_t i = 0;
      for (int j = 0; j < 32; ++j)
        if (b & (1ULL << j)) checkNode(t.children()[i++], s + 5, low | (std::uint64_t(j) << s), false);
      return;
    }
    case H::Kind::Full:
      ASSERT_TRUE((H::detail::Trie<HK, std::int64_t>::inlineLeavesAgree(t))) << "inline leaves out of step";
      ASSERT_EQ(t.children().size(), 32u);
      for (int j = 0; j < 32; ++j) checkNode(t.children()[j], s + 5, low | (std::uint64_t(j) << s), false);
      return;
  }
}
inline void checkTrie(const Map& m) { checkNode(m, 0, 0, true); }

}  // namespace hollin_test

template <>
struct platform::Hashable<hollin_test::HK> {
  static std::int64_t hashWithSalt(std::int64_t s, const hollin_test::HK& k) {
    return platform::mix(s, static_cast<std::int64_t>(k.h));
  }
  static std::int64_t hash(const hollin_test::HK& k) {
    if (hollin_test::keyHooks().onHash) hollin_test::keyHooks().onHash(k.id);
    return static_cast<std::int64_t>(k.h);
  }
};
