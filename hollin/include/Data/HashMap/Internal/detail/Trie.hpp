// Data/HashMap/Internal/detail/Trie.hpp — the walks of the trie (included by
// Data/HashMap/Internal.hpp; the common key and value types are compiled
// once in the library).
#pragma once

namespace Data::HashMap::Internal::detail {

/// `insert` of 64-bit keys and values, compiled in the library
/// (src/Insert.cpp), where its path takes the nodes with the thread's kept
/// nodes popped inline. The caller holds the result, which shares every
/// node off the key's path with m; m is left as it was.
HOLLIN_API HashMap<std::int64_t, std::int64_t> insertInt(Hash h, const std::int64_t& k, const std::int64_t& v,
                                                        const HashMap<std::int64_t, std::int64_t>& m);

/// How a walk stores a value it was handed: the lazy interface as it is,
/// the value-strict one forced first (`platform::force`, which evaluates a
/// `platform::Lazy` and leaves any other value alone).
struct StoreAsIs {
  template <class V>
  static const V& store(const V& v) noexcept {
    return v;
  }
};
struct StoreForced {
  template <class V>
  static const V& store(const V& v) {
    (void)platform::force(v);
    return v;
  }
};

// What an insertion stores for a key that is absent or present. `present`
// gives the new value, or nothing to keep the node as it is.
template <class K, class V>
struct KeepNew {
  const V& v;
  const V& absent() const noexcept { return v; }
  std::optional<V> present(const V& y, bool inCollision) const {
    if (!inCollision && sameValue(v, y)) return std::nullopt;
    return v;
  }
};
template <class K, class V, class F, class S = StoreAsIs>
struct CombineWithKey {
  F f;
  const K& k;
  const V& v;
  const V& absent() const { return S::store(v); }
  std::optional<V> present(const V& y, bool) const {
    V r = f(k, v, y);
    S::store(r);
    return r;
  }
};
template <class K, class V, class F>
struct Modify {
  F f;
  const V& x;
  const V& absent() const noexcept { return x; }
  std::optional<V> present(const V& y, bool) const {
    V nv = f(y);
    if (sameValue(nv, y)) return std::nullopt;
    return nv;
  }
};

template <class K, class V>
struct Trie {
  using M = HashMap<K, V>;
  using R = L<K, V>;
  using Adopt = typename M::Adopt;

  using LeafNode = typename M::LeafCell;
  /// Whether leaf children are stored inside their branch (records that copy
  /// as bytes and need no destructor, at most 64 bytes a leaf).
  static constexpr bool inlineLeaves =
      std::is_trivially_copyable_v<R> && alignof(R) <= 8 && sizeof(LeafNode) <= 64 && sizeof(LeafNode) % 8 == 0;

  // ---- building nodes ----------------------------------------------------------

  /// `Nodes` (here and below): where a node's block comes from
  /// (`ThroughAllocate`, or the library's inline pop).
  template <class Nodes = ThroughAllocate>
  [[gnu::always_inline]] static Header* alloc(std::size_t bytes, Kind kind, std::uint16_t count) {
    auto* h = static_cast<Header*>(allocateNode<Nodes>(bytes, kind));
    new (h) Header{{1}, kind, 0, count};
    return h;
  }
  /// alloc for a branch whose contents take `bytes` bytes; with `withRoom`
  /// its block is the rung of that size and it is marked `roomy`.
  template <class Nodes>
  [[gnu::always_inline]] static Header* allocBranch(std::size_t bytes, Kind kind, std::uint16_t count, bool withRoom) {
    Header* p = alloc<Nodes>(withRoom ? roomFor(bytes) : bytes, kind, count);
    if (withRoom) p->spare = roomy;
    return p;
  }

  // ---- branches and the nodes they borrow from ---------------------------------------
  //
  // A `Full` node is preceded by one word: null, or the branch it was copied
  // from (its base), on which it holds a count. (The walks also read the
  // word of a sparse node marked `withBase`, which no copy makes now: see
  // below.) A child of a branch with a base, in
  // a place where the base has the very same handle, is borrowed: the node
  // holds no count of its own on it (the base's count keeps it), so copying
  // a branch to change one child counts the base once instead of each of its
  // siblings. A child is borrowed where the base has the very same handle
  // at the same bit (the nodes that borrow from a base are copies of it
  // that changed a child, added an inline leaf, or put a node in place of an
  // inline leaf, so their handles are mostly at the base's bits, and where
  // both have their handles at the same bits the places are compared as
  // they are, without bits: `eachLent`). A base never has a base
  // itself: a copy of a borrowing node borrows from the same base,
  // counting once more the children its source held itself, and once more
  // than `maxOwned` of them would be its own, it holds every child itself
  // and no base.
  //
  // The base keeps the children the copy replaced until the copy goes (at
  // most `maxOwned` of them per borrowing node), so only records that have
  // no destructor (those stored inline) are borrowed: a replaced value's
  // destructor still runs when the last map holding it goes. A borrowing
  // node is changed in place only after it takes its children over
  // (`ownChildren`). The word fits in the block a full node without inline
  // leaves took anyway (16 + 8 * 32 bytes, 8 below a size class); a node
  // that fills its class exactly (a full node with an odd number of 32-byte
  // inline leaves, or a sparse copy) takes the next class (the sparse nodes
  // a map is built of have no word).
  //
  // Only `Full` nodes borrow. A borrowing node keeps its base, and the base
  // the children the copies replaced, for as long as the map lives; sparse
  // copies that borrowed made a map built by persistent insertion hold a
  // seventh more than the same map built by `fromList` (50.7 against 44.5
  // bytes an entry at 10^5 64-bit keys), while the few full nodes at the
  // top of a large map keep little, and persistent insertion and building
  // stay ahead of the persistent peer with sparse copies counting their
  // children.
  static constexpr bool borrows = inlineLeaves;
  static constexpr int maxOwned = 4;
  static constexpr std::size_t baseWord = 8;
  static_assert(sizeClassFits(16 + sizeof(M) * 32), "a full node's base word fits its size class");

  /// Whether a copy of kind `kind` with nh handles, in the places of its
  /// source's, borrows from it: a full one only (see above).
  static constexpr bool lendsTo(Kind kind, int) noexcept { return borrows && kind == Kind::Full; }

  /// A block for a node of `bytes` bytes, with the base word (null) before
  /// it where `word`.
  template <class Nodes = ThroughAllocate>
  [[gnu::always_inline]] static void* allocateNode(std::size_t bytes, bool word) {
    if (!word) return Nodes::take(bytes);
    char* block = static_cast<char*>(Nodes::take(bytes + baseWord));
    *reinterpret_cast<Header**>(block) = nullptr;
    return block + baseWord;
  }
  template <class Nodes = ThroughAllocate>
  [[gnu::always_inline]] static void* allocateNode(std::size_t bytes, Kind kind) {
    return allocateNode<Nodes>(bytes, kind == Kind::Full);
  }
  /// Whether the word before the branch p names its base (or is null).
  static bool hasBaseWord(const Header* p) noexcept { return p->kind == Kind::Full || p->spare == withBase; }
  /// Frees the node p, whose contents take `bytes` bytes (a roomy node's
  /// block is the rung of that size at least).
  static void freeNode(Header* p, std::size_t bytes) noexcept {
    if (p->spare == roomy) return deallocate(p, roomFor(bytes));
    if (!hasBaseWord(p)) return deallocate(p, bytes);
    deallocate(reinterpret_cast<char*>(p) - baseWord, bytes + baseWord);
  }
  /// The base of the branch p (one with a base word), or null.
  static Header*& baseOf(const Header* p) noexcept {
    return *reinterpret_cast<Header**>(const_cast<char*>(reinterpret_cast<const char*>(p)) - baseWord);
  }
  static const M* handles(const Header* p) noexcept {
    return reinterpret_cast<const M*>(reinterpret_cast<const char*>(p) + M::childrenOffset);
  }
  /// The bits of a branch's handles: its children that are not inline leaves.
  static std::uint32_t handleMap(const Header* p) noexcept {
    const char* b = reinterpret_cast<const char*>(p);
    const std::uint32_t inl = inlineLeaves ? *reinterpret_cast<const std::uint32_t*>(b + M::inlineMapOffset) : 0;
    return *reinterpret_cast<const std::uint32_t*>(b + M::bitmapOffset) & ~inl;
  }
  /// The base's node at `bit`, the bit of the handle j of a branch whose
  /// handles are at the bits pm, or null where the base has none there.
  /// Where both have their handles at the same bits, place j is the base's
  /// place j.
  static const Header* lentAt(const Header* base, std::uint32_t pm, int j, std::uint32_t bit) noexcept {
    const std::uint32_t bm = handleMap(base);
    if (bm == pm) return handles(base)[j].p_;
    return (bm & bit) ? handles(base)[std::popcount(bm & (bit - 1))].p_ : nullptr;
  }
  /// Calls f(j, node, borrowed) for each handle j of the branch p, whose
  /// base is `base`: `borrowed` where the base has the same node at its bit.
  template <class F>
  [[gnu::always_inline]] static void eachLent(const Header* p, const Header* base, F&& f) noexcept {
    const std::uint32_t pm = handleMap(p), bm = handleMap(base);
    const M* a = handles(p);
    const M* ba = handles(base);
    if (pm == bm) {
      for (int j = 0, nh = std::popcount(pm); j < nh; ++j) f(j, a[j].p_, a[j].p_ == ba[j].p_);
      return;
    }
    int j = 0;
    for (std::uint32_t rest = pm; rest; rest &= rest - 1, ++j) {
      const std::uint32_t bit = rest & (~rest + 1);
      f(j, a[j].p_, (bm & bit) != 0 && a[j].p_ == ba[std::popcount(bm & (bit - 1))].p_);
    }
  }
  /// The branch p, held by the caller alone, takes over the children it
  /// borrows and lets its base go.
  static void ownChildren(Header* p) noexcept {
    if (!hasBaseWord(p)) return;
    Header* base = baseOf(p);
    if (!base) return;
    const bool single = singleThreaded();
    eachLent(p, base, [&](int, Header* c, bool borrowed) {
      if (borrowed) countUp(c, single);
    });
    baseOf(p) = nullptr;
    if (countDown(base)) destroy(base);
  }
  /// The number of handles of a branch: its children that are not inline leaves.
  static int handleCount(const Header* p) noexcept {
    const char* b = reinterpret_cast<const char*>(p);
    return std::popcount(*reinterpret_cast<const std::uint32_t*>(b + M::bitmapOffset)) - p->count;
  }
  /// A child seen without a count of its own.
  struct Peek {
    M m;
    explicit Peek(const Header* p) noexcept : m(const_cast<Header*>(p), Adopt{}) {}
    Peek(const Peek&) = delete;
    ~Peek() { detach(m); }
  };
  /// The node of the child at `bit` of branch t (b its bitmap, inl its inline map).
  static const Header* childNode(const Header* p, Bitmap b, std::uint32_t inl, Bitmap bit) noexcept {
    return M::childNodeOf(p, static_cast<std::uint32_t>(b), inl, static_cast<std::uint32_t>(bit));
  }
  static M* kids(const M& t) noexcept { return const_cast<M*>(t.childPtr(M::childrenOffset)); }
  static R* recs(Header* p) noexcept { return reinterpret_cast<R*>(reinterpret_cast<char*>(p) + M::recordsOffset); }
  static const R* recs(const M& t) noexcept { return t.records().data(); }
  /// The child at place i of the branch t, and the one at `bit`.
  static const typename M::Child childAt(const M& t, int i) noexcept { return t.children()[static_cast<std::size_t>(i)]; }
  static const typename M::Child childAtBit(const M& t, Bitmap bit) noexcept { return t.childAtBit(bit); }
  static void detach(M& m) noexcept { m.p_ = &emptyNode; }
  /// Where the inline leaves of the branch p of n handles begin: after
  /// them.
  static char* cells(const Header* p, std::size_t n) noexcept {
    return const_cast<char*>(reinterpret_cast<const char*>(p)) + M::childrenOffset + sizeof(M) * n;
  }

