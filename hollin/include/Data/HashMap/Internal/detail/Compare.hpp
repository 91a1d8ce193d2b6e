// Data/HashMap/Internal/detail/Compare.hpp — equality, ordering, hashing and
// deep evaluation of maps (included by Data/HashMap/Internal.hpp).
//
// Two kinds of walk:
// - the shape walks (`equal1`, `equalKeys`, and `==`) descend both tries
//   node against node; two maps of the same entries have the same shape up
//   to the order of the records inside a collision node;
// - the sequence walks (`cmp`, `equalKeys1`, `liftEq2`, `liftHashWithSalt2`)
//   run over each map's leaves and collisions in map order, produced on
//   demand (`leavesAndCollisions`), and stop at the first decisive pair.
//
// The ordering compares hash words as unsigned words first, puts a leaf
// before a collision, then compares keys and values; it is total but not
// the order of the keys. `hashWithSalt` mixes each leaf's stored hash word
// (never hashing its key); `liftHashWithSalt2` hashes every key and never
// mixes a leaf's word, so the two give different hashes of one map.
//
//   H::HashMap<std::int64_t, std::int64_t> a = ..., b = ...;
//   a == b;  H::compare(a, b);  a < b;  platform::maxOf(a, b);   // ties give b
//   platform::hash(a);                    // hashWithSalt(0xcbf29ce484222325, a)
//   H::liftEq2([](auto x, auto y) { return x == y; }, eqValue, a, b);
//
// Thread-safety: pure functions.
#pragma once

#include <Data/HashMap/Internal/List.hpp>

namespace Data::HashMap::Internal {

namespace detail {

/// The leaves and collisions of a map in map order, one at a time, from a
/// fixed stack of frames.
template <class K, class V>
class NodeWalk {
 public:
  using M = HashMap<K, V>;
  NodeWalk() noexcept = default;
  explicit NodeWalk(const M& root) noexcept { settle(root.node()); }
  /// The current leaf or collision, seen without a count of its own (valid
  /// until the walk moves on).
  const M* current() const noexcept {
    if (!cur_) return nullptr;
    return new (view_) typename M::Child(cur_);
  }
  /// The current node itself (null at the end).
  const Header* currentNode() const noexcept { return cur_; }
  void next() noexcept {
    while (depth_ > 0) {
      Frame& f = stack_[depth_ - 1];
      if (++f.kids != ChildIt()) {
        settle((*f.kids).node());
        return;
      }
      --depth_;
    }
    cur_ = nullptr;
  }

