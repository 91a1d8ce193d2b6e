// Data/HashMap/Internal/detail/Walks.hpp — the walks over whole maps: the
// map-order iterator, the two-map merges (union, intersection, submap test),
// filtering and mapping. Included by Data/HashMap/Internal.hpp; the walks of
// the common key and value types are compiled once in the library.
//
// Nodes are built at their final size: children are gathered in a stack
// buffer of at most 32 handles (records in a vector) and then moved into the
// one allocation of the node.
#pragma once

namespace Data::HashMap::Internal {

[[noreturn]] HOLLIN_API void internalErrorAt(const std::string& text, int line, int column, int endColumn);
[[noreturn]] HOLLIN_API void patternMatchFail(const char* location);

namespace detail {

/// The deepest chain of branch nodes: shifts 0, 5, ..., 60, then a collision.
inline constexpr int maxDepth = 14;

/// A forward walk over the records of a map in map order: a fixed stack of
/// branch frames, no allocation per step. It points into the nodes only, so
/// it stays valid while any holder keeps the root node alive.
///
/// The walk goes by runs: a branch's inline leaves between two of its
/// handles lie side by side, and a collision's records too, so a step
/// within a run moves a pointer by the run's stride and asks nothing of the
/// node; only the end of a run looks at the branch's bits again.
template <class K, class V>
class RecordWalk {
 public:
  using M = HashMap<K, V>;
  using R = L<K, V>;

  RecordWalk() noexcept = default;
  explicit RecordWalk(const M& root) noexcept {
    if (enter(root.node())) advance();
  }

  const R* current() const noexcept { return cur_; }
  void next() noexcept {
    if (left_) [[likely]] {
      --left_;
      cur_ = reinterpret_cast<const R*>(reinterpret_cast<const char*>(cur_) + stride_);
      return;
    }
    advance();
  }
  /// Calls f(record) for the current record and every one after it, a run
  /// at a time; the walk is left at its end.
  template <class F>
  void rest(F&& f) {
    while (cur_) {
      const char* c = reinterpret_cast<const char*>(cur_);
      for (std::uint32_t i = left_ + 1; i; --i, c += stride_) f(*reinterpret_cast<const R*>(c));
      left_ = 0;
      advance();
    }
  }

