// Data/HashMap/Internal/detail/Bulk.hpp — building a map from a list in one
// pass (included by Data/HashMap/Internal.hpp).
//
// The map is node for node the one that inserting the pairs one by one, in
// place, would leave, built without growing any node: every pair is hashed
// once, in list order (the value-strict interface forces each value just
// before its key is hashed, as its insertions do); the pairs are then put in
// trie order one level at a time, by a stable counting sort on that level's
// sub-key, so that the pairs of one hash keep their list order; and every
// branch is laid out once, at its final size, over its finished children.
//
// The pairs of one hash settle as successive insertions settle them. While
// one key is bound, a later pair of an equal key (the bound key as the left
// operand of `==`) replaces key and value, unless its value is the same
// object as the bound one: then the bound pair, with its key, stays. Once
// two keys are bound they form a collision whose records stand in order of
// first arrival, and a later pair of a bound key (the new key as the left
// operand) replaces that key's record, key and value.
//
// Extra memory: two arrays of a hash and a pointer per pair, freed before
// the map is returned. The recursion takes one call per trie level (at most
// 14, the last where every sub-key is consumed); keys of one hash settle in
// a loop.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::HashMap::Internal::detail {

/// Elements of a list of pairs (key first, value second).
template <class K, class V>
struct PairElems {
  using Elem = std::pair<K, V>;
  static const K& key(const Elem& e) noexcept { return e.first; }
  static const V& value(const Elem& e) noexcept { return e.second; }
};

/// Elements of a list of set elements: each is a key bound to the unit.
template <class A>
struct SetElems {
  using Elem = A;
  static const A& key(const A& e) noexcept { return e; }
  static const platform::Unit& value(const A&) noexcept { return platform::unit; }
};

/// Whether the bulk builder can read the elements of xs in place: the range
/// yields references to elements of exactly type E (other ranges go through
/// the insertions, which convert each element).
template <class E, class Xs>
constexpr bool readsInPlace() {
  using Ref = decltype(*std::begin(std::declval<const Xs&>()));
  return std::is_lvalue_reference_v<Ref> && std::is_same_v<std::remove_cvref_t<Ref>, E>;
}

template <class K, class V, class Elems>
struct Bulk {
  using T = Trie<K, V>;
  using M = HashMap<K, V>;
  using R = L<K, V>;
  using E = typename Elems::Elem;
  using Src = typename T::Src;
  using TempLeaf = typename T::TempLeaf;

  /// A pair and its hash.
  struct Item {
    Hash h;
    const E* e;
  };
  static const K& key(const Item& x) noexcept { return Elems::key(*x.e); }
  static const V& value(const Item& x) noexcept { return Elems::value(*x.e); }

  /// The map of the elements of xs; S stores values (`StoreAsIs`,
  /// `StoreForced`).
  template <class S, class Xs>
  static M build(const Xs& xs) {
    if constexpr (std::ranges::sized_range<const Xs&>) {
      auto n = static_cast<std::size_t>(std::ranges::size(xs));
      if (n <= onStack) {
        // Short lists keep their items on the stack: with the C library's
        // allocator a request this large first merges its small free
        // blocks, which cost a short list as much as the building.
        Item items[onStack * 2];
        return built<S>(xs, items, items + n, n);
      }
      std::unique_ptr<Item[]> items(new Item[n * 2]);
      return built<S>(xs, items.get(), items.get() + n, n);
    } else {
      std::vector<Item> items;
      for (const E& e : xs) items.push_back({0, &e});
      std::size_t n = items.size();
      items.resize(n * 2);
      return built<S>(std::span<const Item>(items.data(), n), items.data(), items.data() + n, n);
    }
  }

 private:
  static constexpr std::size_t onStack = 128;
  static constexpr Shift maxShift = 60;  // the last level's shift

  /// The map of the n elements of xs, hashed into items; scratch holds n more.
  template <class S, class Xs>
  static M built(const Xs& xs, Item* items, Item* scratch, std::size_t n) {
    std::size_t i = 0;
    for (const auto& x : xs) {
      const E& e = elemOf(x);
      (void)S::store(Elems::value(e));
      items[i++] = {::Data::HashMap::Internal::hash(Elems::key(e)), &e};
    }
    if (n == 0) return M();
    if (n == 1) return T::leaf(items[0].h, key(items[0]), value(items[0]));
    M root;
    const Item* leaf = nullptr;
    node(items, scratch, n, 0, root, leaf);
    if (leaf) return T::leaf(leaf->h, key(*leaf), value(*leaf));
    return root;
  }
  static const E& elemOf(const E& e) noexcept { return e; }
  static const E& elemOf(const Item& x) noexcept { return *x.e; }

  /// Default handles for the children of one branch, released on the way out.
  struct Kids {
    alignas(M) unsigned char buf[sizeof(M) * maxChildren];
    int made = 0;
    M& operator[](int j) noexcept { return reinterpret_cast<M*>(buf)[j]; }
    M& add() noexcept { return *new (buf + sizeof(M) * made++) M(); }
    ~Kids() {
      for (int j = 0; j < made; ++j) (*this)[j].~M();
    }
  };

