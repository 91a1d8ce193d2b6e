// Text/Regex/ZOVI/IntArrTrieSet.hpp — a memo table for functions of finite
// sets of integers drawn from one range, a set given as the strictly
// ascending list of its elements.
//
// Guide
//   - `TrieSet<V>` over start..stop stands for one node per ascending list:
//     the root is the empty list, the child at x of the node for a list
//     ending in k (k < x <= stop) is the list extended by x.
//   - `fromBounds(bounds, valueOf)`: the value of a list is valueOf(list).
//   - `fromSinglesMerge(empty, merge, bounds, single)`: the value of
//     [k1..kn] is merge(value of [k1..kn-1], single(kn)); every prefix's
//     value is itself kept, and the prefixes are computed shortest first, in
//     a loop (no recursion per element). A core may also carry `many`, which
//     makes a list whose prefix has no value at once from the whole list.
//   - `fromSinglesSum(combine, bounds, single)`: combine(single(k1), ...,
//     single(kn)); nothing shared between lists but each list's own value.
//   - `lookupAsc(trie, keys)`: one child step per key; a key outside the
//     child range (outside start..stop, or not above its predecessor) raises
//     the platform's "Ix: index out of range".
//   - Node view: `trie.root()`, `node.value()`, `node.next(x)`,
//     `node.nextBounds()`.
//
//   using namespace Text::Regex::ZOVI::IntArrTrieSet;
//   auto t = fromSinglesMerge<std::string>(
//       "", [](const std::string& a, const std::string& b) { return a + b; }, {1, 3},
//       [](std::int64_t k) { return std::to_string(k); });
//   lookupAsc(t, {1, 3});   // "13" (computing "1" and "3" on the way)
//
// Memory: nothing is built before it is reached. A node holds its first
// child itself; its other children are held in blocks of 32 slots under a
// small radix directory, made on first touch, so reaching a node costs
// memory in proportion to the depth of its list (and, where lists branch,
// the logarithm of the range), never to the whole range.
//
// Values are computed at most once per list: the first thread to need a
// value computes it under the trie's own (recursive) lock, so a value
// function may look up other lists of the same trie; it is published with
// release ordering and read with acquire. Reading a value that is there
// takes no lock. A value function that throws leaves the value unset; the
// next lookup computes it again. The returned reference stays valid, and is
// the same object for every lookup of the list, while any copy of the trie
// lives.
//
// Thread-safety: any number of threads may look up and build at once.
#pragma once

#include <platform/Error.hpp>
#include <platform/Ix.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Text::Regex::ZOVI::IntArrTrieSet {

using Key = std::int64_t;

namespace detail {

inline constexpr unsigned kBits = 5;
inline constexpr std::uint64_t kFan = std::uint64_t{1} << kBits;

/// One block of 32 slots: child nodes at the last level, blocks above.
struct Block {
  std::atomic<void*> slot[kFan] = {};
};

/// Raises the platform's index error for k outside (lo, hi).
[[noreturn]] inline void outOfRange(Key lo, Key hi, Key k) {
  (void)platform::index(std::pair<Key, Key>{lo, hi}, k);
  platform::raise("Ix: index out of range");  // not reached: index raises
}
[[noreturn]] inline void succOfMax() { platform::raise("Prelude.Enum.succ{Int}: tried to take `succ' of maxBound"); }

/// The slot at p, filled with make() on first touch; the first to publish wins.
template <class T, class Make>
T* touch(std::atomic<void*>& p, Make&& make) {
  void* v = p.load(std::memory_order_acquire);
  if (v) return static_cast<T*>(v);
  T* fresh = make();
  void* expected = nullptr;
  if (p.compare_exchange_strong(expected, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) return fresh;
  delete fresh;
  return static_cast<T*>(expected);
}

}  // namespace detail

template <class V>
class TrieSet;

/// The trie's shared core; nodes, blocks and values are owned by it.
template <class V>
class TrieCore {
 public:
  struct Node {
    const Node* parent;  // null at the root
    Key last;            // the list's last element (unused at the root)
    mutable std::atomic<const V*> value{nullptr};
    mutable std::atomic<const Node*> first{nullptr};  // the first child made, held here
    mutable std::atomic<void*> dir{nullptr};  // the top block of the other children

