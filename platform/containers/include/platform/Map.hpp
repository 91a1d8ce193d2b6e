// platform/Map.hpp — persistent ordered maps.
//
// `Map<K, V>` keeps its entries in ascending order of K's ordering (`<=>`
// where K has it, else `<`): characters by code point, strings with a proper
// prefix first, integer sets lexicographically over their members. It is a
// weight-balanced tree; an update rebuilds one path of O(log n) nodes and
// shares the rest with the map it came from, which stays as it was.
//
// The operations live in namespace `platform::ordmap`, in the served
// language's argument order, with the combining conventions of IntMap:
//
//   using namespace platform;
//   Map<std::u32string, int> m = ordmap::fromList<std::u32string, int>({{U"b", 2}, {U"a", 1}});
//   ordmap::insertWith([](int n, int o) { return n + o; }, std::u32string(U"a"), 10, m);  // a -> 11
//   show(m);                                // "fromList [(\"a\",1),(\"b\",2)]"
//
//   insertWith(f, k, v, m)    f(new value, old value)
//   fromListWith(f, pairs)    f(later value, earlier value)
//   unionWith(f, a, b)        f(value in a, value in b); plain union keeps a's
//
// `at(m, k)` on an absent key throws platform::Error(kMapAtMissing);
// findMin/findMax on an empty map throw kIntMapEmpty. `fromAscList` builds
// what `fromList` builds, whatever the input order.
//
// Thread-safety: maps are immutable; concurrent use of one map is safe.
#pragma once

#include <platform/IntMap.hpp>
#include <platform/detail/BalancedTree.hpp>

#include <compare>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

inline constexpr const char* kMapAtMissing = "Map.!: key is not in the map";

template <class K, class V>
class Map {
 public:
  using Entry = std::pair<K, V>;
  using Tree = detail::wb::Tree<Entry>;
  using iterator = detail::wb::Iterator<Entry>;

  Map() noexcept = default;
  explicit Map(Tree root) noexcept : root_(std::move(root)) {}
  const Tree& root() const noexcept { return root_; }
  bool empty() const noexcept { return !root_; }
  iterator begin() const { return iterator(root_.get()); }
  iterator end() const { return iterator(); }

