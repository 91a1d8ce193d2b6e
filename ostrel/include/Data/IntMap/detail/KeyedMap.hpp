// Data/IntMap/detail/KeyedMap.hpp — the one implementation behind CharMap and
// EnumMap: a record of one field, the platform's IntMap, whose operations
// convert keys on the way in and wrap keys handed back out.
//
// `Keys` supplies: `Key` (the caller's key type), `Out` (what a caller's
// function or a key list receives), `in(Key) -> int64`, `out(int64) -> Out`,
// and the record's `name` and `field` texts.
#pragma once

#include <platform/ContainerClasses.hpp>
#include <platform/IntMap.hpp>
#include <platform/IntSet.hpp>

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace Data::IntMap::detail {

// Forwards each map operation to the platform's integer map and puts the result back under the
// same Keys policy. A call turns the caller's key into an integer with Keys::in, runs the im::
// function on `un`, and passes the new integer map to wrap. Functions that want a key go through
// withKey, which applies Keys::out before calling them. The operations take their maps by const
// reference and return new ones, so no order of calls is needed. The platform specialisations at
// the end give the same type its text form, mapping and combining, with folding left for a module
// to switch on.
template <class Keys, class V>
struct KeyedMap {
  platform::IntMap<V> un;  // the integer map, shared as is
  bool empty() const noexcept { return un.empty(); }
  // Compares the integer maps directly, so keys are never converted back. It takes part in
  // overload resolution only when V itself can be compared for equality.
  friend bool operator==(const KeyedMap& a, const KeyedMap& b)
    requires std::equality_comparable<V>
  {
    return a.un == b.un;
  }
  // Offered when V supports `<`. The result type is whatever the integer map's own comparison
  // yields, and keys are ordered by their integers, not by any order the caller's key type
  // defines.
  friend auto operator<=>(const KeyedMap& a, const KeyedMap& b)
    requires requires(const V& x) { x < x; }
  {
    return a.un <=> b.un;
  }
};

namespace km {
namespace im = platform::intmap;
using Int = std::int64_t;

template <class Keys, class V>
using M = KeyedMap<Keys, V>;
// Keys must be named by the caller because it does not appear in the argument, while V is deduced.
// That is why `wrap<K>(...)` also works where a function has changed the value type. The map is
// taken by value and moved on, so passing a temporary costs no copy.
template <class Keys, class V>
M<Keys, V> wrap(platform::IntMap<V> m) {
  return M<Keys, V>{std::move(m)};
}
template <class Keys, class V>
using Pairs = std::vector<std::pair<typename Keys::Out, V>>;
template <class Keys, class V>
using InPairs = std::vector<std::pair<typename Keys::Key, V>>;

// Converts the keys and copies the values, keeping the order and any duplicates. Two keys that
// Keys::in sends to the same integer are one key from here on, and the builder that receives the
// list settles which value stays.
template <class Keys, class V>
im::Pairs<V> convertIn(const InPairs<Keys, V>& ps) {
  im::Pairs<V> r;
  r.reserve(ps.size());
  for (const auto& [k, v] : ps) r.emplace_back(Keys::in(k), v);
  return r;
}
// Wraps a caller's function so that it receives the converted key first.
template <class Keys, class F>
auto withKey(F& f) {
  // Holds the caller's function by reference, so the adapter must not outlive `f`; the callers
  // here use it only within the call that creates it. The integer key has to be the first
  // argument, and the others are forwarded untouched. `decltype(auto)` passes the function's exact
  // return type through, references included.
  return [&f](Int k, auto&&... xs) -> decltype(auto) { return f(Keys::out(k), std::forward<decltype(xs)>(xs)...); };
}


// ---- operations generic in the key conversions; the modules re-export them ----
template <class K, class V> using Key = typename K::Key;

// Takes the map first, unlike the other key queries here, and returns a reference where lookup
// returns an optional holding its own value. Keep the map alive while the reference is in use.
template <class K, class V> const V& at(const M<K, V>& m, const typename K::Key& k) { return im::at(m.un, K::in(k)); }
template <class K, class V> bool null(const M<K, V>& m) noexcept { return im::null(m.un); }
template <class K, class V> std::size_t size(const M<K, V>& m) noexcept { return im::size(m.un); }
template <class K, class V> bool member(const typename K::Key& k, const M<K, V>& m) { return im::member(K::in(k), m.un); }
template <class K, class V> bool notMember(const typename K::Key& k, const M<K, V>& m) { return im::notMember(K::in(k), m.un); }
template <class K, class V> std::optional<V> lookup(const typename K::Key& k, const M<K, V>& m) { return im::lookup(K::in(k), m.un); }
template <class K, class V> V findWithDefault(const V& d, const typename K::Key& k, const M<K, V>& m) { return im::findWithDefault(d, K::in(k), m.un); }
template <class K, class V> M<K, V> insert(const typename K::Key& k, const V& v, const M<K, V>& m) { return wrap<K>(im::insert(K::in(k), v, m.un)); }
// Goes through the keyed insertion with an adapter that drops the integer, so Keys::out is not
// called for a function that has no use for the key. The two values reach `f` in the order the
// integer map supplies them.
template <class F, class K, class V> M<K, V> insertWith(F f, const typename K::Key& k, const V& v, const M<K, V>& m) {
  return wrap<K>(im::insertWithKey([&f](Int, const V& n, const V& o) { return f(n, o); }, K::in(k), v, m.un));
}
template <class F, class K, class V> M<K, V> insertWithKey(F f, const typename K::Key& k, const V& v, const M<K, V>& m) {
  return wrap<K>(im::insertWithKey(withKey<K>(f), K::in(k), v, m.un));
}
template <class F, class K, class V> std::pair<std::optional<V>, M<K, V>> insertLookupWithKey(F f, const typename K::Key& k, const V& v, const M<K, V>& m) {
  // Names from a structured binding are not moved implicitly on return, so both parts are moved by
  // hand; without that the optional and the map would be copied.
  auto [o, r] = im::insertLookupWithKey(withKey<K>(f), K::in(k), v, m.un);
  return {std::move(o), wrap<K>(std::move(r))};
}
template <class K, class V> M<K, V> delete_(const typename K::Key& k, const M<K, V>& m) { return wrap<K>(im::delete_(K::in(k), m.un)); }
// The adapter discards the key, as in insertWith, so `f` sees the value alone.
template <class F, class K, class V> M<K, V> adjust(F f, const typename K::Key& k, const M<K, V>& m) {
  return wrap<K>(im::adjustWithKey([&f](Int, const V& v) { return f(v); }, K::in(k), m.un));
}
template <class F, class K, class V> M<K, V> adjustWithKey(F f, const typename K::Key& k, const M<K, V>& m) {
  return wrap<K>(im::adjustWithKey(withKey<K>(f), K::in(k), m.un));
}
// Has the same shape as adjust, but the result of `f` goes to updateWithKey, so `f` must return
// what that function expects rather than a plain value.
template <class F, class K, class V> M<K, V> update(F f, const typename K::Key& k, const M<K, V>& m) {
  return wrap<K>(im::updateWithKey([&f](Int, const V& v) { return f(v); }, K::in(k), m.un));
}
template <class F, class K, class V> M<K, V> updateWithKey(F f, const typename K::Key& k, const M<K, V>& m) {
  return wrap<K>(im::updateWithKey(withKey<K>(f), K::in(k), m.un));
}
template <class F, class K, class V> std::pair<std::optional<V>, M<K, V>> updateLookupWithKey(F f, const typename K::Key& k, const M<K, V>& m) {
  auto [o, r] = im::updateLookupWithKey(withKey<K>(f), K::in(k), m.un);
  return {std::move(o), wrap<K>(std::move(r))};
}
template <class K, class V> M<K, V> union_(const M<K, V>& a, const M<K, V>& b) { return wrap<K>(im::union_(a.un, b.un)); }
template <class F, class K, class V> M<K, V> unionWith(F f, const M<K, V>& a, const M<K, V>& b) { return wrap<K>(im::unionWith(f, a.un, b.un)); }
template <class F, class K, class V> M<K, V> unionWithKey(F f, const M<K, V>& a, const M<K, V>& b) { return wrap<K>(im::unionWithKey(withKey<K>(f), a.un, b.un)); }
// Folds from the left starting with an empty map, so an empty vector gives an empty map. For maps
// a, b, c the steps are empty with a, then that with b, then that with c. The accumulated map is
// the first operand each time, which matters wherever union_ treats its operands differently.
template <class K, class V> M<K, V> unions(const std::vector<M<K, V>>& ms) {
  platform::IntMap<V> r;
  for (const auto& m : ms) r = im::union_(r, m.un);
  return wrap<K>(std::move(r));
}
// Uses the same left fold as unions, but values under a shared key are combined by `f`. With a key
// present in three maps, the value made from the first two is then combined with the third, so a
// function that is not associative depends on the vector's order.
template <class F, class K, class V> M<K, V> unionsWith(F f, const std::vector<M<K, V>>& ms) {
  platform::IntMap<V> r;
  for (const auto& m : ms) r = im::unionWithKey([&f](Int, const V& a, const V& b) { return f(a, b); }, r, m.un);
  return wrap<K>(std::move(r));
}
// The second map may hold values of another type W, since the result keeps the type of the first.
template <class K, class V, class W> M<K, V> difference(const M<K, V>& a, const M<K, W>& b) { return wrap<K>(im::difference(a.un, b.un)); }
template <class K, class V, class W> M<K, V> without(const M<K, V>& a, const M<K, W>& b) { return difference(a, b); }
template <class F, class K, class V, class W> M<K, V> differenceWith(F f, const M<K, V>& a, const M<K, W>& b) { return wrap<K>(im::differenceWith(f, a.un, b.un)); }
template <class F, class K, class V, class W> M<K, V> differenceWithKey(F f, const M<K, V>& a, const M<K, W>& b) { return wrap<K>(im::differenceWithKey(withKey<K>(f), a.un, b.un)); }
template <class K, class V, class W> M<K, V> intersection(const M<K, V>& a, const M<K, W>& b) { return wrap<K>(im::intersection(a.un, b.un)); }
// Returns `auto` because the value type of the result comes from `f` and may be neither V nor W;
// wrap deduces it from the integer map.
template <class F, class K, class V, class W> auto intersectionWith(F f, const M<K, V>& a, const M<K, W>& b) {
  auto r = im::intersectionWith(f, a.un, b.un);
  return wrap<K>(std::move(r));
}
template <class F, class K, class V, class W> auto intersectionWithKey(F f, const M<K, V>& a, const M<K, W>& b) {
  auto r = im::intersectionWithKey(withKey<K>(f), a.un, b.un);
  return wrap<K>(std::move(r));
}
// The keys stay as they are and only the values change, so the result has the same Keys policy
// with a value type decided by `f`.
template <class F, class K, class V> auto map(F f, const M<K, V>& m) { return wrap<K>(im::map(f, m.un)); }
template <class F, class K, class V> auto mapWithKey(F f, const M<K, V>& m) { return wrap<K>(im::mapWithKey(withKey<K>(f), m.un)); }
// Carries an accumulator through the map and returns its final state next to the new map. The
// adapter removes the integer that the keyed version passes between accumulator and value. The
// starting accumulator fixes the type A for the whole run.
template <class F, class A, class K, class V> auto mapAccum(F f, A acc, const M<K, V>& m) {
  auto [a, r] = im::mapAccumWithKey([&f](const A& x, Int, const V& v) { return f(x, v); }, std::move(acc), m.un);
  return std::pair{std::move(a), wrap<K>(std::move(r))};
}
template <class F, class A, class K, class V> auto mapAccumWithKey(F f, A acc, const M<K, V>& m) {
  auto [a, r] = im::mapAccumWithKey(withKey<K>(f), std::move(acc), m.un);
  return std::pair{std::move(a), wrap<K>(std::move(r))};
}
// B is deduced from the starting value, not from what `f` returns. A start of `0` makes the
// accumulator an int even if `f` returns a wider type, so give the start the type the result
// needs.
template <class F, class B, class K, class V> B fold(F f, B z, const M<K, V>& m) { return im::foldr(f, std::move(z), m.un); }
template <class F, class B, class K, class V> B foldWithKey(F f, B z, const M<K, V>& m) { return im::foldrWithKey(withKey<K>(f), std::move(z), m.un); }
template <class K, class V> std::vector<V> elems(const M<K, V>& m) { return im::elems(m.un); }
// Calls Keys::out once per entry. With an Out such as EnumKey that only stores the integer, so no
// enumeration value is made until the caller examines the key.
template <class K, class V> std::vector<typename K::Out> keys(const M<K, V>& m) {
  std::vector<typename K::Out> r;
  r.reserve(im::size(m.un));
  for (auto [k, v] : m.un) r.push_back(K::out(k));
  return r;
}
// Gives the plain set of stored integers, not a list of Out keys, and so calls no key conversion.
template <class K, class V> platform::IntSet keysSet(const M<K, V>& m) { return im::keysSet(m.un); }
// The pairs carry Keys::Out, while fromList and its relatives take Keys::Key. Where the two types
// differ, as for EnumMap, this vector cannot be handed straight back to a builder.
template <class K, class V> Pairs<K, V> assocs(const M<K, V>& m) {
  Pairs<K, V> r;
  r.reserve(im::size(m.un));
  for (auto [k, v] : m.un) r.emplace_back(K::out(k), v);
  return r;
}
template <class K, class V> Pairs<K, V> toList(const M<K, V>& m) { return assocs(m); }
template <class K, class V> Pairs<K, V> toAscList(const M<K, V>& m) { return assocs(m); }
// In this and the other builders Keys cannot be deduced from the pair list, which mentions only
// Keys::Key. It therefore comes first among the template parameters and must be written out by the
// caller.
template <class K, class V> M<K, V> fromList(const InPairs<K, V>& ps) { return wrap<K>(im::fromList(convertIn<K>(ps))); }
template <class K, class F, class V> M<K, V> fromListWith(F f, const InPairs<K, V>& ps) { return wrap<K>(im::fromListWith(f, convertIn<K>(ps))); }
// Inserts the pairs one at a time from the front, so `f` runs only when a key is already present.
// For (k,1), (k,2), (k,3) the first is stored as it is, the second is combined with 1, and the
// third with that result: two calls in all.
template <class K, class F, class V> M<K, V> fromListWithKey(F f, const InPairs<K, V>& ps) {
  platform::IntMap<V> r;
  for (const auto& [k, v] : ps) r = im::insertWithKey(withKey<K>(f), K::in(k), v, r);
  return wrap<K>(std::move(r));
}
// The list has to ascend by the integers that Keys::in returns. An order defined on the caller's
// key type is not consulted, so a list sorted by that may still be out of order here.
template <class K, class V> M<K, V> fromAscList(const InPairs<K, V>& ps) { return wrap<K>(im::fromAscList(convertIn<K>(ps))); }
template <class K, class F, class V> M<K, V> fromAscListWith(F f, const InPairs<K, V>& ps) { return wrap<K>(im::fromAscListWith(f, convertIn<K>(ps))); }
template <class K, class F, class V> M<K, V> fromAscListWithKey(F f, const InPairs<K, V>& ps) { return wrap<K>(im::fromAscListWithKey(withKey<K>(f), convertIn<K>(ps))); }
// Expects keys that differ after conversion, too: two distinct keys with the same integer count as
// a duplicate.
template <class K, class V> M<K, V> fromDistinctAscList(const InPairs<K, V>& ps) { return wrap<K>(im::fromDistinctAscList(convertIn<K>(ps))); }
template <class P, class K, class V> M<K, V> filter(P p, const M<K, V>& m) { return wrap<K>(im::filter(p, m.un)); }
template <class P, class K, class V> M<K, V> filterWithKey(P p, const M<K, V>& m) { return wrap<K>(im::filterWithKey(withKey<K>(p), m.un)); }
// Both halves come from one pass of the keyed version, with the key dropped before `p` is called.
template <class P, class K, class V> std::pair<M<K, V>, M<K, V>> partition(P p, const M<K, V>& m) {
  auto [a, b] = im::partitionWithKey([&p](Int, const V& v) { return p(v); }, m.un);
  return {wrap<K>(std::move(a)), wrap<K>(std::move(b))};
}
template <class P, class K, class V> std::pair<M<K, V>, M<K, V>> partitionWithKey(P p, const M<K, V>& m) {
  auto [a, b] = im::partitionWithKey(withKey<K>(p), m.un);
  return {wrap<K>(std::move(a)), wrap<K>(std::move(b))};
}
template <class F, class K, class V> auto mapMaybe(F f, const M<K, V>& m) { return wrap<K>(im::mapMaybe(f, m.un)); }
template <class F, class K, class V> auto mapMaybeWithKey(F f, const M<K, V>& m) { return wrap<K>(im::mapMaybeWithKey(withKey<K>(f), m.un)); }
// The two result maps may have different value types, one for each side of what `f` returns, so
// the pair's type is deduced.
template <class F, class K, class V> auto mapEither(F f, const M<K, V>& m) {
  auto [a, b] = im::mapEitherWithKey([&f](Int, const V& v) { return f(v); }, m.un);
  return std::pair{wrap<K>(std::move(a)), wrap<K>(std::move(b))};
}
template <class F, class K, class V> auto mapEitherWithKey(F f, const M<K, V>& m) {
  auto [a, b] = im::mapEitherWithKey(withKey<K>(f), m.un);
  return std::pair{wrap<K>(std::move(a)), wrap<K>(std::move(b))};
}
template <class K, class V> std::pair<M<K, V>, M<K, V>> split(const typename K::Key& k, const M<K, V>& m) {
  auto [a, b] = im::split(K::in(k), m.un);
  return {wrap<K>(std::move(a)), wrap<K>(std::move(b))};
}
// Returns the value stored at `k`, if there is one, between the two part maps, so a caller need
// not follow split with a separate lookup.
template <class K, class V> std::tuple<M<K, V>, std::optional<V>, M<K, V>> splitLookup(const typename K::Key& k, const M<K, V>& m) {
  auto [a, v, b] = im::splitLookup(K::in(k), m.un);
  return {wrap<K>(std::move(a)), std::move(v), wrap<K>(std::move(b))};
}
template <class K, class V> bool isSubmapOf(const M<K, V>& a, const M<K, V>& b) { return im::isSubmapOf(a.un, b.un); }
// Here `r` decides whether two values agree, which lets the maps have different value types;
// isSubmapOf requires the same V on both sides.
template <class R, class K, class V, class W> bool isSubmapOfBy(R r, const M<K, V>& a, const M<K, W>& b) { return im::isSubmapOfBy(r, a.un, b.un); }
template <class K, class V> bool isProperSubmapOf(const M<K, V>& a, const M<K, V>& b) { return im::isProperSubmapOf(a.un, b.un); }
template <class R, class K, class V, class W> bool isProperSubmapOfBy(R r, const M<K, V>& a, const M<K, W>& b) { return im::isProperSubmapOfBy(r, a.un, b.un); }
// The tree text is made from the integer map, so it shows integers where the caller might expect
// keys.
template <class K, class V> std::string showTree(const M<K, V>& m) { return im::showTree(m.un); }
template <class K, class V> std::string showTreeWith(bool hang, bool wide, const M<K, V>& m) { return im::showTreeWith(hang, wide, m.un); }

}  // namespace km
}  // namespace Data::IntMap::detail