 private:
  using T = Trie<K, V>;
  struct Frame {
    const M* handle;     // the branch's next handle
    const char* cell;    // its next inline leaf
    std::uint32_t rest;  // the bits of the children not yet walked
    std::uint32_t inl;   // its inline-leaf map
  };
  /// Starts on the node p: true when p is a branch with handles, whose
  /// frame is pushed for `advance`; else the record run of a leaf, a
  /// collision or a branch of inline leaves only (none for Empty) is made
  /// current.
  bool enter(const Header* p) noexcept {
    const typename M::Child t(p);
    switch (t.kind()) {
      case Kind::Empty:
        cur_ = nullptr;
        return false;
      case Kind::Leaf:
        cur_ = &t.leaf();
        left_ = 0;
        return false;
      case Kind::Collision: {
        const auto rs = t.records();
        cur_ = rs.data();
        stride_ = sizeof(R);
        left_ = static_cast<std::uint32_t>(rs.size()) - 1;
        return false;
      }
      default: {
        const auto b = static_cast<std::uint32_t>(t.bitmap());
        std::uint32_t inl = 0;
        if constexpr (T::inlineLeaves) inl = T::inlineBits(t);
        const M* hs = T::handles(p);
        const int nh = std::popcount(b & ~inl);
        if constexpr (T::inlineLeaves) {
          if (nh == 0) {
            // Inline leaves only (most branches at the bottom): one run.
            cur_ = &reinterpret_cast<const typename T::LeafNode*>(hs)->rec;
            stride_ = sizeof(typename T::LeafNode);
            left_ = static_cast<std::uint32_t>(std::popcount(b)) - 1;
            return false;
          }
        }
        // The children are read one after the other, each from a block of
        // its own: ask for them all now, so that their reads overlap.
        for (int j = 0; j < nh; ++j) __builtin_prefetch(hs[j].node());
        stack_[depth_++] = Frame{hs, T::cells(p, static_cast<std::size_t>(nh)), b, inl};
        return true;
      }
    }
  }
  /// Moves to the next run after the current one (none: current() is null).
  void advance() noexcept {
    while (depth_ > 0) {
      Frame& f = stack_[depth_ - 1];
      if (!f.rest) {
        --depth_;
        continue;
      }
      if constexpr (T::inlineLeaves) {
        if (f.inl & f.rest & (~f.rest + 1)) {
          // The inline leaves from here to the next handle, side by side.
          const std::uint32_t hs = f.rest & ~f.inl;
          const std::uint32_t run = hs ? f.rest & ((hs & (~hs + 1)) - 1) : f.rest;
          const auto n = static_cast<std::uint32_t>(std::popcount(run));
          cur_ = &reinterpret_cast<const typename T::LeafNode*>(f.cell)->rec;
          stride_ = sizeof(typename T::LeafNode);
          left_ = n - 1;
          f.cell += sizeof(typename T::LeafNode) * n;
          f.rest &= ~run;
          return;
        }
      }
      f.rest &= f.rest - 1;
      const Header* c = (f.handle++)->node();
      if (!enter(c)) return;
    }
    cur_ = nullptr;
  }
  Frame stack_[maxDepth];
  int depth_ = 0;
  const R* cur_ = nullptr;
  std::uint32_t left_ = 0;  // records of the current run after cur_
  std::uint32_t stride_ = 0;
};

/// Calls f(record) for every record in map order.
template <class K, class V, class F>
void forEachRecord(const HashMap<K, V>& m, F&& f) {
  RecordWalk<K, V>(m).rest(f);
}

/// The record last in map order (null for the empty map).
template <class K, class V>
const L<K, V>* lastRecord(const HashMap<K, V>& m) noexcept {
  for (const Header* p = m.node();;) {
    const typename HashMap<K, V>::Child t(p);
    switch (t.kind()) {
      case Kind::Empty:
        return nullptr;
      case Kind::Leaf:
        return &t.leaf();
      case Kind::Collision:
        return &t.records().back();
      default:
        p = t.children().back().node();
    }
  }
}

/// Handles gathered for a branch node, moved into it when it is built.
template <class M>
struct Kids {
  M a[maxChildren];
  int n = 0;
  void push(M c) noexcept { a[n++] = std::move(c); }
  auto mover() noexcept {
    return [this](M* d) {
      for (int j = 0; j < n; ++j) new (d + j) M(std::move(a[j]));
    };
  }
};

/// What is left of a branch whose walk kept `kids` at the bits of `b`:
/// nothing, the one leaf or collision itself, or a node over the kept children.
template <class K, class V>
HashMap<K, V> rebuiltBranch(Bitmap b, Kids<HashMap<K, V>>& kids) {
  if (kids.n == 0) return HashMap<K, V>();
  if (kids.n == 1) {
    Kind ck = kids.a[0].kind();
    if (ck == Kind::Leaf || ck == Kind::Collision) return std::move(kids.a[0]);
    return Trie<K, V>::one(b, std::move(kids.a[0]));
  }
  return Trie<K, V>::bitmapOrFull(b, kids.mover());
}

template <class K, class V>
struct Walks {
  using M = HashMap<K, V>;
  using R = L<K, V>;
  using T = Trie<K, V>;

  static bool isBranch(const M& t) noexcept { return t.kind() == Kind::BitmapIndexed || t.kind() == Kind::Full; }
  static bool isLeafOrCollision(const M& t) noexcept { return t.kind() == Kind::Leaf || t.kind() == Kind::Collision; }

  /// The hash stored in a `Leaf` or `Collision`.
  static Hash leafHashCode(const M& t) {
    if (!isLeafOrCollision(t)) internalErrorAt("leafHashCode", 1609, 22, 27);
    return t.hash();
  }

