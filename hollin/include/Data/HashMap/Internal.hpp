// Data/HashMap/Internal.hpp — the persistent hash map: a hash array mapped
// trie, its nodes and its point operations.
//
// A key's hash word is the hashing class's `hash` (platform/Hashable.hpp)
// reinterpreted as unsigned. The trie takes five bits of it a level, from
// the least significant end. Interior nodes are `BitmapIndexed` (a bitmap of
// the sub-keys present and exactly that many children) or `Full` (32
// children); bindings sit in `Leaf` nodes or, for keys of one whole hash, in
// a `Collision` node. Every operation returns a new map that shares all
// unchanged nodes with its input; when nothing changes it returns the input
// map itself (same `node()`).
//
//   namespace H = Data::HashMap::Internal;
//   H::HashMap<std::int64_t, std::u32string> m = H::fromList<std::int64_t, std::u32string>({{1, U"a"}, {2, U"b"}});
//   m = H::insert(std::int64_t(3), std::u32string(U"c"), m);
//   H::lookup(std::int64_t(2), m);            // U"b"
//   H::size(H::delete_(std::int64_t(1), m));  // 2
//
// A map handed over as an rvalue is changed in place where nobody else
// holds it: `insert`, `delete_`, `insertWith`, `adjust`, `alter` and
// `update` (and the strict interface's) take `HashMap&&` too, give the map
// the persistent operation gives, write the branches on the key's path
// that only that map holds and copy the first shared node and those below
// it. A loop that builds a map so does no copying at all, and an older
// version that someone kept stays as it was:
//
//   H::HashMap<std::int64_t, std::int64_t> acc;
//   for (std::int64_t i = 0; i < n; ++i) acc = H::insert(i, i * i, std::move(acc));
//   auto old = acc;                                       // now shared:
//   acc = H::delete_(std::int64_t(0), std::move(acc));    // the path is copied
//
// Memory. A map holds its nodes and, of the copies made while it was built,
// only what its `Full` nodes borrow: a full node copied to change one child
// keeps the node it was copied from (and so that node's old child) until it
// holds more than a few children of its own (detail/Trie.hpp). A sparse
// node holds exactly its children, so a map built by `insert` takes about
// what the same map built by `fromList` takes (10^5 and 10^6 64-bit keys
// and values: 46 and 45 bytes an entry against 44); a sparse node grown in
// place by insertion into a map handed over keeps room to grow in its block
// (detail/Node.hpp, `roomy`), which a map built that way keeps (56 and 57
// bytes an entry). Nodes a thread frees are kept by that thread, up to
// 2 MiB, for its next nodes: they belong to no map, and go back to the
// general allocator when the thread ends.
//
// Keys need `platform::Hashable<K>` and `==`; values are stored as given, in
// the leaf (a `platform::Lazy<T>` value stays unforced). "The same value"
// (the identity shortcut of `insert` and friends) compares handles for
// handle types, bits for trivially copyable values, and counts every other
// value as new; specialise `SameValue<V>` to change that.
//
// Whole maps (detail/Operations.hpp): `union_`, `unionWith`, `intersection`,
// `difference`, `isSubmapOf`, `compose`, `filter`, `mapMaybe`, `mapKeys`,
// `map`, `mapWithKey`, `traverseWithKey`, the folds and the views
// `toList` / `keys` / `elems`, all in map order (sub-keys from the lowest
// bits up, collision records in their order):
//
//   H::HashMap<std::int64_t, std::int64_t> a = ..., b = ...;
//   auto u = H::union_(a, b);                                    // a's entry wins
//   auto s = H::foldl_([](std::int64_t acc, std::int64_t v) { return acc + v; }, std::int64_t(0), u);
//   for (const auto& r : H::toList(u)) use(r.key, r.value);      // no allocation per step
//   auto first = H::foldr([](std::int64_t v, const platform::Lazy<std::int64_t>&) { return v; },
//                         std::int64_t(0), u);                    // visits one entry
//   auto m = H::traverse([](std::int64_t v) { return half(v); }, u);  // std::optional<HashMap>
//
// Combining and mapping functions run when the operation runs (the suite is
// strict); the map is a Functor, Foldable, Traversable, Semigroup (union)
// and Monoid (empty) of the platform's classes, and a Bifoldable over keys
// and values.
//
// Maps compare (`==`, `<=>`, `compare`: hash words unsigned, a leaf before
// a collision, then keys and values), hash (`platform::hash`), evaluate
// deeply (`rnf`), print and read as "fromList [(k,v),...]" in map order
// (detail/Compare.hpp, detail/Text.hpp); the reflective instance and the
// lifting into syntax are in Data/HashMap/Internal/Data.hpp and Lift.hpp.
//
// The value-strict interface over these same maps, which forces every value
// it stores, is Data/HashMap/Internal/Strict.hpp (for users
// Data/HashMap/Strict.hpp); the hash set, a map to the unit value, is
// Data/HashSet/Internal.hpp (Data/HashSet.hpp).
//
// Nodes are public data: other libraries build them with `HashMap::Leaf`,
// `HashMap::BitmapIndexed`, ... and walk them with `kind()`, `bitmap()`,
// `children()`, `leaf()` and `records()`. `children()` is a view of the
// branch: it hands out each child as a `HashMap::Child`, a map that holds no
// count of its own and is valid while the branch lives (copied into a
// `HashMap`, it is counted). When the record (key and value) is trivially
// copyable and small, a branch stores its leaf children inside itself
// (detail/Node.hpp): a handle copied from such a child holds the whole
// branch, and a branch built from leaves copies their records, so such
// leaves are shared by value, not by `node()`.
//
// Thread-safety: maps are immutable values and may be shared by any number
// of threads. An operation on a map handed over writes a node only when its
// count is one (read with acquire order, so that the writes of the thread
// that let it go are seen): the calling thread then holds the only
// reference, through the map it gave up, and no other thread can reach the
// node; a node shared in any way, with any thread, is copied. The map
// handed over is left empty when the operation returns; when it throws, the
// map is left empty or as it was.
// `unsafeInsert` changes its argument in the same way.
#pragma once

