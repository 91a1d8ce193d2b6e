// Data/Functor/Bind/Class/Containers.hpp — Apply and Bind for the platform's
// containers: ordered maps, integer maps, sequences, rose trees and
// non-empty lists.
//
// Maps have no unit, so they are instances here and not of the platform's
// Applicative: `ap` intersects the keys (a key in both maps gets the first
// map's function applied to the second map's value) and `bind` binds on the
// diagonal (each key k keeps the value its image holds at k, and is dropped
// when the image lacks k):
//
//   namespace C = Data::Functor::Bind::Class;
//   auto m = platform::ordmap::fromList<int, int>({{1, 10}, {2, 20}});
//   auto n = platform::ordmap::fromList<int, int>({{2, 3}, {3, 4}});
//   C::liftF2([](int a, int b) { return a + b; }, m, n);          // fromList [(2,23)]
//
// Sequences and non-empty lists combine every function with every element,
// all results of the first function first; trees use the platform's tree
// application and bind.
//
// Thread-safety: all operations are pure.
#pragma once

#include <Data/Functor/Bind/Class.hpp>

#include <platform/ContainerClasses.hpp>
#include <platform/Map.hpp>
#include <platform/Tree.hpp>

namespace Data::Functor::Bind::Class {

// ---- ordered and integer maps: intersection of keys, bind on the diagonal ----------------------------

namespace detail {
/// The map operations of an ordered map (platform::ordmap) and an integer map (platform::intmap).
template <class Tag>
struct MapOps;
template <class K>
struct MapOps<platform::MapF<K>> {
  template <class F, class V, class W>
  static auto intersectionWith(F&& f, const platform::Map<K, V>& a, const platform::Map<K, W>& b) {
    return platform::ordmap::intersectionWith(std::forward<F>(f), a, b);
  }
  template <class F, class V>
  static auto mapMaybeWithKey(F&& f, const platform::Map<K, V>& m) {
    return platform::ordmap::mapMaybeWithKey(std::forward<F>(f), m);
  }
  template <class V>
  static const V* find(const K& k, const platform::Map<K, V>& m) {
    return platform::ordmap::find(k, m);
  }
};
template <>
struct MapOps<platform::IntMapF> {
  template <class F, class V, class W>
  static auto intersectionWith(F&& f, const platform::IntMap<V>& a, const platform::IntMap<W>& b) {
    return platform::intmap::intersectionWith(std::forward<F>(f), a, b);
  }
  template <class F, class V>
  static auto mapMaybeWithKey(F&& f, const platform::IntMap<V>& m) {
    return platform::intmap::mapMaybeWithKey(std::forward<F>(f), m);
  }
  template <class V>
  static const V* find(std::int64_t k, const platform::IntMap<V>& m) {
    return platform::intmap::find(k, m);
  }
};

template <class Tag>
struct MapApply : ApplyDefaults<Tag> {
  template <class FF, class X>
  static auto ap(const FF& ff, const X& x) {
    return MapOps<Tag>::intersectionWith([](const auto& f, const auto& a) { return f(a); }, ff, x);
  }
  template <class X, class Y>
  static auto apRight(const X& a, const Y& b) {
    return MapOps<Tag>::intersectionWith([](const auto&, const auto& y) { return y; }, a, b);
  }
  template <class X, class Y>
  static auto apLeft(const X& a, const Y& b) {
    return MapOps<Tag>::intersectionWith([](const auto& x, const auto&) { return x; }, a, b);
  }
};
/// For every entry (k, a), in key order: k with the value of (k a) at k, when it has k.
template <class Tag>
struct MapBind : BindDefaults<Tag> {
  template <class X, class K>
  static auto bind(const X& m, K&& k) {
    return MapOps<Tag>::mapMaybeWithKey(
        [&k](const auto& key, const auto& a) {
          const auto& image = k(a);  // no copy when k gives a reference
          const auto* found = MapOps<Tag>::find(key, image);
          using B = std::decay_t<decltype(*found)>;
          return found ? std::optional<B>(*found) : std::optional<B>();
        },
        m);
  }
};
}  // namespace detail

template <class K>
struct Apply<platform::MapF<K>> : detail::MapApply<platform::MapF<K>> {};
template <class K>
struct Bind<platform::MapF<K>> : detail::MapBind<platform::MapF<K>> {};
template <>
struct Apply<platform::IntMapF> : detail::MapApply<platform::IntMapF> {};
template <>
struct Bind<platform::IntMapF> : detail::MapBind<platform::IntMapF> {};

// ---- sequences: every function on every element, function-major -------------------------------------

template <>
struct Bind<platform::SeqF> : BindDefaults<platform::SeqF> {
  /// The images of the elements concatenated in order.
  template <class A, class K>
  static auto bind(const platform::Seq<A>& m, K&& k) {
    using R = detail::Res<K, A>;
    R out;
    for (const A& x : m) out = platform::seq::append(out, k(x));
    return out;
  }
};
template <>
struct Apply<platform::SeqF> : ApplyDefaults<platform::SeqF> {
  template <class FF, class A>
  static auto ap(const platform::Seq<FF>& fs, const platform::Seq<A>& xs) {
    return Bind<platform::SeqF>::bind(fs, [&xs](const FF& g) { return platform::seq::map(g, xs); });
  }
};

// ---- non-empty lists and rose trees: the platform's application and bind ------------------------------

/// `<.>` is the platform's (function-major); `.>`, `<.` and liftF2 the class defaults.
template <>
struct Apply<platform::NonEmptyF> : ApplyDefaults<platform::NonEmptyF> {
  template <class FF, class X>
  static auto ap(const FF& ff, const X& x) {
    return platform::Applicative<platform::NonEmptyF>::apply(ff, x);
  }
};
template <>
struct Bind<platform::NonEmptyF> : detail::BindViaMonad<platform::NonEmptyF> {};
/// `<.>`, `.>`, `<.` the platform's; liftF2 the class default.
template <>
struct Apply<platform::TreeF> : detail::ApplyViaApply<platform::TreeF> {};
template <>
struct Bind<platform::TreeF> : detail::BindViaMonad<platform::TreeF> {};

}  // namespace Data::Functor::Bind::Class
