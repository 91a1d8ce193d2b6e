// Data/HashMap/Internal/Strict.hpp — the value-strict interface of the map.
//
// The same `HashMap` as Data/HashMap/Internal.hpp, with one more rule: every
// value an operation stores is forced first (`platform::force`: a
// `platform::Lazy` is evaluated, any other value is already a value). A
// value already in the map is never forced again, and a value that is only
// handed to the caller's function is not forced by the map. Maps pass
// between the two interfaces as they are.
//
//   namespace S = Data::HashMap::Internal::Strict;
//   using V = platform::Lazy<std::int64_t>;
//   H::HashMap<std::int64_t, V> m;
//   m = S::insert(std::int64_t(1), V::defer([] { return std::int64_t(10); }), m);  // forced here
//   m = S::insertWith([](const V& n, const V& o) { return V(n.force() + o.force()); },
//                     std::int64_t(1), V(std::int64_t(5)), m);                     // 15, forced
//   m = S::adjust([](const V& v) { return V(v.force() * 2); }, std::int64_t(1), m);
//
// Operations whose results do not store a value of their own (lookup,
// deletion, `union_`, `filter`, the folds, ...) are the lazy interface's
// and are re-exported by Data/HashMap/Strict.hpp. Where a rule differs the
// strict walk has it: `adjust` copies the path down to where a key shows
// absent; `insertWith` stores the given key and keeps no node as it was.
//
// Thread-safety: every operation is pure and may run on any thread;
// `unsafeInsertWithKey` changes its argument and needs sole ownership.
#pragma once

#include <Data/HashMap/Internal.hpp>