  static M buildBranch(Bitmap b, Kids<M>& k) noexcept { return T::bitmapOrFull(b, k.mover()); }
  static M collisionOf(Hash h, std::vector<R>& rs) {
    return T::collisionNode(h, rs.size(), [&](std::size_t i, R* d) { new (d) R(std::move(rs[i])); });
  }

  // ---- union --------------------------------------------------------------------

  /// The two nodes of different stored hashes under a chain of one-child
  /// nodes down to their first differing sub-key.
  static M splitByHash(Shift s, Hash h1, Hash h2, const M& n1, const M& n2) noexcept {
    Shift top = s;
    while (index(h1, top) == index(h2, top)) top += bitsPerSubkey;
    Bitmap m1 = mask(h1, top), m2 = mask(h2, top);
    bool first = m1 < m2;
    M cur = T::bitmapNode(m1 | m2, [&](M* d) {
      new (d + (first ? 0 : 1)) M(n1);
      new (d + (first ? 1 : 0)) M(n2);
    });
    for (Shift sh = top - bitsPerSubkey; sh >= s; sh -= bitsPerSubkey) cur = T::one(mask(h1, sh), std::move(cur));
    return cur;
  }

  /// The merge of two collision arrays of one hash: a1's records in order
  /// (common keys with c's value), then a2's other records in order.
  template <class C>
  static std::vector<R> concatRecords(const C& c, std::span<const R> a1, std::span<const R> a2) {
    std::vector<std::int64_t> at(a2.size(), -1);
    std::size_t absent = 0;
    for (std::size_t i2 = 0; i2 < a2.size(); ++i2) {
      for (std::size_t i1 = 0; i1 < a1.size(); ++i1)
        if (a2[i2].key == a1[i1].key) {
          at[i2] = static_cast<std::int64_t>(i1);
          break;
        }
      if (at[i2] < 0) ++absent;
    }
    std::vector<R> out;
    out.reserve(a1.size() + absent);
    out.assign(a1.begin(), a1.end());
    for (std::size_t i2 = 0; i2 < a2.size(); ++i2) {
      if (at[i2] >= 0) {
        R& r = out[static_cast<std::size_t>(at[i2])];
        const R& orig = a1[static_cast<std::size_t>(at[i2])];
        r.value = c.value(orig.key, orig.value, a2[i2].value);
      } else {
        out.push_back(a2[i2]);
      }
    }
    return out;
  }

