// Data/HashMap/Internal/detail/Operations.hpp — alteration, the set
// operations, filtering, mapping, traversal, folds and list views of the map,
// and its instances of the platform's classes (included by
// Data/HashMap/Internal.hpp).
//
// The suite is strict: a combining function runs when the operation runs and
// its result is stored (a map of `platform::Lazy<T>` values keeps deferred
// values deferred); mapping rebuilds every node at once. Where a result
// depends on laziness the caller's function receives a `platform::Lazy`:
// the rest of a deferred right fold, the accumulator of a deferred left
// fold, the lookup of `alterF`.
//
// Thread-safety: every operation is pure and may run on any thread; views
// and their iterators only read the nodes; the `Lazy` cells handed to a
// caller's function may be forced from any thread.
#pragma once

namespace Data::HashMap::Internal {

[[noreturn]] HOLLIN_API void testBottomError();
[[noreturn]] HOLLIN_API void bogusError();

// ---- alteration -----------------------------------------------------------------------

namespace detail {
/// x1 <> (x2 <> (... <> xn)) with the given combine; one element is itself.
template <class T, class C>
T combineRight(const platform::NonEmpty<T>& xs, C&& combine) {
  if (xs.tail.empty()) return xs.head;
  T acc = xs.tail.back();
  for (std::size_t i = xs.tail.size() - 1; i-- > 0;) acc = combine(xs.tail[i], acc);
  return combine(xs.head, acc);
}

/// The rules of the single-key adjustment: whether a result that is the
/// same value object keeps the node, whether the path is copied even where
/// nothing changed below, and how the new value is stored.
struct AdjustRaw {
  static constexpr bool keepSame = true, copyPath = false;
  using Store = StoreAsIs;
};
struct AdjustLazy {
  static constexpr bool keepSame = false, copyPath = false;
  using Store = StoreAsIs;
};
struct AdjustStrict {
  static constexpr bool keepSame = false, copyPath = true;
  using Store = StoreForced;
};

template <class K, class V, class P, class F>
HashMap<K, V> adjustWalk(F& f, Hash h, const K& k, const HashMap<K, V>& t, Shift s) {
  using T = Trie<K, V>;
  using R = L<K, V>;
  switch (t.kind()) {
    case Kind::Empty:
      return t;
    case Kind::Leaf: {
      const R& r = t.leaf();
      if (t.hash() != h || !(r.key == k)) return t;
      V nv = f(r.value);
      if (P::keepSame && sameValue(nv, r.value)) return t;
      return T::leaf(h, k, P::Store::store(nv));
    }
    case Kind::BitmapIndexed: {
      Bitmap b = t.bitmap(), bit = mask(h, s);
      if (!(b & bit)) return t;
      int i = sparseIndex(b, bit);
      const HashMap<K, V>& st = t.childAtBit(bit);
      HashMap<K, V> c = adjustWalk<K, V, P>(f, h, k, st, s + bitsPerSubkey);
      if (!P::copyPath && ptrEq(c, st)) return t;
      return T::withChild(t, i, std::move(c));
    }
    case Kind::Full: {
      int i = index(h, s);
      const HashMap<K, V>& st = t.childAtBit(Bitmap{1} << i);
      HashMap<K, V> c = adjustWalk<K, V, P>(f, h, k, st, s + bitsPerSubkey);
      if (!P::copyPath && ptrEq(c, st)) return t;
      return T::withChild(t, i, std::move(c));
    }
    case Kind::Collision: {
      if (t.hash() != h) return t;
      auto a = t.records();
      for (std::size_t i = 0; i < a.size(); ++i)
        if (k == a[i].key) {
          V nv = f(a[i].value);
          if (P::keepSame && sameValue(nv, a[i].value)) return t;
          P::Store::store(nv);
          return T::collisionNode(h, a.size(), [&](std::size_t j, R* d) {
            if (j == i)
              new (d) R{k, nv};
            else
              new (d) R(a[j]);
          });
        }
      if constexpr (P::copyPath)
        return T::collisionNode(h, a.size(), [&](std::size_t j, R* d) { new (d) R(a[j]); });
      else
        return t;
    }
  }
  __builtin_unreachable();
}

/// Calls f with the lookup deferred when f takes a `Lazy`, else evaluated.
template <class V, class F>
decltype(auto) withLookup(F& f, const platform::Lazy<std::optional<V>>& mv) {
  if constexpr (std::is_invocable_v<F&, const platform::Lazy<std::optional<V>>&>)
    return f(mv);
  else
    return f(mv.force());
}
template <class V, class F>
using AlterResult = std::decay_t<decltype(withLookup<V>(std::declval<F&>(), std::declval<const platform::Lazy<std::optional<V>>&>()))>;
}  // namespace detail

/// `adjust#`: f(value) for a present key; the input map itself when the key
/// is absent or f gives back the same value object.
template <class K, class V, class F>
HashMap<K, V> adjustRaw(F&& f, const K& k, const HashMap<K, V>& m) {
  return detail::adjustWalk<K, V, detail::AdjustRaw>(f, hash(k), k, m, 0);
}
/// f(value) for a present key (the path is always rebuilt); the input map
/// itself for an absent key.
template <class K, class V, class F>
HashMap<K, V> adjust(F&& f, const K& k, const HashMap<K, V>& m) {
  return detail::adjustWalk<K, V, detail::AdjustLazy>(f, hash(k), k, m, 0);
}
namespace detail {
template <class S, class K, class V, class F>
HashMap<K, V> alterWith(F& f, const K& k, const HashMap<K, V>& m) {
  auto mv = platform::Lazy<std::optional<V>>::defer([k, m] { return lookup(k, m); });
  std::optional<V> r = withLookup<V>(f, mv);
  if (!r) return delete_(k, m);
  return insert(k, S::store(*r), m);
}
template <class S, class K, class V, class F, class R, class G>
platform::Ap<G, HashMap<K, V>> alterFWith(F& f, const K& k, const HashMap<K, V>& m) {
  Hash h = hash(k);
  auto mv = platform::Lazy<std::optional<V>>::defer([h, k, m] { return lookup_(h, k, m); });
  R fx = withLookup<V>(f, mv);
  return platform::Functor<G>::fmap(
      [h, k, m, mv](const std::optional<V>& r) -> HashMap<K, V> {
        if (!r) return mv.force() ? delete__(h, k, m) : m;
        return insert_(h, k, S::store(*r), m);
      },
      fx);
}
template <class S, class K, class V, class F, class G>
platform::Ap<G, HashMap<K, V>> alterFEagerWith(F& f, const K& k, const HashMap<K, V>& m) {
  Hash h = hash(k);
  LookupPos<V> r = lookupRecordCollisionRaw(h, k, m);
  if (!r.value)
    return platform::Functor<G>::fmap(
        [h, k, m](const std::optional<V>& nv) -> HashMap<K, V> { return nv ? insertNewKey(h, k, S::store(*nv), m) : m; },
        f(std::optional<V>()));
  V v = *r.value;
  std::int64_t p = r.position;
  return platform::Functor<G>::fmap(
      [h, k, m, v, p](const std::optional<V>& nv) -> HashMap<K, V> {
        if (!nv) return deleteKeyExists(p, h, k, m);
        if (sameValue(S::store(*nv), v)) return m;
        return insertKeyExists(p, h, k, *nv, m);
      },
      f(std::optional<V>(v)));
}

/// `adjustWalk` of a map handed over: f(value) for a present key, stored
/// (by P's rules) changing in place what only m holds; m itself for an
/// absent key or, under `keepSame`, the same value object.
template <class K, class V, class P, class F>
HashMap<K, V> adjustOwned(F& f, const K& k, HashMap<K, V>&& m) {
  const Hash h = hash(k);
  const V* y = lookupRaw(k, m);
  if (!y) return std::move(m);
  V nv = f(*y);
  if (P::keepSame && sameValue(nv, *y)) return std::move(m);
  P::Store::store(nv);
  return insert_(h, k, nv, std::move(m));
}
/// `alterWith` of a map handed over: once f has run and the lookup it was
/// handed is gone (unless f kept it), the deletion or insertion changes in
/// place what only m holds.
template <class S, class K, class V, class F>
HashMap<K, V> alterOwned(F& f, const K& k, HashMap<K, V>&& m) {
  std::optional<V> r;
  if constexpr (std::is_invocable_v<F&, const platform::Lazy<std::optional<V>>&>) {
    auto mv = platform::Lazy<std::optional<V>>::defer([k, m] { return lookup(k, m); });
    r = f(mv);
  } else {
    r = f(lookup(k, m));
  }
  if (!r) return delete_(k, std::move(m));
  return insert(k, S::store(*r), std::move(m));
}
}  // namespace detail

/// `adjust` of a map handed over (`m = adjust(f, k, std::move(m))`): as the
/// persistent one, changing in place what only `m` holds.
template <class K, class V, class F>
HashMap<K, V> adjust(F&& f, const K& k, HashMap<K, V>&& m) {
  return detail::adjustOwned<K, V, detail::AdjustLazy>(f, k, std::move(m));
}
/// `alter` of a map handed over: as the persistent one, changing in place
/// what only `m` holds.
template <class K, class V, class F>
HashMap<K, V> alter(F&& f, const K& k, HashMap<K, V>&& m) {
  return detail::alterOwned<detail::StoreAsIs>(f, k, std::move(m));
}
/// `update` of a map handed over.
template <class K, class V, class F>
HashMap<K, V> update(F&& f, const K& k, HashMap<K, V>&& m) {
  return alter([&f](const std::optional<V>& mv) -> std::optional<V> { return mv ? std::optional<V>(f(*mv)) : std::nullopt; },
               k, std::move(m));
}
/// f(lookup) decides: nothing deletes the key, a value binds it. f may take
/// the lookup as a `platform::Lazy<std::optional<V>>`, which runs only if f
/// forces it.
template <class K, class V, class F>
HashMap<K, V> alter(F&& f, const K& k, const HashMap<K, V>& m) {
  return detail::alterWith<detail::StoreAsIs>(f, k, m);
}
/// f(value) for a present key: nothing deletes it, a value replaces it.
template <class K, class V, class F>
HashMap<K, V> update(F&& f, const K& k, const HashMap<K, V>& m) {
  return alter([&f](const std::optional<V>& mv) -> std::optional<V> { return mv ? std::optional<V>(f(*mv)) : std::nullopt; },
               k, m);
}
/// The change of one key computed inside a functor: f gets the lookup
/// (deferred, memoised, run only if f or the functor's `fmap` forces it,
/// when f takes a `Lazy`) and gives the new binding inside the functor.
template <class K, class V, class F, class R = detail::AlterResult<V, F>, class G = platform::TyCon<R>>
platform::Ap<G, HashMap<K, V>> alterF(F&& f, const K& k, const HashMap<K, V>& m) {
  return detail::alterFWith<detail::StoreAsIs, K, V, F, R, G>(f, k, m);
}
/// As `alterF`, looking the key up once before f runs and reusing the
/// position found; f gets the lookup evaluated.
template <class K, class V, class F, class R = std::decay_t<std::invoke_result_t<F&, const std::optional<V>&>>,
          class G = platform::TyCon<R>>
platform::Ap<G, HashMap<K, V>> alterFEager(F&& f, const K& k, const HashMap<K, V>& m) {
  return detail::alterFEagerWith<detail::StoreAsIs, K, V, F, G>(f, k, m);
}
/// `alterFEager`; the two probes are never looked at.
template <class P1, class P2, class K, class V, class F>
auto alterFWeird(const P1&, const P2&, F&& f, const K& k, const HashMap<K, V>& m) {
  return alterFEager(std::forward<F>(f), k, m);
}
/// Never returns: raises "Data.HashMap.alterF internal error: hit test_bottom".
template <class T>
[[noreturn]] T test_bottom() {
  testBottomError();
}
/// `bogus#`: never returns; raises "Data.HashMap.alterF internal error: hit bogus#".
template <class T>
[[noreturn]] T bogusRaw() {
  bogusError();
}

// ---- union ----------------------------------------------------------------------------

/// Every key of either map; a common key keeps the first map's entry.
template <class K, class V>
HashMap<K, V> union_(const HashMap<K, V>& a, const HashMap<K, V>& b) {
  return detail::Walks<K, V>::union_(a, b);
}
/// A common key k gets f(k, first value, second value).
template <class K, class V, class F>
HashMap<K, V> unionWithKey(F&& f, const HashMap<K, V>& a, const HashMap<K, V>& b) {
  using W = detail::Walks<K, V>;
  return W::unionGo(0, a, b, typename W::template WithKey<F>{f});
}
/// A common key gets f(first value, second value).
template <class K, class V, class F>
HashMap<K, V> unionWith(F&& f, const HashMap<K, V>& a, const HashMap<K, V>& b) {
  auto g = [&f](const K&, const V& x, const V& y) -> V { return f(x, y); };
  return unionWithKey(g, a, b);
}
/// The union of a range of maps, from the left: the first map holding a key decides.
template <class Maps, class M = std::remove_cvref_t<decltype(*std::begin(std::declval<const Maps&>()))>>
M unions(const Maps& ms) {
  M acc;
  for (const M& m : ms) acc = union_(acc, m);
  return acc;
}
/// The merge of two collision arrays of one hash: the first array's records
/// in order (a common key k keeps the first key and gets f(k, v1, v2)),
/// then the second array's other records in order.
template <class K, class V, class F>
Array::Array<L<K, V>> updateOrConcatWithKey(F&& f, const Array::Array<L<K, V>>& a1, const Array::Array<L<K, V>>& a2) {
  using W = detail::Walks<K, V>;
  std::vector<L<K, V>> r1, r2;
  for (const auto& e : a1) r1.push_back(e.force());
  for (const auto& e : a2) r2.push_back(e.force());
  std::vector<L<K, V>> out = W::concatRecords(typename W::template WithKey<F>{f}, r1, r2);
  std::vector<Array::Elem<L<K, V>>> slots(out.begin(), out.end());
  const auto n = static_cast<std::int64_t>(slots.size());
  return Array::fromList<L<K, V>>(n, std::move(slots));
}
/// The merge of two child arrays by their bitmaps: f(x, y) where both have
/// a bit, the one element where one has it.
template <class T, class F>
Array::Array<T> unionArrayBy(F&& f, Bitmap b1, Bitmap b2, const Array::Array<T>& a1, const Array::Array<T>& a2) {
  Bitmap b = b1 | b2;
  std::vector<Array::Elem<T>> out;
  out.reserve(static_cast<std::size_t>(std::popcount(b)));
  const Array::Elem<T>*p1 = a1.begin(), *p2 = a2.begin();
  for (Bitmap rem = b; rem; rem &= rem - 1) {
    Bitmap m = rem & (~rem + 1);
    if ((b1 & m) && (b2 & m))
      out.emplace_back(f((p1++)->force(), (p2++)->force()));
    else if (b1 & m)
      out.push_back(*p1++);
    else
      out.push_back(*p2++);
  }
  const auto n = static_cast<std::int64_t>(out.size());
  return Array::fromList<T>(n, std::move(out));
}

// ---- intersection -------------------------------------------------------------------

namespace detail {
struct KeepFirst {
  static constexpr bool reuse = true;
  template <class K, class V, class W>
  const V& operator()(const K&, const V& v, const W&) const noexcept {
    return v;
  }
};
template <class F>
struct CallWithKey {
  static constexpr bool reuse = false;
  F& f;
  template <class K, class V, class W>
  decltype(auto) operator()(const K& k, const V& v, const W& w) const {
    return f(k, v, w);
  }
};
}  // namespace detail

/// The keys of both maps, with the first map's values.
template <class K, class V, class W>
HashMap<K, V> intersection(const HashMap<K, V>& a, const HashMap<K, W>& b) {
  return detail::Intersect<K, V, W, V, detail::KeepFirst>::go(0, a, b, detail::KeepFirst{});
}
/// A common key k gets f(k, first value, second value), called during the walk.
template <class K, class V, class W, class F, class U = std::decay_t<std::invoke_result_t<F&, const K&, const V&, const W&>>>
HashMap<K, U> intersectionWithKey(F&& f, const HashMap<K, V>& a, const HashMap<K, W>& b) {
  return detail::Intersect<K, V, W, U, detail::CallWithKey<F>>::go(0, a, b, detail::CallWithKey<F>{f});
}
/// `intersectionWithKey#`: the same walk (the function runs during it).
template <class K, class V, class W, class F>
auto intersectionWithKeyRaw(F&& f, const HashMap<K, V>& a, const HashMap<K, W>& b) {
  return intersectionWithKey(std::forward<F>(f), a, b);
}
/// A common key gets f(first value, second value).
template <class K, class V, class W, class F, class U = std::decay_t<std::invoke_result_t<F&, const V&, const W&>>>
HashMap<K, U> intersectionWith(F&& f, const HashMap<K, V>& a, const HashMap<K, W>& b) {
  auto g = [&f](const K&, const V& x, const W& y) -> U { return f(x, y); };
  return intersectionWithKey(g, a, b);
}

// ---- difference, submap test, composition --------------------------------------------------

/// The entries of a whose keys b lacks, inserted anew in map order.
template <class K, class V, class W>
HashMap<K, V> difference(const HashMap<K, V>& a, const HashMap<K, W>& b) {
  HashMap<K, V> acc;
  if (a.kind() == Kind::Empty) return acc;
  detail::forEachRecord(a, [&](const L<K, V>& r) {
    if (!lookupRaw(r.key, b)) acc = unsafeInsert(r.key, r.value, std::move(acc));
  });
  return acc;
}
namespace detail {
template <class S, class K, class V, class W, class F>
HashMap<K, V> differenceWithStore(F& f, const HashMap<K, V>& a, const HashMap<K, W>& b) {
  HashMap<K, V> acc;
  forEachRecord(a, [&](const L<K, V>& r) {
    if (const W* w = lookupRaw(r.key, b)) {
      std::optional<V> y = f(r.value, *w);
      if (y) acc = unsafeInsert(r.key, S::store(*y), std::move(acc));
    } else {
      acc = unsafeInsert(r.key, S::store(r.value), std::move(acc));
    }
  });
  return acc;
}
}  // namespace detail
/// As `difference`; a common key gets f(a's value, b's value): nothing drops it.
template <class K, class V, class W, class F>
HashMap<K, V> differenceWith(F&& f, const HashMap<K, V>& a, const HashMap<K, W>& b) {
  return detail::differenceWithStore<detail::StoreAsIs>(f, a, b);
}
/// Whether every key of m1 is in m2 with comp(m1's value, m2's value).
template <class K, class V, class W, class P>
bool isSubmapOfBy(P&& comp, const HashMap<K, V>& m1, const HashMap<K, W>& m2) {
  return detail::Submap<K, V, W, P>{comp}.go(0, m1, m2);
}
template <class K, class V>
bool isSubmapOf(const HashMap<K, V>& m1, const HashMap<K, V>& m2) {
  return isSubmapOfBy([](const V& a, const V& b) { return a == b; }, m1, m2);
}
/// The bitmap step of the submap test: every child of (b1, a1) passes
/// test against the child of (b2, a2) at its sub-key.
template <class M1, class M2, class P>
bool submapBitmapIndexed(P&& test, Bitmap b1, std::span<const M1> a1, Bitmap b2, std::span<const M2> a2) {
  if ((b1 | b2) != b2) return false;
  std::size_t i = 0, j = 0;
  for (Bitmap m = b2 & (~b2 + 1); m != 0 && m <= b2; m <<= 1) {
    if ((b1 & m) && (b2 & m)) {
      if (!test(a1[i], a2[j])) return false;
      ++i, ++j;
    } else if (b2 & m) {
      ++j;
    }
  }
  return true;
}
/// Whether every record of ls1 has a record of an equal key in ls2 with comp.
template <class K, class V, class W, class P>
bool subsetArray(P&& comp, std::span<const L<K, V>> ls1, std::span<const L<K, W>> ls2) {
  return detail::Submap<K, V, W, P>{comp}.subsetRecords(ls1, ls2);
}

// ---- filtering and key remapping ---------------------------------------------------------

/// The engine: leafFn(leaf node) gives an optional node, entryFn(record) an
/// optional record, of value type U.
template <class K, class V, class LeafFn, class EntryFn,
          class U = typename std::decay_t<std::invoke_result_t<LeafFn&, const HashMap<K, V>&>>::value_type::mapped_type>
HashMap<K, U> filterMapAux(LeafFn&& leafFn, EntryFn&& entryFn, const HashMap<K, V>& m) {
  return detail::filterMap<K, V, U>(leafFn, entryFn, m);
}
template <class K, class V, class P>
HashMap<K, V> filterWithKey(P&& p, const HashMap<K, V>& m) {
  auto leafFn = [&p](const HashMap<K, V>& t) -> std::optional<HashMap<K, V>> {
    if (p(t.leaf().key, t.leaf().value)) return t;
    return std::nullopt;
  };
  auto entryFn = [&p](const L<K, V>& r) -> std::optional<L<K, V>> {
    if (p(r.key, r.value)) return r;
    return std::nullopt;
  };
  return detail::filterMap<K, V, V>(leafFn, entryFn, m);
}
template <class K, class V, class P>
HashMap<K, V> filter(P&& p, const HashMap<K, V>& m) {
  return filterWithKey([&p](const K&, const V& v) { return p(v); }, m);
}
template <class K, class V, class F,
          class U = typename std::decay_t<std::invoke_result_t<F&, const K&, const V&>>::value_type>
HashMap<K, U> mapMaybeWithKey(F&& f, const HashMap<K, V>& m) {
  auto leafFn = [&f](const HashMap<K, V>& t) -> std::optional<HashMap<K, U>> {
    std::optional<U> r = f(t.leaf().key, t.leaf().value);
    if (!r) return std::nullopt;
    return detail::Trie<K, U>::leaf(t.hash(), t.leaf().key, *r);
  };
  auto entryFn = [&f](const L<K, V>& e) -> std::optional<L<K, U>> {
    std::optional<U> r = f(e.key, e.value);
    if (!r) return std::nullopt;
    return L<K, U>{e.key, std::move(*r)};
  };
  return detail::filterMap<K, V, U, true>(leafFn, entryFn, m);
}
template <class K, class V, class F, class U = typename std::decay_t<std::invoke_result_t<F&, const V&>>::value_type>
HashMap<K, U> mapMaybe(F&& f, const HashMap<K, V>& m) {
  return mapMaybeWithKey([&f](const K&, const V& v) { return f(v); }, m);
}
/// The map from bc's keys through ab: a ↦ bc[ab[a]] where both are bound.
template <class A, class B, class C>
HashMap<A, C> compose(const HashMap<B, C>& bc, const HashMap<A, B>& ab) {
  if (bc.kind() == Kind::Empty) return HashMap<A, C>();
  return mapMaybe(
      [&bc](const B& b) -> std::optional<C> {
        const C* c = lookupRaw(b, bc);
        return c ? std::optional<C>(*c) : std::nullopt;
      },
      ab);
}
/// f applied to every key, rebuilt in map order: of several old keys with
/// one new key, the entry last in map order stays.
template <class K, class V, class F, class K2 = std::decay_t<std::invoke_result_t<F&, const K&>>>
HashMap<K2, V> mapKeys(F&& f, const HashMap<K, V>& m) {
  HashMap<K2, V> acc;
  detail::forEachRecord(m, [&](const L<K, V>& r) { acc = unsafeInsert(K2(f(r.key)), r.value, std::move(acc)); });
  return acc;
}

// ---- mapping and traversal -----------------------------------------------------------------

template <class K, class V, class F, class U = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>>
HashMap<K, U> mapWithKey(F&& f, const HashMap<K, V>& m) {
  return detail::mapNode<K, V, U>(f, m);
}
template <class K, class V, class F, class U = std::decay_t<std::invoke_result_t<F&, const V&>>>
HashMap<K, U> map(F&& f, const HashMap<K, V>& m) {
  auto g = [&f](const K&, const V& v) -> U { return f(v); };
  return detail::mapNode<K, V, U>(g, m);
}
/// `<$`: every value replaced by x.
template <class K, class V, class X>
HashMap<K, X> replace(const X& x, const HashMap<K, V>& m) {
  auto g = [&x](const K&, const V&) -> const X& { return x; };
  return detail::mapNode<K, V, X>(g, m);
}

namespace detail {
/// Whether a value of the applicative G already decides the whole
/// traversal (an absent optional value, a `Left`), so that the entries
/// after it are not visited. The result is the one the `liftA2` chain gives.
template <class G>
struct Stops {
  template <class X>
  static bool stops(const X&) noexcept {
    return false;
  }
};
template <>
struct Stops<platform::MaybeF> {
  template <class X>
  static bool stops(const X& x) noexcept {
    return !x.has_value();
  }
};
template <class E>
struct Stops<platform::EitherF<E>> {
  template <class X>
  static bool stops(const X& x) noexcept {
    return x.isLeft();
  }
};

template <class G, class K, class U, class S = StoreAsIs>
struct Traverse {
  using MU = HashMap<K, U>;
  using RU = L<K, U>;
  using TU = Trie<K, U>;
  template <class E>
  using Cell = platform::Ref<const platform::detail::Cons<E>>;