  /// Whether the branch t's inline leaves are in step with it: one per bit
  /// of its inline-leaf map, in order after its handles, each marked inline
  /// with its distance to t; and no handle is a leaf or points into t. Other
  /// nodes agree trivially. (For tests.)
  static bool inlineLeavesAgree(const M& t) noexcept {
    if (t.kind() != Kind::BitmapIndexed && t.kind() != Kind::Full) return true;
    const Header* p = t.node();
    std::uint32_t inl = *reinterpret_cast<const std::uint32_t*>(t.bytes() + M::inlineMapOffset);
    Bitmap b = t.bitmap();
    if (std::popcount(inl) != p->count || (inl & ~b) != 0) return false;
    if (!inlineLeaves) return inl == 0;
    const int nh = handleCount(p);
    const M* a = handles(p);
    const char* base = cells(p, static_cast<std::size_t>(nh));
    for (int j = 0; j < nh; ++j) {
      const char* q = reinterpret_cast<const char*>(a[j].node());
      if (a[j].kind() == Kind::Leaf || (q >= t.bytes() && q < base + sizeof(LeafNode) * p->count)) return false;
    }
    for (int c = 0; c < p->count; ++c) {
      const auto* l = reinterpret_cast<const LeafNode*>(base + sizeof(LeafNode) * c);
      if (l->h.kind != Kind::Leaf || l->h.spare != inlineLeaf ||
          std::size_t{l->h.count} * 8 != static_cast<std::size_t>(reinterpret_cast<const char*>(l) - t.bytes()))
        return false;
    }
    return true;
  }

  static M leaf(Hash h, const K& k, const V& v) {
    void* mem = allocate(sizeof(LeafNode));
    try {
      auto* n = new (mem) LeafNode{Header{{1}, Kind::Leaf, 0, 0}, h, R{k, v}};
      return M(&n->h, Adopt{});
    } catch (...) {
      deallocate(mem, sizeof(LeafNode));
      throw;
    }
  }
  /// A leaf on the stack, to be copied into the branch that takes it (inline
  /// records only; the handle must not outlive the object).
  struct TempLeaf {
    LeafNode n;
    M m;
    TempLeaf(Hash h, const K& k, const V& v) : n{Header{{1}, Kind::Leaf, 0, 0}, h, R{k, v}}, m(&n.h, Adopt{}) {}
    TempLeaf(const TempLeaf&) = delete;
    ~TempLeaf() { detach(m); }
  };
  /// use(M&&) with a new leaf (h, k, v): on the stack when a branch will copy
  /// it in, else allocated.
  template <class Use>
  static M withNewLeaf(Hash h, const K& k, const V& v, Use&& use) {
    if constexpr (inlineLeaves) {
      TempLeaf l(h, k, v);
      return use(std::move(l.m));
    } else {
      return use(leaf(h, k, v));
    }
  }

  /// A branch's bits of the children stored inline (the 4 bytes after its
  /// bitmap); those leaves follow the handles in sub-key order.
  static std::uint32_t& inlineMap(Header* p) noexcept {
    return *reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(p) + M::inlineMapOffset);
  }
  static LeafNode* putLeaf(Header* p, char* at, Hash h, const R& r) noexcept {
    auto words = static_cast<std::uint16_t>((at - reinterpret_cast<char*>(p)) / 8);
    return new (at) LeafNode{Header{{0}, Kind::Leaf, inlineLeaf, words}, h, r};
  }
  /// The branch p, ours alone, no longer holds an inline leaf at `bit`: a
  /// handle takes its place (returned, to be written by the caller). The
  /// node shrinks in place (a handle is smaller than a leaf): the handles
  /// from that place on move up one, the leaves before it up by a handle,
  /// the leaves after it down.
  static M* dropInline(Header* p, Bitmap bit) noexcept {
    std::uint32_t& inl = inlineMap(p);
    const auto ub = static_cast<std::uint32_t>(bit);
    const auto b = *reinterpret_cast<const std::uint32_t*>(reinterpret_cast<char*>(p) + M::bitmapOffset);
    const int nh = std::popcount(b & ~inl), m = p->count;
    const int hp = std::popcount(b & ~inl & (ub - 1)), ci = std::popcount(inl & (ub - 1));
    M* hs = reinterpret_cast<M*>(reinterpret_cast<char*>(p) + M::childrenOffset);
    char* oc = reinterpret_cast<char*>(hs + nh);
    char* nc = oc + sizeof(M);
    std::memmove(nc + sizeof(LeafNode) * ci, oc + sizeof(LeafNode) * (ci + 1), sizeof(LeafNode) * (m - ci - 1));
    std::memmove(nc, oc, sizeof(LeafNode) * ci);
    std::memmove(static_cast<void*>(hs + hp + 1), hs + hp, sizeof(M) * (nh - hp));
    inl &= ~ub;
    --p->count;
    auto w = static_cast<std::uint16_t>((nc - reinterpret_cast<char*>(p)) / 8);
    for (int c = 0; c < m - 1; ++c, w += sizeof(LeafNode) / 8) reinterpret_cast<LeafNode*>(nc)[c].h.count = w;
    new (hs + hp) M();
    return hs + hp;
  }