#include <Data/HashMap/Internal/Array.hpp>
#include <Data/HashMap/Internal/detail/Node.hpp>
#include <hollin/export.hpp>
#include <platform/Classes.hpp>
#include <platform/Error.hpp>
#include <platform/Foldable.hpp>
#include <platform/Hashable.hpp>
#include <platform/Lazy.hpp>
#include <platform/Node.hpp>

#include <algorithm>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Data::HashMap::Internal {

using Hash = std::uint64_t;
using Bitmap = std::uint64_t;
using Shift = int;

inline constexpr int bitsPerSubkey = 5;
inline constexpr int maxChildren = 32;
inline constexpr Bitmap fullNodeMask = 0xFFFFFFFFULL;

/// The leaf record: key, then value.
template <class K, class V>
struct L {
  K key;
  V value;
  friend bool operator==(const L&, const L&) = default;
};

// ---- the same value object --------------------------------------------------

/// Whether two values are the very same object: handles by identity, trivially
/// copyable values by their bits, anything else never.
template <class V, class = void>
struct SameValue {
  static bool same(const V& a, const V& b) noexcept {
    if constexpr (requires { a.node(); })
      return a.node() == b.node();
    else if constexpr (requires { { a.get() } -> std::convertible_to<const void*>; })
      return a.get() == b.get();
    else if constexpr (std::is_trivially_copyable_v<V>)
      return std::memcmp(&a, &b, sizeof(V)) == 0;
    else
      return false;
  }
};
template <class T>
struct SameValue<platform::Lazy<T>> {
  static bool same(const platform::Lazy<T>& a, const platform::Lazy<T>& b) noexcept { return a.identical(b); }
};
/// There is one unit value: every unit is the same object (a set's values).
template <>
struct SameValue<platform::Unit> {
  static bool same(const platform::Unit&, const platform::Unit&) noexcept { return true; }
};
template <class V>
bool sameValue(const V& a, const V& b) noexcept {
  return SameValue<V>::same(a, b);
}

// ---- hash arithmetic -----------------------------------------------------------

/// The key's hash word.
template <class K>
Hash hash(const K& k) {
  return static_cast<Hash>(platform::hash(k));
}
constexpr int index(Hash h, Shift s) noexcept { return static_cast<int>((h >> s) & 31); }
constexpr Bitmap mask(Hash h, Shift s) noexcept { return Bitmap{1} << ((h >> s) & 31); }
constexpr int sparseIndex(Bitmap b, Bitmap m) noexcept { return std::popcount(b & (m - 1)); }