    Node(const Node* p, Key k) noexcept : parent(p), last(k) {}
    bool isRoot() const noexcept { return parent == nullptr; }
  };

  enum class Kind { Bounds, Merge };

  TrieCore(Key start, Key stop) : start_(start), stop_(stop), root_(nullptr, 0) {}
  TrieCore(const TrieCore&) = delete;
  TrieCore& operator=(const TrieCore&) = delete;
  ~TrieCore() { destroy(); }

  std::function<V(const std::vector<Key>&)> valueOf;  // Kind::Bounds
  std::function<V(const V&, const V&)> merge;          // Kind::Merge
  std::function<V(Key)> single;                        // Kind::Merge
  std::optional<V> emptyValue;                         // Kind::Merge
  /// Kind::Merge, optional: the value of a list of two or more keys made
  /// from the whole list at once, in place of the merges of its prefixes
  /// that have no value yet; it must give what those merges would. Lists
  /// that share prefixes are cheaper by the merges, lists that share little
  /// by `many`, which builds no prefix: `many` serves a list of two or more
  /// unvalued prefixes that shares less than half of itself with the list
  /// valued before it.
  std::function<V(std::span<const Key>)> many;
  Kind kind = Kind::Bounds;
  const void* owner = nullptr;  // what the value functions belong to, if anything

  const Node& root() const noexcept { return root_; }
  Key start() const noexcept { return start_; }
  Key stop() const noexcept { return stop_; }

  /// (lower, upper) of a node's children; the upper may be below the lower.
  std::pair<Key, Key> nextBounds(const Node& n) const {
    if (n.isRoot()) return {start_, stop_};
    if (n.last == std::numeric_limits<Key>::max()) detail::succOfMax();
    return {n.last + 1, stop_};
  }

  /// The child at x, made on first touch. The first child a node gets is
  /// held in the node itself, the others under its directory: the lists of
  /// an automaton's states often branch nowhere, and a chain then costs no
  /// blocks. A key lives in one place only, as the first child is set once.
  const Node& next(const Node& n, Key x) const {
    const auto [lo, hi] = nextBounds(n);
    if (x < lo || x > hi) detail::outOfRange(lo, hi, x);
    const Node* first = n.first.load(std::memory_order_acquire);
    if (!first) {
      Node* fresh = new Node(&n, x);
      if (n.first.compare_exchange_strong(first, fresh, std::memory_order_acq_rel, std::memory_order_acquire))
        return *fresh;
      delete fresh;  // another thread's first child is in place: `first` holds it
    }
    if (first->last == x) return *first;
    const std::uint64_t off = static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(lo);
    const unsigned levels = levelsFor(static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo));
    std::atomic<void*>* slot = &n.dir;
    for (unsigned level = levels; level-- > 0;) {
      detail::Block* b = detail::touch<detail::Block>(*slot, [] { return new detail::Block; });
      slot = &b->slot[(off >> (level * detail::kBits)) & (detail::kFan - 1)];
    }
    return *detail::touch<Node>(*slot, [&] { return new Node(&n, x); });
  }

  const Node& walk(std::span<const Key> keys) const {
    const Node* n = &root_;
    for (Key k : keys) n = &next(*n, k);
    return *n;
  }

  /// The child at x when it has been made, else null; makes nothing (a key
  /// outside the child range has no child).
  const Node* find(const Node& n, Key x) const noexcept {
    if (x < (n.isRoot() ? start_ : n.last) || x > stop_ || (!n.isRoot() && x == n.last)) return nullptr;
    const Node* first = n.first.load(std::memory_order_acquire);
    if (!first) return nullptr;
    if (first->last == x) return first;
    const Key lo = n.isRoot() ? start_ : n.last + 1;
    const std::uint64_t off = static_cast<std::uint64_t>(x) - static_cast<std::uint64_t>(lo);
    const unsigned levels = levelsFor(static_cast<std::uint64_t>(stop_) - static_cast<std::uint64_t>(lo));
    const std::atomic<void*>* slot = &n.dir;
    for (unsigned level = levels; level-- > 0;) {
      const auto* b = static_cast<const detail::Block*>(slot->load(std::memory_order_acquire));
      if (!b) return nullptr;
      slot = &b->slot[(off >> (level * detail::kBits)) & (detail::kFan - 1)];
    }
    return static_cast<const Node*>(slot->load(std::memory_order_acquire));
  }
  /// The value of the list when it has been computed, else null; makes nothing.
  const V* findValue(std::span<const Key> keys) const noexcept {
    const Node* n = &root_;
    for (Key k : keys)
      if (!(n = find(*n, k))) return nullptr;
    return n->value.load(std::memory_order_acquire);
  }