  /// A child for `layout`: a handle to copy, or (own) one it may move from.
  struct Src {
    const M* m;
    bool own;
    std::int8_t leaf;  // whether m is a leaf: 1, 0, or -1 for "ask m"
  };
  /// Room for the children of a branch seen as maps that hold no count
  /// (its inline leaves, which have no handle): never destroyed.
  struct Views {
    alignas(M) unsigned char buf[sizeof(M) * maxChildren];
    const M* at(int c, const Header* leaf) noexcept {
      return new (buf + sizeof(M) * c) M(const_cast<Header*>(leaf), Adopt{});
    }
  };
  /// The n children of branch t as sources, whether each is a leaf read from
  /// t's inline map (every leaf child of a branch is inline), not from the
  /// child; its inline leaves seen through `views`.
  static int sourcesOf(const M& t, Src* out, bool own, Views& views) noexcept {
    const M* a = handles(t.node());
    int n = static_cast<int>(t.children().size());
    std::uint32_t inl = inlineLeaves ? *reinterpret_cast<const std::uint32_t*>(t.bytes() + M::inlineMapOffset) : 0;
    const auto* cell = reinterpret_cast<const LeafNode*>(a + (n - t.node()->count));
    Bitmap rest = t.bitmap();
    for (int j = 0, c = 0; j < n; ++j, rest &= rest - 1)
      if (inl & (rest & (~rest + 1)))
        out[j] = {views.at(j, &cell[c++].h), false, 1};
      else
        out[j] = {a++, own, 0};
    return n;
  }
  static bool isLeaf(const Src& x) noexcept { return x.leaf >= 0 ? x.leaf != 0 : x.m->kind() == Kind::Leaf; }
  /// The branch of kind `kind` and bitmap b over the n children of src: leaf
  /// children copied in as inline leaves (when records allow), other handles
  /// copied or moved.
  static M layout(Kind kind, Bitmap b, const Src* src, int n) noexcept {
    std::uint16_t cells = 0;
    if constexpr (inlineLeaves)
      for (int j = 0; j < n; ++j) cells += isLeaf(src[j]);
    const int nh = n - cells;
    Header* p = alloc(16 + sizeof(M) * nh + sizeof(LeafNode) * cells, kind, cells);
    *reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(p) + M::bitmapOffset) = static_cast<std::uint32_t>(b);
    std::uint32_t& inl = inlineMap(p);
    inl = 0;
    M* d = reinterpret_cast<M*>(reinterpret_cast<char*>(p) + M::childrenOffset);
    [[maybe_unused]] char* cell = reinterpret_cast<char*>(d + nh);
    [[maybe_unused]] Bitmap rest = b;
    int q = 0;
    for (int j = 0; j < n; ++j) {
      const M& x = *src[j].m;
      if constexpr (inlineLeaves) {
        Bitmap bit = rest & (~rest + 1);
        rest &= rest - 1;
        if (isLeaf(src[j])) {
          putLeaf(p, cell, x.hash(), x.leaf());
          inl |= static_cast<std::uint32_t>(bit);
          cell += sizeof(LeafNode);
          continue;
        }
      }
      if (src[j].own)
        new (d + q++) M(std::move(const_cast<M&>(x)));
      else
        new (d + q++) M(x);
    }
    return M(p, Adopt{});
  }
  // A branch of n handles written by fill(slot pointer).
  template <class Fill>
  static M filled(Kind kind, Bitmap b, int n, Fill&& fill) noexcept {
    alignas(M) unsigned char buf[sizeof(M) * maxChildren];
    M* tmp = reinterpret_cast<M*>(buf);
    fill(tmp);
    Src src[maxChildren];
    for (int j = 0; j < maxChildren; ++j) src[j] = {j < n ? tmp + j : nullptr, true, -1};
    M r = layout(kind, b, src, n);
    for (int j = 0; j < n; ++j) tmp[j].~M();
    return r;
  }
  // A sparse node of bitmap b whose n children come from fill(slot pointer).
  template <class Fill>
  static M bitmapNode(Bitmap b, Fill&& fill) noexcept {
    return filled(Kind::BitmapIndexed, b, std::popcount(b), fill);
  }
  template <class Fill>
  static M fullNode(Fill&& fill) noexcept {
    return filled(Kind::Full, fullNodeMask, 32, fill);
  }
  template <class Fill>
  static M bitmapOrFull(Bitmap b, Fill&& fill) noexcept {
    return b == fullNodeMask ? fullNode(fill) : bitmapNode(b, fill);
  }
  // A collision node of n records; make(i, slot) constructs record i.
  template <class Make>
  static M collisionNode(Hash h, std::size_t n, Make&& make) {
    Header* p = alloc(M::recordsOffset + sizeof(R) * n, Kind::Collision, 0);
    *reinterpret_cast<Hash*>(reinterpret_cast<char*>(p) + M::hashOffset) = h;
    *reinterpret_cast<std::uint64_t*>(reinterpret_cast<char*>(p) + M::collisionCountOffset) = n;
    std::size_t i = 0;
    try {
      for (; i < n; ++i) make(i, recs(p) + i);
    } catch (...) {
      for (std::size_t j = 0; j < i; ++j) recs(p)[j].~R();
      deallocate(p, M::recordsOffset + sizeof(R) * n);
      throw;
    }
    return M(p, Adopt{});
  }

  /// A branch's inline-leaf map (0 where records are not stored inline).
  static std::uint32_t inlineBits(const M& t) noexcept {
    return inlineLeaves ? *reinterpret_cast<const std::uint32_t*>(t.bytes() + M::inlineMapOffset) : 0;
  }
  /// The children a walk keeps of one branch, in place order: records to
  /// be stored as inline leaves, and nodes. `build` makes what is left of
  /// the branch (as `rebuiltBranch` does) in one allocation, writing the
  /// records straight into their cells. Inline records only.
  struct Kept {
    alignas(R) unsigned char recBuf[sizeof(R) * maxChildren];
    alignas(M) unsigned char nodeBuf[sizeof(M) * maxChildren];
    Hash hashes[maxChildren];
    std::uint32_t leaves = 0;  // the bits kept as leaves
    int nl = 0, nn = 0;
    Kept() = default;
    Kept(const Kept&) = delete;
    ~Kept() {
      for (int j = 0; j < nn; ++j) nodes()[j].~M();
    }
    R* recs() noexcept { return reinterpret_cast<R*>(recBuf); }
    M* nodes() noexcept { return reinterpret_cast<M*>(nodeBuf); }
    void keepLeaf(Bitmap bit, Hash h, const R& r) noexcept {
      leaves |= static_cast<std::uint32_t>(bit);
      hashes[nl] = h;
      new (recs() + nl++) R(r);
    }
    void keepNode(M&& m) noexcept { new (nodes() + nn++) M(std::move(m)); }
    M build(Bitmap b) {
      const int n = nl + nn;
      if (n == 0) return M();
      if (n == 1) {
        if (nl == 1) return Trie::leaf(hashes[0], recs()[0].key, recs()[0].value);
        if (nodes()[0].kind() == Kind::Collision) return std::move(nodes()[0]);
        return one(b, std::move(nodes()[0]));
      }
      Header* p = alloc(16 + sizeof(M) * nn + sizeof(LeafNode) * nl, branchKind(b), static_cast<std::uint16_t>(nl));
      *reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(p) + M::bitmapOffset) = static_cast<std::uint32_t>(b);
      inlineMap(p) = leaves;
      M* d = reinterpret_cast<M*>(reinterpret_cast<char*>(p) + M::childrenOffset);
      for (int q = 0; q < nn; ++q) d[q].p_ = std::exchange(nodes()[q].p_, &emptyNode);
      char* cell = cells(p, static_cast<std::size_t>(nn));
      for (int c = 0; c < nl; ++c) putLeaf(p, cell + sizeof(LeafNode) * c, hashes[c], recs()[c]);
      return M(p, Adopt{});
    }
  };

  static Kind branchKind(Bitmap b) noexcept { return b == fullNodeMask ? Kind::Full : Kind::BitmapIndexed; }
  // t's children with slot i replaced by c (same bitmap / same kind). When
  // the node keeps its layout (c is a leaf where t has a leaf, or a node
  // where t has a node), t is copied as bytes: its inline leaves with it,
  // its handles counted once more (or borrowed), and slot i written.
  static M withChild(const M& t, int i, Src c) noexcept {
    Bitmap bit = t.bitmap();
    for (int j = 0; j < i; ++j) bit &= bit - 1;
    return withChildAt(t, i, bit & (~bit + 1), c);
  }
  // As withChild, given the bit of place i.
  static M withChildAt(const M& t, int, Bitmap bit, Src c) noexcept {
    const Header* o = t.node();
    const Bitmap b = t.bitmap();
    const std::uint32_t inl = inlineBits(t);
    const bool isLeafNow = inlineLeaves && isLeaf(c);
    const bool wasLeaf = (inl & bit) != 0;
    if (wasLeaf == isLeafNow) return copiedWith(o, b, inl, bit, wasLeaf, c);
    if constexpr (inlineLeaves) {
      const auto ninl = isLeafNow ? inl | static_cast<std::uint32_t>(bit) : inl & ~static_cast<std::uint32_t>(bit);
      return rebuilt(o, b, inl, b, ninl, bit, c, true);
    }
    __builtin_unreachable();
  }
  /// A copy of the branch o (bitmap b, inline-leaf map inl) under bitmap nb
  /// and inline-leaf map ninl, which differ from b and inl at `bit` alone:
  /// the child there is c (new, or in place of o's), inline when ninl has
  /// the bit. Handles and inline leaves are copied as bytes, the distances of
  /// the leaves that moved written anew; with `share` the handles are
  /// counted once more (o stays), without it they move over (o is then freed
  /// by the caller without its children). With `roomyCopy` (a sparse result
  /// only) the block is the rung of its contents and the node is `roomy`.
  template <class Nodes = ThroughAllocate>
  static M rebuilt(const Header* o, Bitmap b, std::uint32_t inl, Bitmap nb, std::uint32_t ninl, Bitmap bit, Src c,
                   bool share, bool roomyCopy = false) noexcept {
    const auto ub = static_cast<std::uint32_t>(bit), bits = static_cast<std::uint32_t>(b),
               nbits = static_cast<std::uint32_t>(nb);
    const int nh = std::popcount(bits & ~inl), nnh = std::popcount(nbits & ~ninl);
    const int m = o->count, mm = std::popcount(ninl);
    const std::size_t bytes = 16 + sizeof(M) * nnh + sizeof(LeafNode) * mm;
    const int oldNode = (bits & ~inl & ub) ? 1 : 0, newNode = (nbits & ~ninl & ub) ? 1 : 0;
    // A copy that keeps o's handles at their bits (a new inline leaf, or a
    // node in place of one) borrows them as `copiedWith` does.
    const bool lends = share && !roomyCopy && oldNode == 0 && lendsTo(branchKind(nb), nh);
    Header* p = lends ? copyBlock<Nodes>(bytes, branchKind(nb), static_cast<std::uint16_t>(mm), true)
                      : allocBranch<Nodes>(bytes, branchKind(nb), static_cast<std::uint16_t>(mm), roomyCopy);
    char* pb = reinterpret_cast<char*>(p);
    *reinterpret_cast<std::uint32_t*>(pb + M::bitmapOffset) = nbits;
    inlineMap(p) = ninl;
    const M* os = handles(o);
    M* ns = reinterpret_cast<M*>(pb + M::childrenOffset);
    const char* oc = reinterpret_cast<const char*>(os + nh);
    char* nc = reinterpret_cast<char*>(ns + nnh);
    const int hp = std::popcount(bits & ~inl & (ub - 1));  // the handle place of `bit`
    const int ci = std::popcount(inl & (ub - 1));          // its cell place
    const int oldLeaf = (inl & ub) ? 1 : 0;
    // The handles before `bit`'s place; then in one piece the handles after
    // it and the leaves before it, which follow each other in both nodes
    // (all of it one piece when the handles stay as they are); then the
    // leaf at `bit`, if inline, and the leaves after it.
    if (newNode == oldNode) {
      std::memcpy(static_cast<void*>(ns), os, sizeof(M) * nh + sizeof(LeafNode) * ci);
    } else {
      std::memcpy(static_cast<void*>(ns), os, sizeof(M) * hp);
      std::memcpy(static_cast<void*>(ns + hp + newNode), os + hp + oldNode,
                  sizeof(M) * (nh - hp - oldNode) + sizeof(LeafNode) * ci);
    }
    int at = ci;
    if (ninl & ub) putLeaf(p, nc + sizeof(LeafNode) * at++, c.m->hash(), c.m->leaf());
    std::memcpy(nc + sizeof(LeafNode) * at, oc + sizeof(LeafNode) * (ci + oldLeaf), sizeof(LeafNode) * (m - ci - oldLeaf));
    if (newNode) {
      const M& x = *c.m;
      if (c.own) {
        ns[hp].p_ = std::exchange(const_cast<M&>(x).p_, &emptyNode);
      } else {
        retain(x.p_);
        ns[hp].p_ = x.p_;
      }
    }
    if (lends) {
      const bool single = singleThreaded();
      shareHandles(o, p, newNode ? hp : nnh, true, single);
      if (newNode && baseOf(p)) dropIfLent(p, baseOf(p), hp, ub, single);
    } else if (share) {
      const bool single = singleThreaded();
      countUpEach(ns, hp, single);
      countUpEach(ns + hp + newNode, nh - hp - oldNode, single);
    }
    // The leaves' distances to the branch: those before `bit` keep theirs
    // when the handles stay as many.
    int from = nnh == nh ? ci : 0;
    auto w = static_cast<std::uint16_t>((nc - pb) / 8 + from * (sizeof(LeafNode) / 8));
    for (auto* l = reinterpret_cast<LeafNode*>(nc) + from, *e = reinterpret_cast<LeafNode*>(nc) + mm; l < e;
         ++l, w += sizeof(LeafNode) / 8)
      l->h.count = w;
    return M(p, Adopt{});
  }
  // The branch o (bitmap b, inline-leaf map inl) copied as bytes with the
  // child at `bit` holding c: a leaf written over o's inline leaf there
  // (leafAt), else a node in place of o's node. A sparse copy borrows when
  // it has many handles of its own to count.
  template <class Nodes = ThroughAllocate>
  static M copiedWith(const Header* o, Bitmap b, std::uint32_t inl, Bitmap bit, bool leafAt, Src c) noexcept {
    return copiedWithInline<Nodes>(o, b, inl, bit, leafAt, c);
  }
  /// `copiedWith`, inline in the caller (the path of a persistent insertion).
  template <class Nodes = ThroughAllocate>
  [[gnu::always_inline]] static M copiedWithInline(const Header* o, Bitmap b, std::uint32_t inl, Bitmap bit,
                                                   bool leafAt, Src c) noexcept {
    const auto ub = static_cast<std::uint32_t>(bit), bits = static_cast<std::uint32_t>(b);
    const int nh = std::popcount(bits & ~inl);
    const std::size_t bytes = branchBytes(o);
    const bool full = o->kind == Kind::Full;
    const bool lends = lendsTo(o->kind, nh);
    Header* p = copyBlock<Nodes>(bytes, o->kind, o->count, lends);
    if (full && o->count == 0) {
      static_assert(M::childrenOffset == sizeof(Header) + 8);
      std::memcpy(reinterpret_cast<char*>(p) + sizeof(Header), reinterpret_cast<const char*>(o) + sizeof(Header), 8);
      std::memcpy(reinterpret_cast<char*>(p) + M::childrenOffset, reinterpret_cast<const char*>(o) + M::childrenOffset,
                  sizeof(M) * 32);
    } else
      std::memcpy(reinterpret_cast<char*>(p) + sizeof(Header), reinterpret_cast<const char*>(o) + sizeof(Header),
                  bytes - sizeof(Header));
    M* d = reinterpret_cast<M*>(reinterpret_cast<char*>(p) + M::childrenOffset);
    const bool single = singleThreaded();
    const int hi = leafAt ? nh : std::popcount(bits & ~inl & (ub - 1));
    const Header* base = nullptr;
    if (lends) {
      base = lendTo(o, p, hi, leafAt, single);
    } else {
      countUpAllBut(d, nh, hi, single);
    }
    const M& x = *c.m;
    if (leafAt) {
      if constexpr (inlineLeaves) {
        auto* l = reinterpret_cast<LeafNode*>(reinterpret_cast<char*>(d + nh)) + std::popcount(inl & (ub - 1));
        l->hash = x.hash();
        new (&l->rec) R(x.leaf());
      }
    } else if (c.own) {
      d[hi].p_ = std::exchange(const_cast<M&>(x).p_, &emptyNode);
    } else {
      retain(x.p_);
      d[hi].p_ = x.p_;
    }
    if (base) {
      baseOf(p) = const_cast<Header*>(base);
      if (!leafAt) dropIfLent(p, base, hi, ub, single);
    }
    return M(p, Adopt{});
  }
  /// The copy p, which holds its handle hi (at `bit`) itself and borrows
  /// from base, lets that count go where base has the very same node there:
  /// the child is borrowed then.
  static void dropIfLent(Header* p, const Header* base, int hi, std::uint32_t bit, bool single) noexcept {
    const Header* c = handles(p)[hi].p_;
    if (c == lentAt(base, handleMap(p), hi, bit)) countDown(c, single);
  }
  /// The block of a copy of `bytes` bytes of kind `kind`: with the base word
  /// (null) where it is `Full` or `lends`, a sparse one then `withBase`.
  template <class Nodes>
  [[gnu::always_inline]] static Header* copyBlock(std::size_t bytes, Kind kind, std::uint16_t count, bool lends) {
    const bool full = kind == Kind::Full;
    auto* p = static_cast<Header*>(allocateNode<Nodes>(bytes, full || lends));
    new (p) Header{{1}, kind, !full && lends ? withBase : std::uint8_t{0}, count};
    return p;
  }
  /// The copy p of the branch o, with o's handles at o's bits but for its
  /// handle hi (at its place among them: a node p holds itself, or none
  /// when hi is p's count of handles), counts them: it borrows them when
  /// `lends` (p from `copyBlock` so), else counts each. p's bitmap and
  /// inline-leaf map are written.
  [[gnu::always_inline]] static void shareHandles(const Header* o, Header* p, int hi, bool lends,
                                                 bool single) noexcept {
    const M* d = handles(p);
    const int nh = handleCount(p);
    if (lends) {
      // (lendTo, inline for a source without a base: it lends its children.)
      const Header* base = o;
      if (!hasBaseWord(o) || !baseOf(o))
        countUp(o, single);
      else
        base = lendTo(o, p, hi, hi == nh, single);
      if (base) baseOf(p) = const_cast<Header*>(base);
      return;
    }
    countUpAllBut(d, nh, hi, single);
  }
  /// The copy p of o (its bitmap, inline-leaf map and handles written, its
  /// handle hi about to be replaced unless leafAt) borrows what it can:
  /// the base it is to hold a count on (counted here), or null when it
  /// holds every child itself (counted here, but for handle hi).
  static const Header* lendTo(const Header* o, const Header* p, int hi, bool leafAt, bool single) noexcept {
    const Header* base = hasBaseWord(o) ? baseOf(o) : nullptr;
    if (!base) {
      countUp(o, single);
      return o;
    }
    int owned = 0;
    eachLent(p, base, [&](int j, const Header*, bool borrowed) { owned += (j != hi) & !borrowed; });
    if (owned + (leafAt ? 0 : 1) > maxOwned) {
      const M* d = handles(p);
      const int nh = handleCount(p);
      countUpAllBut(d, nh, hi, single);
      return nullptr;
    }
    eachLent(p, base, [&](int j, const Header* c, bool borrowed) {
      if (j != hi && !borrowed) countUp(c, single);
    });
    countUp(base, single);
    return base;
  }
  /// One more count on each of the nodes a[0..n).
  [[gnu::always_inline]] static void countUpEach(const M* a, int n, bool single) noexcept {
    if (single)
      for (int j = 0; j < n; ++j) ++plainCount(a[j].p_);
    else
      for (int j = 0; j < n; ++j) countUp(a[j].p_, false);
  }
  /// countUpEach of the nh handles at a but the one at place hi (none when
  /// hi is nh).
  [[gnu::always_inline]] static void countUpAllBut(const M* a, int nh, int hi, bool single) noexcept {
    countUpEach(a, hi, single);
    if (hi < nh) countUpEach(a + hi + 1, nh - hi - 1, single);
  }
  static M withChild(const M& t, int i, M&& c) noexcept { return withChild(t, i, Src{&c, true, -1}); }
  static M withChild(const M& t, int i, const M& c) noexcept { return withChild(t, i, Src{&c, false, -1}); }
  // t's children with c inserted at position i, under bitmap b.
  static M withInserted(const M& t, Bitmap b, int i, Src c) noexcept {
    Src src[maxChildren + 1];
    Views views;
    int n = sourcesOf(t, src, false, views);
    std::memmove(static_cast<void*>(src + i + 1), src + i, sizeof(Src) * (n - i));
    src[i] = c;
    return layout(branchKind(b), b, src, n + 1);
  }
  static M withInserted(const M& t, Bitmap b, int i, M&& c) noexcept { return withInserted(t, b, i, Src{&c, true, -1}); }
  static M withInserted(const M& t, Bitmap b, int i, const M& c) noexcept {
    return withInserted(t, b, i, Src{&c, false, -1});
  }
  // t's children without position i, under bitmap b.
  static M withRemoved(const M& t, Bitmap b, int i) noexcept {
    Src src[maxChildren];
    Views views;
    int n = sourcesOf(t, src, false, views);
    std::memmove(static_cast<void*>(src + i), src + i + 1, sizeof(Src) * (n - i - 1));
    return layout(Kind::BitmapIndexed, b, src, n - 1);
  }
  static M one(Bitmap b, M c) noexcept {
    Src src{&c, true, -1};
    return layout(Kind::BitmapIndexed, b, &src, 1);
  }

  /// The bytes of a branch, as its contents give them.
  static std::size_t branchBytes(const Header* p) noexcept {
    return 16 + sizeof(M) * static_cast<std::size_t>(handleCount(p)) + sizeof(LeafNode) * p->count;
  }

  static void destroy(Header* p) noexcept {
    M t(p, Adopt{});
    std::size_t bytes = 0;
    switch (p->kind) {
      case Kind::Leaf:
        reinterpret_cast<LeafNode*>(p)->~LeafNode();
        bytes = sizeof(LeafNode);
        break;
      case Kind::BitmapIndexed:
      case Kind::Full: {
        M* a = kids(t);
        const int nh = handleCount(p);
        bytes = branchBytes(p);
        // Children other than the inline leaves are nodes of their own
        // (every leaf child of a branch is one of its inline leaves, where
        // records are stored inline), counted by their handles, or `Empty`
        // where a child was moved out.
        // The thread test is taken per child: destroying one runs the
        // records' destructors, which may start a thread. A branch's own
        // children's headers are asked for first, all at once: nodes freed
        // in map order are at random addresses, and the walk would otherwise
        // wait on each in turn (a borrowing branch's children are mostly
        // its base's, not touched).
        Header* base = hasBaseWord(p) ? baseOf(p) : nullptr;
        if (!base) {
          for (int j = 0; j < nh; ++j) __builtin_prefetch(a[j].p_, 1);
          for (int j = 0; j < nh; ++j) {
            Header* c = a[j].p_;
            if (c != &emptyNode && countDown(c)) destroy(c);
          }
        } else {
          // Children the base has at the same bit are borrowed.
          eachLent(p, base, [](int, Header* c, bool borrowed) {
            if (!borrowed && c != &emptyNode && countDown(c)) destroy(c);
          });
          if (countDown(base)) destroy(base);
        }
        break;
      }
      case Kind::Collision: {
        const std::size_t n = t.collisionSize();
        bytes = M::recordsOffset + sizeof(R) * n;
        for (std::size_t j = 0; j < n; ++j) recs(p)[j].~R();
        break;
      }
      case Kind::Empty:
        break;
    }
    t.p_ = &emptyNode;  // the handle must not release p again
    freeNode(p, bytes);
  }

  // ---- whole-map primitives -------------------------------------------------------

  static std::int64_t size(const M& t) noexcept {
    switch (t.kind()) {
      case Kind::Empty:
        return 0;
      case Kind::Leaf:
        return 1;
      case Kind::Collision:
        return t.collisionSize();
      default: {
        std::int64_t n = 0;
        for (const M& c : t.children()) n += size(c);
        return n;
      }
    }
  }

  // ---- insertion -------------------------------------------------------------------

  static M two(Shift s, Hash h1, const K& k1, const V& v1, Hash h2, const M& t2) {
    if (h1 == h2) internalError("Data.HashMap.Internal.two: equal hashes", __LINE__);
    if constexpr (inlineLeaves) {
      if (t2.kind() == Kind::Leaf) return twoInline(s, h1, R{k1, v1}, h2, t2.leaf());
    }
    Shift top = s;
    while (index(h1, top) == index(h2, top)) top += bitsPerSubkey;
    Bitmap b1 = mask(h1, top), b2 = mask(h2, top);
    bool first = index(h1, top) < index(h2, top);
    M cur = withNewLeaf(h1, k1, v1, [&](M&& node) {
      Src src[2];
      src[first ? 0 : 1] = {&node, true, 1};
      src[first ? 1 : 0] = {&t2, false, -1};
      return layout(Kind::BitmapIndexed, b1 | b2, src, 2);
    });
    for (Shift sh = top - bitsPerSubkey; sh >= s; sh -= bitsPerSubkey) cur = one(mask(h1, sh), std::move(cur));
    return cur;
  }

  /// The sparse node of bitmap b holding the records r1 (hash h1, first in
  /// sub-key order when `first`) and r2 (h2) as its two inline leaves, as
  /// `layout` makes it from two leaves; with `roomyNode` its block is the
  /// rung of its contents and it is marked `roomy`.
  template <class Nodes = ThroughAllocate>
  static M twoLeaves(Bitmap b, bool first, Hash h1, const R& r1, Hash h2, const R& r2, bool roomyNode = false) noexcept {
    constexpr std::size_t bytes = 16 + sizeof(LeafNode) * 2;
    Header* p = allocBranch<Nodes>(bytes, Kind::BitmapIndexed, 2, roomyNode);
    *reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(p) + M::bitmapOffset) = static_cast<std::uint32_t>(b);
    inlineMap(p) = static_cast<std::uint32_t>(b);
    char* cell = cells(p, 0);
    putLeaf(p, cell, first ? h1 : h2, first ? r1 : r2);
    putLeaf(p, cell + sizeof(LeafNode), first ? h2 : h1, first ? r2 : r1);
    return M(p, Adopt{});
  }
  /// The node at shift s holding the records r1 (hash h1) and r2 (hash h2,
  /// another) as inline leaves of the sparse node where their sub-keys
  /// first differ, under single-child nodes down to s; with `roomyNode`
  /// that sparse node keeps room to grow (twoLeaves).
  static M twoInline(Shift s, Hash h1, const R& r1, Hash h2, const R& r2, bool roomyNode = false) {
    Shift top = s;
    while (index(h1, top) == index(h2, top)) top += bitsPerSubkey;
    M cur = twoLeaves(mask(h1, top) | mask(h2, top), index(h1, top) < index(h2, top), h1, r1, h2, r2, roomyNode);
    for (Shift sh = top - bitsPerSubkey; sh >= s; sh -= bitsPerSubkey) cur = one(mask(h1, sh), std::move(cur));
    return cur;
  }

  // The sparse node t (bitmap b) with a new leaf (h, k, v) at bit `bit`, place i.
  static M withNewLeafAt(const M& t, Bitmap b, Bitmap bit, int i, Hash h, const K& k, const V& v) {
    if constexpr (inlineLeaves) {
      TempLeaf l(h, k, v);
      const std::uint32_t inl = inlineBits(t);
      return rebuilt(t.node(), b, inl, b | bit, inl | static_cast<std::uint32_t>(bit), bit, Src{&l.m, false, 1}, true);
    } else {
      return withInserted(t, b | bit, i, leaf(h, k, v));
    }
  }

  static M insert(Hash h, const K& k, const V& v, const M& m) {
    if constexpr (std::is_same_v<K, std::int64_t> && std::is_same_v<V, std::int64_t>)
      return insertInt(h, k, v, m);
    else if constexpr (inlineLeaves)
      return insertAbsent<ThroughAllocate>(h, k, v, m);
    else
      return insertWith(h, k, m, KeepNew<K, V>{v});
  }

  /// Copies n bytes, a multiple of 8, 64 at a time: the handles and leaves
  /// of a branch, a few hundred bytes at most, copy faster so than by a
  /// string move.
  [[gnu::always_inline]] static void copyWords(void* to, const void* from, std::size_t n) noexcept {
    auto* d = static_cast<char*>(to);
    const auto* s = static_cast<const char*>(from);
    for (; n >= 64; n -= 64, d += 64, s += 64) std::memcpy(d, s, 64);
    if (n >= 32) {
      std::memcpy(d, s, 32);
      n -= 32, d += 32, s += 32;
    }
    if (n >= 16) {
      std::memcpy(d, s, 16);
      n -= 16, d += 16, s += 16;
    }
    if (n) std::memcpy(d, s, 8);
  }

  /// Copies n inline leaves to `to`, each leaf's distance to its branch
  /// changed by `words` on the way: the first 16 bytes of a leaf (header
  /// and hash) pass through as one vector with the distance's lane added
  /// to, so that a branch copy writes its moved leaves once.
  [[gnu::always_inline]] static void copyLeaves(LeafNode* to, const LeafNode* from, int n, int words) noexcept {
    using Lanes = std::uint16_t __attribute__((vector_size(16)));
    static_assert(sizeof(LeafNode) >= 16 && offsetof(Header, count) == 6);
    const Lanes add = {0, 0, 0, static_cast<std::uint16_t>(words), 0, 0, 0, 0};
    for (int j = 0; j < n; ++j) {
      Lanes head;
      std::memcpy(&head, from + j, 16);
      head += add;
      std::memcpy(static_cast<void*>(to + j), &head, 16);
      if constexpr (sizeof(LeafNode) > 16)
        copyWords(reinterpret_cast<char*>(to + j) + 16, reinterpret_cast<const char*>(from + j) + 16,
                  sizeof(LeafNode) - 16);
    }
  }

  /// The branch o (bitmap b, inline-leaf map inl) with the record r (hash
  /// h) as a new inline leaf at `bit`, which b lacks: `rebuilt` for that
  /// case. With `share` its handles are counted once more (o stays),
  /// without it they move over (o is then freed by the caller without its
  /// children); the leaves from the new one on are a leaf further from the
  /// header than in o. With `roomyCopy` (a sparse result only) the block is
  /// the rung of its contents and the node is marked `roomy`.
  template <class Nodes>
  [[gnu::always_inline]] static M withInlineLeaf(const Header* o, std::uint32_t b, std::uint32_t inl,
                                                 std::uint32_t bit, Hash h, const R& r, bool share = true,
                                                 bool roomyCopy = false) noexcept {
    const int nh = std::popcount(b & ~inl), m = o->count, ci = std::popcount(inl & (bit - 1));
    const std::uint32_t nb = b | bit;
    const std::size_t head = M::childrenOffset + sizeof(M) * static_cast<std::size_t>(nh);
    const std::size_t bytes = head + sizeof(LeafNode) * static_cast<std::size_t>(m + 1);
    const bool lends = share && !roomyCopy && lendsTo(branchKind(nb), nh);
    Header* p = lends ? copyBlock<Nodes>(bytes, branchKind(nb), static_cast<std::uint16_t>(m + 1), true)
                      : allocBranch<Nodes>(bytes, branchKind(nb), static_cast<std::uint16_t>(m + 1), roomyCopy);
    char* pb = reinterpret_cast<char*>(p);
    const char* ob = reinterpret_cast<const char*>(o);
    *reinterpret_cast<std::uint32_t*>(pb + M::bitmapOffset) = nb;
    inlineMap(p) = inl | bit;
    copyWords(pb + M::childrenOffset, ob + M::childrenOffset, head - M::childrenOffset + sizeof(LeafNode) * ci);
    auto* cell = reinterpret_cast<LeafNode*>(pb + head) + ci;
    putLeaf(p, reinterpret_cast<char*>(cell), h, r);
    copyLeaves(cell + 1, reinterpret_cast<const LeafNode*>(ob + head) + ci, m - ci, sizeof(LeafNode) / 8);
    if (share) shareHandles(o, p, nh, lends, singleThreaded());
    return M(p, Adopt{});
  }

  /// The branch o (bitmap b, inline-leaf map inl) with the node c in place
  /// of its inline leaf at `bit`: `rebuilt` for that case. o's handles are
  /// counted once more, or borrowed as `rebuilt` borrows them, c's count
  /// moves over (c is left empty), and every leaf's distance to the header
  /// is written anew (one handle more before them, one leaf fewer).
  template <class Nodes>
  static M withNodeForLeaf(const Header* o, std::uint32_t b, std::uint32_t inl, std::uint32_t bit, M& c) noexcept {
    const int nh = std::popcount(b & ~inl), m = o->count;
    const int hp = std::popcount(b & ~inl & (bit - 1)), ci = std::popcount(inl & (bit - 1));
    const std::size_t head = M::childrenOffset + sizeof(M) * static_cast<std::size_t>(nh + 1);
    const bool lends = lendsTo(branchKind(b), nh);
    Header* p = copyBlock<Nodes>(head + sizeof(LeafNode) * static_cast<std::size_t>(m - 1), branchKind(b),
                                 static_cast<std::uint16_t>(m - 1), lends);
    char* pb = reinterpret_cast<char*>(p);
    const M* os = handles(o);
    M* ns = reinterpret_cast<M*>(pb + M::childrenOffset);
    const char* oc = reinterpret_cast<const char*>(os + nh);
    *reinterpret_cast<std::uint32_t*>(pb + M::bitmapOffset) = b;
    inlineMap(p) = inl & ~bit;
    // The handles before bit's place and after it; then the leaves before
    // it, a handle further from the header than in o, and those after it,
    // a leaf nearer.
    copyWords(ns, os, sizeof(M) * hp);
    copyWords(ns + hp + 1, os + hp, sizeof(M) * (nh - hp));
    auto* cells = reinterpret_cast<LeafNode*>(pb + head);
    const auto* ocells = reinterpret_cast<const LeafNode*>(oc);
    constexpr int handleWords = sizeof(M) / 8, leafWords = sizeof(LeafNode) / 8;
    copyLeaves(cells, ocells, ci, handleWords);
    copyLeaves(cells + ci, ocells + ci + 1, m - ci - 1, handleWords - leafWords);
    ns[hp].p_ = std::exchange(c.p_, &emptyNode);
    shareHandles(o, p, hp, lends, singleThreaded());
    return M(p, Adopt{});
  }

  /// The `Full` node o, without inline leaves, with the node c in place of
  /// its child at `bit`: `copiedWith` for that case, in two steps. First
  /// its bytes: the header and o's bitmap words and handles (`fullBytes`),
  /// touching no count, so that a walk copies such nodes on its way down
  /// and can still drop the copy as a plain block (`freeNode`). Then
  /// `fullWith` finishes the copy p: the base, borrowing from o or o's base
  /// (`lendTo`), and c, which then holds the copy. c is a node the
  /// insertion made, never a child of o or of its base; its count moves
  /// over to the copy. o stays as it was, counted once more when it is the
  /// base.
  template <class Nodes>
  [[gnu::always_inline]] static Header* fullBytes(const Header* o) noexcept {
    constexpr std::size_t bytes = M::childrenOffset + sizeof(M) * 32;
    char* block = static_cast<char*>(Nodes::take(baseWord + bytes));
    auto* p = reinterpret_cast<Header*>(block + baseWord);
    new (p) Header{{1}, Kind::Full, 0, 0};
    // The bitmap and inline-leaf map, then the handles: two copies of fixed
    // sizes, each a run of vector moves.
    static_assert(M::childrenOffset == sizeof(Header) + 8);
    std::memcpy(block + baseWord + sizeof(Header), reinterpret_cast<const char*>(o) + sizeof(Header), 8);
    std::memcpy(block + baseWord + M::childrenOffset, reinterpret_cast<const char*>(o) + M::childrenOffset,
                sizeof(M) * 32);
    return p;
  }
  [[gnu::always_inline]] static void fullWith(const Header* o, Header* p, std::uint32_t bit, M& c) noexcept {
    M* d = reinterpret_cast<M*>(reinterpret_cast<char*>(p) + M::childrenOffset);
    const bool single = singleThreaded();
    const int hi = std::countr_zero(bit);
    // A copy of a node without a base borrows from that node (`lendTo`).
    const Header* base = o;
    if (!baseOf(o) && single)
      ++plainCount(o);
    else
      base = lendTo(o, p, hi, false, single);
    d[hi].p_ = c.p_;
    baseOf(p) = const_cast<Header*>(base);
    c.p_ = p;
  }

  /// The path of an insertion as `insertAbsent` walks it: the branches
  /// from the root down (held by the map walked), the bit of the key's child
  /// in each, its inline-leaf map and, for a `Full` node without inline
  /// leaves, its copy in bytes (`fullBytes`) or null. The copies are the
  /// insertion's until `up` makes them the new path or `drop` frees them.
  struct Path {
    static constexpr int levels = 64 / bitsPerSubkey + 1;
    const Header* nodes[levels];
    Header* copies[levels];
    Bitmap bits[levels];
    std::uint32_t inls[levels];
    /// Frees the copies of the first d branches.
    void drop(int d) noexcept {
      for (int j = 0; j < d; ++j)
        if (copies[j]) freeNode(copies[j], M::childrenOffset + sizeof(M) * 32);
    }
    /// c, the new child in the branch at depth d, copied up to a new root.
    template <class Nodes>
    [[gnu::always_inline]] void up(int d, M& c) noexcept {
      while (--d >= 0) {
        const Header* o = nodes[d];
        if (copies[d]) {
          fullWith(o, copies[d], static_cast<std::uint32_t>(bits[d]), c);
        } else {
          const Bitmap ob =
              *reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(o) + M::bitmapOffset);
          c = copiedWithInline<Nodes>(o, ob, inls[d], bits[d], false, Src{&c, true, 0});
        }
      }
    }
  };

  /// `insertAbsent` where its walk ends at an inline leaf l of the key's
  /// hash, under the branch at depth d - 1 of the path: the key there gets
  /// the new value (its branch copied with the leaf rewritten, as
  /// `insertWith` does), m itself for the same value; another key takes
  /// `insertWith`. Out of line, so that the insertion of a new key keeps
  /// its code short.
  template <class Nodes>
  [[gnu::noinline]] static M atKey(Hash h, const K& k, const V& v, const M& m, Path& path, int d, const LeafNode* l) {
    bool same;
    try {
      same = l->rec.key == k;
    } catch (...) {
      path.drop(d);
      throw;
    }
    if (!same || sameValue(v, l->rec.value)) {
      path.drop(d);
      if (same) return m;
      return insertWith(h, k, m, KeepNew<K, V>{v});
    }
    --d;
    const Header* o = path.nodes[d];
    const Bitmap ob = *reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(o) + M::bitmapOffset);
    M c;
    {
      TempLeaf nl(h, k, v);
      c = copiedWith<Nodes>(o, ob, path.inls[d], path.bits[d], true, Src{&nl.m, false, 1});
    }
    path.template up<Nodes>(d, c);
    return c;
  }

  /// `insert` where records are stored inline, for the common case of a
  /// new key: the path to h's place is walked down once, then the node at
  /// its end gets the leaf (a new inline leaf, or a sparse node of the two
  /// leaves in place of the inline leaf there) and the branches above it
  /// are copied back up, each with its new child; the same nodes, counts
  /// and bases as `insertWith` makes. A key there gets its new value the
  /// same way (its branch copied with the leaf rewritten), or m itself is
  /// returned for the same value. The `Full` nodes without inline leaves on
  /// the path have their bytes copied on the way down (`fullBytes`), where
  /// the copies do not wait on the walk's reads of the nodes below. A key of
  /// a hash already there (a collision), a map without branches and a
  /// collision on the path take `insertWith`, the copies made so far
  /// dropped.
  template <class Nodes>
  static M insertAbsent(Hash h, const K& k, const V& v, const M& m) {
    constexpr int levels = Path::levels;
    Path path;
    int d = 0;
    const Header* t = m.node();
    Shift s = 0;
    const char* tb = nullptr;
    Bitmap b = 0, bit = 0;
    std::uint32_t inl = 0;
    Hash hs = h;  // the hash shifted to the current level
    // A `Full` node's bitmap word has every bit set (detail/Node.hpp).
    static_assert((static_cast<int>(Kind::BitmapIndexed) | 2) == static_cast<int>(Kind::Full) &&
                  (static_cast<int>(Kind::Empty) | 2) != static_cast<int>(Kind::Full) &&
                  (static_cast<int>(Kind::Leaf) | 2) != static_cast<int>(Kind::Full) &&
                  (static_cast<int>(Kind::Collision) | 2) != static_cast<int>(Kind::Full));
    for (; d < levels; ++d, s += bitsPerSubkey, hs >>= bitsPerSubkey) {
      tb = reinterpret_cast<const char*>(t);
      bit = Bitmap{1} << (hs & 31);
      if ((static_cast<int>(t->kind) | 2) != static_cast<int>(Kind::Full)) break;
      b = *reinterpret_cast<const std::uint32_t*>(tb + M::bitmapOffset);
      inl = *reinterpret_cast<const std::uint32_t*>(tb + M::inlineMapOffset);
      if (!(b & bit)) break;
      path.nodes[d] = t;
      path.bits[d] = bit;
      path.inls[d] = inl;
      path.copies[d] = t->kind == Kind::Full && t->count == 0 ? fullBytes<Nodes>(t) : nullptr;
      t = childNode(t, b, inl, bit);
    }
    auto general = [&] {
      path.drop(d);
      return insertWith(h, k, m, KeepNew<K, V>{v});
    };
    M c;
    if (d == levels) {
      return general();
    } else if (t->kind == Kind::BitmapIndexed) {
      // A free place in a sparse node: a new inline leaf there.
      c = withInlineLeaf<Nodes>(t, static_cast<std::uint32_t>(b), inl, static_cast<std::uint32_t>(bit), h, R{k, v});
    } else if (t->kind == Kind::Leaf && d > 0 && (path.inls[d - 1] & path.bits[d - 1])) {
      const Hash lh = *reinterpret_cast<const Hash*>(tb + M::hashOffset);
      const auto* l = reinterpret_cast<const LeafNode*>(t);
      if (lh == h) [[unlikely]]
        return atKey<Nodes>(h, k, v, m, path, d, l);
      // An inline leaf of another hash: the sparse node of both leaves, one
      // level down or further where their sub-keys agree, takes its place.
      Shift top = s;
      while (index(h, top) == index(lh, top)) top += bitsPerSubkey;
      c = twoLeaves<Nodes>(mask(h, top) | mask(lh, top), index(h, top) < index(lh, top), h, R{k, v}, lh, l->rec);
      for (Shift sh = top - bitsPerSubkey; sh >= s; sh -= bitsPerSubkey) c = one(mask(h, sh), std::move(c));
      --d;
      const Header* o = path.nodes[d];
      const Bitmap ob = *reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(o) + M::bitmapOffset);
      // (A branch with an inline leaf has no copy made on the way down.)
      c = withNodeForLeaf<Nodes>(o, static_cast<std::uint32_t>(ob), path.inls[d],
                                 static_cast<std::uint32_t>(path.bits[d]), c);
    } else {
      return general();
    }
    path.template up<Nodes>(d, c);
    return c;
  }

  template <class P>
  static M insertWith(Hash h, const K& k, const M& m, const P& pol) {
    return alongPath(h, m, [&](const M& t, Shift s) { return ins(h, k, t, s, pol); });
  }

  /// m with the node at the end of h's path changed by `last(node, shift)`
  /// and the branches above it copied: the path is walked down in a loop
  /// (as far as branches holding h's slot go) and copied back up, as `ins`
  /// does level by level. m itself when `last` leaves its node as it was.
  template <class F>
  [[gnu::always_inline]] static M alongPath(Hash h, const M& m, F&& last) {
    constexpr int levels = 64 / bitsPerSubkey + 1;
    const Header* nodes[levels];
    Bitmap bits[levels];
    int d = 0;
    const Header* t = m.node();
    Shift s = 0;
    for (; d < levels; ++d, s += bitsPerSubkey) {
      Bitmap bit = mask(h, s);
      Bitmap b;
      if (t->kind == Kind::Full) {
        b = fullNodeMask;
      } else if (t->kind == Kind::BitmapIndexed) {
        b = *reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(t) + M::bitmapOffset);
        if (!(b & bit)) break;
      } else {
        break;
      }
      nodes[d] = t;
      bits[d] = bit;
      t = childNode(t, b, *reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(t) + M::inlineMapOffset), bit);
    }
    M c;
    {
      Peek end(t);
      c = last(end.m, s);
      if (ptrEq(c, end.m)) return m;
    }
    while (--d >= 0) {
      Peek at(nodes[d]);
      c = withChildAt(at.m, 0, bits[d], Src{&c, true, -1});
    }
    return c;
  }

  // A collision of another hash, as the only child of a sparse node at s.
  static M wrap(const M& t, Shift s) noexcept { return one(mask(t.hash(), s), t); }

  template <class P>
  static M ins(Hash h, const K& k, const M& t, Shift s, const P& pol) {
    switch (t.kind()) {
      case Kind::Empty:
        return leaf(h, k, pol.absent());
      case Kind::Leaf: {
        const R& r = t.leaf();
        if (t.hash() == h) {
          if (r.key == k) {
            std::optional<V> nv = pol.present(r.value, false);
            if (!nv) return t;
            return leaf(h, k, *nv);
          }
          return collisionNode(h, 2, [&](std::size_t i, R* d) {
            if (i == 0)
              new (d) R(r);
            else
              new (d) R{k, pol.absent()};
          });
        }
        return two(s, h, k, pol.absent(), t.hash(), t);
      }
      case Kind::BitmapIndexed: {
        Bitmap b = t.bitmap(), bit = mask(h, s);
        int i = sparseIndex(b, bit);
        if (!(b & bit)) return withNewLeafAt(t, b, bit, i, h, k, pol.absent());
        Peek st(childNode(t.node(), b, inlineBits(t), bit));
        M c = ins(h, k, st.m, s + bitsPerSubkey, pol);
        if (ptrEq(c, st.m)) return t;
        return withChildAt(t, i, bit, Src{&c, true, -1});
      }
      case Kind::Full: {
        int i = index(h, s);
        Peek st(childNode(t.node(), fullNodeMask, inlineBits(t), Bitmap{1} << i));
        M c = ins(h, k, st.m, s + bitsPerSubkey, pol);
        if (ptrEq(c, st.m)) return t;
        return withChildAt(t, i, Bitmap{1} << i, Src{&c, true, -1});
      }
      case Kind::Collision: {
        if (t.hash() != h) return ins(h, k, wrap(t, s), s, pol);
        const R* a = recs(t);
        std::size_t n = t.collisionSize();
        for (std::size_t i = 0; i < n; ++i)
          if (k == a[i].key) {
            std::optional<V> nv = pol.present(a[i].value, true);
            if (!nv) return t;
            return collisionNode(h, n, [&](std::size_t j, R* d) {
              if (j == i)
                new (d) R{k, std::move(*nv)};
              else
                new (d) R(a[j]);
            });
          }
        return snocRecord(t, h, k, pol.absent());
      }
    }
    __builtin_unreachable();
  }
  static M snocRecord(const M& t, Hash h, const K& k, const V& v) {
    const R* a = recs(t);
    std::size_t n = t.collisionSize();
    return collisionNode(h, n + 1, [&](std::size_t j, R* d) {
      if (j < n)
        new (d) R(a[j]);
      else
        new (d) R{k, v};
    });
  }

  static M insertNewKey(Hash h, const K& k, const V& v, const M& m) {
    return alongPath(h, m, [&](const M& t, Shift s) { return insNew(h, k, v, t, s); });
  }
  static M insNew(Hash h, const K& k, const V& v, const M& t, Shift s) {
    switch (t.kind()) {
      case Kind::Empty:
        return leaf(h, k, v);
      case Kind::Leaf:
        if (t.hash() == h)
          return collisionNode(h, 2, [&](std::size_t i, R* d) {
            if (i == 0)
              new (d) R(t.leaf());
            else
              new (d) R{k, v};
          });
        return two(s, h, k, v, t.hash(), t);
      case Kind::BitmapIndexed: {
        Bitmap b = t.bitmap(), bit = mask(h, s);
        int i = sparseIndex(b, bit);
        if (!(b & bit)) return withNewLeafAt(t, b, bit, i, h, k, v);
        M c = insNew(h, k, v, childAtBit(t, bit), s + bitsPerSubkey);
        return withChildAt(t, i, bit, Src{&c, true, -1});
      }
      case Kind::Full: {
        int i = index(h, s);
        M c = insNew(h, k, v, childAtBit(t, Bitmap{1} << i), s + bitsPerSubkey);
        return withChildAt(t, i, Bitmap{1} << i, Src{&c, true, -1});
      }
      case Kind::Collision:
        if (t.hash() == h) return snocRecord(t, h, k, v);
        return insNew(h, k, v, wrap(t, s), s);
    }
    __builtin_unreachable();
  }

  [[noreturn]] static void notThere(const char* op, int line) {
    internalError(std::string("Data.HashMap.Internal.") + op + ": the key is not bound at the given position", line);
  }

  static M insertKeyExists(std::int64_t p, Hash h, const K& k, const V& v, const M& m) {
    return insExists(p, h, k, v, m, 0);
  }
  static M insExists(std::int64_t p, Hash h, const K& k, const V& v, const M& t, Shift s) {
    switch (t.kind()) {
      case Kind::Leaf:
        if (p != -1 || t.hash() != h) notThere("insertKeyExists", __LINE__);
        return leaf(h, k, v);
      case Kind::BitmapIndexed: {
        Bitmap b = t.bitmap(), bit = mask(h, s);
        if (!(b & bit)) notThere("insertKeyExists", __LINE__);
        int i = sparseIndex(b, bit);
        M c = insExists(p, h, k, v, childAtBit(t, bit), s + bitsPerSubkey);
        return withChildAt(t, i, bit, Src{&c, true, -1});
      }
      case Kind::Full: {
        int i = index(h, s);
        return withChild(t, i, insExists(p, h, k, v, childAtBit(t, Bitmap{1} << i), s + bitsPerSubkey));
      }
      case Kind::Collision: {
        std::size_t n = t.collisionSize();
        if (t.hash() != h || p < 0 || static_cast<std::uint64_t>(p) >= n) notThere("insertKeyExists", __LINE__);
        const R* a = recs(t);
        return collisionNode(h, n, [&](std::size_t j, R* d) {
          if (j == static_cast<std::size_t>(p))
            new (d) R{k, v};
          else
            new (d) R(a[j]);
        });
      }
      case Kind::Empty:
        notThere("insertKeyExists", __LINE__);
    }
    __builtin_unreachable();
  }

  // ---- deletion ------------------------------------------------------------------------

  static bool isLeafOrCollision(const M& t) noexcept { return t.kind() == Kind::Leaf || t.kind() == Kind::Collision; }

  // The sparse node t after its child i (bit `bit`) became c.
  static M contractBitmap(const M& t, Bitmap bit, int i, M c) noexcept {
    Bitmap b = t.bitmap();
    int n = static_cast<int>(t.children().size());
    if (c.kind() == Kind::Empty) {
      if (n == 1) return M();
      if (n == 2) {
        const M& o = childAt(t, 1 - i);
        if (isLeafOrCollision(o)) return o;
        return one(b & ~bit, o);
      }
      return withRemoved(t, b & ~bit, i);
    }
    if (n == 1 && isLeafOrCollision(c)) return c;
    return withChild(t, i, std::move(c));
  }
  static M contractFull(const M& t, int i, M c) noexcept {
    if (c.kind() == Kind::Empty) return withRemoved(t, fullNodeMask & ~(Bitmap{1} << i), i);
    return withChild(t, i, std::move(c));
  }
  static M collisionWithout(const M& t, std::size_t i) {
    const R* a = recs(t);
    std::size_t n = t.collisionSize();
    Hash h = t.hash();
    if (n == 2) {
      const R& o = a[1 - i];
      return leaf(h, o.key, o.value);
    }
    return collisionNode(h, n - 1, [&](std::size_t j, R* d) { new (d) R(a[j < i ? j : j + 1]); });
  }

  static M remove(Hash h, const K& k, const M& m) { return del(h, k, m, 0); }
  static M del(Hash h, const K& k, const M& t, Shift s) {
    switch (t.kind()) {
      case Kind::Empty:
        return t;
      case Kind::Leaf:
        if (t.hash() == h && t.leaf().key == k) return M();
        return t;
      case Kind::BitmapIndexed: {
        Bitmap b = t.bitmap(), bit = mask(h, s);
        if (!(b & bit)) return t;
        int i = sparseIndex(b, bit);
        const M& st = childAtBit(t, bit);
        M c = del(h, k, st, s + bitsPerSubkey);
        if (ptrEq(c, st)) return t;
        return contractBitmap(t, bit, i, std::move(c));
      }
      case Kind::Full: {
        int i = index(h, s);
        const M& st = childAtBit(t, Bitmap{1} << i);
        M c = del(h, k, st, s + bitsPerSubkey);
        if (ptrEq(c, st)) return t;
        return contractFull(t, i, std::move(c));
      }
      case Kind::Collision: {
        if (t.hash() != h) return t;
        const R* a = recs(t);
        for (std::size_t i = 0, n = t.collisionSize(); i < n; ++i)
          if (k == a[i].key) return collisionWithout(t, i);
        return t;
      }
    }
    __builtin_unreachable();
  }

  /// `remove` of a map handed over: the branches on k's path that only t
  /// holds are changed in place, from the first shared node down the path
  /// is copied; the result is the map `remove` gives.
  static M removeOwned(Hash h, const K& k, M t) {
    delIn(h, k, t, 0);
    return t;
  }
  /// k deleted from the node t names, t then naming the result: a branch
  /// held by t alone is changed in place where its children stay as many
  /// or, losing one, stay more than two (a `Full` node becomes sparse);
  /// any other change makes the node `del` makes. Whether anything changed.
  static bool delIn(Hash h, const K& k, M& t, Shift s) {
    if (!isBranch(t.p_) || !unique(t.p_)) {
      M c = del(h, k, t, s);
      if (ptrEq(c, t)) return false;
      t = std::move(c);
      return true;
    }
    Header* p = t.p_;
    if constexpr (borrows) ownChildren(p);
    const auto ub = static_cast<std::uint32_t>(mask(h, s));
    const auto b = *reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(p) + M::bitmapOffset);
    const std::uint32_t inl = inlineLeaves ? inlineMap(p) : 0;
    if (!(b & ub)) return false;
    const bool full = p->kind == Kind::Full;
    const int n = std::popcount(b), i = std::popcount(b & (ub - 1));
    M c;  // the child's new node, when it is not written in place
    if (inl & ub) {
      const auto* l = reinterpret_cast<const LeafNode*>(M::childNodeOf(p, b, inl, ub));
      if (!(l->hash == h && l->rec.key == k)) return false;
    } else {
      M* child = kids(t) + std::popcount(b & ~inl & (ub - 1));
      if (!delIn(h, k, *child, s + bitsPerSubkey)) return false;
      const Kind ck = child->kind();
      if (ck != Kind::Empty && !(inlineLeaves && ck == Kind::Leaf) && !(!full && n == 1 && isLeafOrCollision(*child)))
        return true;
      c = std::move(*child);
    }
    if (c.kind() == Kind::Empty && (full || n > 2)) {
      removeChild(p, ub);
      return true;
    }
    M r = full ? contractFull(t, i, std::move(c)) : contractBitmap(t, ub, i, std::move(c));
    t = std::move(r);
    return true;
  }
  /// The branch p, ours alone, without its child at `bit`: an inline leaf,
  /// or a handle left empty. The children after it move down in place (the
  /// block keeps its size, freed later by the smaller size its contents
  /// give) and the distances of the leaves that moved are written anew. A
  /// `Full` node becomes a sparse one with its word before the header
  /// (`withBase`), which names no base.
  static void removeChild(Header* p, std::uint32_t bit) noexcept {
    char* pb = reinterpret_cast<char*>(p);
    auto& bm = *reinterpret_cast<std::uint32_t*>(pb + M::bitmapOffset);
    std::uint32_t& inl = inlineMap(p);
    const int nh = std::popcount(bm & ~inl), m = p->count;
    M* hs = reinterpret_cast<M*>(pb + M::childrenOffset);
    char* oc = reinterpret_cast<char*>(hs + nh);
    int from;  // the first leaf whose distance changes
    if (inl & bit) {
      from = std::popcount(inl & (bit - 1));
      std::memmove(oc + sizeof(LeafNode) * from, oc + sizeof(LeafNode) * (from + 1), sizeof(LeafNode) * (m - from - 1));
      inl &= ~bit;
      --p->count;
    } else {
      const int hp = std::popcount(bm & ~inl & (bit - 1));
      std::memmove(static_cast<void*>(hs + hp), hs + hp + 1, sizeof(M) * (nh - hp - 1) + sizeof(LeafNode) * m);
      oc -= sizeof(M);
      from = 0;
    }
    bm &= ~bit;
    auto w = static_cast<std::uint16_t>((oc - pb) / 8 + from * (sizeof(LeafNode) / 8));
    for (int c = from; c < p->count; ++c, w += sizeof(LeafNode) / 8) reinterpret_cast<LeafNode*>(oc)[c].h.count = w;
    if (p->kind == Kind::Full) {
      p->kind = Kind::BitmapIndexed;
      p->spare = withBase;
    }
  }

  static M deleteKeyExists(std::int64_t p, Hash h, const K& k, const M& m) { return delExists(p, h, k, m, 0); }
  static M delExists(std::int64_t p, Hash h, const K& k, const M& t, Shift s) {
    switch (t.kind()) {
      case Kind::Empty:
        notThere("deleteKeyExists", __LINE__);
      case Kind::Leaf:
        if (p != -1 || t.hash() != h) notThere("deleteKeyExists", __LINE__);
        return M();
      case Kind::BitmapIndexed: {
        Bitmap b = t.bitmap(), bit = mask(h, s);
        if (!(b & bit)) notThere("deleteKeyExists", __LINE__);
        int i = sparseIndex(b, bit);
        return contractBitmap(t, bit, i, delExists(p, h, k, childAtBit(t, bit), s + bitsPerSubkey));
      }
      case Kind::Full: {
        int i = index(h, s);
        return contractFull(t, i, delExists(p, h, k, childAtBit(t, Bitmap{1} << i), s + bitsPerSubkey));
      }
      case Kind::Collision: {
        std::size_t n = t.collisionSize();
        if (t.hash() != h || p < 0 || static_cast<std::uint64_t>(p) >= n) notThere("deleteKeyExists", __LINE__);
        return collisionWithout(t, static_cast<std::size_t>(p));
      }
    }
    __builtin_unreachable();
  }

  // ---- in-place insertion ----------------------------------------------------------------

  // Interior nodes held only through `t` (a count of one all the way down
  // from the root) are written in place; from the first shared node on, the
  // path is copied as a persistent insertion does. The walk goes down the
  // unshared branches in a loop, holding the handle that names the current
  // one, and changes nothing until it reaches the node that takes the key:
  // a failing key comparison leaves the map whole.
  template <class P>
  static M unsafeInsert(Hash h, const K& k, const V& v, M t, const P& pol) {
    (void)v;
    if (!isBranch(t.node()) || !unique(t.node())) return ins(h, k, t, 0, pol);
    M* slot = &t;  // the handle of the branch at the current level, ours alone
    for (Shift s = 0;; s += bitsPerSubkey) {
      Header* p = slot->p_;
      if constexpr (borrows) ownChildren(p);
      const auto ub = static_cast<std::uint32_t>(mask(h, s));
      const auto b = *reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(p) + M::bitmapOffset);
      const std::uint32_t inl = inlineLeaves ? inlineMap(p) : 0;
      if (!(b & ub)) {
        // A free place in a sparse node: the new leaf is written into its
        // block where it has room, else its children move into the grown node.
        if (p->spare == roomy && (b | ub) != fullNodeMask) {
          const std::size_t bytes = branchBytes(p);
          if constexpr (inlineLeaves) {
            if (bytes + sizeof(LeafNode) <= roomFor(bytes)) {
              leafInPlace(p, b, inl, ub, h, R{k, pol.absent()});
              return t;
            }
          } else if (bytes + sizeof(M) <= roomFor(bytes)) {
            M l = leaf(h, k, pol.absent());
            M* hs = kids(*slot);
            const int hp = std::popcount(b & (ub - 1)), nh = std::popcount(b);
            std::memmove(static_cast<void*>(hs + hp + 1), hs + hp, sizeof(M) * static_cast<std::size_t>(nh - hp));
            new (hs + hp) M(std::move(l));
            *reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(p) + M::bitmapOffset) = b | ub;
            return t;
          }
        }
        *slot = grownBy(*slot, b, ub, h, k, pol.absent());
        return t;
      }
      if (inl & ub) {
        // An inline leaf: a new leaf is written over it; a node taking its
        // place gets a handle (dropInline; a record needs no destructor).
        auto* cell = const_cast<Header*>(M::childNodeOf(p, b, inl, ub));
        M c;
        if constexpr (inlineLeaves) {
          const auto* l = reinterpret_cast<const LeafNode*>(cell);
          if (l->hash != h) {
            // Another hash: the sparse node of both leaves, as `two` makes
            // it, but with room to grow.
            c = twoInline(s + bitsPerSubkey, h, R{k, pol.absent()}, l->hash, l->rec, true);
            *dropInline(p, ub) = std::move(c);
            return t;
          }
        }
        {
          Peek st(cell);
          c = ins(h, k, st.m, s + bitsPerSubkey, pol);
          if (ptrEq(c, st.m)) return t;
        }
        if (c.kind() == Kind::Leaf) {
          auto* l = reinterpret_cast<LeafNode*>(cell);
          l->hash = c.hash();
          new (&l->rec) R(c.leaf());
        } else {
          *dropInline(p, ub) = std::move(c);
        }
        return t;
      }
      M* child = kids(*slot) + std::popcount(b & ~inl & (ub - 1));
      if (isBranch(child->p_) && unique(child->p_)) {
        slot = child;
        continue;
      }
      // A shared node, a leaf or a collision: copied as a persistent
      // insertion copies it.
      M c = ins(h, k, *child, s + bitsPerSubkey, pol);
      if (ptrEq(c, *child)) return t;
      if (inlineLeaves && c.kind() == Kind::Leaf) {
        *slot = withChildAt(*slot, 0, ub, Src{&c, true, -1});
        return t;
      }
      *child = std::move(c);
      return t;
    }
  }
  static bool isBranch(const Header* p) noexcept { return p->kind == Kind::BitmapIndexed || p->kind == Kind::Full; }
  /// The roomy sparse node p (bitmap b, inline-leaf map inl), ours alone,
  /// with the record r (hash h) as a new inline leaf at `bit`, written in
  /// its block, which has room for it: the leaves after its place move up
  /// one, a leaf further from the header.
  static void leafInPlace(Header* p, std::uint32_t b, std::uint32_t inl, std::uint32_t bit, Hash h,
                          const R& r) noexcept {
    char* pb = reinterpret_cast<char*>(p);
    const int nh = std::popcount(b & ~inl), ci = std::popcount(inl & (bit - 1));
    auto* cell = reinterpret_cast<LeafNode*>(pb + M::childrenOffset + sizeof(M) * static_cast<std::size_t>(nh));
    for (int j = p->count; j-- > ci;) {
      std::memcpy(static_cast<void*>(cell + j + 1), cell + j, sizeof(LeafNode));
      cell[j + 1].h.count = static_cast<std::uint16_t>(cell[j + 1].h.count + sizeof(LeafNode) / 8);
    }
    putLeaf(p, reinterpret_cast<char*>(cell + ci), h, r);
    *reinterpret_cast<std::uint32_t*>(pb + M::bitmapOffset) = b | bit;
    inlineMap(p) = inl | bit;
    ++p->count;
  }
  /// The sparse node t (bitmap b), ours alone, grown by a new leaf (h, k,
  /// v) at `bit`: its handles and inline leaves move over as bytes (a
  /// handle is a pointer and an inline leaf has no destructor and a count
  /// of zero), the distances of the leaves that moved are written anew,
  /// and t's memory is freed without touching its children. t is left
  /// empty.
  static M grownBy(M& t, std::uint32_t b, std::uint32_t bit, Hash h, const K& k, const V& v) {
    auto* old = t.p_;
    M r;
    if constexpr (inlineLeaves)
      r = withInlineLeaf<ThroughAllocate>(old, b, inlineMap(old), bit, h, R{k, v}, false, (b | bit) != fullNodeMask);
    else
      r = withNewLeaf(h, k, v, [&](M&& c) {
        return rebuilt(old, b, 0, b | bit, 0, bit, Src{&c, true, 0}, false, (b | bit) != fullNodeMask);
      });
    detach(t);
    freeNode(old, branchBytes(old));
    return r;
  }
};