namespace Data::HashMap::Internal::Strict {

namespace detail {
using Internal::detail::StoreForced;

template <class V>
const V& forced(const V& v) {
  return StoreForced::store(v);
}
/// A function whose every result is forced before it is returned.
template <class F>
struct Forcing {
  F& f;
  template <class... A>
  auto operator()(A&&... a) const -> std::decay_t<std::invoke_result_t<F&, A&&...>> {
    std::decay_t<std::invoke_result_t<F&, A&&...>> r = f(std::forward<A>(a)...);
    (void)forced(r);
    return r;
  }
};
/// A function giving an optional value; a present value is forced.
template <class F>
struct ForcingOptional {
  F& f;
  template <class... A>
  auto operator()(A&&... a) const -> std::decay_t<std::invoke_result_t<F&, A&&...>> {
    std::decay_t<std::invoke_result_t<F&, A&&...>> r = f(std::forward<A>(a)...);
    if (r) (void)forced(*r);
    return r;
  }
};
/// The insertion policy of the strict builders: an absent key's value is
/// forced when it is stored, a present key gets f(k, new, stored) forced.
template <class K, class V, class F>
using CombineForced = Internal::detail::CombineWithKey<K, V, F, StoreForced>;

[[noreturn]] HOLLIN_API void testBottomError();
[[noreturn]] HOLLIN_API void bogusError();
[[noreturn]] HOLLIN_API void impossibleAdjustError();
}  // namespace detail

// ---- single keys ------------------------------------------------------------------------

/// The one entry (k, v); v is forced before k is hashed.
template <class K, class V>
HashMap<K, V> singleton(K k, V v) {
  detail::forced(v);
  Hash h = Internal::hash(k);
  return HashMap<K, V>::Leaf(h, {std::move(k), std::move(v)});
}
/// k bound to v, forced before k is hashed; the input map itself when v is
/// the very value stored under k in a leaf.
template <class K, class V>
HashMap<K, V> insert(const K& k, const V& v, const HashMap<K, V>& m) {
  detail::forced(v);
  return Internal::insert_(Internal::hash(k), k, v, m);
}
/// An absent k gets v (forced), a present one f(v, stored) (forced; v is
/// not); the path is always rebuilt and the given key stored.
template <class K, class V, class F>
HashMap<K, V> insertWith(F&& f, const K& k, const V& v, const HashMap<K, V>& m) {
  auto g = [&f](const K&, const V& x, const V& y) -> V { return f(x, y); };
  using P = detail::CombineForced<K, V, decltype(g)&>;
  return Internal::detail::Trie<K, V>::insertWith(Internal::hash(k), k, m, P{g, k, v});
}
/// A present k gets f(stored), forced, under the given key. The nodes on
/// k's path are copied down to where k shows absent, so an absent key gives
/// an equal map of fresh nodes on that path; f is not called.
template <class K, class V, class F>
HashMap<K, V> adjust(F&& f, const K& k, const HashMap<K, V>& m) {
  return Internal::detail::adjustWalk<K, V, Internal::detail::AdjustStrict>(f, Internal::hash(k), k, m, 0);
}
/// f(lookup) decides: nothing deletes k, a value is forced and bound. f may
/// take the lookup as a `platform::Lazy<std::optional<V>>`, which runs only
/// if f forces it.
template <class K, class V, class F>
HashMap<K, V> alter(F&& f, const K& k, const HashMap<K, V>& m) {
  return Internal::detail::alterWith<detail::StoreForced>(f, k, m);
}
/// f(value) for a present key: nothing deletes it, a value (forced) replaces
/// it; an absent key does not call f.
template <class K, class V, class F>
HashMap<K, V> update(F&& f, const K& k, const HashMap<K, V>& m) {
  return Strict::alter(
      [&f](const std::optional<V>& mv) -> std::optional<V> { return mv ? std::optional<V>(f(*mv)) : std::nullopt; }, k, m);
}

// Maps handed over (`m = insert(k, v, std::move(m))`): the same results,
// changing in place what only `m` holds and copying shared nodes.

template <class K, class V>
HashMap<K, V> insert(const K& k, const V& v, HashMap<K, V>&& m) {
  detail::forced(v);
  return Internal::insert_(Internal::hash(k), k, v, std::move(m));
}
template <class K, class V, class F>
HashMap<K, V> insertWith(F&& f, const K& k, const V& v, HashMap<K, V>&& m) {
  auto g = [&f](const K&, const V& x, const V& y) -> V { return f(x, y); };
  using P = detail::CombineForced<K, V, decltype(g)&>;
  return Internal::detail::Trie<K, V>::unsafeInsert(Internal::hash(k), k, v, std::move(m), P{g, k, v});
}
template <class K, class V, class F>
HashMap<K, V> adjust(F&& f, const K& k, HashMap<K, V>&& m) {
  return Internal::detail::adjustOwned<K, V, Internal::detail::AdjustStrict>(f, k, std::move(m));
}
template <class K, class V, class F>
HashMap<K, V> alter(F&& f, const K& k, HashMap<K, V>&& m) {
  return Internal::detail::alterOwned<detail::StoreForced>(f, k, std::move(m));
}
template <class K, class V, class F>
HashMap<K, V> update(F&& f, const K& k, HashMap<K, V>&& m) {
  return Strict::alter(
      [&f](const std::optional<V>& mv) -> std::optional<V> { return mv ? std::optional<V>(f(*mv)) : std::nullopt; }, k,
      std::move(m));
}

/// As the lazy `alterF`; a new value is forced when the functor's `fmap`
/// runs the continuation.
template <class K, class V, class F, class R = Internal::detail::AlterResult<V, F>, class G = platform::TyCon<R>>
platform::Ap<G, HashMap<K, V>> alterF(F&& f, const K& k, const HashMap<K, V>& m) {
  return Internal::detail::alterFWith<detail::StoreForced, K, V, F, R, G>(f, k, m);
}
/// As the lazy `alterFEager`: one lookup, its position reused; a new value
/// is forced, then compared with the stored one by identity.
template <class K, class V, class F, class R = std::decay_t<std::invoke_result_t<F&, const std::optional<V>&>>,
          class G = platform::TyCon<R>>
platform::Ap<G, HashMap<K, V>> alterFEager(F&& f, const K& k, const HashMap<K, V>& m) {
  return Internal::detail::alterFEagerWith<detail::StoreForced, K, V, F, G>(f, k, m);
}
/// `alterFEager`; the two probes are never looked at.
template <class P1, class P2, class K, class V, class F>
auto alterFWeird(const P1&, const P2&, F&& f, const K& k, const HashMap<K, V>& m) {
  return Strict::alterFEager(std::forward<F>(f), k, m);
}

/// Never returns: raises "Data.HashMap.alterF internal error: hit test_bottom".
template <class T>
[[noreturn]] T test_bottom() {
  detail::testBottomError();
}
/// `bogus#`: never returns; raises "Data.HashMap.alterF internal error: hit bogus#".
template <class T, class A>
[[noreturn]] T bogusRaw(const A&) {
  detail::bogusError();
}
/// Never returns: raises "Data.HashMap.alterF internal error: impossible adjust".
template <class T>
[[noreturn]] T impossibleAdjust() {
  detail::impossibleAdjustError();
}

// ---- building from lists, collision arrays ---------------------------------------------------

/// As `Internal::unsafeInsertWithKey`, forcing what it stores: an absent
/// k's v, a present k's f(k, v, stored). `m` is consumed.
template <class K, class V, class F>
HashMap<K, V> unsafeInsertWithKey(F&& f, const K& k, const V& v, HashMap<K, V> m) {
  using P = detail::CombineForced<K, V, F&>;
  return Internal::detail::Trie<K, V>::unsafeInsert(Internal::hash(k), k, v, std::move(m), P{f, k, v});
}
/// The map of the pairs, each value forced in list order; a later pair wins.
template <class K, class V, class Pairs>
HashMap<K, V> fromList(const Pairs& xs) {
  return Internal::detail::fromListStoring<K, V, detail::StoreForced>(xs);
}
template <class K, class V>
HashMap<K, V> fromList(std::initializer_list<std::pair<K, V>> xs) {
  return Strict::fromList<K, V, std::initializer_list<std::pair<K, V>>>(xs);
}
/// Equal keys get f(key, new, stored), forced: (k,a), (k,b), (k,c) give
/// f(k3, c, f(k2, b, a)).
template <class K, class V, class F, class Pairs>
HashMap<K, V> fromListWithKey(F&& f, const Pairs& xs) {
  HashMap<K, V> acc;
  for (const auto& [k, v] : xs) acc = Strict::unsafeInsertWithKey(f, k, v, std::move(acc));
  return acc;
}
/// Equal keys get f(new, stored), forced; a new value only ever passed to f
/// is not forced.
template <class K, class V, class F, class Pairs>
HashMap<K, V> fromListWith(F&& f, const Pairs& xs) {
  auto g = [&f](const K&, const V& x, const V& y) -> V { return f(x, y); };
  return Strict::fromListWithKey<K, V>(g, xs);
}
/// The first record of key k (k as the left operand) gets f(stored), forced,
/// under the given key; the array itself when k is absent (f not called).
template <class K, class V, class F>
Array::Array<L<K, V>> updateWith(F&& f, const K& k, const Array::Array<L<K, V>>& a) {
  auto i = indexOf(k, a);
  if (!i) return a;
  V nv = f(Array::index(a, *i).value);
  detail::forced(nv);
  return Array::update(a, *i, Array::Elem<L<K, V>>(L<K, V>{k, std::move(nv)}));
}
/// The first record of key k gets f(k, v, stored), forced (v is not); with
/// no such record (k, v) is appended with v forced.
template <class K, class V, class F>
Array::Array<L<K, V>> updateOrSnocWithKey(F&& f, const K& k, const V& v, const Array::Array<L<K, V>>& a) {
  if (auto i = indexOf(k, a)) {
    V nv = f(k, v, Array::index(a, *i).value);
    detail::forced(nv);
    return Array::update(a, *i, Array::Elem<L<K, V>>(L<K, V>{k, std::move(nv)}));
  }
  detail::forced(v);
  return Array::snoc(a, Array::Elem<L<K, V>>(L<K, V>{k, v}));
}

// ---- two maps ----------------------------------------------------------------------------------

/// A common key k gets f(k, left value, right value), forced. The left key
/// is kept, except where the left map holds k in a collision and the right
/// one in a leaf: then the right key is passed to f and stored.
template <class K, class V, class F>
HashMap<K, V> unionWithKey(F&& f, const HashMap<K, V>& a, const HashMap<K, V>& b) {
  using W = Internal::detail::Walks<K, V>;
  return W::unionGo(0, a, b, typename W::template WithKeyForced<F>{f});
}
template <class K, class V, class F>
HashMap<K, V> unionWith(F&& f, const HashMap<K, V>& a, const HashMap<K, V>& b) {
  auto g = [&f](const K&, const V& x, const V& y) -> V { return f(x, y); };
  return Strict::unionWithKey(g, a, b);
}
/// A common key k gets f(k, first value, second value), forced.
template <class K, class V, class W, class F, class U = std::decay_t<std::invoke_result_t<F&, const K&, const V&, const W&>>>
HashMap<K, U> intersectionWithKey(F&& f, const HashMap<K, V>& a, const HashMap<K, W>& b) {
  detail::Forcing<F> g{f};
  return Internal::intersectionWithKey(g, a, b);
}
template <class K, class V, class W, class F, class U = std::decay_t<std::invoke_result_t<F&, const V&, const W&>>>
HashMap<K, U> intersectionWith(F&& f, const HashMap<K, V>& a, const HashMap<K, W>& b) {
  auto g = [&f](const K&, const V& x, const W& y) -> U { return f(x, y); };
  return Strict::intersectionWithKey(g, a, b);
}
/// a's entries rebuilt in map order: a key b lacks keeps its value (forced),
/// a common one gets f(a's value, b's value): nothing drops it, a value is
/// forced. b is not looked at when a is empty.
template <class K, class V, class W, class F>
HashMap<K, V> differenceWith(F&& f, const HashMap<K, V>& a, const HashMap<K, W>& b) {
  return Internal::detail::differenceWithStore<detail::StoreForced>(f, a, b);
}

// ---- values ------------------------------------------------------------------------------------

/// The same trie, every value replaced by f(key, value), forced, in map order.
template <class K, class V, class F, class U = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>>
HashMap<K, U> mapWithKey(F&& f, const HashMap<K, V>& m) {
  detail::Forcing<F> g{f};
  return Internal::detail::mapNode<K, V, U>(g, m);
}
template <class K, class V, class F, class U = std::decay_t<std::invoke_result_t<F&, const V&>>>
HashMap<K, U> map(F&& f, const HashMap<K, V>& m) {
  auto g = [&f](const K&, const V& v) -> U {
    U r = f(v);
    (void)detail::forced(r);
    return r;
  };
  return Internal::detail::mapNode<K, V, U>(g, m);
}
/// The entries for which f(key, value) gives a value, holding it forced.
template <class K, class V, class F,
          class U = typename std::decay_t<std::invoke_result_t<F&, const K&, const V&>>::value_type>
HashMap<K, U> mapMaybeWithKey(F&& f, const HashMap<K, V>& m) {
  detail::ForcingOptional<F> g{f};
  return Internal::mapMaybeWithKey(g, m);
}
template <class K, class V, class F, class U = typename std::decay_t<std::invoke_result_t<F&, const V&>>::value_type>
HashMap<K, U> mapMaybe(F&& f, const HashMap<K, V>& m) {
  return Strict::mapMaybeWithKey([&f](const K&, const V& v) { return f(v); }, m);
}
/// As the lazy `traverseWithKey`; each new value is forced when its leaf
/// or record is built.
template <class K, class V, class F, class R = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>,
          class G = platform::TyCon<R>, class U = platform::ArgOf<R>>
platform::Ap<G, HashMap<K, U>> traverseWithKey(F&& f, const HashMap<K, V>& m) {
  return Internal::detail::Traverse<G, K, U, detail::StoreForced>::template go<V>(f, m);
}
template <class K, class V, class F, class R = std::decay_t<std::invoke_result_t<F&, const V&>>,
          class G = platform::TyCon<R>, class U = platform::ArgOf<R>>
platform::Ap<G, HashMap<K, U>> traverse(F&& f, const HashMap<K, V>& m) {
  auto g = [&f](const K&, const V& v) -> R { return f(v); };
  return Internal::detail::Traverse<G, K, U, detail::StoreForced>::template go<V>(g, m);
}

}  // namespace Data::HashMap::Internal::Strict