  /// The n element actions combined as liftA2 cons (x0, liftA2 cons (x1, ... pure nil)),
  /// the actions run in index order; then build(list) on each result.
  template <class E, class Act, class Build>
  static platform::Ap<G, MU> array(std::size_t n, Act&& act, Build&& build) {
    using X = platform::Ap<G, E>;
    std::vector<X> xs;
    xs.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      xs.push_back(act(i));
      if (Stops<G>::stops(xs.back()))
        return platform::Functor<G>::fmap([](const E&) -> MU { __builtin_unreachable(); }, xs.back());
    }
    platform::Ap<G, Cell<E>> acc = platform::Applicative<G>::pure(Cell<E>());
    for (std::size_t i = n; i-- > 0;)
      acc = platform::Applicative<G>::liftA2(
          [](const E& e, const Cell<E>& rest) { return platform::makeRef<const platform::detail::Cons<E>>(e, rest); },
          xs[i], acc);
    return platform::Functor<G>::fmap(build, acc);
  }

  template <class V, class F>
  static platform::Ap<G, MU> go(F& f, const HashMap<K, V>& t) {
    switch (t.kind()) {
      case Kind::Empty:
        return platform::Applicative<G>::pure(MU());
      case Kind::Leaf: {
        Hash h = t.hash();
        const K& k = t.leaf().key;
        return platform::Functor<G>::fmap([h, k](const U& v) -> MU { return TU::leaf(h, k, S::store(v)); }, f(k, t.leaf().value));
      }
      case Kind::Collision: {
        Hash h = t.hash();
        auto rs = t.records();
        return array<RU>(
            rs.size(),
            [&](std::size_t i) {
              const K& k = rs[i].key;
              return platform::Functor<G>::fmap([k](const U& v) { return RU{k, S::store(v)}; }, f(k, rs[i].value));
            },
            [h, n = rs.size()](const Cell<RU>& list) -> MU {
              const platform::detail::Cons<RU>* p = list.get();
              return TU::collisionNode(h, n, [&p](std::size_t, RU* d) {
                new (d) RU(p->head);
                p = p->tail.get();
              });
            });
      }
      default: {
        Bitmap b = t.bitmap();
        const detail::Header* cs[maxChildren];
        std::size_t n = 0;
        for (const auto& c : t.children()) cs[n++] = c.node();
        return array<MU>(
            n, [&](std::size_t i) { return go<V>(f, typename HashMap<K, V>::Child(cs[i])); },
            [b](const Cell<MU>& list) -> MU {
              const platform::detail::Cons<MU>* p = list.get();
              return TU::bitmapOrFull(b, [&p, n = std::popcount(b)](MU* d) {
                for (int j = 0; j < n; ++j, p = p->tail.get()) new (d + j) MU(p->head);
              });
            });
      }
    }
    __builtin_unreachable();
  }
};
}  // namespace detail