/// Raises an internal error of this module with its call-site record.
[[noreturn]] HOLLIN_API void internalError(const std::string& text, int line);
/// Raises "Data.HashMap.Internal.(!): key not found" on the caller's stack.
[[noreturn]] HOLLIN_API void keyNotFound(const platform::CallStack& caller);

template <class K, class V>
class HashMap;
namespace detail {
template <class K, class V>
struct Trie;
template <class K, class V>
struct Lookup;
}

/// The map: one handle to its root node.
template <class K, class V>
class HashMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using Record = L<K, V>;

  /// The empty map.
  HashMap() noexcept : p_(&detail::emptyNode) {}
  HashMap(const HashMap& o) noexcept : p_(o.p_) { detail::retain(p_); }
  HashMap(HashMap&& o) noexcept : p_(std::exchange(o.p_, &detail::emptyNode)) {}
  HashMap& operator=(HashMap o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~HashMap() {
    if (p_ != &detail::emptyNode) release(p_);
  }

  Kind kind() const noexcept { return p_->kind; }
  /// The root node itself (identity).
  const detail::Header* node() const noexcept { return p_; }

  // Node views; each is valid only for the kinds it names.
  /// `BitmapIndexed`: its bitmap; `Full`: `fullNodeMask`.
  Bitmap bitmap() const noexcept { return *reinterpret_cast<const std::uint32_t*>(bytes() + bitmapOffset); }
  class Child;
  class Children;
  /// `BitmapIndexed` and `Full`: the children in sub-key order (a view of
  /// the node, valid while it lives).
  Children children() const noexcept;
  /// `BitmapIndexed` and `Full`: the child at the sub-key bit `bit`, which
  /// the bitmap has.
  Child childAtBit(Bitmap bit) const noexcept;
  /// `Leaf` and `Collision`: the hash word.
  Hash hash() const noexcept { return *reinterpret_cast<const Hash*>(bytes() + hashOffset); }
  /// `Leaf`: its record.
  const Record& leaf() const noexcept { return *reinterpret_cast<const Record*>(bytes() + leafOffset); }
  /// `Collision`: its records in order of arrival.
  std::span<const Record> records() const noexcept {
    return {reinterpret_cast<const Record*>(bytes() + recordsOffset), collisionSize()};
  }

  // Node constructors (the children arrays are copied into the node).
  static HashMap Empty() noexcept { return HashMap(); }
  static HashMap BitmapIndexed(Bitmap b, const Array::Array<HashMap>& children);
  static HashMap Leaf(Hash h, Record r);
  static HashMap Full(const Array::Array<HashMap>& children);
  static HashMap Collision(Hash h, const Array::Array<Record>& records);

 private:
  friend struct detail::Trie<K, V>;
  friend struct detail::Lookup<K, V>;
  // A node past its header: a branch's bitmap, its inline-leaf map, then its
  // child handles; a leaf's hash word, then its record; a collision's hash
  // word, its count of records, then the records.
  static constexpr std::size_t bitmapOffset = 8;
  static constexpr std::size_t inlineMapOffset = 12;
  static constexpr std::size_t childrenOffset = 16;
  static constexpr std::size_t hashOffset = 8;
  static constexpr std::size_t leafOffset = detail::roundUp<alignof(Record)>(16);
  static constexpr std::size_t collisionCountOffset = 16;
  static constexpr std::size_t recordsOffset = detail::roundUp<alignof(Record)>(24);
  struct Adopt {};
  HashMap(detail::Header* p, Adopt) noexcept : p_(p) {}
  /// An inline leaf: a leaf node stored in its branch, after the branch's
  /// handles to its other children (detail/Node.hpp).
  struct LeafCell {
    detail::Header h;
    Hash hash;
    Record rec;
  };
  /// The handles of a branch: its children that are not inline leaves.
  const HashMap* handlePtr() const noexcept { return childPtr(childrenOffset); }
  std::uint32_t inlineMap() const noexcept { return *reinterpret_cast<const std::uint32_t*>(bytes() + inlineMapOffset); }
  /// The node of the child at `bit` (present).
  const detail::Header* childNodeAt(std::uint32_t bit) const noexcept {
    return childNodeOf(p_, static_cast<std::uint32_t>(bitmap()), inlineMap(), bit);
  }
  /// The node of the child at `bit` (present) of branch p, whose bitmap is
  /// b and inline-leaf map inl: an inline leaf is found past the handles by
  /// the count of inline leaves below it, any other child by the count of
  /// the other children below it.
  static const detail::Header* childNodeOf(const detail::Header* p, std::uint32_t b, std::uint32_t inl,
                                           std::uint32_t bit) noexcept {
    const auto* hs = reinterpret_cast<const HashMap*>(reinterpret_cast<const char*>(p) + childrenOffset);
    if (inl & bit)
      return &reinterpret_cast<const LeafCell*>(hs + std::popcount(b & ~inl))[std::popcount(inl & (bit - 1))].h;
    return hs[std::popcount(b & ~inl & (bit - 1))].p_;
  }
  const char* bytes() const noexcept { return reinterpret_cast<const char*>(p_); }
  /// `Collision`: its count of records (a word of its own, so that any
  /// number of keys may share a hash).
  std::size_t collisionSize() const noexcept {
    return static_cast<std::size_t>(*reinterpret_cast<const std::uint64_t*>(bytes() + collisionCountOffset));
  }
  const HashMap* childPtr(std::size_t off) const noexcept { return reinterpret_cast<const HashMap*>(bytes() + off); }
  static void release(detail::Header* p) noexcept {
    if (p == &detail::emptyNode) return;
    p = detail::owner(p);
    if (detail::countDown(p)) destroy(p);
  }
  static void destroy(detail::Header* p) noexcept;

  detail::Header* p_;
};
static_assert(sizeof(HashMap<int, int>) == sizeof(void*));