  friend bool operator==(const Map& a, const Map& b)
    requires std::equality_comparable<K> && std::equality_comparable<V>
  {
    if (detail::wb::size(a.root_) != detail::wb::size(b.root_)) return false;
    for (iterator i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (!(i->first == j->first) || !(i->second == j->second)) return false;
    return true;
  }
  /// Lexicographic over the ascending (key, value) pairs.
  friend auto operator<=>(const Map& a, const Map& b)
    requires requires(const K& k, const V& v) {
      k < k;
      v < v;
    }
  {
    using R = std::common_comparison_category_t<std::strong_ordering, detail::wb::Compare3<K>, detail::wb::Compare3<V>>;
    return detail::wb::lexicographic<R>(a.begin(), a.end(), b.begin(), b.end(), [](const Entry& x, const Entry& y) -> R {
      R c = detail::wb::compare3(x.first, y.first);
      if (c != 0) return c;
      return detail::wb::compare3(x.second, y.second);
    });
  }

 private:
  Tree root_;
};

template <class T>
class Set;

namespace ordmap {

namespace wb = detail::wb;

[[noreturn]] PLATFORM_CONTAINERS_API void raiseMissing();

namespace detail {
template <class K, class V>
const typename Map<K, V>::Entry* find(const wb::BNode<std::pair<K, V>>* t, const K& k) {
  while (t) {
    auto c = wb::compare3(k, t->elem.first);
    if (c < 0)
      t = t->left.get();
    else if (c > 0)
      t = t->right.get();
    else
      return &t->elem;
  }
  return nullptr;
}
/// The one update path; fn(const V* old) gives the new value or nullopt.
template <class K, class V, class Fn>
wb::Tree<std::pair<K, V>> alter(const wb::Tree<std::pair<K, V>>& t, const K& k, Fn& fn) {
  using E = std::pair<K, V>;
  if (!t) {
    std::optional<V> v = fn(static_cast<const V*>(nullptr));
    return v ? wb::single<E>(E(k, std::move(*v))) : wb::Tree<E>();
  }
  auto c = wb::compare3(k, t->elem.first);
  if (c < 0) {
    wb::Tree<E> l = alter(t->left, k, fn);
    return l == t->left ? t : wb::balance<E>(t->elem, std::move(l), t->right);
  }
  if (c > 0) {
    wb::Tree<E> r = alter(t->right, k, fn);
    return r == t->right ? t : wb::balance<E>(t->elem, t->left, std::move(r));
  }
  std::optional<V> v = fn(&t->elem.second);
  if (!v) return wb::glue(t->left, t->right);
  return wb::node<E>(E(k, std::move(*v)), t->left, t->right);
}
template <class K, class V>
std::tuple<wb::Tree<std::pair<K, V>>, const V*, wb::Tree<std::pair<K, V>>> split(const wb::Tree<std::pair<K, V>>& t,
                                                                                 const K& k) {
  if (!t) return {};
  auto c = wb::compare3(k, t->elem.first);
  if (c < 0) {
    auto [a, f, b] = split(t->left, k);
    return {std::move(a), f, wb::link(t->elem, b, t->right)};
  }
  if (c > 0) {
    auto [a, f, b] = split(t->right, k);
    return {wb::link(t->elem, t->left, a), f, std::move(b)};
  }
  return {t->left, &t->elem.second, t->right};
}
template <class K, class V, class F>
wb::Tree<std::pair<K, V>> unionWith(const wb::Tree<std::pair<K, V>>& a, const wb::Tree<std::pair<K, V>>& b, F& f) {
  if (!a) return b;
  if (!b) return a;
  auto [l2, found, r2] = split(b, a->elem.first);
  auto l = unionWith(a->left, l2, f);
  auto r = unionWith(a->right, r2, f);
  if (found) return wb::link(std::pair<K, V>(a->elem.first, f(a->elem.first, a->elem.second, *found)), l, r);
  return wb::link(a->elem, l, r);
}
template <class K, class V, class W>
wb::Tree<std::pair<K, V>> difference(const wb::Tree<std::pair<K, V>>& a, const wb::Tree<std::pair<K, W>>& b) {
  if (!a || !b) return a;
  auto [l1, found, r1] = split(a, b->elem.first);
  return wb::merge(difference(l1, b->left), difference(r1, b->right));
}
template <class C, class K, class V, class W, class F>
wb::Tree<std::pair<K, C>> intersectionWith(const wb::Tree<std::pair<K, V>>& a, const wb::Tree<std::pair<K, W>>& b,
                                           F& f) {
  if (!a || !b) return {};
  auto [l2, found, r2] = split(b, a->elem.first);
  auto l = intersectionWith<C>(a->left, l2, f);
  auto r = intersectionWith<C>(a->right, r2, f);
  if (found) return wb::link(std::pair<K, C>(a->elem.first, f(a->elem.first, a->elem.second, *found)), l, r);
  return wb::merge(l, r);
}
template <class B, class K, class V, class F>
wb::Tree<std::pair<K, B>> mapMaybeWithKey(const wb::Tree<std::pair<K, V>>& t, F& f) {
  if (!t) return {};
  auto l = mapMaybeWithKey<B>(t->left, f);
  std::optional<B> y = f(t->elem.first, t->elem.second);
  auto r = mapMaybeWithKey<B>(t->right, f);
  if (y) return wb::link(std::pair<K, B>(t->elem.first, std::move(*y)), l, r);
  return wb::merge(l, r);
}
template <class E, class P>
wb::Tree<E> filter(const wb::Tree<E>& t, P& pred) {
  if (!t) return {};
  auto l = filter(t->left, pred);
  auto r = filter(t->right, pred);
  if (pred(t->elem)) {
    if (l == t->left && r == t->right) return t;
    return wb::link(t->elem, l, r);
  }
  return wb::merge(l, r);
}
}  // namespace detail

template <class K, class V>
bool null(const Map<K, V>& m) noexcept {
  return m.empty();
}
template <class K, class V>
std::size_t size(const Map<K, V>& m) noexcept {
  return wb::size(m.root());
}
template <class K, class V>
const V* find(const K& k, const Map<K, V>& m) {
  auto* e = detail::find(m.root().get(), k);
  return e ? &e->second : nullptr;
}
template <class K, class V>
std::optional<V> lookup(const K& k, const Map<K, V>& m) {
  const V* v = find(k, m);
  return v ? std::optional<V>(*v) : std::nullopt;
}
template <class K, class V>
bool member(const K& k, const Map<K, V>& m) {
  return find(k, m) != nullptr;
}
template <class K, class V>
bool notMember(const K& k, const Map<K, V>& m) {
  return find(k, m) == nullptr;
}
/// `!`: throws platform::Error(kMapAtMissing) when k is absent.
template <class K, class V>
const V& at(const Map<K, V>& m, const K& k) {
  const V* v = find(k, m);
  if (!v) raiseMissing();
  return *v;
}
template <class K, class V>
V findWithDefault(const V& dflt, const K& k, const Map<K, V>& m) {
  const V* v = find(k, m);
  return v ? *v : dflt;
}

template <class K, class V>
Map<K, V> empty() {
  return {};
}
template <class K, class V>
Map<K, V> singleton(const K& k, const V& v) {
  return Map<K, V>(wb::single<std::pair<K, V>>(std::pair<K, V>(k, v)));
}
template <class K, class V, class Fn>
Map<K, V> alterWith(Fn&& fn, const K& k, const Map<K, V>& m) {
  return Map<K, V>(detail::alter(m.root(), k, fn));
}
template <class F, class K, class V>
Map<K, V> alter(F&& f, const K& k, const Map<K, V>& m) {
  return alterWith([&](const V* old) -> std::optional<V> { return f(old ? std::optional<V>(*old) : std::nullopt); },
                   k, m);
}
template <class K, class V>
Map<K, V> insert(const K& k, const V& v, const Map<K, V>& m) {
  return alterWith([&](const V*) -> std::optional<V> { return v; }, k, m);
}
/// f(new value, old value).
template <class F, class K, class V>
Map<K, V> insertWith(F&& f, const K& k, const V& v, const Map<K, V>& m) {
  return alterWith([&](const V* old) -> std::optional<V> { return old ? V(f(v, *old)) : v; }, k, m);
}
/// f(key, new value, old value).
template <class F, class K, class V>
Map<K, V> insertWithKey(F&& f, const K& k, const V& v, const Map<K, V>& m) {
  return alterWith([&](const V* old) -> std::optional<V> { return old ? V(f(k, v, *old)) : v; }, k, m);
}
/// `delete`.
template <class K, class V>
Map<K, V> delete_(const K& k, const Map<K, V>& m) {
  return alterWith([](const V*) -> std::optional<V> { return std::nullopt; }, k, m);
}
template <class F, class K, class V>
Map<K, V> adjust(F&& f, const K& k, const Map<K, V>& m) {
  return alterWith([&](const V* old) -> std::optional<V> { return old ? std::optional<V>(f(*old)) : std::nullopt; },
                   k, m);
}
/// f(value) gives the new value, or nullopt to delete.
template <class F, class K, class V>
Map<K, V> update(F&& f, const K& k, const Map<K, V>& m) {
  return alterWith([&](const V* old) -> std::optional<V> { return old ? std::optional<V>(f(*old)) : std::nullopt; },
                   k, m);
}

/// `union`: a's value wins on a common key.
template <class K, class V>
Map<K, V> union_(const Map<K, V>& a, const Map<K, V>& b) {
  auto f = [](const K&, const V& x, const V&) -> V { return x; };
  return Map<K, V>(detail::unionWith(a.root(), b.root(), f));
}
/// f(value in a, value in b).
template <class F, class K, class V>
Map<K, V> unionWith(F&& f, const Map<K, V>& a, const Map<K, V>& b) {
  auto g = [&](const K&, const V& x, const V& y) -> V { return f(x, y); };
  return Map<K, V>(detail::unionWith(a.root(), b.root(), g));
}
/// f(key, value in a, value in b).
template <class F, class K, class V>
Map<K, V> unionWithKey(F&& f, const Map<K, V>& a, const Map<K, V>& b) {
  auto g = [&](const K& k, const V& x, const V& y) -> V { return f(k, x, y); };
  return Map<K, V>(detail::unionWith(a.root(), b.root(), g));
}
/// Left fold of union from the empty map: the earliest map wins.
template <class K, class V>
Map<K, V> unions(const std::vector<Map<K, V>>& ms) {
  Map<K, V> acc;
  for (const auto& m : ms) acc = union_(acc, m);
  return acc;
}
/// f(value so far, later map's value).
template <class F, class K, class V>
Map<K, V> unionsWith(F&& f, const std::vector<Map<K, V>>& ms) {
  Map<K, V> acc;
  for (const auto& m : ms) acc = unionWith(f, acc, m);
  return acc;
}
/// `\\`.
template <class K, class V, class W>
Map<K, V> difference(const Map<K, V>& a, const Map<K, W>& b) {
  return Map<K, V>(detail::difference(a.root(), b.root()));
}
template <class K, class V, class W>
Map<K, V> intersection(const Map<K, V>& a, const Map<K, W>& b) {
  auto f = [](const K&, const V& x, const W&) -> V { return x; };
  return Map<K, V>(detail::intersectionWith<V>(a.root(), b.root(), f));
}
/// f(value in a, value in b).
template <class F, class K, class V, class W>
auto intersectionWith(F&& f, const Map<K, V>& a, const Map<K, W>& b) {
  using C = std::decay_t<std::invoke_result_t<F&, const V&, const W&>>;
  auto g = [&](const K&, const V& x, const W& y) -> C { return f(x, y); };
  return Map<K, C>(detail::intersectionWith<C>(a.root(), b.root(), g));
}
/// Every key of a is in b with an equal value.
template <class K, class V>
bool isSubmapOf(const Map<K, V>& a, const Map<K, V>& b) {
  if (size(a) > size(b)) return false;
  for (const auto& [k, v] : a) {
    const V* w = find(k, b);
    if (!w || !(v == *w)) return false;
  }
  return true;
}

template <class P, class K, class V>
Map<K, V> filterWithKey(P&& pred, const Map<K, V>& m) {
  auto p = [&](const std::pair<K, V>& e) -> bool { return pred(e.first, e.second); };
  return Map<K, V>(detail::filter(m.root(), p));
}
template <class P, class K, class V>
Map<K, V> filter(P&& pred, const Map<K, V>& m) {
  auto p = [&](const std::pair<K, V>& e) -> bool { return pred(e.second); };
  return Map<K, V>(detail::filter(m.root(), p));
}
/// (entries that pass, entries that fail).
template <class P, class K, class V>
std::pair<Map<K, V>, Map<K, V>> partition(P&& pred, const Map<K, V>& m) {
  auto yes = [&](const std::pair<K, V>& e) -> bool { return pred(e.second); };
  auto no = [&](const std::pair<K, V>& e) -> bool { return !pred(e.second); };
  return {Map<K, V>(detail::filter(m.root(), yes)), Map<K, V>(detail::filter(m.root(), no))};
}
template <class F, class K, class V>
auto mapWithKey(F&& f, const Map<K, V>& m) {
  using B = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>;
  auto g = [&](const std::pair<K, V>& e) { return std::pair<K, B>(e.first, f(e.first, e.second)); };
  return Map<K, B>(wb::mapTree<std::pair<K, B>>(m.root(), g));
}
template <class F, class K, class V>
auto map(F&& f, const Map<K, V>& m) {
  return mapWithKey([&](const K&, const V& v) { return f(v); }, m);
}
/// The entries for which f(key, value) gives a value, with that value; f
/// runs on the entries in ascending key order.
template <class F, class K, class V>
auto mapMaybeWithKey(F&& f, const Map<K, V>& m) {
  using B = typename std::decay_t<std::invoke_result_t<F&, const K&, const V&>>::value_type;
  return Map<K, B>(detail::mapMaybeWithKey<B>(m.root(), f));
}
template <class F, class K, class V>
auto mapMaybe(F&& f, const Map<K, V>& m) {
  return mapMaybeWithKey([&](const K&, const V& v) { return f(v); }, m);
}
/// Right fold: f(key, value, acc), the smallest key outermost.
template <class F, class B, class K, class V>
B foldrWithKey(F&& f, B z, const Map<K, V>& m) {
  auto step = [&](const std::pair<K, V>& e) { z = f(e.first, e.second, std::move(z)); };
  wb::walk(m.root().get(), true, step);
  return z;
}
template <class F, class B, class K, class V>
B foldr(F&& f, B z, const Map<K, V>& m) {
  auto step = [&](const std::pair<K, V>& e) { z = f(e.second, std::move(z)); };
  wb::walk(m.root().get(), true, step);
  return z;
}
/// Left fold: f(acc, key, value), ascending.
template <class F, class B, class K, class V>
B foldlWithKey(F&& f, B z, const Map<K, V>& m) {
  auto step = [&](const std::pair<K, V>& e) { z = f(std::move(z), e.first, e.second); };
  wb::walk(m.root().get(), false, step);
  return z;
}
template <class F, class B, class K, class V>
B foldl(F&& f, B z, const Map<K, V>& m) {
  auto step = [&](const std::pair<K, V>& e) { z = f(std::move(z), e.second); };
  wb::walk(m.root().get(), false, step);
  return z;
}

template <class K, class V>
std::vector<V> elems(const Map<K, V>& m) {
  std::vector<V> out;
  for (const auto& e : m) out.push_back(e.second);
  return out;
}
template <class K, class V>
std::vector<K> keys(const Map<K, V>& m) {
  std::vector<K> out;
  for (const auto& e : m) out.push_back(e.first);
  return out;
}
template <class K, class V>
std::vector<std::pair<K, V>> toAscList(const Map<K, V>& m) {
  return std::vector<std::pair<K, V>>(m.begin(), m.end());
}
template <class K, class V>
std::vector<std::pair<K, V>> toList(const Map<K, V>& m) {
  return toAscList(m);
}
template <class K, class V>
std::vector<std::pair<K, V>> assocs(const Map<K, V>& m) {
  return toAscList(m);
}
/// A later pair replaces an earlier one with the same key.
template <class K, class V>
Map<K, V> fromList(const std::vector<std::pair<K, V>>& ps) {
  Map<K, V> m;
  for (const auto& [k, v] : ps) m = insert(k, v, m);
  return m;
}
template <class K, class V>
Map<K, V> fromList(std::initializer_list<std::pair<K, V>> ps) {
  return fromList(std::vector<std::pair<K, V>>(ps));
}
/// f(later value, earlier value).
template <class F, class K, class V>
Map<K, V> fromListWith(F&& f, const std::vector<std::pair<K, V>>& ps) {
  Map<K, V> m;
  for (const auto& [k, v] : ps) m = insertWith(f, k, v, m);
  return m;
}
/// What fromList builds, for any input order.
template <class K, class V>
Map<K, V> fromAscList(const std::vector<std::pair<K, V>>& ps) {
  return fromList(ps);
}
template <class K, class V>
Map<K, V> fromDistinctAscList(const std::vector<std::pair<K, V>>& ps) {
  return fromList(ps);
}

/// (entries below k, entries above k).
template <class K, class V>
std::pair<Map<K, V>, Map<K, V>> split(const K& k, const Map<K, V>& m) {
  auto [a, f, b] = detail::split(m.root(), k);
  return {Map<K, V>(std::move(a)), Map<K, V>(std::move(b))};
}
template <class K, class V>
std::tuple<Map<K, V>, std::optional<V>, Map<K, V>> splitLookup(const K& k, const Map<K, V>& m) {
  auto [a, f, b] = detail::split(m.root(), k);
  return {Map<K, V>(std::move(a)), f ? std::optional<V>(*f) : std::nullopt, Map<K, V>(std::move(b))};
}
template <class K, class V>
std::optional<std::pair<K, V>> lookupMin(const Map<K, V>& m) {
  if (m.empty()) return std::nullopt;
  return wb::minElem(m.root().get());
}
template <class K, class V>
std::optional<std::pair<K, V>> lookupMax(const Map<K, V>& m) {
  if (m.empty()) return std::nullopt;
  return wb::maxElem(m.root().get());
}
/// Throw platform::Error(kIntMapEmpty) on the empty map.
template <class K, class V>
std::pair<K, V> findMin(const Map<K, V>& m) {
  if (m.empty()) intmap::raiseEmpty();
  return wb::minElem(m.root().get());
}
template <class K, class V>
std::pair<K, V> findMax(const Map<K, V>& m) {
  if (m.empty()) intmap::raiseEmpty();
  return wb::maxElem(m.root().get());
}
template <class K, class V>
Map<K, V> deleteMin(const Map<K, V>& m) {
  return m.empty() ? m : Map<K, V>(wb::deleteMin(m.root()));
}
template <class K, class V>
Map<K, V> deleteMax(const Map<K, V>& m) {
  return m.empty() ? m : Map<K, V>(wb::deleteMax(m.root()));
}
template <class K, class V>
std::optional<std::pair<std::pair<K, V>, Map<K, V>>> minViewWithKey(const Map<K, V>& m) {
  if (m.empty()) return std::nullopt;
  return std::pair<std::pair<K, V>, Map<K, V>>(wb::minElem(m.root().get()), deleteMin(m));
}
template <class K, class V>
std::optional<std::pair<std::pair<K, V>, Map<K, V>>> maxViewWithKey(const Map<K, V>& m) {
  if (m.empty()) return std::nullopt;
  return std::pair<std::pair<K, V>, Map<K, V>>(wb::maxElem(m.root().get()), deleteMax(m));
}
/// The set of the keys (defined in Set.hpp).
template <class K, class V>
Set<K> keysSet(const Map<K, V>& m);

}  // namespace ordmap

/// "fromList [(k,v),...]", in parentheses at precedence 11 and above.
template <class K, class V>
struct Show<Map<K, V>> {
  static void showsPrec(std::string& o, int p, const Map<K, V>& m) {
    showParen(o, p > 10, [&] {
      o += "fromList ";
      showListWith(o, m.begin(), m.end());
    });
  }
};
template <class K, class V>
struct Read<Map<K, V>> {
  static Parses<Map<K, V>> readsPrec(int d, ReadCursor at) {
    using Ps = std::vector<std::pair<K, V>>;
    return parens<Map<K, V>>(d, at, [](int p, ReadCursor c) {
      return readCon<Map<K, V>, Ps>(p, c, "fromList", [](Ps ps) { return ordmap::fromList(ps); });
    });
  }
};

}  // namespace platform