/// f(key, value) gives each new value inside the applicative G (found from
/// f's result); the effects come in map order, combined by `liftA2`, and
/// every result of the applicative gets arrays of its own.
template <class K, class V, class F, class R = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>,
          class G = platform::TyCon<R>, class U = platform::ArgOf<R>>
platform::Ap<G, HashMap<K, U>> traverseWithKey(F&& f, const HashMap<K, V>& m) {
  return detail::Traverse<G, K, U>::template go<V>(f, m);
}
template <class K, class V, class F, class R = std::decay_t<std::invoke_result_t<F&, const V&>>,
          class G = platform::TyCon<R>, class U = platform::ArgOf<R>>
platform::Ap<G, HashMap<K, U>> traverse(F&& f, const HashMap<K, V>& m) {
  auto g = [&f](const K&, const V& v) -> R { return f(v); };
  return detail::Traverse<G, K, U>::template go<V>(g, m);
}

// ---- folds ----------------------------------------------------------------------------------

/// The strict right fold: f(k, v, acc) from the last entry in map order to the first.
template <class K, class V, class F, class B>
B foldrWithKey_(F&& f, B z, const HashMap<K, V>& m) {
  // A branch's children from its highest bit down: its inline leaves read
  // in place, its handles walked (as deep as the trie, at most maxDepth).
  struct Go {
    using T = detail::Trie<K, V>;
    F& f;
    B operator()(const detail::Header* p, B acc) const {
      const typename HashMap<K, V>::Child t(p);
      switch (t.kind()) {
        case Kind::Empty:
          return acc;
        case Kind::Leaf:
          return f(t.leaf().key, t.leaf().value, std::move(acc));
        case Kind::Collision: {
          auto rs = t.records();
          for (std::size_t i = rs.size(); i-- > 0;) acc = f(rs[i].key, rs[i].value, std::move(acc));
          return acc;
        }
        default: {
          const auto b = static_cast<std::uint32_t>(t.bitmap());
          std::uint32_t inl = 0;
          if constexpr (T::inlineLeaves) inl = T::inlineBits(t);
          const auto nh = static_cast<std::size_t>(std::popcount(b & ~inl));
          const HashMap<K, V>* h = T::handles(p) + nh;
          [[maybe_unused]] const auto* c =
              reinterpret_cast<const typename T::LeafNode*>(T::cells(p, nh)) + std::popcount(inl);
          for (std::uint32_t rest = b; rest;) {
            const std::uint32_t top = std::uint32_t{1} << (31 - std::countl_zero(rest));
            rest &= ~top;
            if constexpr (T::inlineLeaves) {
              if (inl & top) {
                --c;
                acc = f(c->rec.key, c->rec.value, std::move(acc));
                continue;
              }
            }
            acc = (*this)((--h)->node(), std::move(acc));
          }
          return acc;
        }
      }
    }
  };
  return Go{f}(m.node(), std::move(z));
}
/// The strict left fold: f(acc, k, v) in map order.
template <class K, class V, class F, class B>
B foldlWithKey_(F&& f, B z, const HashMap<K, V>& m) {
  detail::forEachRecord(m, [&](const L<K, V>& r) { z = f(std::move(z), r.key, r.value); });
  return z;
}
template <class K, class V, class F, class B>
B foldr_(F&& f, B z, const HashMap<K, V>& m) {
  return foldrWithKey_([&f](const K&, const V& v, B acc) -> B { return f(v, std::move(acc)); }, std::move(z), m);
}
template <class K, class V, class F, class B>
B foldl_(F&& f, B z, const HashMap<K, V>& m) {
  detail::forEachRecord(m, [&](const L<K, V>& r) { z = f(std::move(z), r.value); });
  return z;
}