// ---- lookup ----------------------------------------------------------------------

/// The lookup, compiled into each caller: it is not part of the library's
/// instantiations, so a loop of lookups runs without calls, and the
/// processor overlaps the lookups of such a loop as far as each one is short
/// and its branches are predicted.
///
/// The walk first runs down the top of the map, where a large map's nodes
/// are `Full` without inline leaves: one word of a node's header says so,
/// and the child's place is the sub-key itself, so such a level costs a
/// compare and a load. Fewer instructions per lookup let the processor keep
/// more lookups of a loop in flight while they wait on memory. The first
/// node below is asked for beyond its header line at once, two lines
/// (`prefetchBody`), and each node after it one line (`prefetchNext`).
/// From there a level reads the node's kind (a branch of either kind, or the
/// end of the walk), tests the key's bit in the inline-leaf map (an inline
/// leaf ends the walk), then goes down to the child's handle: under a `Full`
/// node its place is the sub-key, under a sparse node the count of the
/// bitmap's bits below, after the test that the bit is there. A leaf is
/// tested by its hash first, then its key; a collision node is the one rare
/// path, out of line.
template <class K, class V>
struct Lookup {
  using M = HashMap<K, V>;
  using T = Trie<K, V>;
  using R = L<K, V>;
  using LeafNode = typename T::LeafNode;

