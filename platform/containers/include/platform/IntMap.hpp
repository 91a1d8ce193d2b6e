// platform/IntMap.hpp — persistent maps keyed by 64-bit signed integers.
//
// `IntMap<V>` is an immutable value: every operation that changes a map
// returns a new one and leaves its argument as it was, sharing every subtree
// it did not touch (an update copies at most one path of 64 branches, never
// the map). Keys run in ascending signed order everywhere — traversals,
// folds, lists, printing, comparison — negative keys first.
//
// The operations live in namespace `platform::intmap` and take their
// arguments in the served language's order (key before map, combining
// function first):
//
//   using namespace platform;
//   IntMap<char32_t> m = intmap::fromList<char32_t>({{3, U'b'}, {-1, U'a'}});
//   intmap::insert(7, U'c', m);            // a new map; m is unchanged
//   intmap::lookup(3, m);                  // U'b'
//   show(m);                               // "fromList [(-1,'a'),(3,'b')]"
//   read<IntMap<char32_t>>("fromList [(-1,'a')]");
//
// Combining functions receive their arguments in a fixed order:
//   insertWith(f, k, new, m)        f(new value, old value)
//   insertWithKey(f, k, new, m)     f(key, new value, old value)
//   fromListWith(f, pairs)          f(later value, earlier value)
//   unionWith(f, a, b)              f(value in a, value in b)
//   unionsWith(f, maps)             f(value so far, later map's value)
//   differenceWith(f, a, b)         f(value in a, value in b) -> kept value or nullopt
//   intersectionWith(f, a, b)       f(value in a, value in b)
//
// Decisions of this library:
//   - `at(m, k)` (the served language's `!`) throws platform::Error with
//     kIntMapAtMissing when the key is absent; findMin/findMax (and the
//     Set/Map counterparts) on an empty map throw kIntMapEmpty.
//   - `updateLookupWithKey` reports the ORIGINAL value at the key (before
//     the change or deletion), nullopt when the key was absent.
//   - `fromAscList`, `fromAscListWith`, `fromAscListWithKey` and
//     `fromDistinctAscList` build exactly what the matching `fromList*`
//     builds, so any input order, sorted or not, gives a well-formed map.
//   - `showTree` draws one node per line (see showTreeWith below).
//
// Functor, Foldable, Semigroup and Monoid instances (union, the left map
// winning) are in platform/ContainerClasses.hpp.
//
// Thread-safety: maps are immutable; any number of threads may read and
// derive from the same map at once. Values are shared, never copied on
// update: V should be a value type that is cheap or safe to share.
#pragma once

#include <platform/Error.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>
#include <platform/Values.hpp>
#include <platform/detail/IntTrie.hpp>
#include <platform_containers/export.hpp>

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

/// The text of `at` on an absent key, and of findMin/findMax on an empty container.
inline constexpr const char* kIntMapAtMissing = "IntMap.!: key is not in the map";
inline constexpr const char* kIntMapEmpty = "findMin/findMax: empty container has no least or greatest element";

class IntSet;

template <class V>
class IntMap {
 public:
  using Key = std::int64_t;
  using Tree = detail::trie::Tree<V>;

  IntMap() noexcept = default;
  explicit IntMap(Tree root) noexcept : root_(std::move(root)) {}

  /// Ascending iteration over (key, value) pairs.
  class iterator {
   public:
    using value_type = std::pair<Key, const V&>;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;
    using pointer = void;
    using reference = value_type;
    iterator() noexcept = default;
    explicit iterator(const detail::trie::TNode<V>* root) noexcept : c_(root) {}
    value_type operator*() const noexcept { return {detail::trie::toKey(c_.get()->word), c_.get()->value}; }
    iterator& operator++() noexcept {
      c_.next();
      return *this;
    }
    void operator++(int) noexcept { c_.next(); }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.c_.get() == b.c_.get(); }