/// A child of a branch as its view hands it out: a map that holds no count
/// of its own on the node (the branch keeps it), valid while the branch
/// lives. Copied into a `HashMap`, it is counted as any map is.
template <class K, class V>
class HashMap<K, V>::Child : public HashMap<K, V> {
 public:
  explicit Child(const detail::Header* p) noexcept : HashMap(const_cast<detail::Header*>(p), Adopt{}) {}
  Child(const Child& o) noexcept : HashMap(o.p_, Adopt{}) {}
  Child& operator=(const Child&) = delete;
  ~Child() { this->p_ = &detail::emptyNode; }
};

/// The children of a branch in sub-key order: its handles and its inline
/// leaves, each handed out as a `Child`.
template <class K, class V>
class HashMap<K, V>::Children {
 public:
  class iterator {
   public:
    using value_type = HashMap;
    using difference_type = std::ptrdiff_t;
    using reference = const Child;
    using iterator_category = std::input_iterator_tag;
    using iterator_concept = std::forward_iterator_tag;
    iterator() noexcept = default;
    const Child operator*() const noexcept {
      if (inl_ & rest_ & (~rest_ + 1)) return Child(&cell_->h);
      return Child(handle_->p_);
    }
    iterator& operator++() noexcept {
      if (inl_ & rest_ & (~rest_ + 1))
        ++cell_;
      else
        ++handle_;
      rest_ &= rest_ - 1;
      return *this;
    }
    iterator operator++(int) noexcept {
      iterator r = *this;
      ++*this;
      return r;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.rest_ == b.rest_; }

   private:
    friend class Children;
    iterator(std::uint32_t rest, std::uint32_t inl, const HashMap* handle, const LeafCell* cell) noexcept
        : rest_(rest), inl_(inl), handle_(handle), cell_(cell) {}
    std::uint32_t rest_ = 0, inl_ = 0;
    const HashMap* handle_ = nullptr;
    const LeafCell* cell_ = nullptr;
  };
  explicit Children(const HashMap& m) noexcept
      : b_(static_cast<std::uint32_t>(m.bitmap())), inl_(m.inlineMap()), handles_(m.handlePtr()) {}
  std::size_t size() const noexcept { return static_cast<std::size_t>(std::popcount(b_)); }
  bool empty() const noexcept { return b_ == 0; }
  iterator begin() const noexcept { return iterator(b_, inl_, handles_, cells()); }
  iterator end() const noexcept { return iterator(0, inl_, nullptr, nullptr); }
  /// The child at place i (i < size()).
  const Child operator[](std::size_t i) const noexcept {
    std::uint32_t rest = b_;
    for (std::size_t j = 0; j < i; ++j) rest &= rest - 1;
    return at(rest & (~rest + 1));
  }
  const Child front() const noexcept { return at(b_ & (~b_ + 1)); }
  const Child back() const noexcept { return at(std::uint32_t{1} << (31 - std::countl_zero(b_))); }