  /// The node's value, computed on first need.
  const V& valueAt(const Node& n) const {
    if (const V* v = n.value.load(std::memory_order_acquire)) return *v;
    std::lock_guard<std::recursive_mutex> lock(m_);
    if (const V* v = n.value.load(std::memory_order_relaxed)) return *v;
    if (kind == Kind::Bounds) return publish(n, valueOf(listOf(n)));
    return mergedValue(n);
  }

 private:
  static unsigned levelsFor(std::uint64_t span) noexcept {
    unsigned levels = 1;
    while (levels * detail::kBits < 64 && (span >> (levels * detail::kBits)) != 0) ++levels;
    return levels;
  }

  const V& publish(const Node& n, V v) const {
    const V* p = new V(std::move(v));
    n.value.store(p, std::memory_order_release);
    return *p;
  }

  static std::vector<Key> listOf(const Node& n) {
    std::vector<Key> ks;
    for (const Node* p = &n; !p->isRoot(); p = p->parent) ks.push_back(p->last);
    return {ks.rbegin(), ks.rend()};
  }

  // Called with the lock held. The path from the root is walked down from
  // the longest prefix that has a value, one merge per step, or the list is
  // made at once by `many` (see there).
  const V& mergedValue(const Node& n) const {
    if (n.isRoot()) return publish(n, *emptyValue);
    std::vector<const Node*> path;  // n first, then shorter prefixes without a value
    const Node* p = &n;
    while (!p->isRoot() && !p->value.load(std::memory_order_relaxed)) {
      path.push_back(p);
      p = p->parent;
    }
    if (many && path.size() >= 2) {
      std::vector<Key> ks = listOf(n);
      const std::size_t common = static_cast<std::size_t>(
          std::mismatch(ks.begin(), ks.end(), previous_.begin(), previous_.end()).first - ks.begin());
      const bool atOnce = 2 * common < ks.size();
      previous_ = std::move(ks);
      if (atOnce) return publish(n, many(previous_));
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      const Node& q = **it;
      if (q.parent->isRoot()) {
        publish(q, single(q.last));
      } else {
        const V& prefix = *q.parent->value.load(std::memory_order_relaxed);
        const V& one = valueAt(next(root_, q.last));
        publish(q, merge(prefix, one));
      }
    }
    return *n.value.load(std::memory_order_relaxed);
  }

  void destroy() noexcept {
    // Iterative: lists may be as long as the range.
    std::vector<std::pair<void*, unsigned>> todo;  // (block, levels below it) or (node, ~0u)
    constexpr unsigned kNode = ~0u;
    auto pushDir = [&](const Node& n) {
      if (void* d = n.dir.load(std::memory_order_relaxed)) {
        const auto lo = n.isRoot() ? start_ : n.last + 1;
        todo.emplace_back(d, levelsFor(static_cast<std::uint64_t>(stop_) - static_cast<std::uint64_t>(lo)) - 1);
      }
    };
    auto pushChildren = [&](const Node& n) {
      if (const Node* f = n.first.load(std::memory_order_relaxed)) todo.emplace_back(const_cast<Node*>(f), kNode);
      pushDir(n);
    };
    pushChildren(root_);
    delete root_.value.load(std::memory_order_relaxed);
    while (!todo.empty()) {
      auto [p, below] = todo.back();
      todo.pop_back();
      if (below == kNode) {
        Node* n = static_cast<Node*>(p);
        pushChildren(*n);
        delete n->value.load(std::memory_order_relaxed);
        delete n;
        continue;
      }
      auto* b = static_cast<detail::Block*>(p);
      for (auto& s : b->slot)
        if (void* c = s.load(std::memory_order_relaxed)) todo.emplace_back(c, below == 0 ? kNode : below - 1);
      delete b;
    }
  }