   private:
    detail::trie::Cursor<V> c_;
  };
  iterator begin() const noexcept { return iterator(root_.get()); }
  iterator end() const noexcept { return iterator(); }

  const Tree& root() const noexcept { return root_; }
  bool empty() const noexcept { return !root_; }

  friend bool operator==(const IntMap& a, const IntMap& b)
    requires std::equality_comparable<V>
  {
    iterator i = a.begin(), j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j)
      if ((*i).first != (*j).first || !((*i).second == (*j).second)) return false;
    return i == a.end() && j == b.end();
  }
  /// Lexicographic over the ascending (key, value) pairs.
  friend auto operator<=>(const IntMap& a, const IntMap& b)
    requires requires(const V& x) { x < x; }
  {
    using R = std::common_comparison_category_t<std::strong_ordering, decltype(std::compare_three_way{}(std::declval<std::pair<Key, V>>(), std::declval<std::pair<Key, V>>()))>;
    iterator i = a.begin(), j = b.begin();
    for (; i != a.end() && j != b.end(); ++i, ++j) {
      if ((*i).first != (*j).first) return R((*i).first <=> (*j).first);
      const V& x = (*i).second;
      const V& y = (*j).second;
      if constexpr (std::three_way_comparable<V>) {
        auto c = x <=> y;
        if (c != 0) return R(c);
      } else {
        if (x < y) return R(std::weak_ordering::less);
        if (y < x) return R(std::weak_ordering::greater);
      }
    }
    if (i != a.end()) return R(std::strong_ordering::greater);
    if (j != b.end()) return R(std::strong_ordering::less);
    return R(std::strong_ordering::equal);
  }

 private:
  Tree root_;
};