  static std::uint32_t u32At(const char* p, std::size_t off) noexcept {
    std::uint32_t w;
    std::memcpy(&w, p + off, sizeof w);
    return w;
  }
  /// The hash word of a leaf or a collision.
  static Hash hashAt(const char* p) noexcept {
    Hash w;
    std::memcpy(&w, p + M::hashOffset, sizeof w);
    return w;
  }
  static const char* childAt(const char* p, unsigned i) noexcept {
    return reinterpret_cast<const char*>(reinterpret_cast<const M*>(p + M::childrenOffset + sizeof(M) * i)->node());
  }
  static Kind kindOf(const char* p) noexcept { return reinterpret_cast<const Header*>(p)->kind; }

  /// Asks for the cache line after the one holding p's header: below the
  /// first sparse node, nodes are small, and their leaves mostly end there.
  [[gnu::always_inline]] static void prefetchNext(const char* p) noexcept {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + 64));
  }

  /// Asks for the two cache lines after the one holding p's header: a
  /// sparse node's handles and its first inline leaves, which the walk reads
  /// after the header, so that in a map larger than the caches the reads of
  /// a level overlap instead of following one another. A prefetch never
  /// faults, so past the end of a small node it costs only the request.
  [[gnu::always_inline]] static void prefetchBody(const char* p) noexcept {
    prefetchNext(p);
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + 128));
  }

  /// The inline leaf of bit `bit` of the branch p, whose bitmap is b and
  /// inline-leaf map inl. The leaves follow the handles, as many as b's bits
  /// less the header's count of leaves (read with the kind, so the address
  /// waits on one subtraction only).
  static const LeafNode* inlineLeafAt(const char* p, std::uint32_t b, std::uint32_t inl, std::uint32_t bit) noexcept {
    const auto* h = reinterpret_cast<const Header*>(p);
    return reinterpret_cast<const LeafNode*>(T::cells(h, static_cast<unsigned>(std::popcount(b)) - h->count) +
                                             sizeof(LeafNode) * static_cast<unsigned>(std::popcount(inl & (bit - 1))));
  }
  static LookupPos<V> atLeaf(Hash h, const K& k, const LeafNode* l) {
    if (l->hash == h && k == l->rec.key) return {&l->rec.value, -1};
    return {nullptr, 0};
  }

  /// The word after a header's count of references (kind, spare byte,
  /// count) of a `Full` node without inline leaves.
  static constexpr std::size_t kindWordOffset = offsetof(Header, kind);
  static constexpr std::uint32_t plainFull = static_cast<std::uint32_t>(Kind::Full);
  static_assert(std::endian::native == std::endian::little, "the kind is the word's low byte");

  static LookupPos<V> find(Hash h, const K& k, const M& m) {
    const char* p = reinterpret_cast<const char*>(m.node());
    Hash hs = h;  // the hash shifted to the current level
    // The top of a large map: `Full` nodes without inline leaves, where the
    // sub-key is the child's place and one word of the header tells all.
    while (u32At(p, kindWordOffset) == plainFull) {
      p = childAt(p, static_cast<unsigned>(hs & 31));
      hs >>= bitsPerSubkey;
    }
    prefetchBody(p);
    for (;;) {
      std::uint32_t bit = 1u << (hs & 31);
      unsigned i;
      Kind kind = kindOf(p);
      if (kind == Kind::BitmapIndexed) [[likely]] {
        std::uint32_t b = u32At(p, M::bitmapOffset);
        std::uint32_t inl = 0;
        if constexpr (T::inlineLeaves) {
          inl = u32At(p, M::inlineMapOffset);
          if (inl & bit) return atLeaf(h, k, inlineLeafAt(p, b, inl, bit));
        }
        if (!(b & bit)) return {nullptr, 0};
        i = static_cast<unsigned>(std::popcount(b & ~inl & (bit - 1)));
      } else if (kind == Kind::Full) {
        std::uint32_t inl = 0;
        if constexpr (T::inlineLeaves) {
          inl = u32At(p, M::inlineMapOffset);
          if (inl & bit) return atLeaf(h, k, inlineLeafAt(p, fullNodeMask, inl, bit));
        }
        i = static_cast<unsigned>(std::popcount(~inl & (bit - 1)));
      } else {
        return atNode(h, k, p);
      }
      p = childAt(p, i);
      prefetchNext(p);
      hs >>= bitsPerSubkey;
    }
  }

  /// The lookup at a node that is not a branch: a leaf or a collision
  /// (Empty has no hash word).
  static LookupPos<V> atNode(Hash h, const K& k, const char* p) {
    Kind kind = kindOf(p);
    if (kind == Kind::Leaf) return atLeaf(h, k, reinterpret_cast<const LeafNode*>(p));
    if (kind == Kind::Collision) [[unlikely]]
      return inCollision(h, k, p);
    return {nullptr, 0};
  }

  [[gnu::noinline]] static LookupPos<V> inCollision(Hash h, const K& k, const char* p) {
    if (hashAt(p) != h) return {nullptr, 0};
    const auto* a = reinterpret_cast<const R*>(p + M::recordsOffset);
    std::uint64_t n;
    std::memcpy(&n, p + M::collisionCountOffset, sizeof n);
    for (std::uint64_t i = 0; i < n; ++i)
      if (k == a[i].key) return {&a[i].value, static_cast<std::int64_t>(i)};
    return {nullptr, 0};
  }
};

}  // namespace Data::HashMap::Internal::detail