namespace detail {
template <class K, class V, class F, class B>
struct DeferredRight {
  F f;
  B z;
  HashMap<K, V> root;
  static B from(const std::shared_ptr<const DeferredRight>& self, RecordWalk<K, V> w) {
    const L<K, V>* r = w.current();
    if (!r) return self->z;
    w.next();
    auto rest = platform::Lazy<B>::defer([self, w] { return from(self, w); });
    return self->f(r->key, r->value, rest);
  }
};
template <class K, class V, class F, class B>
struct DeferredLeft {
  F f;
  B z;
  HashMap<K, V> root;
  // The fold of the entries before `last`, one evaluated step at a time.
  B upTo(const L<K, V>* last) const {
    B acc = z;
    for (RecordWalk<K, V> w(root); w.current() != last; w.next())
      acc = f(platform::Lazy<B>(std::move(acc)), w.current()->key, w.current()->value);
    return acc;
  }
};
}  // namespace detail

/// The deferred right fold: f(k, v, rest) in map order, rest a
/// `platform::Lazy<B>` of the fold of the entries after this one, computed
/// only if f forces it. A function taking rest as a plain B gets the strict
/// fold (`foldrWithKey_`).
template <class K, class V, class F, class B>
B foldrWithKey(F&& f, B z, const HashMap<K, V>& m) {
  if constexpr (std::is_invocable_v<F&, const K&, const V&, const platform::Lazy<B>&>) {
    using D = detail::DeferredRight<K, V, std::decay_t<F>, B>;
    auto self = std::make_shared<const D>(D{std::forward<F>(f), std::move(z), m});
    return D::from(self, detail::RecordWalk<K, V>(self->root));
  } else {
    return foldrWithKey_(std::forward<F>(f), std::move(z), m);
  }
}
template <class K, class V, class F, class B>
B foldr(F&& f, B z, const HashMap<K, V>& m) {
  if constexpr (std::is_invocable_v<F&, const V&, const platform::Lazy<B>&>)
    return foldrWithKey([&f](const K&, const V& v, const platform::Lazy<B>& rest) -> B { return f(v, rest); },
                        std::move(z), m);
  else
    return foldr_(std::forward<F>(f), std::move(z), m);
}
/// The deferred left fold: the outermost call is f(acc, k, v) for the last
/// entry in map order, acc a `platform::Lazy<B>` of the fold of the entries
/// before it, computed only if f forces it — then step by step from the
/// left, each step's accumulator already evaluated, so forcing it takes
/// constant stack. A function taking acc as a plain B gets `foldlWithKey_`.
template <class K, class V, class F, class B>
B foldlWithKey(F&& f, B z, const HashMap<K, V>& m) {
  if constexpr (std::is_invocable_v<F&, const platform::Lazy<B>&, const K&, const V&>) {
    const L<K, V>* last = detail::lastRecord(m);
    if (!last) return z;
    using D = detail::DeferredLeft<K, V, std::decay_t<F>, B>;
    auto self = std::make_shared<const D>(D{std::forward<F>(f), std::move(z), m});
    auto acc = platform::Lazy<B>::defer([self, last] { return self->upTo(last); });
    return self->f(acc, last->key, last->value);
  } else {
    return foldlWithKey_(std::forward<F>(f), std::move(z), m);
  }
}
template <class K, class V, class F, class B>
B foldl(F&& f, B z, const HashMap<K, V>& m) {
  if constexpr (std::is_invocable_v<F&, const platform::Lazy<B>&, const V&>)
    return foldlWithKey([&f](const platform::Lazy<B>& acc, const K&, const V& v) -> B { return f(acc, v); },
                        std::move(z), m);
  else
    return foldl_(std::forward<F>(f), std::move(z), m);
}