 private:
  const LeafCell* cells() const noexcept {
    return reinterpret_cast<const LeafCell*>(handles_ + std::popcount(b_ & ~inl_));
  }
  const Child at(std::uint32_t bit) const noexcept {
    if (inl_ & bit) return Child(&cells()[std::popcount(inl_ & (bit - 1))].h);
    return Child(handles_[std::popcount(b_ & ~inl_ & (bit - 1))].p_);
  }
  std::uint32_t b_, inl_;
  const HashMap* handles_;
};

template <class K, class V>
typename HashMap<K, V>::Children HashMap<K, V>::children() const noexcept {
  return Children(*this);
}
template <class K, class V>
typename HashMap<K, V>::Child HashMap<K, V>::childAtBit(Bitmap bit) const noexcept {
  return Child(childNodeAt(static_cast<std::uint32_t>(bit)));
}

/// `lookupRecordCollision#`: the value (null when absent) and its position.
template <class V>
struct LookupPos {
  const V* value;
  std::int64_t position;
};
struct Absent {
  friend bool operator==(Absent, Absent) = default;
};
template <class V>
struct Present {
  V value;
  std::int64_t position;
  friend bool operator==(const Present&, const Present&) = default;
};
template <class V>
using LookupRes = std::variant<Absent, Present<V>>;

}  // namespace Data::HashMap::Internal

#include <Data/HashMap/Internal/detail/Trie.hpp>
#include <Data/HashMap/Internal/detail/Walks.hpp>
#include <Data/HashMap/Internal/detail/Bulk.hpp>

