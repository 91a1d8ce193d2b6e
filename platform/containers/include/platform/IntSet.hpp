// platform/IntSet.hpp — persistent sets of 64-bit signed integers.
//
// `IntSet` is the key set of an IntMap: the same trie, ascending signed order
// everywhere (negative members first), updates that share all untouched
// structure. Its operations are compiled once in the library; only those
// that take a caller's function are templates here.
//
//   using namespace platform;
//   IntSet s = intset::fromList({5, -2, 0});
//   intset::toList(s);                    // {-2, 0, 5}
//   show(s);                              // "fromList [-2,0,5]"
//   intset::splitMember(0, s);            // ({-2}, true, {5})
//
// `fromAscList` and `fromDistinctAscList` build what `fromList` builds, for
// any input order. findMin/findMax on the empty set throw platform::Error
// with kIntMapEmpty. `showTree` draws as IntMap's does, a tip being its
// member alone.
//
// Thread-safety: sets are immutable; concurrent use of one set is safe.
#pragma once

#include <platform/IntMap.hpp>

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {

class PLATFORM_CONTAINERS_API IntSet {
 public:
  using Key = std::int64_t;
  using Members = IntMap<Unit>;

  IntSet() noexcept = default;
  explicit IntSet(Members m) noexcept : m_(std::move(m)) {}
  const Members& members() const noexcept { return m_; }
  bool empty() const noexcept { return m_.empty(); }

  /// Ascending iteration over the members.
  class iterator {
   public:
    using value_type = Key;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;
    using pointer = void;
    using reference = value_type;
    iterator() noexcept = default;
    explicit iterator(Members::iterator i) noexcept : i_(i) {}
    Key operator*() const noexcept { return (*i_).first; }
    iterator& operator++() noexcept {
      ++i_;
      return *this;
    }
    void operator++(int) noexcept { ++i_; }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.i_ == b.i_; }

   private:
    Members::iterator i_;
  };
  iterator begin() const noexcept { return iterator(m_.begin()); }
  iterator end() const noexcept { return iterator(m_.end()); }

  friend PLATFORM_CONTAINERS_API bool operator==(const IntSet& a, const IntSet& b) noexcept;
  /// Lexicographic over the ascending members.
  friend PLATFORM_CONTAINERS_API std::strong_ordering operator<=>(const IntSet& a, const IntSet& b) noexcept;

 private:
  Members m_;
};