namespace detail {
template <class Mo, class K, class V, class F>
Mo foldMapNode(F& f, const HashMap<K, V>& t) {
  auto combineRight = [](std::vector<Mo>& parts) {
    Mo acc = std::move(parts.back());
    for (std::size_t j = parts.size() - 1; j-- > 0;) acc = platform::Semigroup<Mo>::combine(parts[j], acc);
    return acc;
  };
  switch (t.kind()) {
    case Kind::Empty:
      return platform::Monoid<Mo>::mempty();
    case Kind::Leaf:
      return f(t.leaf().key, t.leaf().value);
    case Kind::Collision: {
      std::vector<Mo> parts;
      parts.reserve(t.records().size());
      for (const auto& r : t.records()) parts.push_back(f(r.key, r.value));
      return combineRight(parts);
    }
    default: {
      std::vector<Mo> parts;
      parts.reserve(t.children().size());
      for (const auto& c : t.children()) parts.push_back(foldMapNode<Mo>(f, c));
      return combineRight(parts);
    }
  }
}
}  // namespace detail

/// f(k, v) of every entry combined in map order, grouped to the right:
/// n - 1 combinations for n entries, `mempty` only for the empty map.
template <class K, class V, class F, class Mo = std::decay_t<std::invoke_result_t<F&, const K&, const V&>>>
Mo foldMapWithKey(F&& f, const HashMap<K, V>& m) {
  return detail::foldMapNode<Mo>(f, m);
}