  Key start_, stop_;
  Node root_;
  mutable std::recursive_mutex m_;
  mutable std::vector<Key> previous_;  // under the lock: the last list valued with `many` at hand
};

/// A view of one node of a trie, valid while the trie lives.
template <class V>
class TrieNode {
 public:
  TrieNode(const TrieCore<V>* core, const typename TrieCore<V>::Node* n) noexcept : core_(core), n_(n) {}
  const V& value() const { return core_->valueAt(*n_); }
  TrieNode next(Key x) const { return TrieNode(core_, &core_->next(*n_, x)); }
  std::pair<Key, Key> nextBounds() const { return core_->nextBounds(*n_); }

 private:
  const TrieCore<V>* core_;
  const typename TrieCore<V>::Node* n_;
};

/// A memo trie; copies share one core.
template <class V>
class TrieSet {
 public:
  /// A trie over no keys whose empty list has the value V{}.
  TrieSet() : core_(emptyCore()) {}
  explicit TrieSet(std::shared_ptr<const TrieCore<V>> core) noexcept : core_(std::move(core)) {}

  const V& lookupAsc(std::span<const Key> keys) const { return core_->valueAt(core_->walk(keys)); }
  const V& lookupAsc(std::initializer_list<Key> keys) const {
    return lookupAsc(std::span<const Key>(keys.begin(), keys.size()));
  }
  TrieNode<V> root() const noexcept { return TrieNode<V>(core_.get(), &core_->root()); }
  std::pair<Key, Key> bounds() const noexcept { return {core_->start(), core_->stop()}; }
  const TrieCore<V>& core() const noexcept { return *core_; }

 private:
  static std::shared_ptr<const TrieCore<V>> emptyCore() {
    auto c = std::make_shared<TrieCore<V>>(0, -1);
    c->kind = TrieCore<V>::Kind::Merge;
    c->emptyValue.emplace();
    return c;
  }
  std::shared_ptr<const TrieCore<V>> core_;
};

template <class V>
const V& lookupAsc(const TrieSet<V>& t, std::span<const Key> keys) {
  return t.lookupAsc(keys);
}
template <class V>
const V& lookupAsc(const TrieSet<V>& t, std::initializer_list<Key> keys) {
  return t.lookupAsc(keys);
}
template <class V>
const V& lookupAsc(const TrieSet<V>& t, const std::vector<Key>& keys) {
  return t.lookupAsc(std::span<const Key>(keys));
}

template <class V>
TrieSet<V> fromBounds(std::pair<Key, Key> bounds, std::function<V(const std::vector<Key>&)> valueOf) {
  auto core = std::make_shared<TrieCore<V>>(bounds.first, bounds.second);
  core->kind = TrieCore<V>::Kind::Bounds;
  core->valueOf = std::move(valueOf);
  return TrieSet<V>(std::move(core));
}

template <class V>
TrieSet<V> fromSinglesMerge(V empty, std::function<V(const V&, const V&)> merge, std::pair<Key, Key> bounds,
                            std::function<V(Key)> single) {
  auto core = std::make_shared<TrieCore<V>>(bounds.first, bounds.second);
  core->kind = TrieCore<V>::Kind::Merge;
  core->emptyValue.emplace(std::move(empty));
  core->merge = std::move(merge);
  core->single = std::move(single);
  return TrieSet<V>(std::move(core));
}

template <class V>
TrieSet<V> fromSinglesSum(std::function<V(const std::vector<V>&)> combine, std::pair<Key, Key> bounds,
                          std::function<V(Key)> single) {
  return fromBounds<V>(bounds, [combine = std::move(combine), single = std::move(single)](const std::vector<Key>& ks) {
    std::vector<V> vs;
    vs.reserve(ks.size());
    for (Key k : ks) vs.push_back(single(k));
    return combine(vs);
  });
}

}  // namespace Text::Regex::ZOVI::IntArrTrieSet