namespace platform {
// Record form: "<Name> {<field> = fromList [...]}", in parentheses at 11 and above.
template <class K, class V>
struct Show<::Data::IntMap::detail::KeyedMap<K, V>> {
  // The field is the integer map, so keys print as integers and the caller's key type needs no
  // Show of its own.
  static void showsPrec(std::string& o, int p, const ::Data::IntMap::detail::KeyedMap<K, V>& m) {
    showRecord(o, p, K::name, field(K::field, m.un));
  }
};
template <class K, class V>
struct Read<::Data::IntMap::detail::KeyedMap<K, V>> {
  using T = ::Data::IntMap::detail::KeyedMap<K, V>;
  // Expects the same name and field texts that Show writes. The integers read are stored without
  // passing through Keys::in or Keys::out, so reading does not check that they stand for a key.
  static Parses<T> readsPrec(int d, ReadCursor at) {
    return parens<T>(d, at, [](int p, ReadCursor c) {
      return readRecord<T, IntMap<V>>(p, c, K::name, {K::field}, [](IntMap<V> m) { return T{std::move(m)}; });
    });
  }
};

// Class instances. The type-constructor tag of a keyed map; mapping and
// combining for both modules, folding only where a module asks for it.
template <class K>
struct KeyedMapF {
  // Fixes the Keys policy and leaves the value type open, which is what lets fmap go from one
  // value type to another.
  template <class A>
  using ap = ::Data::IntMap::detail::KeyedMap<K, A>;
};
// Goes the other way from `ap`: takes a concrete map type apart into its tag and its value type.
template <class K, class A>
struct TyConOf<::Data::IntMap::detail::KeyedMap<K, A>> {
  using type = KeyedMapF<K>;
  using arg = A;
};
template <class K>
struct Functor<KeyedMapF<K>> : FunctorDefaults<KeyedMapF<K>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const ::Data::IntMap::detail::KeyedMap<K, A>& m) {
    return ::Data::IntMap::detail::km::map(f, m);
  }
};
// Combining is exactly union_, so shared keys are settled as they are there. The function is named
// as a template argument, so its signature has to keep fitting UnionSemigroup.
template <class K, class V>
struct Semigroup<::Data::IntMap::detail::KeyedMap<K, V>>
    : detail::UnionSemigroup<::Data::IntMap::detail::KeyedMap<K, V>, &::Data::IntMap::detail::km::union_<K, V>> {};
template <class K, class V>
struct Monoid<::Data::IntMap::detail::KeyedMap<K, V>> : detail::EmptyMonoid<::Data::IntMap::detail::KeyedMap<K, V>> {};

namespace detail {
// Supplies the folds and the size for a module that derives its Foldable from ContainerFoldable,
// as EnumMap does. The function is taken by reference here, and the folds see values only, without
// keys.
struct KeyedMapOps {
  template <class Fn, class B, class K, class V>
  static B foldr(Fn& f, B z, const ::Data::IntMap::detail::KeyedMap<K, V>& m) {
    return intmap::foldr(f, std::move(z), m.un);
  }
  template <class Fn, class B, class K, class V>
  static B foldl(Fn& f, B z, const ::Data::IntMap::detail::KeyedMap<K, V>& m) {
    return intmap::foldl(f, std::move(z), m.un);
  }
  template <class K, class V>
  static std::size_t size(const ::Data::IntMap::detail::KeyedMap<K, V>& m) {
    return intmap::size(m.un);
  }
};
}  // namespace detail
}  // namespace platform