 private:
  using ChildIt = typename M::Children::iterator;
  struct Frame {
    ChildIt kids;
  };
  // Descends to the first leaf or collision at or under p, else moves on.
  void settle(const Header* p) noexcept {
    for (;;) {
      const typename M::Child t(p);
      switch (t.kind()) {
        case Kind::Empty:
          cur_ = nullptr;
          if (depth_ > 0) return next();
          return;
        case Kind::Leaf:
        case Kind::Collision:
          cur_ = p;
          return;
        default: {
          auto cs = t.children();
          if (cs.empty()) return next();
          stack_[depth_++] = Frame{cs.begin()};
          p = (*cs.begin()).node();
        }
      }
    }
  }
  Frame stack_[maxDepth];
  int depth_ = 0;
  const Header* cur_ = nullptr;
  alignas(M) mutable unsigned char view_[sizeof(M)];
};

/// The shape walk: equal hash words, then eq on leaf records; collisions by
/// `isPermutationBy` with eq over their records.
template <class K, class V, class W, class Eq>
bool shapeEqual(Eq& eq, const HashMap<K, V>& a, const HashMap<K, W>& b) {
  const Kind ka = a.kind();
  if (ka != b.kind()) return false;
  switch (ka) {
    case Kind::Empty:
      return true;
    case Kind::Leaf:
      return a.hash() == b.hash() && eq(a.leaf(), b.leaf());
    case Kind::Collision:
      return a.hash() == b.hash() && List::isPermutationBySpan(eq, a.records(), b.records());
    default: {
      if (a.bitmap() != b.bitmap()) return false;
      auto ca = a.children();
      auto cb = b.children();
      if (ca.size() != cb.size()) return false;
      for (auto i = ca.begin(), j = cb.begin(); i != ca.end(); ++i, ++j)
        if (!shapeEqual(eq, *i, *j)) return false;
      return true;
    }
  }
  __builtin_unreachable();
}

/// The sequence walk for equality: leaves against leaves by hash word and
/// eq, collisions against collisions by hash word, length and permutation.
template <class K1, class V1, class K2, class V2, class Eq>
bool sequenceEqual(Eq& eq, const HashMap<K1, V1>& m1, const HashMap<K2, V2>& m2) {
  NodeWalk<K1, V1> w1(m1);
  NodeWalk<K2, V2> w2(m2);
  for (;; w1.next(), w2.next()) {
    const HashMap<K1, V1>* a = w1.current();
    const HashMap<K2, V2>* b = w2.current();
    if (!a || !b) return !a && !b;
    if (a->kind() != b->kind() || a->hash() != b->hash()) return false;
    if (a->kind() == Kind::Leaf) {
      if (!eq(a->leaf(), b->leaf())) return false;
    } else {
      if (a->records().size() != b->records().size()) return false;
      if (!List::isPermutationBySpan(eq, a->records(), b->records())) return false;
    }
  }
}

/// The sequence walk for ordering over two ranges of leaf and collision
/// nodes; entry(r1, r2) orders two records (keys, then values).
template <class It1, class It2, class Entry>
platform::Ordering compareNodes(Entry& entry, It1 f1, It1 l1, It2 f2, It2 l2) {
  using platform::Ordering;
  for (;; ++f1, ++f2) {
    const bool end1 = f1 == l1, end2 = f2 == l2;
    if (end1 && end2) return Ordering::EQ;
    if (end1) return Ordering::LT;
    if (end2) return Ordering::GT;
    const auto& a = *f1;
    const auto& b = *f2;
    if (a.kind() == Kind::Leaf) {
      if (b.kind() == Kind::Collision) return Ordering::LT;
      if (a.hash() != b.hash()) return a.hash() < b.hash() ? Ordering::LT : Ordering::GT;
      Ordering o = entry(a.leaf(), b.leaf());
      if (o != Ordering::EQ) return o;
    } else if (a.kind() == Kind::Collision) {
      if (b.kind() == Kind::Leaf) return Ordering::GT;
      if (a.hash() != b.hash()) return a.hash() < b.hash() ? Ordering::LT : Ordering::GT;
      const std::size_t n1 = a.records().size(), n2 = b.records().size();
      if (n1 != n2) return n1 < n2 ? Ordering::LT : Ordering::GT;
      Ordering o = List::unorderedCompareSpan(entry, a.records(), b.records());
      if (o != Ordering::EQ) return o;
    } else {
      internalErrorAt("cmp: Should never happen, leavesAndCollisions includes non Leaf / Collision", 460, 14, 19);
    }
  }
}

/// The hash of a collision's records: each hashed from mix(s, h) alone,
/// sorted as signed words, then mixed in from mix(s, h).
template <class R, class HK, class HV>
std::int64_t collisionHash(std::int64_t s, Hash h, std::span<const R> rs, HK& hk, HV& hv) {
  const std::int64_t s1 = platform::mix(s, static_cast<std::int64_t>(h));
  std::vector<std::int64_t> hs;
  hs.reserve(rs.size());
  for (const R& r : rs) hs.push_back(hv(hk(s1, r.key), r.value));
  std::stable_sort(hs.begin(), hs.end());
  std::int64_t acc = s1;
  for (std::int64_t x : hs) acc = platform::mix(acc, x);
  return acc;
}

/// The instance hash walk: a leaf's value hashed from mix(s, its hash word).
template <class K, class V, class HK, class HV>
std::int64_t hashWalk(std::int64_t s, const HashMap<K, V>& t, HK& hk, HV& hv) {
  switch (t.kind()) {
    case Kind::Empty:
      return s;
    case Kind::Leaf:
      return hv(platform::mix(s, static_cast<std::int64_t>(t.hash())), t.leaf().value);
    case Kind::Collision:
      return collisionHash(s, t.hash(), t.records(), hk, hv);
    default:
      for (const auto& c : t.children()) s = hashWalk(s, c, hk, hv);
      return s;
  }
}

/// Deep evaluation of one value: a `Lazy` is forced, then its value; a
/// value with an `rnf` found by argument-dependent lookup gets it; any
/// other value is finished already.
template <class T>
void deepForce(const T& x) {
  if constexpr (requires { x.force(); x.identical(x); })
    deepForce(x.force());
  else if constexpr (requires { rnf(x); })
    rnf(x);
}
struct DeepForce {
  template <class T>
  void operator()(const T& x) const {
    deepForce(x);
  }
};

/// An on-demand range of a map's leaves and collisions, in map order; it
/// holds the map.
template <class K, class V>
class NodeRange {
 public:
  using M = HashMap<K, V>;
  class iterator {
   public:
    // Each node is handed out as a map that holds no count of its own
    // (valid while the range lives), made on the spot.
    using value_type = M;
    using difference_type = std::ptrdiff_t;
    using reference = const typename M::Child;
    using pointer = const M*;
    using iterator_category = std::input_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;
    iterator() noexcept = default;
    explicit iterator(const M& m) noexcept : w_(m) {}
    reference operator*() const noexcept { return typename M::Child(w_.currentNode()); }
    const M* operator->() const noexcept { return w_.current(); }
    iterator& operator++() noexcept {
      w_.next();
      return *this;
    }
    iterator operator++(int) noexcept {
      iterator o = *this;
      w_.next();
      return o;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.w_.currentNode() == b.w_.currentNode(); }