  template <class C>
  static M unionGo(Shift s, const M& t1, const M& t2, const C& c) {
    const Kind k1 = t1.kind(), k2 = t2.kind();
    if (k2 == Kind::Empty) return t1;
    if (k1 == Kind::Empty) return t2;
    if (k1 == Kind::Leaf && k2 == Kind::Leaf) {
      Hash h1 = t1.hash(), h2 = t2.hash();
      if (h1 != h2) return splitByHash(s, h1, h2, t1, t2);
      const R &r1 = t1.leaf(), &r2 = t2.leaf();
      if (r1.key == r2.key) {
        if constexpr (C::left) return t1;
        else return T::leaf(h1, r1.key, c.value(r1.key, r1.value, r2.value));
      }
      return T::collisionNode(h1, 2, [&](std::size_t i, R* d) { new (d) R(i == 0 ? r1 : r2); });
    }
    if (k1 == Kind::Leaf && k2 == Kind::Collision) {
      Hash h1 = t1.hash(), h2 = t2.hash();
      if (h1 != h2) return splitByHash(s, h1, h2, t1, t2);
      const R& r1 = t1.leaf();
      auto a2 = t2.records();
      std::vector<R> out(a2.begin(), a2.end());
      std::size_t i = 0;
      while (i < out.size() && !(r1.key == out[i].key)) ++i;
      if (i < out.size()) {
        out[i] = R{r1.key, c.value(r1.key, r1.value, a2[i].value)};
      } else {
        c.appended(r1.value);
        out.push_back(r1);
      }
      return collisionOf(h1, out);
    }
    if (k1 == Kind::Collision && k2 == Kind::Leaf) {
      Hash h1 = t1.hash(), h2 = t2.hash();
      if (h1 != h2) return splitByHash(s, h1, h2, t1, t2);
      const R& r2 = t2.leaf();
      auto a1 = t1.records();
      std::vector<R> out(a1.begin(), a1.end());
      std::size_t i = 0;
      while (i < out.size() && !(r2.key == out[i].key)) ++i;
      if (i < out.size()) {
        out[i] = R{r2.key, c.value(r2.key, a1[i].value, r2.value)};
      } else {
        c.appended(r2.value);
        out.push_back(r2);
      }
      return collisionOf(h1, out);
    }
    if (k1 == Kind::Collision && k2 == Kind::Collision) {
      Hash h1 = t1.hash(), h2 = t2.hash();
      if (h1 != h2) return splitByHash(s, h1, h2, t1, t2);
      std::vector<R> out = concatRecords(c, t1.records(), t2.records());
      return collisionOf(h1, out);
    }
    if (isBranch(t1) && isBranch(t2)) {
      Bitmap b1 = t1.bitmap(), b2 = t2.bitmap(), b = b1 | b2;
      auto a1 = t1.children().begin(), a2 = t2.children().begin();
      Kids<M> kids;
      for (Bitmap rem = b; rem; rem &= rem - 1) {
        Bitmap m = rem & (~rem + 1);
        if ((b1 & m) && (b2 & m))
          kids.push(unionGo(s + bitsPerSubkey, *a1++, *a2++, c));
        else if (b1 & m)
          kids.push(*a1++);
        else
          kids.push(*a2++);
      }
      return buildBranch(b, kids);
    }
    if (k1 == Kind::BitmapIndexed) {
      Bitmap b1 = t1.bitmap(), m = mask(leafHashCode(t2), s);
      int i = sparseIndex(b1, m);
      if (!(b1 & m)) return T::withInserted(t1, b1 | m, i, t2);
      return T::withChild(t1, i, unionGo(s + bitsPerSubkey, t1.childAtBit(m), t2, c));
    }
    if (k2 == Kind::BitmapIndexed) {
      Bitmap b2 = t2.bitmap(), m = mask(leafHashCode(t1), s);
      int i = sparseIndex(b2, m);
      if (!(b2 & m)) return T::withInserted(t2, b2 | m, i, t1);
      return T::withChild(t2, i, unionGo(s + bitsPerSubkey, t1, t2.childAtBit(m), c));
    }
    if (k1 == Kind::Full) {
      int i = index(leafHashCode(t2), s);
      return T::withChild(t1, i, unionGo(s + bitsPerSubkey, t1.childAtBit(Bitmap{1} << i), t2, c));
    }
    if (k2 == Kind::Full) {
      int i = index(leafHashCode(t1), s);
      return T::withChild(t2, i, unionGo(s + bitsPerSubkey, t1, t2.childAtBit(Bitmap{1} << i), c));
    }
    patternMatchFail("Data/HashMap/Internal:(1541,5)-(1605,20)|function go");
  }

  // The combiners of a common key. `appended` sees a leaf's value as it
  // joins the other side's collision.
  struct Left {
    static constexpr bool left = true;
    const V& value(const K&, const V& v1, const V&) const noexcept { return v1; }
    static void appended(const V&) noexcept {}
  };
  template <class F>
  struct WithKey {
    static constexpr bool left = false;
    F& f;
    V value(const K& k, const V& v1, const V& v2) const { return f(k, v1, v2); }
    static void appended(const V&) noexcept {}
  };
  /// The value-strict combiner: every value it stores is forced.
  template <class F>
  struct WithKeyForced {
    static constexpr bool left = false;
    F& f;
    V value(const K& k, const V& v1, const V& v2) const {
      V r = f(k, v1, v2);
      (void)platform::force(r);
      return r;
    }
    static void appended(const V& v) { (void)platform::force(v); }
  };

  static M union_(const M& a, const M& b) { return unionGo(0, a, b, Left{}); }

  // ---- intersection -------------------------------------------------------------------

