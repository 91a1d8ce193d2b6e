// platform/detail/IntTrie.hpp — the nodes and tree algorithms behind IntMap.
//
// A big-endian patricia trie over 64-bit keys. A signed key k is stored as
// the unsigned word k ^ 2^63, so that unsigned order is signed order and the
// negative keys sit in the left half of the root: every walk left to right
// is a walk in ascending signed order. A branch holds the common prefix of
// its keys and the single bit where its two halves part (the mask); keys
// with that bit clear are on the left. Depth is at most 64 branches, so the
// algorithms here recurse freely. Subtrees that an operation does not touch
// are shared between its argument and its result.
#pragma once

#include <platform/Node.hpp>

#include <bit>
#include <cstdint>
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace platform::detail::trie {

using Word = std::uint64_t;
inline constexpr Word kSignBit = Word{1} << 63;

inline Word toWord(std::int64_t k) noexcept { return static_cast<Word>(k) ^ kSignBit; }
inline std::int64_t toKey(Word w) noexcept { return static_cast<std::int64_t>(w ^ kSignBit); }

/// A branch or a tip: `mask` is 0 for a tip, whose `word` is its key; a
/// branch's `word` is its prefix (the bits above the mask).
template <class V>
struct TNode : Node {
  TNode(Word w, Word m) noexcept : word(w), mask(m) {}
  Word word;
  Word mask;
  bool tip() const noexcept { return mask == 0; }
};
template <class V>
using Tree = Ref<const TNode<V>>;

template <class V>
struct Tip final : TNode<V> {
  template <class X>
  Tip(Word k, X&& v) : TNode<V>(k, 0), value(std::forward<X>(v)) {}
  V value;
};
template <class V>
struct Bin final : TNode<V> {
  Bin(Word p, Word m, Tree<V> l, Tree<V> r) noexcept : TNode<V>(p, m), kid{std::move(l), std::move(r)} {}
  /// The left (mask bit clear) and right children.
  Tree<V> kid[2];
};

template <class V>
const Tip<V>& asTip(const TNode<V>& n) noexcept {
  return static_cast<const Tip<V>&>(n);
}
template <class V>
const Bin<V>& asBin(const TNode<V>& n) noexcept {
  return static_cast<const Bin<V>&>(n);
}

inline bool zero(Word k, Word m) noexcept { return (k & m) == 0; }
inline Word maskOf(Word k, Word m) noexcept { return k & ~(m | (m - 1)); }
inline bool nomatch(Word k, Word p, Word m) noexcept { return maskOf(k, m) != p; }
inline Word branchMask(Word a, Word b) noexcept { return Word{1} << (63 - std::countl_zero(a ^ b)); }

template <class V, class X>
Tree<V> tip(Word k, X&& v) {
  return Tree<V>(new Tip<V>(k, std::forward<X>(v)));
}
template <class V>
Tree<V> bin(Word p, Word m, Tree<V> l, Tree<V> r) {
  return Tree<V>(new Bin<V>(p, m, std::move(l), std::move(r)));
}
/// A branch that drops an empty side.
template <class V>
Tree<V> binCheck(Word p, Word m, Tree<V> l, Tree<V> r) {
  if (!l) return r;
  if (!r) return l;
  return bin<V>(p, m, std::move(l), std::move(r));
}
/// Joins two non-empty trees whose prefixes differ.
template <class V>
Tree<V> link(Word p1, Tree<V> t1, Word p2, Tree<V> t2) {
  Word m = branchMask(p1, p2);
  Word p = maskOf(p1, m);
  if (zero(p1, m)) return bin<V>(p, m, std::move(t1), std::move(t2));
  return bin<V>(p, m, std::move(t2), std::move(t1));
}

template <class V>
const V* find(const TNode<V>* t, Word k) noexcept {
  // Descends by the branching bits alone; the tip's key settles the answer.
  if (!t) return nullptr;
  while (!t->tip()) t = asBin(*t).kid[(k & t->mask) != 0].get();
  return t->word == k ? &asTip(*t).value : nullptr;
}

/// The one update path: `fn(old)` (old a pointer, null when absent) gives
/// the new value or nullopt for "absent". An absent key that stays absent
/// leaves the tree itself unchanged.
template <class V, class Fn>
Tree<V> alter(const Tree<V>& t, Word k, Fn& fn) {
  if (!t) {
    std::optional<V> v = fn(static_cast<const V*>(nullptr));
    return v ? tip<V>(k, std::move(*v)) : Tree<V>();
  }
  if (t->tip()) {
    if (t->word == k) {
      std::optional<V> v = fn(&asTip(*t).value);
      return v ? tip<V>(k, std::move(*v)) : Tree<V>();
    }
    std::optional<V> v = fn(static_cast<const V*>(nullptr));
    if (!v) return t;
    return link<V>(k, tip<V>(k, std::move(*v)), t->word, t);
  }
  if (nomatch(k, t->word, t->mask)) {
    std::optional<V> v = fn(static_cast<const V*>(nullptr));
    if (!v) return t;
    return link<V>(k, tip<V>(k, std::move(*v)), t->word, t);
  }
  const Bin<V>& b = asBin(*t);
  if (zero(k, t->mask)) {
    Tree<V> l = alter(b.kid[0], k, fn);
    if (l == b.kid[0]) return t;
    return binCheck<V>(t->word, t->mask, std::move(l), b.kid[1]);
  }
  Tree<V> r = alter(b.kid[1], k, fn);
  if (r == b.kid[1]) return t;
  return binCheck<V>(t->word, t->mask, b.kid[0], std::move(r));
}

/// The tree of the given tips, whose words strictly ascend, in time linear
/// in their number: a range parts where its first and last words first
/// differ. Gives the tree the inserts of the tips would build; the tips
/// themselves are shared.
template <class V>
Tree<V> fromAscendingTips(std::span<const Tree<V>> tips) {
  if (tips.empty()) return {};
  if (tips.size() == 1) return tips.front();
  const Word lo = tips.front()->word;
  const Word m = branchMask(lo, tips.back()->word);
  const auto mid = std::partition_point(tips.begin(), tips.end(), [m](const Tree<V>& t) { return zero(t->word, m); });
  const auto k = static_cast<std::size_t>(mid - tips.begin());
  return bin<V>(maskOf(lo, m), m, fromAscendingTips(tips.first(k)), fromAscendingTips(tips.subspan(k)));
}

/// t with the tip `leaf` put in, where t lacks its key: the tip itself is
/// shared, not copied.
template <class V>
Tree<V> insertTip(const Tree<V>& t, const Tree<V>& leaf) {
  const Word k = leaf->word;
  if (!t) return leaf;
  if (t->tip() || nomatch(k, t->word, t->mask)) return link<V>(k, leaf, t->word, t);
  const Bin<V>& b = asBin(*t);
  if (zero(k, t->mask)) return bin<V>(t->word, t->mask, insertTip(b.kid[0], leaf), b.kid[1]);
  return bin<V>(t->word, t->mask, b.kid[0], insertTip(b.kid[1], leaf));
}

/// Union; `f(key, left value, right value)` on a common key. A tip of
/// either side whose key the other lacks is shared.
template <class V, class F>
Tree<V> unionWith(const Tree<V>& t1, const Tree<V>& t2, F& f) {
  if (!t1) return t2;
  if (!t2) return t1;
  if (t1->tip()) {
    const Tip<V>& a = asTip(*t1);
    if (!find(t2.get(), a.word)) return insertTip(t2, t1);
    auto fn = [&](const V* old) -> std::optional<V> {
      if (!old) return a.value;
      return f(toKey(a.word), a.value, *old);
    };
    return alter(t2, a.word, fn);
  }
  if (t2->tip()) {
    const Tip<V>& b = asTip(*t2);
    if (!find(t1.get(), b.word)) return insertTip(t1, t2);
    auto fn = [&](const V* old) -> std::optional<V> {
      if (!old) return b.value;
      return f(toKey(b.word), *old, b.value);
    };
    return alter(t1, b.word, fn);
  }
  const Bin<V>& a = asBin(*t1);
  const Bin<V>& b = asBin(*t2);
  if (a.mask > b.mask) {
    if (nomatch(b.word, a.word, a.mask)) return link<V>(a.word, t1, b.word, t2);
    if (zero(b.word, a.mask)) return bin<V>(a.word, a.mask, unionWith(a.kid[0], t2, f), a.kid[1]);
    return bin<V>(a.word, a.mask, a.kid[0], unionWith(a.kid[1], t2, f));
  }
  if (a.mask < b.mask) {
    if (nomatch(a.word, b.word, b.mask)) return link<V>(a.word, t1, b.word, t2);
    if (zero(a.word, b.mask)) return bin<V>(b.word, b.mask, unionWith(t1, b.kid[0], f), b.kid[1]);
    return bin<V>(b.word, b.mask, b.kid[0], unionWith(t1, b.kid[1], f));
  }
  if (a.word != b.word) return link<V>(a.word, t1, b.word, t2);
  return bin<V>(a.word, a.mask, unionWith(a.kid[0], b.kid[0], f), unionWith(a.kid[1], b.kid[1], f));
}

/// Difference; `f(key, left value, right value)` gives the kept value or nullopt.
template <class V, class W, class F>
Tree<V> differenceWith(const Tree<V>& t1, const Tree<W>& t2, F& f) {
  if (!t1 || !t2) return t1;
  if (t1->tip()) {
    const Tip<V>& a = asTip(*t1);
    const W* w = find(t2.get(), a.word);
    if (!w) return t1;
    std::optional<V> v = f(toKey(a.word), a.value, *w);
    return v ? tip<V>(a.word, std::move(*v)) : Tree<V>();
  }
  if (t2->tip()) {
    const Tip<W>& b = asTip(*t2);
    auto fn = [&](const V* old) -> std::optional<V> {
      if (!old) return std::nullopt;
      return f(toKey(b.word), *old, b.value);
    };
    return alter(t1, b.word, fn);
  }
  const Bin<V>& a = asBin(*t1);
  const Bin<W>& b = asBin(*t2);
  if (a.mask > b.mask) {
    if (nomatch(b.word, a.word, a.mask)) return t1;
    if (zero(b.word, a.mask)) return binCheck<V>(a.word, a.mask, differenceWith(a.kid[0], t2, f), a.kid[1]);
    return binCheck<V>(a.word, a.mask, a.kid[0], differenceWith(a.kid[1], t2, f));
  }
  if (a.mask < b.mask) {
    if (nomatch(a.word, b.word, b.mask)) return t1;
    return differenceWith(t1, zero(a.word, b.mask) ? b.kid[0] : b.kid[1], f);
  }
  if (a.word != b.word) return t1;
  return binCheck<V>(a.word, a.mask, differenceWith(a.kid[0], b.kid[0], f), differenceWith(a.kid[1], b.kid[1], f));
}

/// Intersection; `f(key, left value, right value)` gives the result's value.
template <class C, class V, class W, class F>
Tree<C> intersectionWith(const Tree<V>& t1, const Tree<W>& t2, F& f) {
  if (!t1 || !t2) return {};
  if (t1->tip()) {
    const Tip<V>& a = asTip(*t1);
    const W* w = find(t2.get(), a.word);
    return w ? tip<C>(a.word, f(toKey(a.word), a.value, *w)) : Tree<C>();
  }
  if (t2->tip()) {
    const Tip<W>& b = asTip(*t2);
    const V* v = find(t1.get(), b.word);
    return v ? tip<C>(b.word, f(toKey(b.word), *v, b.value)) : Tree<C>();
  }
  const Bin<V>& a = asBin(*t1);
  const Bin<W>& b = asBin(*t2);
  if (a.mask > b.mask) {
    if (nomatch(b.word, a.word, a.mask)) return {};
    return intersectionWith<C>(zero(b.word, a.mask) ? a.kid[0] : a.kid[1], t2, f);
  }
  if (a.mask < b.mask) {
    if (nomatch(a.word, b.word, b.mask)) return {};
    return intersectionWith<C>(t1, zero(a.word, b.mask) ? b.kid[0] : b.kid[1], f);
  }
  if (a.word != b.word) return {};
  return binCheck<C>(a.word, a.mask, intersectionWith<C>(a.kid[0], b.kid[0], f),
                     intersectionWith<C>(a.kid[1], b.kid[1], f));
}

template <class V, class W, class P>
bool submapBy(const TNode<V>* t1, const TNode<W>* t2, P& pred) {
  if (!t1) return true;
  if (!t2) return false;
  if (t1->tip()) {
    const W* w = find(t2, t1->word);
    return w && pred(asTip(*t1).value, *w);
  }
  if (t2->tip()) return false;
  const Bin<V>& a = asBin(*t1);
  const Bin<W>& b = asBin(*t2);
  if (a.mask > b.mask) return false;
  if (a.mask < b.mask) {
    if (nomatch(a.word, b.word, b.mask)) return false;
    return submapBy(t1, zero(a.word, b.mask) ? b.kid[0].get() : b.kid[1].get(), pred);
  }
  return a.word == b.word && submapBy(a.kid[0].get(), b.kid[0].get(), pred) &&
         submapBy(a.kid[1].get(), b.kid[1].get(), pred);
}

/// The same shape with `f(key, value)` as every value.
template <class B, class V, class F>
Tree<B> mapWithKey(const Tree<V>& t, F& f) {
  if (!t) return {};
  if (t->tip()) return tip<B>(t->word, f(toKey(t->word), asTip(*t).value));
  const Bin<V>& b = asBin(*t);
  Tree<B> l = mapWithKey<B>(b.kid[0], f);
  return bin<B>(t->word, t->mask, std::move(l), mapWithKey<B>(b.kid[1], f));
}

/// Keeps the entries where `f(key, value)` gives a value.
template <class B, class V, class F>
Tree<B> mapMaybeWithKey(const Tree<V>& t, F& f) {
  if (!t) return {};
  if (t->tip()) {
    std::optional<B> v = f(toKey(t->word), asTip(*t).value);
    return v ? tip<B>(t->word, std::move(*v)) : Tree<B>();
  }
  const Bin<V>& b = asBin(*t);
  Tree<B> l = mapMaybeWithKey<B>(b.kid[0], f);
  return binCheck<B>(t->word, t->mask, std::move(l), mapMaybeWithKey<B>(b.kid[1], f));
}

/// Keeps the entries that pass, sharing the untouched subtrees.
template <class V, class P>
Tree<V> filterWithKey(const Tree<V>& t, P& pred) {
  if (!t) return {};
  if (t->tip()) return pred(toKey(t->word), asTip(*t).value) ? t : Tree<V>();
  const Bin<V>& b = asBin(*t);
  Tree<V> l = filterWithKey(b.kid[0], pred);
  Tree<V> r = filterWithKey(b.kid[1], pred);
  if (l == b.kid[0] && r == b.kid[1]) return t;
  return binCheck<V>(t->word, t->mask, std::move(l), std::move(r));
}

/// Entries with keys below and above k; `found` gets the value at k.
template <class V>
std::pair<Tree<V>, Tree<V>> split(const Tree<V>& t, Word k, const V** found) {
  if (!t) return {};
  if (t->tip()) {
    if (k < t->word) return {Tree<V>(), t};
    if (k > t->word) return {t, Tree<V>()};
    if (found) *found = &asTip(*t).value;
    return {};
  }
  if (nomatch(k, t->word, t->mask)) {
    if (k < t->word) return {Tree<V>(), t};
    return {t, Tree<V>()};
  }
  const Bin<V>& b = asBin(*t);
  if (zero(k, t->mask)) {
    auto [lt, gt] = split(b.kid[0], k, found);
    return {std::move(lt), binCheck<V>(t->word, t->mask, std::move(gt), b.kid[1])};
  }
  auto [lt, gt] = split(b.kid[1], k, found);
  return {binCheck<V>(t->word, t->mask, b.kid[0], std::move(lt)), std::move(gt)};
}

/// The leftmost (or rightmost) tip.
template <class V>
const Tip<V>* edge(const TNode<V>* t, bool right) noexcept {
  if (!t) return nullptr;
  while (!t->tip()) t = right ? asBin(*t).kid[1].get() : asBin(*t).kid[0].get();
  return &asTip(*t);
}
/// The tree without its leftmost (or rightmost) tip.
template <class V>
Tree<V> dropEdge(const Tree<V>& t, bool right) {
  if (!t || t->tip()) return {};
  const Bin<V>& b = asBin(*t);
  if (right) return binCheck<V>(t->word, t->mask, b.kid[0], dropEdge(b.kid[1], true));
  return binCheck<V>(t->word, t->mask, dropEdge(b.kid[0], false), b.kid[1]);
}

/// In-order walk: `f(tip)` for each tip, ascending (or descending).
template <class V, class F>
void walk(const TNode<V>* t, bool descending, F& f) {
  if (!t) return;
  if (t->tip()) {
    f(asTip(*t));
    return;
  }
  const Bin<V>& b = asBin(*t);
  walk(descending ? b.kid[1].get() : b.kid[0].get(), descending, f);
  walk(descending ? b.kid[0].get() : b.kid[1].get(), descending, f);
}

template <class V>
std::size_t count(const TNode<V>* t) noexcept {
  if (!t) return 0;
  if (t->tip()) return 1;
  return count(asBin(*t).kid[0].get()) + count(asBin(*t).kid[1].get());
}

/// Ascending iteration with an explicit stack (at most 64 pending branches).
template <class V>
class Cursor {
 public:
  Cursor() noexcept = default;
  explicit Cursor(const TNode<V>* root) noexcept { descend(root); }
  const Tip<V>* get() const noexcept { return cur_; }
  void next() noexcept {
    cur_ = nullptr;
    if (depth_ > 0) descend(stack_[--depth_]);
  }

 private:
  void descend(const TNode<V>* t) noexcept {
    if (!t) return;
    while (!t->tip()) {
      stack_[depth_++] = asBin(*t).kid[1].get();
      t = asBin(*t).kid[0].get();
    }
    cur_ = &asTip(*t);
  }
  const TNode<V>* stack_[65] = {};
  int depth_ = 0;
  const Tip<V>* cur_ = nullptr;
};

}  // namespace platform::detail::trie
