// Data/Groupoid.hpp — semigroupoids in which every arrow has an inverse.
//
//   namespace G = Data::Groupoid;
//   auto c = platform::coercion<platform::Identity<int>, int>();
//   platform::coerceWith(G::inv(c), 4);                          // Identity{4}
//   G::inv(platform::refl<int>());                               // TypeEq<int, int>
//
// `Groupoid<K>` is a trait over a two-argument tag K with one member
// `inv : K<A, B> -> K<B, A>`; its superclass is `Semigroupoid<K>`
// (`IsGroupoid<K>` checks both); no default. Instances here: `Coercion`,
// `:~:` and `:~~:` (the platform's `sym`); Data/Semigroupoid/Dual.hpp and
// Data/Isomorphism.hpp give those of `Dual` and `Iso`.
// Thread-safety: arrows are immutable values.
#pragma once

#include <Data/Semigroupoid.hpp>

namespace Data::Groupoid {

using platform::Ap2;

template <class K, class = void>
struct Groupoid;

template <class K>
concept IsGroupoid = Semigroupoid::IsSemigroupoid<K> &&
                     requires(const Ap2<K, platform::detail::ProbeA, platform::detail::ProbeB>& x) {
                       { Groupoid<K>::inv(x) } -> std::same_as<Ap2<K, platform::detail::ProbeB, platform::detail::ProbeA>>;
                     };

/// The inverse arrow.
template <class X>
  requires IsGroupoid<platform::TyCon2<X>>
auto inv(const X& x) {
  return Groupoid<platform::TyCon2<X>>::inv(x);
}

template <>
struct Groupoid<platform::CoercionA> {
  template <class A, class B>
  static platform::Coercion<B, A> inv(const platform::Coercion<A, B>& x) {
    return platform::sym(x);
  }
};
template <>
struct Groupoid<platform::TypeEqA> {
  template <class A, class B>
  static platform::TypeEq<B, A> inv(platform::TypeEq<A, B> x) {
    return platform::sym(x);
  }
};
template <>
struct Groupoid<platform::HTypeEqA> {
  template <class A, class B>
  static platform::HTypeEq<B, A> inv(platform::HTypeEq<A, B> x) {
    return platform::sym(x);
  }
};

}  // namespace Data::Groupoid