   private:
    NodeWalk<K, V> w_;
  };
  explicit NodeRange(M m) noexcept : m_(std::move(m)) {}
  iterator begin() const noexcept { return iterator(m_); }
  iterator end() const noexcept { return iterator(); }

 private:
  M m_;
};

template <class K1, class V1, class K2, class V2, class Entry>
platform::Ordering compareMaps(Entry& entry, const HashMap<K1, V1>& a, const HashMap<K2, V2>& b) {
  using I1 = typename NodeRange<K1, V1>::iterator;
  using I2 = typename NodeRange<K2, V2>::iterator;
  return compareNodes(entry, I1(a), I1(), I2(b), I2());
}

/// The standard instances, compiled once in the library for the common types.
template <class K, class V>
struct Standard {
  using M = HashMap<K, V>;
  static bool equal(const M& a, const M& b) {
    auto eq = [](const L<K, V>& x, const L<K, V>& y) { return x.key == y.key && x.value == y.value; };
    return shapeEqual(eq, a, b);
  }
  static platform::Ordering compare(const M& a, const M& b) {
    auto entry = [](const L<K, V>& x, const L<K, V>& y) {
      platform::Ordering o = platform::compare(x.key, y.key);
      return o != platform::Ordering::EQ ? o : platform::compare(x.value, y.value);
    };
    return compareMaps(entry, a, b);
  }
  static std::int64_t hashWithSalt(std::int64_t s, const M& m) {
    auto hk = [](std::int64_t salt, const K& k) { return platform::Hashable<K>::hashWithSalt(salt, k); };
    auto hv = [](std::int64_t salt, const V& v) { return platform::Hashable<V>::hashWithSalt(salt, v); };
    return hashWalk(s, m, hk, hv);
  }
};

}  // namespace detail
}  // namespace Data::HashMap::Internal