namespace Data::HashMap::Internal {

template <class K, class V>
void HashMap<K, V>::destroy(detail::Header* p) noexcept {
  // Only records with destructors of their own can release other maps: a
  // map released while this thread frees another (a map in a key or value
  // of a map being freed) waits on the platform's work list until that
  // outer free is done, so maps nested to any depth free with a flat stack.
  if constexpr (std::is_trivially_destructible_v<Record>)
    detail::Trie<K, V>::destroy(p);
  else
    platform::freeFlat(p, [](void* q) noexcept { detail::Trie<K, V>::destroy(static_cast<detail::Header*>(q)); });
}

template <class K, class V>
HashMap<K, V> HashMap<K, V>::BitmapIndexed(Bitmap b, const Array::Array<HashMap>& children) {
  if (b >= fullNodeMask || std::popcount(b) != static_cast<int>(children.size()) || b == 0)
    Array::arrayError("BitmapIndexed", "bitmap does not fit " + std::to_string(children.size()) + " children");
  for (const auto& c : children)
    if (c.force().kind() == Kind::Empty) Array::arrayError("BitmapIndexed", "an empty child");
  return detail::Trie<K, V>::bitmapNode(b, [&](HashMap* d) {
    for (std::size_t j = 0; j < children.size(); ++j) new (d + j) HashMap(children.begin()[j].force());
  });
}
template <class K, class V>
HashMap<K, V> HashMap<K, V>::Full(const Array::Array<HashMap>& children) {
  if (children.size() != 32) Array::arrayError("Full", "needs 32 children, not " + std::to_string(children.size()));
  for (const auto& c : children)
    if (c.force().kind() == Kind::Empty) Array::arrayError("Full", "an empty child");
  return detail::Trie<K, V>::fullNode([&](HashMap* d) {
    for (std::size_t j = 0; j < 32; ++j) new (d + j) HashMap(children.begin()[j].force());
  });
}
template <class K, class V>
HashMap<K, V> HashMap<K, V>::Leaf(Hash h, Record r) {
  return detail::Trie<K, V>::leaf(h, r.key, r.value);
}
template <class K, class V>
HashMap<K, V> HashMap<K, V>::Collision(Hash h, const Array::Array<Record>& records) {
  if (records.size() < 2) Array::arrayError("Collision", "needs two or more records");
  return detail::Trie<K, V>::collisionNode(h, records.size(), [&](std::size_t j, Record* d) {
    new (d) Record(records.begin()[j].force());
  });
}

}  // namespace Data::HashMap::Internal