// ---- list views ---------------------------------------------------------------------------

namespace detail {
struct RecordOf {
  template <class R>
  const R& operator()(const R& r) const noexcept {
    return r;
  }
};
struct KeyOf {
  template <class R>
  const auto& operator()(const R& r) const noexcept {
    return r.key;
  }
};
struct ValueOf {
  template <class R>
  const auto& operator()(const R& r) const noexcept {
    return r.value;
  }
};
}  // namespace detail

/// An on-demand view of a map in map order; it holds the map, so it stays
/// valid on its own. Proj picks what each entry shows (the record, key or value).
template <class K, class V, class Proj>
class MapView {
 public:
  using M = HashMap<K, V>;
  using reference = decltype(Proj{}(std::declval<const L<K, V>&>()));
  using value_type = std::remove_cvref_t<reference>;

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = MapView::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = MapView::reference;
    using pointer = const value_type*;
    iterator() noexcept = default;
    reference operator*() const noexcept { return Proj{}(*w_.current()); }
    pointer operator->() const noexcept { return &Proj{}(*w_.current()); }
    iterator& operator++() noexcept {
      w_.next();
      return *this;
    }
    iterator operator++(int) noexcept {
      iterator o = *this;
      w_.next();
      return o;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.w_.current() == b.w_.current(); }