  /// The lookup descent of (h, k) into x from shift s; k is the left operand.
  template <class W>
  static const W* descend(Hash h, const K& k, const HashMap<K, W>* from, Shift s) {
    for (const Header* p = from->node();;) {
      const typename HashMap<K, W>::Child x(p);
      switch (x.kind()) {
        case Kind::Empty:
          return nullptr;
        case Kind::Full:
          p = x.childAtBit(mask(h, s)).node();
          s += bitsPerSubkey;
          break;
        case Kind::BitmapIndexed: {
          Bitmap b = x.bitmap(), m = mask(h, s);
          if (!(b & m)) return nullptr;
          p = x.childAtBit(m).node();
          s += bitsPerSubkey;
          break;
        }
        case Kind::Leaf:
          return x.hash() == h && k == x.leaf().key ? &x.leaf().value : nullptr;
        case Kind::Collision:
          if (x.hash() != h) return nullptr;
          for (const auto& r : x.records())
            if (k == r.key) return &r.value;
          return nullptr;
      }
    }
  }
};

/// The intersection of a map of V and a map of W into a map of U; c gives
/// the value of a common key: c(k, v, w), or, with `C::reuse`, the first
/// map's value and node.
template <class K, class V, class W, class U, class C>
struct Intersect {
  using M1 = HashMap<K, V>;
  using M2 = HashMap<K, W>;
  using MU = HashMap<K, U>;
  using RU = L<K, U>;
  using TU = Trie<K, U>;

  static bool isBranch(Kind k) noexcept { return k == Kind::BitmapIndexed || k == Kind::Full; }

  static MU go(Shift s, const M1& t1, const M2& t2, const C& c) {
    const Kind k1 = t1.kind(), k2 = t2.kind();
    if (k2 == Kind::Empty || k1 == Kind::Empty) return MU();
    if (k1 == Kind::Leaf) {
      const auto& r1 = t1.leaf();
      const W* v2 = Walks<K, W>::descend(t1.hash(), r1.key, &t2, s);
      if (!v2) return MU();
      if constexpr (C::reuse) return t1;
      else return TU::leaf(t1.hash(), r1.key, c(r1.key, r1.value, *v2));
    }
    if (k2 == Kind::Leaf) {
      const auto& r2 = t2.leaf();
      const V* v1 = Walks<K, V>::descend(t2.hash(), r2.key, &t1, s);
      if (!v1) return MU();
      if constexpr (C::reuse) return TU::leaf(t2.hash(), r2.key, *v1);
      else return TU::leaf(t2.hash(), r2.key, c(r2.key, *v1, r2.value));
    }
    if (k1 == Kind::Collision && k2 == Kind::Collision) {
      if (t1.hash() != t2.hash()) return MU();
      return collisions(t1.hash(), t1.records(), t2.records(), c);
    }
    if (isBranch(k1) && isBranch(k2)) {
      Bitmap b1 = t1.bitmap(), b2 = t2.bitmap(), both = b1 & b2, final_ = both;
      if (!both) return MU();
      Kids<MU> kids;
      for (Bitmap rem = both; rem; rem &= rem - 1) {
        Bitmap m = rem & (~rem + 1);
        MU r = go(s + bitsPerSubkey, t1.childAtBit(m), t2.childAtBit(m), c);
        if (r.kind() == Kind::Empty)
          final_ &= ~m;
        else
          kids.push(std::move(r));
      }
      return rebuiltBranch<K, U>(final_, kids);
    }
    // A branch against a collision: follow the branch toward the hash.
    if (k2 == Kind::Collision) {
      Hash h = t2.hash();
      Bitmap m = mask(h, s);
      if (k1 != Kind::Full && !(t1.bitmap() & m)) return MU();
      return go(s + bitsPerSubkey, t1.childAtBit(m), t2, c);
    }
    if (k1 == Kind::Collision) {
      Hash h = t1.hash();
      Bitmap m = mask(h, s);
      if (k2 != Kind::Full && !(t2.bitmap() & m)) return MU();
      return go(s + bitsPerSubkey, t1, t2.childAtBit(m), c);
    }
    patternMatchFail("Data/HashMap/Internal:intersectNodes");
  }