namespace intmap {

using Key = std::int64_t;
namespace tr = detail::trie;

template <class V>
using Pairs = std::vector<std::pair<Key, V>>;

[[noreturn]] PLATFORM_CONTAINERS_API void raiseMissing(Key k);
[[noreturn]] PLATFORM_CONTAINERS_API void raiseEmpty();

// ---- queries -----------------------------------------------------------------

template <class V>
bool null(const IntMap<V>& m) noexcept {
  return m.empty();
}
template <class V>
std::size_t size(const IntMap<V>& m) noexcept {
  return tr::count(m.root().get());
}
template <class V>
std::optional<V> lookup(Key k, const IntMap<V>& m) {
  const V* v = tr::find(m.root().get(), tr::toWord(k));
  return v ? std::optional<V>(*v) : std::nullopt;
}
/// The value at k without a copy, or null.
template <class V>
const V* find(Key k, const IntMap<V>& m) noexcept {
  return tr::find(m.root().get(), tr::toWord(k));
}
template <class V>
bool member(Key k, const IntMap<V>& m) noexcept {
  return find(k, m) != nullptr;
}
template <class V>
bool notMember(Key k, const IntMap<V>& m) noexcept {
  return find(k, m) == nullptr;
}
/// `!`: the value at k; throws platform::Error(kIntMapAtMissing) when absent.
template <class V>
const V& at(const IntMap<V>& m, Key k) {
  const V* v = find(k, m);
  if (!v) raiseMissing(k);
  return *v;
}
template <class V>
V findWithDefault(const V& dflt, Key k, const IntMap<V>& m) {
  const V* v = find(k, m);
  return v ? *v : dflt;
}

// ---- building and updating ----------------------------------------------------

template <class V>
IntMap<V> empty() {
  return {};
}
template <class V>
IntMap<std::decay_t<V>> singleton(Key k, V&& v) {
  return IntMap<std::decay_t<V>>(tr::tip<std::decay_t<V>>(tr::toWord(k), std::forward<V>(v)));
}
/// The general update: fn(const V* old) gives the new value or nullopt (absent).
template <class V, class Fn>
IntMap<V> alterWith(Fn&& fn, Key k, const IntMap<V>& m) {
  return IntMap<V>(tr::alter(m.root(), tr::toWord(k), fn));
}
/// `alter`: f(optional old value) gives the optional new value.
template <class F, class V>
IntMap<V> alter(F&& f, Key k, const IntMap<V>& m) {
  return alterWith([&](const V* old) -> std::optional<V> { return f(old ? std::optional<V>(*old) : std::nullopt); },
                   k, m);
}
template <class V>
IntMap<V> insert(Key k, const V& v, const IntMap<V>& m) {
  return alterWith([&](const V*) -> std::optional<V> { return v; }, k, m);
}
/// f(key, new value, old value) on a present key.
template <class F, class V>
IntMap<V> insertWithKey(F&& f, Key k, const V& v, const IntMap<V>& m) {
  return alterWith([&](const V* old) -> std::optional<V> { return old ? V(f(k, v, *old)) : v; }, k, m);
}
/// f(new value, old value) on a present key.
template <class F, class V>
IntMap<V> insertWith(F&& f, Key k, const V& v, const IntMap<V>& m) {
  return alterWith([&](const V* old) -> std::optional<V> { return old ? V(f(v, *old)) : v; }, k, m);
}
/// As insertWithKey, with the value that was at the key before.
template <class F, class V>
std::pair<std::optional<V>, IntMap<V>> insertLookupWithKey(F&& f, Key k, const V& v, const IntMap<V>& m) {
  std::optional<V> before;
  IntMap<V> out = alterWith(
      [&](const V* old) -> std::optional<V> {
        if (!old) return v;
        before = *old;
        return V(f(k, v, *old));
      },
      k, m);
  return {std::move(before), std::move(out)};
}
/// `delete`.
template <class V>
IntMap<V> delete_(Key k, const IntMap<V>& m) {
  return alterWith([](const V*) -> std::optional<V> { return std::nullopt; }, k, m);
}
template <class F, class V>
IntMap<V> adjustWithKey(F&& f, Key k, const IntMap<V>& m) {
  return alterWith([&](const V* old) -> std::optional<V> { return old ? std::optional<V>(f(k, *old)) : std::nullopt; },
                   k, m);
}
template <class F, class V>
IntMap<V> adjust(F&& f, Key k, const IntMap<V>& m) {
  return alterWith([&](const V* old) -> std::optional<V> { return old ? std::optional<V>(f(*old)) : std::nullopt; },
                   k, m);
}
/// f(key, value) gives the new value, or nullopt to delete the entry.
template <class F, class V>
IntMap<V> updateWithKey(F&& f, Key k, const IntMap<V>& m) {
  return alterWith([&](const V* old) -> std::optional<V> { return old ? std::optional<V>(f(k, *old)) : std::nullopt; },
                   k, m);
}
template <class F, class V>
IntMap<V> update(F&& f, Key k, const IntMap<V>& m) {
  return alterWith([&](const V* old) -> std::optional<V> { return old ? std::optional<V>(f(*old)) : std::nullopt; },
                   k, m);
}
/// As updateWithKey, with the ORIGINAL value at the key (nullopt when absent).
template <class F, class V>
std::pair<std::optional<V>, IntMap<V>> updateLookupWithKey(F&& f, Key k, const IntMap<V>& m) {
  std::optional<V> before;
  IntMap<V> out = alterWith(
      [&](const V* old) -> std::optional<V> {
        if (!old) return std::nullopt;
        before = *old;
        return f(k, *old);
      },
      k, m);
  return {std::move(before), std::move(out)};
}

// ---- combining ----------------------------------------------------------------

/// f(key, value in a, value in b) on a common key.
template <class F, class V>
IntMap<V> unionWithKey(F&& f, const IntMap<V>& a, const IntMap<V>& b) {
  auto g = [&](Key k, const V& x, const V& y) -> V { return f(k, x, y); };
  return IntMap<V>(tr::unionWith(a.root(), b.root(), g));
}
template <class F, class V>
IntMap<V> unionWith(F&& f, const IntMap<V>& a, const IntMap<V>& b) {
  auto g = [&](Key, const V& x, const V& y) -> V { return f(x, y); };
  return IntMap<V>(tr::unionWith(a.root(), b.root(), g));
}
/// `union`: a's value wins on a common key.
template <class V>
IntMap<V> union_(const IntMap<V>& a, const IntMap<V>& b) {
  auto g = [](Key, const V& x, const V&) -> V { return x; };
  return IntMap<V>(tr::unionWith(a.root(), b.root(), g));
}
/// Left fold of union from the empty map: the earliest map wins.
template <class V>
IntMap<V> unions(const std::vector<IntMap<V>>& ms) {
  IntMap<V> acc;
  for (const IntMap<V>& m : ms) acc = union_(acc, m);
  return acc;
}
/// f(value so far, later map's value).
template <class F, class V>
IntMap<V> unionsWith(F&& f, const std::vector<IntMap<V>>& ms) {
  IntMap<V> acc;
  for (const IntMap<V>& m : ms) acc = unionWith(f, acc, m);
  return acc;
}
/// f(key, value in a, value in b) gives the kept value, or nullopt to drop it.
template <class F, class V, class W>
IntMap<V> differenceWithKey(F&& f, const IntMap<V>& a, const IntMap<W>& b) {
  auto g = [&](Key k, const V& x, const W& y) -> std::optional<V> { return f(k, x, y); };
  return IntMap<V>(tr::differenceWith(a.root(), b.root(), g));
}
template <class F, class V, class W>
IntMap<V> differenceWith(F&& f, const IntMap<V>& a, const IntMap<W>& b) {
  auto g = [&](Key, const V& x, const W& y) -> std::optional<V> { return f(x, y); };
  return IntMap<V>(tr::differenceWith(a.root(), b.root(), g));
}
/// `\\`: the entries of a whose key is absent from b.
template <class V, class W>
IntMap<V> difference(const IntMap<V>& a, const IntMap<W>& b) {
  auto g = [](Key, const V&, const W&) -> std::optional<V> { return std::nullopt; };
  return IntMap<V>(tr::differenceWith(a.root(), b.root(), g));
}
template <class F, class V, class W>
auto intersectionWithKey(F&& f, const IntMap<V>& a, const IntMap<W>& b) {
  using C = std::decay_t<std::invoke_result_t<F&, Key, const V&, const W&>>;
  auto g = [&](Key k, const V& x, const W& y) -> C { return f(k, x, y); };
  return IntMap<C>(tr::intersectionWith<C>(a.root(), b.root(), g));
}
template <class F, class V, class W>
auto intersectionWith(F&& f, const IntMap<V>& a, const IntMap<W>& b) {
  using C = std::decay_t<std::invoke_result_t<F&, const V&, const W&>>;
  auto g = [&](Key, const V& x, const W& y) -> C { return f(x, y); };
  return IntMap<C>(tr::intersectionWith<C>(a.root(), b.root(), g));
}
/// The entries of a whose key is in b.
template <class V, class W>
IntMap<V> intersection(const IntMap<V>& a, const IntMap<W>& b) {
  auto g = [](Key, const V& x, const W&) -> V { return x; };
  return IntMap<V>(tr::intersectionWith<V>(a.root(), b.root(), g));
}

// ---- submaps -------------------------------------------------------------------

/// Every key of a is in b, with rel(value in a, value in b).
template <class R, class V, class W>
bool isSubmapOfBy(R&& rel, const IntMap<V>& a, const IntMap<W>& b) {
  return tr::submapBy(a.root().get(), b.root().get(), rel);
}
template <class V>
bool isSubmapOf(const IntMap<V>& a, const IntMap<V>& b) {
  auto eq = [](const V& x, const V& y) { return x == y; };
  return tr::submapBy(a.root().get(), b.root().get(), eq);
}
template <class R, class V, class W>
bool isProperSubmapOfBy(R&& rel, const IntMap<V>& a, const IntMap<W>& b) {
  return size(a) < size(b) && isSubmapOfBy(rel, a, b);
}
template <class V>
bool isProperSubmapOf(const IntMap<V>& a, const IntMap<V>& b) {
  return size(a) < size(b) && isSubmapOf(a, b);
}

// ---- traversals ----------------------------------------------------------------

template <class F, class V>
auto mapWithKey(F&& f, const IntMap<V>& m) {
  using B = std::decay_t<std::invoke_result_t<F&, Key, const V&>>;
  return IntMap<B>(tr::mapWithKey<B>(m.root(), f));
}
template <class F, class V>
auto map(F&& f, const IntMap<V>& m) {
  using B = std::decay_t<std::invoke_result_t<F&, const V&>>;
  auto g = [&](Key, const V& v) -> B { return f(v); };
  return IntMap<B>(tr::mapWithKey<B>(m.root(), g));
}
/// f(acc, key, value) -> (acc, new value), ascending; gives (final acc, map).
template <class F, class A, class V>
auto mapAccumWithKey(F&& f, A acc, const IntMap<V>& m) {
  using B = std::decay_t<decltype(std::get<1>(f(std::move(acc), Key{}, std::declval<const V&>())))>;
  auto g = [&](Key k, const V& v) -> B {
    auto [a, b] = f(std::move(acc), k, v);
    acc = std::move(a);
    return std::move(b);
  };
  // mapWithKey builds the left subtree before the right: ascending order.
  IntMap<B> out(tr::mapWithKey<B>(m.root(), g));
  return std::pair<A, IntMap<B>>(std::move(acc), std::move(out));
}
template <class F, class A, class V>
auto mapAccum(F&& f, A acc, const IntMap<V>& m) {
  return mapAccumWithKey([&](A a, Key, const V& v) { return f(std::move(a), v); }, std::move(acc), m);
}
/// Right fold: f(key, value, acc), the smallest key outermost.
template <class F, class B, class V>
B foldrWithKey(F&& f, B z, const IntMap<V>& m) {
  auto step = [&](const tr::Tip<V>& t) { z = f(tr::toKey(t.word), t.value, std::move(z)); };
  tr::walk(m.root().get(), true, step);
  return z;
}
/// Right fold over values: f(value, acc).
template <class F, class B, class V>
B foldr(F&& f, B z, const IntMap<V>& m) {
  auto step = [&](const tr::Tip<V>& t) { z = f(t.value, std::move(z)); };
  tr::walk(m.root().get(), true, step);
  return z;
}
/// Left fold: f(acc, key, value), ascending.
template <class F, class B, class V>
B foldlWithKey(F&& f, B z, const IntMap<V>& m) {
  auto step = [&](const tr::Tip<V>& t) { z = f(std::move(z), tr::toKey(t.word), t.value); };
  tr::walk(m.root().get(), false, step);
  return z;
}
template <class F, class B, class V>
B foldl(F&& f, B z, const IntMap<V>& m) {
  auto step = [&](const tr::Tip<V>& t) { z = f(std::move(z), t.value); };
  tr::walk(m.root().get(), false, step);
  return z;
}
/// The older names of the right folds.
template <class F, class B, class V>
B fold(F&& f, B z, const IntMap<V>& m) {
  return foldr(f, std::move(z), m);
}
template <class F, class B, class V>
B foldWithKey(F&& f, B z, const IntMap<V>& m) {
  return foldrWithKey(f, std::move(z), m);
}

template <class V>
std::vector<V> elems(const IntMap<V>& m) {
  std::vector<V> out;
  for (auto [k, v] : m) out.push_back(v);
  return out;
}
template <class V>
std::vector<Key> keys(const IntMap<V>& m) {
  std::vector<Key> out;
  for (auto [k, v] : m) out.push_back(k);
  return out;
}
template <class V>
Pairs<V> toAscList(const IntMap<V>& m) {
  Pairs<V> out;
  for (auto [k, v] : m) out.emplace_back(k, v);
  return out;
}
template <class V>
Pairs<V> assocs(const IntMap<V>& m) {
  return toAscList(m);
}
template <class V>
Pairs<V> toList(const IntMap<V>& m) {
  return toAscList(m);
}
template <class V>
Pairs<V> toDescList(const IntMap<V>& m) {
  Pairs<V> out;
  auto step = [&](const tr::Tip<V>& t) { out.emplace_back(tr::toKey(t.word), t.value); };
  tr::walk(m.root().get(), true, step);
  return out;
}
/// The key set (out of line in IntSet.hpp).
template <class V>
IntSet keysSet(const IntMap<V>& m);

/// A later pair replaces an earlier one with the same key.
template <class V>
IntMap<V> fromList(const Pairs<V>& ps) {
  IntMap<V> m;
  for (const auto& [k, v] : ps) m = insert(k, v, m);
  return m;
}
template <class V>
IntMap<V> fromList(std::initializer_list<std::pair<Key, V>> ps) {
  return fromList(Pairs<V>(ps));
}
/// f(key, later value, earlier value) for a repeated key.
template <class F, class V>
IntMap<V> fromListWithKey(F&& f, const Pairs<V>& ps) {
  IntMap<V> m;
  for (const auto& [k, v] : ps) m = insertWithKey(f, k, v, m);
  return m;
}
/// f(later value, earlier value) for a repeated key.
template <class F, class V>
IntMap<V> fromListWith(F&& f, const Pairs<V>& ps) {
  IntMap<V> m;
  for (const auto& [k, v] : ps) m = insertWith(f, k, v, m);
  return m;
}
/// The ascending-input builders build what fromList* builds, for any order.
template <class V>
IntMap<V> fromAscList(const Pairs<V>& ps) {
  return fromList(ps);
}
template <class F, class V>
IntMap<V> fromAscListWith(F&& f, const Pairs<V>& ps) {
  return fromListWith(f, ps);
}
template <class F, class V>
IntMap<V> fromAscListWithKey(F&& f, const Pairs<V>& ps) {
  return fromListWithKey(f, ps);
}
/// Strictly ascending keys are built in linear time; any other order as
/// fromList builds it.
template <class V>
IntMap<V> fromDistinctAscList(const Pairs<V>& ps) {
  for (std::size_t i = 1; i < ps.size(); ++i)
    if (!(ps[i - 1].first < ps[i].first)) return fromList(ps);
  std::vector<typename IntMap<V>::Tree> tips;
  tips.reserve(ps.size());
  for (const auto& [k, v] : ps) tips.push_back(tr::tip<V>(tr::toWord(k), v));
  return IntMap<V>(tr::fromAscendingTips<V>(tips));
}

// ---- filters and partitions ------------------------------------------------------

template <class P, class V>
IntMap<V> filterWithKey(P&& pred, const IntMap<V>& m) {
  auto p = [&](Key k, const V& v) -> bool { return pred(k, v); };
  return IntMap<V>(tr::filterWithKey(m.root(), p));
}
template <class P, class V>
IntMap<V> filter(P&& pred, const IntMap<V>& m) {
  auto p = [&](Key, const V& v) -> bool { return pred(v); };
  return IntMap<V>(tr::filterWithKey(m.root(), p));
}
/// (entries that pass, entries that fail).
template <class P, class V>
std::pair<IntMap<V>, IntMap<V>> partitionWithKey(P&& pred, const IntMap<V>& m) {
  auto yes = [&](Key k, const V& v) -> bool { return pred(k, v); };
  auto no = [&](Key k, const V& v) -> bool { return !pred(k, v); };
  return {IntMap<V>(tr::filterWithKey(m.root(), yes)), IntMap<V>(tr::filterWithKey(m.root(), no))};
}
template <class P, class V>
std::pair<IntMap<V>, IntMap<V>> partition(P&& pred, const IntMap<V>& m) {
  return partitionWithKey([&](Key, const V& v) { return pred(v); }, m);
}
template <class F, class V>
auto mapMaybeWithKey(F&& f, const IntMap<V>& m) {
  using B = typename std::decay_t<std::invoke_result_t<F&, Key, const V&>>::value_type;
  return IntMap<B>(tr::mapMaybeWithKey<B>(m.root(), f));
}
template <class F, class V>
auto mapMaybe(F&& f, const IntMap<V>& m) {
  return mapMaybeWithKey([&](Key, const V& v) { return f(v); }, m);
}
/// f(key, value) gives Left b or Right c: (map of the b's, map of the c's).
template <class F, class V>
auto mapEitherWithKey(F&& f, const IntMap<V>& m) {
  using E = std::decay_t<std::invoke_result_t<F&, Key, const V&>>;
  using B = std::decay_t<decltype(std::declval<const E&>().left())>;
  using C = std::decay_t<decltype(std::declval<const E&>().right())>;
  IntMap<E> both = mapWithKey(f, m);
  auto lefts = [](Key, const E& e) { return e.isLeft() ? std::optional<B>(e.left()) : std::nullopt; };
  auto rights = [](Key, const E& e) { return e.isRight() ? std::optional<C>(e.right()) : std::nullopt; };
  return std::pair<IntMap<B>, IntMap<C>>(mapMaybeWithKey(lefts, both), mapMaybeWithKey(rights, both));
}
template <class F, class V>
auto mapEither(F&& f, const IntMap<V>& m) {
  return mapEitherWithKey([&](Key, const V& v) { return f(v); }, m);
}
/// (entries below k, entries above k).
template <class V>
std::pair<IntMap<V>, IntMap<V>> split(Key k, const IntMap<V>& m) {
  auto [lt, gt] = tr::split<V>(m.root(), tr::toWord(k), nullptr);
  return {IntMap<V>(std::move(lt)), IntMap<V>(std::move(gt))};
}
/// (entries below k, the value at k, entries above k).
template <class V>
std::tuple<IntMap<V>, std::optional<V>, IntMap<V>> splitLookup(Key k, const IntMap<V>& m) {
  const V* found = nullptr;
  auto [lt, gt] = tr::split<V>(m.root(), tr::toWord(k), &found);
  return {IntMap<V>(std::move(lt)), found ? std::optional<V>(*found) : std::nullopt, IntMap<V>(std::move(gt))};
}

// ---- least and greatest ------------------------------------------------------------

template <class V>
std::optional<std::pair<Key, V>> lookupMin(const IntMap<V>& m) {
  const tr::Tip<V>* t = tr::edge(m.root().get(), false);
  if (!t) return std::nullopt;
  return std::pair<Key, V>(tr::toKey(t->word), t->value);
}
template <class V>
std::optional<std::pair<Key, V>> lookupMax(const IntMap<V>& m) {
  const tr::Tip<V>* t = tr::edge(m.root().get(), true);
  if (!t) return std::nullopt;
  return std::pair<Key, V>(tr::toKey(t->word), t->value);
}
/// Throw platform::Error(kIntMapEmpty) on the empty map.
template <class V>
std::pair<Key, V> findMin(const IntMap<V>& m) {
  auto r = lookupMin(m);
  if (!r) raiseEmpty();
  return std::move(*r);
}
template <class V>
std::pair<Key, V> findMax(const IntMap<V>& m) {
  auto r = lookupMax(m);
  if (!r) raiseEmpty();
  return std::move(*r);
}
/// The empty map stays empty.
template <class V>
IntMap<V> deleteMin(const IntMap<V>& m) {
  return IntMap<V>(tr::dropEdge(m.root(), false));
}
template <class V>
IntMap<V> deleteMax(const IntMap<V>& m) {
  return IntMap<V>(tr::dropEdge(m.root(), true));
}
template <class V>
std::optional<std::pair<std::pair<Key, V>, IntMap<V>>> minViewWithKey(const IntMap<V>& m) {
  auto r = lookupMin(m);
  if (!r) return std::nullopt;
  return std::pair<std::pair<Key, V>, IntMap<V>>(std::move(*r), deleteMin(m));
}
template <class V>
std::optional<std::pair<std::pair<Key, V>, IntMap<V>>> maxViewWithKey(const IntMap<V>& m) {
  auto r = lookupMax(m);
  if (!r) return std::nullopt;
  return std::pair<std::pair<Key, V>, IntMap<V>>(std::move(*r), deleteMax(m));
}
template <class V>
std::optional<std::pair<V, IntMap<V>>> minView(const IntMap<V>& m) {
  auto r = minViewWithKey(m);
  if (!r) return std::nullopt;
  return std::pair<V, IntMap<V>>(std::move(r->first.second), std::move(r->second));
}
template <class V>
std::optional<std::pair<V, IntMap<V>>> maxView(const IntMap<V>& m) {
  auto r = maxViewWithKey(m);
  if (!r) return std::nullopt;
  return std::pair<V, IntMap<V>>(std::move(r->first.second), std::move(r->second));
}

// ---- the diagnostic drawing ----------------------------------------------------------

namespace detail {
/// Draws a tree whose tips are labelled by `label(out, tip)`. See showTreeWith.
template <class V, class L>
void drawHanging(std::string& out, const tr::TNode<V>* t, const std::string& indent, bool wide, L& label) {
  if (t->tip()) {
    label(out, tr::asTip(*t));
    out += '\n';
    return;
  }
  out += "*\n";
  const tr::Bin<V>& b = tr::asBin(*t);
  for (int side = 0; side < 2; ++side) {
    if (wide) out += indent + "|\n";
    out += indent + "+--";
    drawHanging(out, side == 0 ? b.kid[0].get() : b.kid[1].get(), indent + (side == 0 ? "|  " : "   "), wide, label);
  }
}
template <class V, class L>
void drawRotated(std::string& out, const tr::TNode<V>* t, const std::string& self, const std::string& up,
                 const std::string& down, bool wide, L& label) {
  if (t->tip()) {
    out += self;
    label(out, tr::asTip(*t));
    out += '\n';
    return;
  }
  const tr::Bin<V>& b = tr::asBin(*t);
  drawRotated(out, b.kid[1].get(), up + "+--", up + "   ", up + "|  ", wide, label);
  if (wide) out += up + "|\n";
  out += self + "*\n";
  if (wide) out += down + "|\n";
  drawRotated(out, b.kid[0].get(), down + "+--", down + "|  ", down + "   ", wide, label);
}
template <class V, class L>
std::string drawTree(bool hang, bool wide, const tr::TNode<V>* root, L label) {
  std::string out;
  if (!root) return "Nil\n";
  if (hang)
    drawHanging(out, root, "", wide, label);
  else
    drawRotated(out, root, "", "", "", wide, label);
  return out;
}
}  // namespace detail

/// The tree drawn one node per line. A branch is "*", a tip "key:=value"
/// (the value as `show` prints it). `hang` true: the root on the first line,
/// each branch's left then right child below it after "+--", nested ones
/// indented by "|  " (or blanks under the last child). `hang` false: the
/// tree on its side, the right child above its branch and the left below.
/// `wide` adds a "|" line between a branch and each child. The empty map
/// draws as "Nil". Every line ends with a newline.
template <class V>
std::string showTreeWith(bool hang, bool wide, const IntMap<V>& m) {
  return detail::drawTree(hang, wide, m.root().get(), [](std::string& o, const tr::Tip<V>& t) {
    showSigned(o, 0, tr::toKey(t.word));
    o += ":=";
    showsPrec(o, 0, t.value);
  });
}
/// showTreeWith(true, false, m).
template <class V>
std::string showTree(const IntMap<V>& m) {
  return showTreeWith(true, false, m);
}

}  // namespace intmap

/// "fromList [(k,v),...]", in parentheses at precedence 11 and above.
template <class V>
struct Show<IntMap<V>> {
  static void showsPrec(std::string& o, int p, const IntMap<V>& m) {
    showParen(o, p > 10, [&] {
      o += "fromList [";
      bool first = true;
      for (auto [k, v] : m) {
        if (!first) o += ',';
        first = false;
        o += '(';
        showSigned(o, 0, k);
        o += ',';
        platform::showsPrec(o, 0, v);
        o += ')';
      }
      o += ']';
    });
  }
};
template <class V>
struct Read<IntMap<V>> {
  static Parses<IntMap<V>> readsPrec(int d, ReadCursor at) {
    return parens<IntMap<V>>(d, at, [](int p, ReadCursor c) {
      return readCon<IntMap<V>, intmap::Pairs<V>>(p, c, "fromList",
                                                  [](intmap::Pairs<V> ps) { return intmap::fromList(ps); });
    });
  }
};

}  // namespace platform