   private:
    friend class MapView;
    explicit iterator(const M& m) noexcept : w_(m) {}
    detail::RecordWalk<K, V> w_;
  };

  explicit MapView(M m) noexcept : m_(std::move(m)) {}
  iterator begin() const noexcept { return iterator(m_); }
  iterator end() const noexcept { return iterator(); }
  bool empty() const noexcept { return m_.kind() == Kind::Empty; }
  /// The entries copied out, in map order.
  std::vector<value_type> vector() const { return std::vector<value_type>(begin(), end()); }

 private:
  M m_;
};

/// The records (key, value) in map order.
template <class K, class V>
MapView<K, V, detail::RecordOf> toList(const HashMap<K, V>& m) {
  return MapView<K, V, detail::RecordOf>(m);
}
template <class K, class V>
MapView<K, V, detail::KeyOf> keys(const HashMap<K, V>& m) {
  return MapView<K, V, detail::KeyOf>(m);
}
template <class K, class V>
MapView<K, V, detail::ValueOf> elems(const HashMap<K, V>& m) {
  return MapView<K, V, detail::ValueOf>(m);
}

// The intersection walks of the common key and value types live in the library.
extern template struct HOLLIN_API detail::Intersect<std::int64_t, std::int64_t, std::int64_t, std::int64_t, detail::KeepFirst>;
extern template struct HOLLIN_API detail::Intersect<std::u32string, std::int64_t, std::int64_t, std::int64_t, detail::KeepFirst>;

// ---- the tags of the class instances ------------------------------------------------------

/// The map with its key type fixed, a one-argument constructor.
template <class K>
struct HashMapF {
  template <class A>
  using ap = HashMap<K, A>;
};
/// The map as a two-argument constructor (keys first).
struct HashMapF2 {
  template <class A, class B>
  using ap2 = HashMap<A, B>;
};

}  // namespace Data::HashMap::Internal

// ---- instances --------------------------------------------------------------------------

namespace platform {

template <class K, class V>
struct TyConOf<::Data::HashMap::Internal::HashMap<K, V>> {
  using type = ::Data::HashMap::Internal::HashMapF<K>;
  using arg = V;
};
template <class K, class V>
struct TyCon2Of<::Data::HashMap::Internal::HashMap<K, V>> {
  using type = ::Data::HashMap::Internal::HashMapF2;
  using first = K;
  using second = V;
};

template <class K>
struct Functor<::Data::HashMap::Internal::HashMapF<K>> {
  template <class Fn, class V, class U = std::decay_t<std::invoke_result_t<Fn&, const V&>>>
  static ::Data::HashMap::Internal::HashMap<K, U> fmap(Fn&& f, const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    return ::Data::HashMap::Internal::map(f, m);
  }
  template <class B, class V>
  static ::Data::HashMap::Internal::HashMap<K, B> replace(const B& b, const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    return ::Data::HashMap::Internal::replace(b, m);
  }
};

template <class K>
struct Foldable<::Data::HashMap::Internal::HashMapF<K>> : FoldableDefaults<::Data::HashMap::Internal::HashMapF<K>> {
  template <class V>
  using Map = ::Data::HashMap::Internal::HashMap<K, V>;