  /// Records of a1 whose keys a2 holds, in a1's order; matched entries of
  /// a2 are swapped out of the range still searched.
  static MU collisions(Hash h, std::span<const L<K, V>> a1, std::span<const L<K, W>> a2, const C& c) {
    std::vector<const L<K, W>*> rest(a2.size());
    for (std::size_t j = 0; j < a2.size(); ++j) rest[j] = &a2[j];
    std::vector<RU> out;
    out.reserve(std::min(a1.size(), a2.size()));
    std::size_t j = 0;
    for (std::size_t i = 0; i < a1.size() && j < a2.size(); ++i) {
      const auto& r1 = a1[i];
      for (std::size_t p = j; p < rest.size(); ++p)
        if (r1.key == rest[p]->key) {
          const L<K, W>* hit = rest[p];
          rest[p] = rest[j];
          if constexpr (C::reuse)
            out.push_back(r1);
          else
            out.push_back(RU{r1.key, c(r1.key, r1.value, hit->value)});
          ++j;
          break;
        }
    }
    if (out.empty()) return MU();
    if (out.size() == 1) return TU::leaf(h, out[0].key, out[0].value);
    return TU::collisionNode(h, out.size(), [&](std::size_t i, RU* d) { new (d) RU(std::move(out[i])); });
  }
};

// ---- submap test --------------------------------------------------------------------

template <class K, class V, class W, class P>
struct Submap {
  using M1 = HashMap<K, V>;
  using M2 = HashMap<K, W>;
  P& comp;