namespace Data::HashMap::Internal {

// ---- equality -------------------------------------------------------------------------

/// Shape walk: equal hash words, then the keys by `==` (first map's key on
/// the left), then eqv(first map's value, second map's value).
template <class K, class V, class W, class EqV>
bool equal1(EqV&& eqv, const HashMap<K, V>& a, const HashMap<K, W>& b) {
  auto eq = [&eqv](const L<K, V>& x, const L<K, W>& y) { return x.key == y.key && bool(eqv(x.value, y.value)); };
  return detail::shapeEqual(eq, a, b);
}
/// Shape walk on the keys alone; the value types may differ.
template <class K, class V, class W>
bool equalKeys(const HashMap<K, V>& a, const HashMap<K, W>& b) {
  auto eq = [](const L<K, V>& x, const L<K, W>& y) { return x.key == y.key; };
  return detail::shapeEqual(eq, a, b);
}
/// Sequence walk on the keys alone with eqk(first map's key, second's).
template <class EqK, class K1, class V1, class K2, class V2>
bool equalKeys1(EqK&& eqk, const HashMap<K1, V1>& a, const HashMap<K2, V2>& b) {
  auto eq = [&eqk](const L<K1, V1>& x, const L<K2, V2>& y) { return bool(eqk(x.key, y.key)); };
  return detail::sequenceEqual(eq, a, b);
}
/// Sequence walk: eqk on the keys, then eqv on the values.
template <class EqK, class EqV, class K1, class V1, class K2, class V2>
bool liftEq2(EqK&& eqk, EqV&& eqv, const HashMap<K1, V1>& a, const HashMap<K2, V2>& b) {
  auto eq = [&](const L<K1, V1>& x, const L<K2, V2>& y) { return bool(eqk(x.key, y.key)) && bool(eqv(x.value, y.value)); };
  return detail::sequenceEqual(eq, a, b);
}
/// `equal1` with the key type's `==`.
template <class EqV, class K, class V, class W>
bool liftEq(EqV&& eqv, const HashMap<K, V>& a, const HashMap<K, W>& b) {
  return equal1(eqv, a, b);
}

template <class K, class V>
  requires std::equality_comparable<K> && std::equality_comparable<V>
bool operator==(const HashMap<K, V>& a, const HashMap<K, V>& b) {
  return detail::Standard<K, V>::equal(a, b);
}

// ---- ordering -------------------------------------------------------------------------------

/// The leaves and collisions of m in map order, on demand (the nodes
/// themselves, shared).
template <class K, class V>
detail::NodeRange<K, V> leavesAndCollisions(const HashMap<K, V>& m) {
  return detail::NodeRange<K, V>(m);
}
/// The leaves and collisions of m followed by rest.
template <class K, class V>
std::vector<HashMap<K, V>> leavesAndCollisions(const HashMap<K, V>& m, std::vector<HashMap<K, V>> rest) {
  std::vector<HashMap<K, V>> out;
  for (const HashMap<K, V>& n : leavesAndCollisions(m)) out.push_back(n);
  out.insert(out.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  return out;
}

/// Sequence walk: hash words unsigned, a leaf before a collision, then
/// cmpk on keys and cmpv on values; collisions of one hash by length,
/// then `unorderedCompare` of their records.
template <class CmpK, class CmpV, class K1, class V1, class K2, class V2>
platform::Ordering cmp(CmpK&& cmpk, CmpV&& cmpv, const HashMap<K1, V1>& a, const HashMap<K2, V2>& b) {
  auto entry = [&](const L<K1, V1>& x, const L<K2, V2>& y) {
    platform::Ordering o = cmpk(x.key, y.key);
    return o != platform::Ordering::EQ ? o : platform::Ordering(cmpv(x.value, y.value));
  };
  return detail::compareMaps(entry, a, b);
}
template <class CmpK, class CmpV, class K1, class V1, class K2, class V2>
platform::Ordering liftCompare2(CmpK&& cmpk, CmpV&& cmpv, const HashMap<K1, V1>& a, const HashMap<K2, V2>& b) {
  return cmp(cmpk, cmpv, a, b);
}
/// `cmp` with the key type's ordering.
template <class CmpV, class K, class V, class W>
platform::Ordering liftCompare(CmpV&& cmpv, const HashMap<K, V>& a, const HashMap<K, W>& b) {
  return cmp([](const K& x, const K& y) { return platform::compare(x, y); }, cmpv, a, b);
}
/// The standard ordering (`cmp` with the keys' and values' own).
template <class K, class V>
platform::Ordering compare(const HashMap<K, V>& a, const HashMap<K, V>& b) {
  return detail::Standard<K, V>::compare(a, b);
}
template <class K, class V>
  requires std::three_way_comparable<K> && std::three_way_comparable<V>
std::weak_ordering operator<=>(const HashMap<K, V>& a, const HashMap<K, V>& b) {
  platform::Ordering o = detail::Standard<K, V>::compare(a, b);
  return o == platform::Ordering::LT   ? std::weak_ordering::less
         : o == platform::Ordering::GT ? std::weak_ordering::greater
                                       : std::weak_ordering::equivalent;
}

// ---- hashing ----------------------------------------------------------------------------------

/// Sequence walk: a leaf gives hv(hk(s, key), value); a collision mixes its
/// hash word and its records' hashes sorted (as `hashWithSalt` does).
template <class HK, class HV, class K, class V>
std::int64_t liftHashWithSalt2(HK&& hk, HV&& hv, std::int64_t s, const HashMap<K, V>& m) {
  for (const HashMap<K, V>& n : leavesAndCollisions(m)) {
    if (n.kind() == Kind::Leaf)
      s = hv(hk(s, n.leaf().key), n.leaf().value);
    else
      s = detail::collisionHash(s, n.hash(), n.records(), hk, hv);
  }
  return s;
}
/// `liftHashWithSalt2` with the key type's `hashWithSalt`.
template <class HV, class K, class V>
std::int64_t liftHashWithSalt(HV&& hv, std::int64_t s, const HashMap<K, V>& m) {
  return liftHashWithSalt2([](std::int64_t salt, const K& k) { return platform::Hashable<K>::hashWithSalt(salt, k); },
                           hv, s, m);
}

// ---- deep evaluation -------------------------------------------------------------------------------

/// fk on the key, then fv on the value.
template <class FK, class FV, class K, class V>
platform::Unit liftRnf2(FK&& fk, FV&& fv, const L<K, V>& r) {
  fk(r.key);
  fv(r.value);
  return platform::unit;
}
/// fk and fv on every entry in map order, the key before the value.
template <class FK, class FV, class K, class V>
platform::Unit liftRnf2(FK&& fk, FV&& fv, const HashMap<K, V>& m) {
  for (detail::RecordWalk<K, V> w(m); w.current(); w.next()) {
    fk(w.current()->key);
    fv(w.current()->value);
  }
  return platform::unit;
}
template <class FV, class K, class V>
platform::Unit liftRnf(FV&& fv, const L<K, V>& r) {
  return liftRnf2(detail::DeepForce{}, fv, r);
}
template <class FV, class K, class V>
platform::Unit liftRnf(FV&& fv, const HashMap<K, V>& m) {
  return liftRnf2(detail::DeepForce{}, fv, m);
}
/// Deep evaluation: every key and value in map order; a `platform::Lazy`
/// is forced (and then its value), a value with its own `rnf` gets it.
template <class K, class V>
platform::Unit rnf(const L<K, V>& r) {
  return liftRnf2(detail::DeepForce{}, detail::DeepForce{}, r);
}
template <class K, class V>
platform::Unit rnf(const HashMap<K, V>& m) {
  return liftRnf2(detail::DeepForce{}, detail::DeepForce{}, m);
}

extern template struct HOLLIN_API detail::Standard<std::int64_t, std::int64_t>;
extern template struct HOLLIN_API detail::Standard<std::u32string, std::int64_t>;

}  // namespace Data::HashMap::Internal

/// The instance hash: `Empty` gives the salt; a leaf its value hashed from
/// mix(salt, hash word) (the key is not hashed); children in order; a
/// collision as `liftHashWithSalt2` hashes one.
template <platform::IsHashable K, platform::IsHashable V>
struct platform::Hashable<::Data::HashMap::Internal::HashMap<K, V>>
    : platform::HashableDefaults<::Data::HashMap::Internal::HashMap<K, V>> {
  static std::int64_t hashWithSalt(std::int64_t s, const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    return ::Data::HashMap::Internal::detail::Standard<K, V>::hashWithSalt(s, m);
  }
};