  template <class Fn, class V, class Mo = std::decay_t<std::invoke_result_t<Fn&, const V&>>>
  static Mo foldMap(Fn&& f, const Map<V>& m) {
    return ::Data::HashMap::Internal::foldMapWithKey([&f](const K&, const V& v) -> Mo { return f(v); }, m);
  }
  template <class V>
  static V fold(const Map<V>& m) {
    return ::Data::HashMap::Internal::foldMapWithKey([](const K&, const V& v) -> const V& { return v; }, m);
  }
  template <class Fn, class B, class V>
  static B foldr(Fn&& f, B z, const Map<V>& m) {
    return ::Data::HashMap::Internal::foldr(f, std::move(z), m);
  }
  template <class Fn, class B, class V>
  static B foldr_(Fn&& f, B z, const Map<V>& m) {
    return ::Data::HashMap::Internal::foldr_(f, std::move(z), m);
  }
  template <class Fn, class B, class V>
  static B foldl(Fn&& f, B z, const Map<V>& m) {
    return ::Data::HashMap::Internal::foldl(f, std::move(z), m);
  }
  template <class Fn, class B, class V>
  static B foldl_(Fn&& f, B z, const Map<V>& m) {
    return ::Data::HashMap::Internal::foldl_(f, std::move(z), m);
  }
  template <class V>
  static std::vector<V> toList(const Map<V>& m) {
    return ::Data::HashMap::Internal::elems(m).vector();
  }
  template <class V>
  static bool null(const Map<V>& m) {
    return ::Data::HashMap::Internal::null(m);
  }
  template <class V>
  static std::int64_t length(const Map<V>& m) {
    return ::Data::HashMap::Internal::size(m);
  }
  /// Stops at the first value equal to x (x as the left operand).
  template <class X, class V>
  static bool elem(const X& x, const Map<V>& m) {
    for (const V& v : ::Data::HashMap::Internal::elems(m))
      if (x == v) return true;
    return false;
  }
};

template <>
struct Bifoldable<::Data::HashMap::Internal::HashMapF2> : BifoldableDefaults<::Data::HashMap::Internal::HashMapF2> {
  template <class K, class V>
  using Map = ::Data::HashMap::Internal::HashMap<K, V>;
  /// f(k, g(v, acc)) from the last entry in map order to the first.
  template <class Fn, class Gn, class C, class K, class V>
  static C bifoldr(Fn&& f, Gn&& g, C z, const Map<K, V>& m) {
    return ::Data::HashMap::Internal::foldrWithKey_(
        [&f, &g](const K& k, const V& v, C acc) -> C { return f(k, g(v, std::move(acc))); }, std::move(z), m);
  }
  /// g(f(acc, k), v) in map order.
  template <class Fn, class Gn, class C, class K, class V>
  static C bifoldl(Fn&& f, Gn&& g, C z, const Map<K, V>& m) {
    return ::Data::HashMap::Internal::foldlWithKey_(
        [&f, &g](C acc, const K& k, const V& v) -> C { return g(f(std::move(acc), k), v); }, std::move(z), m);
  }
  /// f(k) <> g(v) for each entry, combined as `foldMapWithKey` does.
  template <class Fn, class Gn, class K, class V, class Mo = std::decay_t<std::invoke_result_t<Fn&, const K&>>>
  static Mo bifoldMap(Fn&& f, Gn&& g, const Map<K, V>& m) {
    return ::Data::HashMap::Internal::foldMapWithKey(
        [&f, &g](const K& k, const V& v) -> Mo { return Semigroup<Mo>::combine(f(k), g(v)); }, m);
  }
  template <class K, class V>
  static V bifold(const Map<K, V>& m) {
    return ::Data::HashMap::Internal::foldMapWithKey([](const K& k, const V& v) -> V { return Semigroup<V>::combine(k, v); }, m);
  }
};

template <class K>
struct Traversable<::Data::HashMap::Internal::HashMapF<K>> : TraversableDefaults<::Data::HashMap::Internal::HashMapF<K>> {
  template <class G, class Fn, class V, class R = std::decay_t<std::invoke_result_t<Fn&, const V&>>>
  static Ap<G, ::Data::HashMap::Internal::HashMap<K, ArgOf<R>>> traverse(Fn&& f, const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    return ::Data::HashMap::Internal::traverse(f, m);
  }
};

/// `<>` is the left-biased union; repetition is that of an idempotent monoid.
template <class K, class V>
struct Semigroup<::Data::HashMap::Internal::HashMap<K, V>> {
  using Map = ::Data::HashMap::Internal::HashMap<K, V>;
  static Map combine(const Map& a, const Map& b) { return ::Data::HashMap::Internal::union_(a, b); }
  /// m1 <> (m2 <> (... <> mn)).
  static Map sconcat(const NonEmpty<Map>& xs) { return ::Data::HashMap::Internal::detail::combineRight(xs, &combine); }
  static Map stimes(std::int64_t n, const Map& x) { return stimesIdempotentMonoid(n, x); }
};
template <class K, class V>
struct Monoid<::Data::HashMap::Internal::HashMap<K, V>> : MonoidDefaults<::Data::HashMap::Internal::HashMap<K, V>> {
  static ::Data::HashMap::Internal::HashMap<K, V> mempty() noexcept { return {}; }
};

}  // namespace platform