  bool go(Shift s, const M1& t1, const M2& t2) const {
    const Kind k1 = t1.kind(), k2 = t2.kind();
    if (k1 == Kind::Empty) return true;
    if (k2 == Kind::Empty) return false;
    if (k1 == Kind::Leaf) {
      const W* v2 = Walks<K, W>::descend(t1.hash(), t1.leaf().key, &t2, s);
      return v2 && comp(t1.leaf().value, *v2);
    }
    if (k1 == Kind::Collision) {
      if (k2 == Kind::Collision) return t1.hash() == t2.hash() && subsetRecords(t1.records(), t2.records());
      if (k2 == Kind::Leaf) return false;
      Hash h = t1.hash();
      if (k2 == Kind::Full) return go(s + bitsPerSubkey, t1, t2.childAtBit(mask(h, s)));
      Bitmap b = t2.bitmap(), m = mask(h, s);
      if (!(b & m)) return false;
      return go(s + bitsPerSubkey, t1, t2.childAtBit(m));
    }
    // t1 is a branch.
    if (k2 == Kind::Leaf || k2 == Kind::Collision) return false;
    if (k1 == Kind::Full && k2 == Kind::BitmapIndexed) return false;
    return bitmaps(t1.bitmap(), t1.children(), t2.bitmap(), t2.children(), s);
  }
  bool bitmaps(Bitmap b1, const typename M1::Children& a1, Bitmap b2, const typename M2::Children& a2,
               Shift s) const {
    if ((b1 | b2) != b2) return false;
    auto i = a1.begin();
    auto j = a2.begin();
    for (Bitmap m = b2 & (~b2 + 1); m != 0 && m <= b2; m <<= 1) {
      if ((b1 & m) && (b2 & m)) {
        if (!go(s + bitsPerSubkey, *i, *j)) return false;
        ++i, ++j;
      } else if (b2 & m) {
        ++j;
      }
    }
    return true;
  }
  bool subsetRecords(std::span<const L<K, V>> ls1, std::span<const L<K, W>> ls2) const {
    if (ls1.size() > ls2.size()) return false;
    for (const auto& r1 : ls1) {
      const L<K, W>* hit = nullptr;
      for (const auto& r2 : ls2)
        if (r1.key == r2.key) {
          hit = &r2;
          break;
        }
      if (!hit || !comp(r1.value, hit->value)) return false;
    }
    return true;
  }
};

// ---- filtering ------------------------------------------------------------------------

/// One pass rebuilding every interior node of t: leafFn(leaf node) and
/// entryFn(record) give an optional node or record of value type U.
/// `Fresh`: leafFn makes a new leaf of entryFn's record (it never hands back
/// the node it was given), so leaves stored inline may be filtered as records.
template <class K, class V, class U, bool Fresh = false, class LeafFn, class EntryFn>
HashMap<K, U> filterMap(LeafFn& leafFn, EntryFn& entryFn, const HashMap<K, V>& t) {
  using MU = HashMap<K, U>;
  using RU = L<K, U>;
  using TU = Trie<K, U>;
  switch (t.kind()) {
    case Kind::Empty:
      return MU();
    case Kind::Leaf: {
      std::optional<MU> r = leafFn(t);
      return r ? std::move(*r) : MU();
    }
    case Kind::Collision: {
      std::vector<RU> kept;
      kept.reserve(t.records().size());
      for (const auto& r : t.records()) {
        std::optional<RU> e = entryFn(r);
        if (e) kept.push_back(std::move(*e));
      }
      if (kept.empty()) return MU();
      if (kept.size() == 1) return TU::leaf(t.hash(), kept[0].key, kept[0].value);
      return TU::collisionNode(t.hash(), kept.size(), [&](std::size_t i, RU* d) { new (d) RU(std::move(kept[i])); });
    }
    default: {
      Bitmap b0 = t.bitmap(), b = b0;
      auto a = t.children().begin();
      if constexpr (Fresh && Trie<K, V>::inlineLeaves && TU::inlineLeaves) {
        // Inline leaves are filtered as records, and the kept ones written
        // straight into the new branch: no leaf node made per entry.
        const std::uint32_t inl = Trie<K, V>::inlineBits(t);
        typename TU::Kept kept;
        for (Bitmap rem = b0; rem; rem &= rem - 1, ++a) {
          Bitmap bit = rem & (~rem + 1);
          if (inl & static_cast<std::uint32_t>(bit)) {
            const auto l = *a;
            std::optional<RU> e = entryFn(l.leaf());
            if (e)
              kept.keepLeaf(bit, l.hash(), *e);
            else
              b &= ~bit;
            continue;
          }
          MU r = filterMap<K, V, U, Fresh>(leafFn, entryFn, *a);
          if (r.kind() == Kind::Empty)
            b &= ~bit;
          else if (r.kind() == Kind::Leaf)
            kept.keepLeaf(bit, r.hash(), r.leaf());
          else
            kept.keepNode(std::move(r));
        }
        return kept.build(b);
      }
      Kids<MU> kids;
      for (Bitmap rem = b0; rem; rem &= rem - 1) {
        Bitmap bit = rem & (~rem + 1);
        MU r = filterMap<K, V, U, Fresh>(leafFn, entryFn, *a++);
        if (r.kind() == Kind::Empty)
          b &= ~bit;
        else
          kids.push(std::move(r));
      }
      return rebuiltBranch<K, U>(b, kids);
    }
  }
}

// ---- mapping ----------------------------------------------------------------------------

/// The same trie with every value replaced by f(key, value); all children
/// are rebuilt at once.
template <class K, class V, class U, class F>
HashMap<K, U> mapNode(F& f, const HashMap<K, V>& t) {
  using MU = HashMap<K, U>;
  using RU = L<K, U>;
  using TU = Trie<K, U>;
  switch (t.kind()) {
    case Kind::Empty:
      return MU();
    case Kind::Leaf:
      return TU::leaf(t.hash(), t.leaf().key, f(t.leaf().key, t.leaf().value));
    case Kind::Collision: {
      auto rs = t.records();
      return TU::collisionNode(t.hash(), rs.size(), [&](std::size_t i, RU* d) { new (d) RU{rs[i].key, f(rs[i].key, rs[i].value)}; });
    }
    default: {
      Kids<MU> kids;
      for (const auto& c : t.children()) kids.push(mapNode<K, V, U>(f, c));
      return TU::bitmapOrFull(t.bitmap(), kids.mover());
    }
  }
}

}  // namespace detail
}  // namespace Data::HashMap::Internal