namespace Data::HashMap::Internal {

// ---- whole maps ----------------------------------------------------------------

template <class K, class V>
HashMap<K, V> empty() noexcept {
  return HashMap<K, V>();
}
template <class K, class V>
bool null(const HashMap<K, V>& m) noexcept {
  return m.kind() == Kind::Empty;
}
template <class K, class V>
std::int64_t size(const HashMap<K, V>& m) noexcept {
  return detail::Trie<K, V>::size(m);
}
template <class K, class V>
HashMap<K, V> singleton(K k, V v) {
  Hash h = hash(k);
  return HashMap<K, V>::Leaf(h, {std::move(k), std::move(v)});
}
template <class T>
bool ptrEq(const T& a, const T& b) noexcept {
  if constexpr (requires { a.node(); })
    return a.node() == b.node();
  else
    return &a == &b;
}
template <class K, class V>
HashMap<K, V> bitmapIndexedOrFull(Bitmap b, const Array::Array<HashMap<K, V>>& a) {
  return b == fullNodeMask ? HashMap<K, V>::Full(a) : HashMap<K, V>::BitmapIndexed(b, a);
}
template <class K, class V>
HashMap<K, V> collision(Hash h, L<K, V> l1, L<K, V> l2) {
  return HashMap<K, V>::Collision(h, Array::pair<L<K, V>>(std::move(l1), std::move(l2)));
}

// ---- collision arrays and full-node arrays -----------------------------------------

/// The first position whose record's key equals k (k as first operand).
template <class K, class V>
std::optional<std::int64_t> indexOf(const K& k, const Array::Array<L<K, V>>& a) {
  for (std::int64_t i = 0; i < Array::length(a); ++i)
    if (k == Array::index(a, i).key) return i;
  return std::nullopt;
}
/// A copy of a full node's 32 children with position i replaced.
template <class T>
Array::Array<T> update32(const Array::Array<T>& a, std::int64_t i, Array::Elem<T> x) {
  if (Array::length(a) != 32) Array::arrayError("update32", "array of " + std::to_string(Array::length(a)) + " elements");
  return Array::update(a, i, std::move(x));
}
template <class T>
Array::Array<T> update32M(const Array::Array<T>& a, std::int64_t i, Array::Elem<T> x) {
  return update32(a, i, std::move(x));
}
template <class T, class F>
Array::Array<T> update32With_(const Array::Array<T>& a, std::int64_t i, F&& f) {
  if (Array::length(a) != 32) Array::arrayError("update32With'", "array of " + std::to_string(Array::length(a)) + " elements");
  return Array::updateWith_(a, i, std::forward<F>(f));
}
/// Replaces the record of an equal key by (k, f(k, v, stored)), or appends (k, v).
template <class K, class V, class F>
Array::Array<L<K, V>> updateOrSnocWithKey(F&& f, const K& k, const V& v, const Array::Array<L<K, V>>& a) {
  if (auto i = indexOf(k, a)) {
    V nv = f(k, v, Array::index(a, *i).value);
    return Array::update(a, *i, Array::Elem<L<K, V>>(L<K, V>{k, std::move(nv)}));
  }
  return Array::snoc(a, Array::Elem<L<K, V>>(L<K, V>{k, v}));
}
/// `updateWith#`: the record of an equal key gets f(stored); the same array
/// when the key is absent or f gives back the same value.
template <class K, class V, class F>
Array::Array<L<K, V>> updateWithRaw(F&& f, const K& k, const Array::Array<L<K, V>>& a) {
  auto i = indexOf(k, a);
  if (!i) return a;
  const V& y = Array::index(a, *i).value;
  V nv = f(y);
  if (sameValue(nv, y)) return a;
  return Array::update(a, *i, Array::Elem<L<K, V>>(L<K, V>{k, std::move(nv)}));
}

// ---- lookup ----------------------------------------------------------------------

// The lookups are inlined into their callers: the walk itself is a few
// loads a level, and a call returning an optional through memory cost more
// than the walk (its flag byte stored, then read back as a word).

/// `lookup#`: the stored value, or null; no allocation.
template <class K, class V>
[[gnu::always_inline]] inline const V* lookupRaw(const K& k, const HashMap<K, V>& m) {
  return detail::Lookup<K, V>::find(hash(k), k, m).value;
}
/// `lookupRecordCollision#`.
template <class K, class V>
LookupPos<V> lookupRecordCollisionRaw(Hash h, const K& k, const HashMap<K, V>& m) {
  return detail::Lookup<K, V>::find(h, k, m);
}
template <class K, class V>
LookupRes<V> lookupRecordCollision(Hash h, const K& k, const HashMap<K, V>& m) {
  LookupPos<V> r = detail::Lookup<K, V>::find(h, k, m);
  if (!r.value) return Absent{};
  return Present<V>{*r.value, r.position};
}
/// `lookup'`.
template <class K, class V>
[[gnu::always_inline]] inline std::optional<V> lookup_(Hash h, const K& k, const HashMap<K, V>& m) {
  const V* v = detail::Lookup<K, V>::find(h, k, m).value;
  return v ? std::optional<V>(*v) : std::nullopt;
}
template <class K, class V>
[[gnu::always_inline]] inline std::optional<V> lookup(const K& k, const HashMap<K, V>& m) {
  return lookup_(hash(k), k, m);
}
template <class K, class V>
[[gnu::always_inline]] inline bool member(const K& k, const HashMap<K, V>& m) {
  return lookupRaw(k, m) != nullptr;
}
/// `!?`: the map first, then the key.
template <class K, class V>
std::optional<V> atMaybe(const HashMap<K, V>& m, const K& k) {
  return lookup(k, m);
}
template <class K, class V>
V findWithDefault(V def, const K& k, const HashMap<K, V>& m) {
  const V* v = lookupRaw(k, m);
  return v ? *v : std::move(def);
}
template <class K, class V>
V lookupDefault(V def, const K& k, const HashMap<K, V>& m) {
  return findWithDefault(std::move(def), k, m);
}
/// `!`: the value of a present key; an absent key raises
/// "Data.HashMap.Internal.(!): key not found".
template <class K, class V>
const V& at(const HashMap<K, V>& m, const K& k, const platform::CallStack& caller = {}) {
  const V* v = lookupRaw(k, m);
  if (!v) keyNotFound(caller);
  return *v;
}

// ---- insertion -------------------------------------------------------------------

/// `insert'`.
template <class K, class V>
HashMap<K, V> insert_(Hash h, const K& k, const V& v, const HashMap<K, V>& m) {
  return detail::Trie<K, V>::insert(h, k, v, m);
}
template <class K, class V>
HashMap<K, V> insert(const K& k, const V& v, const HashMap<K, V>& m) {
  return insert_(hash(k), k, v, m);
}
/// `insert'` into a map handed over: the nodes on k's path that only `m`
/// holds are changed in place, shared ones copied (the result is the map
/// the persistent `insert_` gives). `m` is consumed.
template <class K, class V>
HashMap<K, V> insert_(Hash h, const K& k, const V& v, HashMap<K, V>&& m) {
  return detail::Trie<K, V>::unsafeInsert(h, k, v, std::move(m), detail::KeepNew<K, V>{v});
}
/// `insert` into a map handed over (`m = insert(k, v, std::move(m))`): as
/// the persistent one, changing in place what only `m` holds.
template <class K, class V>
HashMap<K, V> insert(const K& k, const V& v, HashMap<K, V>&& m) {
  return insert_(hash(k), k, v, std::move(m));
}
/// The caller knows k is absent: no key comparison.
template <class K, class V>
HashMap<K, V> insertNewKey(Hash h, const K& k, const V& v, const HashMap<K, V>& m) {
  return detail::Trie<K, V>::insertNewKey(h, k, v, m);
}
/// The caller knows k is bound at position p (as `lookupRecordCollision#`
/// reports it); a position, node kind or hash that does not fit raises.
template <class K, class V>
HashMap<K, V> insertKeyExists(std::int64_t p, Hash h, const K& k, const V& v, const HashMap<K, V>& m) {
  return detail::Trie<K, V>::insertKeyExists(p, h, k, v, m);
}
/// The subtree holding a new leaf (h1, k1, v1) and the node t2 of hash h2 != h1.
template <class K, class V>
HashMap<K, V> two(Shift s, Hash h1, const K& k1, const V& v1, Hash h2, const HashMap<K, V>& t2) {
  return detail::Trie<K, V>::two(s, h1, k1, v1, h2, t2);
}

// ---- deletion ----------------------------------------------------------------------

/// `delete'`.
template <class K, class V>
HashMap<K, V> delete__(Hash h, const K& k, const HashMap<K, V>& m) {
  return detail::Trie<K, V>::remove(h, k, m);
}
/// `delete`.
template <class K, class V>
HashMap<K, V> delete_(const K& k, const HashMap<K, V>& m) {
  return delete__(hash(k), k, m);
}
/// `delete'` of a map handed over: the nodes on k's path that only `m`
/// holds are changed in place, shared ones copied (the map `delete__`
/// gives). `m` is consumed.
template <class K, class V>
HashMap<K, V> delete__(Hash h, const K& k, HashMap<K, V>&& m) {
  return detail::Trie<K, V>::removeOwned(h, k, std::move(m));
}
/// `delete` of a map handed over (`m = delete_(k, std::move(m))`).
template <class K, class V>
HashMap<K, V> delete_(const K& k, HashMap<K, V>&& m) {
  return delete__(hash(k), k, std::move(m));
}
/// The caller knows k is bound at position p; a position, node kind or hash
/// that does not fit raises.
template <class K, class V>
HashMap<K, V> deleteKeyExists(std::int64_t p, Hash h, const K& k, const HashMap<K, V>& m) {
  return detail::Trie<K, V>::deleteKeyExists(p, h, k, m);
}

// ---- in-place insertion and bulk building -------------------------------------------------

/// Binds k to v in a map under construction: nodes held only through `m`
/// are changed in place, shared ones are copied. `m` is consumed.
template <class K, class V>
HashMap<K, V> unsafeInsert(const K& k, const V& v, HashMap<K, V> m) {
  return detail::Trie<K, V>::unsafeInsert(hash(k), k, v, std::move(m), detail::KeepNew<K, V>{v});
}
/// As `unsafeInsert`; a present key gets f(k, v, stored).
template <class K, class V, class F>
HashMap<K, V> unsafeInsertWithKey(F&& f, const K& k, const V& v, HashMap<K, V> m) {
  return detail::Trie<K, V>::unsafeInsert(hash(k), k, v, std::move(m), detail::CombineWithKey<K, V, F&>{f, k, v});
}
namespace detail {
/// fromList with each value stored by S (`StoreAsIs`, `StoreForced`): the
/// map that inserting the pairs one by one in place leaves, built in one
/// pass (Bulk.hpp) when the list holds pairs of K and V.
template <class K, class V, class S, class Pairs>
HashMap<K, V> fromListStoring(const Pairs& xs) {
  if constexpr (readsInPlace<std::pair<K, V>, Pairs>()) {
    return Bulk<K, V, PairElems<K, V>>::template build<S>(xs);
  } else {
    HashMap<K, V> acc;
    for (const auto& [k, v] : xs) acc = Internal::unsafeInsert<K, V>(k, S::store(v), std::move(acc));
    return acc;
  }
}
}  // namespace detail
/// The map of the pairs, a later pair of an equal key replacing an earlier
/// one (detail::fromListStoring).
template <class K, class V, class Pairs>
HashMap<K, V> fromList(const Pairs& xs) {
  return detail::fromListStoring<K, V, detail::StoreAsIs>(xs);
}
template <class K, class V>
HashMap<K, V> fromList(std::initializer_list<std::pair<K, V>> xs) {
  return fromList<K, V, std::initializer_list<std::pair<K, V>>>(xs);
}
/// Equal keys get f(new, stored).
template <class K, class V, class F, class Pairs>
HashMap<K, V> fromListWith(F&& f, const Pairs& xs) {
  HashMap<K, V> acc;
  auto g = [&f](const K&, const V& x, const V& y) -> V { return f(x, y); };
  for (const auto& [k, v] : xs) acc = unsafeInsertWithKey(g, k, v, std::move(acc));
  return acc;
}
/// Equal keys get f(key, new, stored).
template <class K, class V, class F, class Pairs>
HashMap<K, V> fromListWithKey(F&& f, const Pairs& xs) {
  HashMap<K, V> acc;
  for (const auto& [k, v] : xs) acc = unsafeInsertWithKey(f, k, v, std::move(acc));
  return acc;
}
/// Persistent: an absent k gets x, a present one f(stored); the input map
/// itself when f gives back the same value.
template <class K, class V, class F>
HashMap<K, V> insertModifying(const V& x, F&& f, const K& k, const HashMap<K, V>& m) {
  return detail::Trie<K, V>::insertWith(hash(k), k, m, detail::Modify<K, V, F&>{f, x});
}
/// Persistent: an absent k gets v, a present one f(v, stored).
template <class K, class V, class F>
HashMap<K, V> insertWith(F&& f, const K& k, const V& v, const HashMap<K, V>& m) {
  auto g = [&f, &v](const V& y) -> V { return f(v, y); };
  return insertModifying(v, g, k, m);
}

/// `insertModifying` of a map handed over: changes in place what only `m`
/// holds (the map the persistent one gives).
template <class K, class V, class F>
HashMap<K, V> insertModifying(const V& x, F&& f, const K& k, HashMap<K, V>&& m) {
  return detail::Trie<K, V>::unsafeInsert(hash(k), k, x, std::move(m), detail::Modify<K, V, F&>{f, x});
}
/// `insertWith` of a map handed over: changes in place what only `m` holds.
template <class K, class V, class F>
HashMap<K, V> insertWith(F&& f, const K& k, const V& v, HashMap<K, V>&& m) {
  auto g = [&f, &v](const V& y) -> V { return f(v, y); };
  return insertModifying(v, g, k, std::move(m));
}

// The common instantiations live in the library.
extern template struct HOLLIN_API detail::Trie<std::int64_t, std::int64_t>;
extern template struct HOLLIN_API detail::Trie<std::u32string, std::int64_t>;
extern template struct HOLLIN_API detail::Walks<std::int64_t, std::int64_t>;
extern template struct HOLLIN_API detail::Walks<std::u32string, std::int64_t>;

}  // namespace Data::HashMap::Internal

#include <Data/HashMap/Internal/detail/Operations.hpp>
#include <Data/HashMap/Internal/detail/Compare.hpp>
#include <Data/HashMap/Internal/detail/Text.hpp>
#include <Data/HashMap/Internal/detail/Lifted.hpp>