namespace intset {

using Key = std::int64_t;

PLATFORM_CONTAINERS_API bool null(const IntSet& s) noexcept;
PLATFORM_CONTAINERS_API std::size_t size(const IntSet& s) noexcept;
PLATFORM_CONTAINERS_API bool member(Key k, const IntSet& s) noexcept;
PLATFORM_CONTAINERS_API bool notMember(Key k, const IntSet& s) noexcept;
PLATFORM_CONTAINERS_API bool isSubsetOf(const IntSet& a, const IntSet& b);
/// A subset and smaller.
PLATFORM_CONTAINERS_API bool isProperSubsetOf(const IntSet& a, const IntSet& b);

PLATFORM_CONTAINERS_API IntSet empty();
PLATFORM_CONTAINERS_API IntSet singleton(Key k);
PLATFORM_CONTAINERS_API IntSet insert(Key k, const IntSet& s);
/// `delete`.
PLATFORM_CONTAINERS_API IntSet delete_(Key k, const IntSet& s);

/// `union`.
PLATFORM_CONTAINERS_API IntSet union_(const IntSet& a, const IntSet& b);
/// Left fold of union from the empty set.
PLATFORM_CONTAINERS_API IntSet unions(const std::vector<IntSet>& ss);
/// `\\`.
PLATFORM_CONTAINERS_API IntSet difference(const IntSet& a, const IntSet& b);
PLATFORM_CONTAINERS_API IntSet intersection(const IntSet& a, const IntSet& b);

/// (members below k, members above k); k itself in neither.
PLATFORM_CONTAINERS_API std::pair<IntSet, IntSet> split(Key k, const IntSet& s);
/// (members below k, whether k is a member, members above k).
PLATFORM_CONTAINERS_API std::tuple<IntSet, bool, IntSet> splitMember(Key k, const IntSet& s);

PLATFORM_CONTAINERS_API std::vector<Key> toAscList(const IntSet& s);
PLATFORM_CONTAINERS_API std::vector<Key> toList(const IntSet& s);
PLATFORM_CONTAINERS_API std::vector<Key> elems(const IntSet& s);
PLATFORM_CONTAINERS_API std::vector<Key> toDescList(const IntSet& s);
PLATFORM_CONTAINERS_API IntSet fromList(const std::vector<Key>& ks);
PLATFORM_CONTAINERS_API IntSet fromAscList(const std::vector<Key>& ks);
PLATFORM_CONTAINERS_API IntSet fromDistinctAscList(const std::vector<Key>& ks);
inline IntSet fromList(std::initializer_list<Key> ks) { return fromList(std::vector<Key>(ks)); }

PLATFORM_CONTAINERS_API std::optional<Key> lookupMin(const IntSet& s) noexcept;
PLATFORM_CONTAINERS_API std::optional<Key> lookupMax(const IntSet& s) noexcept;
/// Throw platform::Error(kIntMapEmpty) on the empty set.
PLATFORM_CONTAINERS_API Key findMin(const IntSet& s);
PLATFORM_CONTAINERS_API Key findMax(const IntSet& s);
PLATFORM_CONTAINERS_API IntSet deleteMin(const IntSet& s);
PLATFORM_CONTAINERS_API IntSet deleteMax(const IntSet& s);
PLATFORM_CONTAINERS_API std::optional<std::pair<Key, IntSet>> minView(const IntSet& s);
PLATFORM_CONTAINERS_API std::optional<std::pair<Key, IntSet>> maxView(const IntSet& s);

PLATFORM_CONTAINERS_API std::string showTreeWith(bool hang, bool wide, const IntSet& s);
PLATFORM_CONTAINERS_API std::string showTree(const IntSet& s);

template <class P>
IntSet filter(P&& pred, const IntSet& s) {
  return IntSet(intmap::filterWithKey([&](Key k, Unit) -> bool { return pred(k); }, s.members()));
}
/// (members that pass, members that fail).
template <class P>
std::pair<IntSet, IntSet> partition(P&& pred, const IntSet& s) {
  auto [yes, no] = intmap::partitionWithKey([&](Key k, Unit) -> bool { return pred(k); }, s.members());
  return {IntSet(std::move(yes)), IntSet(std::move(no))};
}
/// The set of the results; members that map to one integer become one.
template <class F>
IntSet map(F&& f, const IntSet& s) {
  std::vector<Key> out;
  for (Key k : s) out.push_back(static_cast<Key>(f(k)));
  return fromList(out);
}
/// Right fold: f(member, acc), the smallest member outermost.
template <class F, class B>
B foldr(F&& f, B z, const IntSet& s) {
  return intmap::foldrWithKey([&](Key k, Unit, B acc) { return f(k, std::move(acc)); }, std::move(z), s.members());
}
template <class F, class B>
B fold(F&& f, B z, const IntSet& s) {
  return foldr(f, std::move(z), s);
}
/// Left fold: f(acc, member), ascending.
template <class F, class B>
B foldl(F&& f, B z, const IntSet& s) {
  return intmap::foldlWithKey([&](B acc, Key k, Unit) { return f(std::move(acc), k); }, std::move(z), s.members());
}

}  // namespace intset

template <class V>
IntSet intmap::keysSet(const IntMap<V>& m) {
  return IntSet(intmap::map([](const V&) { return Unit{}; }, m));
}

template <>
struct PLATFORM_CONTAINERS_API Show<IntSet> {
  /// "fromList [k,...]", in parentheses at precedence 11 and above.
  static void showsPrec(std::string& o, int p, const IntSet& s);
};
template <>
struct PLATFORM_CONTAINERS_API Read<IntSet> {
  static Parses<IntSet> readsPrec(int p, ReadCursor at);
};

}  // namespace platform