  /// The subtree of the n >= 2 items at src, which share their sub-keys
  /// below shift s: a node in out, or (leaf set) the one pair left bound,
  /// whose leaf the caller makes. dst is scratch space for as many items.
  static void node(Item* src, Item* dst, std::size_t n, Shift s, M& out, const Item*& leaf) {
    if (s > maxShift) {
      // Every sub-key is consumed: the items share one hash.
      leaf = settle(src, n, out);
      return;
    }
    const Hash h0 = src[0].h;
    Hash differ = 0;
    Bitmap b = 0;
    for (std::size_t i = 0; i < n; ++i) {
      differ |= src[i].h ^ h0;
      b |= mask(src[i].h, s);
    }
    if (differ == 0) {
      leaf = settle(src, n, out);
      return;
    }
    if (n == 2) {
      out = pair(src[0], src[1], s);
      return;
    }
    if (std::popcount(b) == 1) {
      // One sub-key for hashes that differ further down: a one-child node.
      M c;
      const Item* none = nullptr;
      node(src, dst, n, s + bitsPerSubkey, c, none);
      out = T::one(b, std::move(c));
      return;
    }
    // A stable counting sort on the sub-key at s into dst; ends[c] is where
    // the items of the c-th sub-key present end.
    std::size_t ends[maxChildren];
    {
      std::size_t count[maxChildren] = {};
      for (std::size_t i = 0; i < n; ++i) ++count[index(src[i].h, s)];
      std::size_t at = 0;
      for (Bitmap rest = b; rest; rest &= rest - 1) at += std::exchange(count[std::countr_zero(rest)], at);
      for (std::size_t i = 0; i < n; ++i) dst[count[index(src[i].h, s)]++] = src[i];
      int c = 0;
      for (Bitmap rest = b; rest; rest &= rest - 1) ends[c++] = count[std::countr_zero(rest)];
    }
    Kids kids;
    const Item* leaves[maxChildren];
    int k = std::popcount(b);
    std::size_t start = 0;
    for (int c = 0; c < k; ++c) {
      M& m = kids.add();
      leaves[c] = nullptr;
      if (ends[c] - start == 1)
        leaves[c] = dst + start;
      else
        node(dst + start, src + start, ends[c] - start, s + bitsPerSubkey, m, leaves[c]);
      start = ends[c];
    }
    out = assemble(b, kids, leaves, k);
  }

  /// The subtree of two items of different hashes (x first in list order),
  /// as the insertion of x and then y makes it.
  static M pair(const Item& x, const Item& y, Shift s) {
    if constexpr (T::inlineLeaves) {
      TempLeaf l(x.h, key(x), value(x));
      return T::two(s, y.h, key(y), value(y), x.h, l.m);
    } else {
      return T::two(s, y.h, key(y), value(y), x.h, T::leaf(x.h, key(x), value(x)));
    }
  }

  /// The branch of bitmap b over its n finished children: kids[c], or the
  /// leaf of leaves[c] where that is set.
  [[gnu::noinline]] static M assemble(Bitmap b, Kids& kids, const Item* const* leaves, int n) {
    if (n < 2) __builtin_unreachable();  // a branch here has two children or more
    Src src[maxChildren];
    if constexpr (T::inlineLeaves) {
      // Leaves are copied into the branch from leaves on the stack.
      alignas(TempLeaf) unsigned char buf[sizeof(TempLeaf) * maxChildren];
      auto* temps = reinterpret_cast<TempLeaf*>(buf);
      int made = 0;
      for (int c = 0; c < n; ++c) {
        if (const Item* x = leaves[c]) {
          TempLeaf* l = new (temps + made++) TempLeaf(x->h, key(*x), value(*x));
          src[c] = {&l->m, false, 1};
        } else {
          src[c] = {&kids[c], true, 0};
        }
      }
      M r = T::layout(T::branchKind(b), b, src, n);
      for (int j = 0; j < made; ++j) temps[j].~TempLeaf();
      return r;
    } else {
      for (int c = 0; c < n; ++c) {
        if (const Item* x = leaves[c]) {
          kids[c] = T::leaf(x->h, key(*x), value(*x));
          src[c] = {&kids[c], true, 1};
        } else {
          src[c] = {&kids[c], true, 0};
        }
      }
      return T::layout(T::branchKind(b), b, src, n);
    }
  }

  /// The n >= 2 items at it, all of one hash, in list order, as successive
  /// insertions leave them: the item whose pair stays bound alone, or null
  /// with their collision in out.
  static const Item* settle(const Item* it, std::size_t n, M& out) {
    const Item* bound = it;
    std::size_t i = 1;
    for (; i < n; ++i) {
      if (!(key(*bound) == key(it[i]))) break;
      if (!sameValue(value(it[i]), value(*bound))) bound = it + i;
    }
    if (i == n) return bound;
    std::vector<const Item*> recs{bound, it + i};
    for (++i; i < n; ++i) {
      const K& k = key(it[i]);
      std::size_t j = 0;
      while (j < recs.size() && !(k == key(*recs[j]))) ++j;
      if (j < recs.size())
        recs[j] = it + i;
      else
        recs.push_back(it + i);
    }
    out = T::collisionNode(it->h, recs.size(), [&](std::size_t j, R* d) { new (d) R{key(*recs[j]), value(*recs[j])}; });
    return nullptr;
  }
};

}  // namespace Data::HashMap::Internal::detail
