// Data/Semigroupoid.hpp — categories without identities: arrows K<A, B>
// from A to B with an associative composition `o`.
//
//   namespace S = Data::Semigroupoid;
//   std::function<int(int)> inc = [](int x) { return x + 1; }, dbl = [](int x) { return x * 2; };
//   S::o(inc, dbl)(5);                                            // 11: the first argument acts after the second
//   S::o(std::pair(Str("x"), 3), std::pair(1, Str("y")));         // (1, 3): the pair of ends
//   S::o(S::Semi<Str, int, int>{"ab"}, S::Semi<Str, int, int>{"cd"}).getSemi;   // "abcd"
//
// `Semigroupoid<K>` is a trait over a two-argument tag K (the platform
// class framework's `ap2`), with one member `o(f, g)`: f after g, so
// `o : K<B, C> x K<A, B> -> K<A, C>`. There is no superclass and no default;
// `IsSemigroupoid<K>` checks the instance, the free `o` finds K from its
// first argument.
//
// Instances here: functions (`FunctionA`), pairs (`PairF2`: the arrow from
// A to B is a pair of an A and a B), `Op` (`OpA`; f's function runs first,
// Op reversing the direction), `Const` (the second argument, f unused),
// `Tagged` (the first argument, g unused), `Coercion`, `:~:` (`TypeEqA`) and
// `:~~:` (`HTypeEqA`) through the platform's `trans`, `WrappedCategory`
// over any platform Category, and `Semi` over any semigroup (a one-object
// semigroupoid whose arrows are the semigroup's values, composed by `<>`,
// f's value on the left), both also Categories; Kleisli arrows over a Bind
// (`KleisliA`: g's result bound to f) and co-Kleisli arrows over an Extend
// (`CokleisliA`: f of g extended over the structure). `Categorical`, `Dual`, `Ob`, `Static`, Data/Groupoid.hpp and
// Data/Isomorphism.hpp give the rest of the family.
//
// Thread-safety: arrows are immutable values; composing and running them
// from several threads is safe when the functions inside are.
#pragma once

#include <Control/Comonad/Cokleisli.hpp>
#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Extend.hpp>

#include <platform/Arrow.hpp>
#include <platform/Contravariant.hpp>
#include <platform/Semigroup.hpp>
#include <platform/TypeEquality.hpp>
#include <platform/Wrappers.hpp>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace Data::Semigroupoid {

using platform::Ap2;
using platform::TyCon2;

template <class K, class = void>
struct Semigroupoid;

template <class K>
concept IsSemigroupoid = requires(const Ap2<K, platform::detail::ProbeB, platform::detail::ProbeC>& f,
                                  const Ap2<K, platform::detail::ProbeA, platform::detail::ProbeB>& g) {
  { Semigroupoid<K>::o(f, g) } -> std::same_as<Ap2<K, platform::detail::ProbeA, platform::detail::ProbeC>>;
};

/// f after g.
template <class F, class G>
  requires IsSemigroupoid<TyCon2<F>>
auto o(const F& f, const G& g) {
  return Semigroupoid<TyCon2<F>>::o(f, g);
}

// ---- the arrow types of this module ----------------------------------------------------------------

/// The arrows of a platform Category, seen as a semigroupoid.
template <class K, class A, class B>
struct WrappedCategory {
  Ap2<K, A, B> unwrapCategory;
};
template <class K>
struct WrappedCategoryA {
  template <class A, class B>
  using ap2 = WrappedCategory<K, A, B>;
};
/// The constructor, with K, A and B found from the arrow.
template <class X>
WrappedCategory<TyCon2<X>, platform::SourceOf<X>, platform::TargetOf<X>> WrapCategory(X x) {
  return {std::move(x)};
}

/// A value of the semigroup M as an arrow from A to B (A and B only label it).
template <class M, class A, class B>
struct Semi {
  M getSemi;
  friend bool operator==(const Semi&, const Semi&) = default;
};
template <class M>
struct SemiA {
  template <class A, class B>
  using ap2 = Semi<M, A, B>;
};

}  // namespace Data::Semigroupoid

namespace platform {
template <class K, class A, class B>
struct TyCon2Of<Data::Semigroupoid::WrappedCategory<K, A, B>> {
  using type = Data::Semigroupoid::WrappedCategoryA<K>;
  using first = A;
  using second = B;
};
template <class M, class A, class B>
struct TyCon2Of<Data::Semigroupoid::Semi<M, A, B>> {
  using type = Data::Semigroupoid::SemiA<M>;
  using first = A;
  using second = B;
};

template <class K>
struct Category<Data::Semigroupoid::WrappedCategoryA<K>, std::enable_if_t<IsCategory<K>>> {
  template <class A>
  static Data::Semigroupoid::WrappedCategory<K, A, A> id() {
    return {Category<K>::template id<A>()};
  }
  template <class A, class B, class C>
  static Data::Semigroupoid::WrappedCategory<K, A, C> compose(const Data::Semigroupoid::WrappedCategory<K, B, C>& f,
                                                              const Data::Semigroupoid::WrappedCategory<K, A, B>& g) {
    return {Category<K>::compose(f.unwrapCategory, g.unwrapCategory)};
  }
};
/// id is the unit, `.` the monoid's mappend (f's value on the left).
template <class M>
struct Category<Data::Semigroupoid::SemiA<M>, std::enable_if_t<IsMonoid<M>>> {
  template <class A>
  static Data::Semigroupoid::Semi<M, A, A> id() {
    return {Monoid<M>::mempty()};
  }
  template <class A, class B, class C>
  static Data::Semigroupoid::Semi<M, A, C> compose(const Data::Semigroupoid::Semi<M, B, C>& f,
                                                   const Data::Semigroupoid::Semi<M, A, B>& g) {
    return {Monoid<M>::mappend(f.getSemi, g.getSemi)};
  }
};
}  // namespace platform

namespace Data::Semigroupoid {

// ---- instances -------------------------------------------------------------------------------------

/// The platform's function composition: x to f (g x).
template <>
struct Semigroupoid<platform::FunctionA> {
  template <class A, class B, class C>
  static std::function<C(A)> o(const std::function<C(B)>& f, const std::function<B(A)>& g) {
    return platform::Category<platform::FunctionA>::compose(f, g);
  }
};
/// (g's first component, f's second).
template <>
struct Semigroupoid<platform::PairF2> {
  template <class A, class B, class C>
  static std::pair<A, C> o(const std::pair<B, C>& f, const std::pair<A, B>& g) {
    return {g.first, f.second};
  }
};
/// f's function runs first: an `Op<A, B>` is a function from B to A.
template <>
struct Semigroupoid<platform::OpA> {
  template <class A, class B, class C>
  static platform::Op<A, C> o(const platform::Op<B, C>& f, const platform::Op<A, B>& g) {
    return platform::op<A, C>([f, g](const C& c) { return g(f(c)); });
  }
};
/// g unchanged (its held value, now labelled as an arrow to C); f is not looked at.
template <>
struct Semigroupoid<platform::ConstF2> {
  template <class A, class B, class C>
  static platform::Const<A, C> o(const platform::Const<B, C>&, const platform::Const<A, B>& g) {
    return {g.getConst};
  }
};
/// f unchanged (its held value, now tagged with A); g is not looked at.
template <>
struct Semigroupoid<platform::TaggedF2> {
  template <class A, class B, class C>
  static platform::Tagged<A, C> o(const platform::Tagged<B, C>& f, const platform::Tagged<A, B>&) {
    return {f.unTagged};
  }
};
/// trans applied to g, then f.
template <>
struct Semigroupoid<platform::CoercionA> {
  template <class A, class B, class C>
  static platform::Coercion<A, C> o(const platform::Coercion<B, C>& f, const platform::Coercion<A, B>& g) {
    return platform::trans(g, f);
  }
};
template <>
struct Semigroupoid<platform::TypeEqA> {
  template <class A, class B, class C>
  static platform::TypeEq<A, C> o(platform::TypeEq<B, C> f, platform::TypeEq<A, B> g) {
    return platform::trans(g, f);
  }
};
template <>
struct Semigroupoid<platform::HTypeEqA> {
  template <class A, class B, class C>
  static platform::HTypeEq<A, C> o(platform::HTypeEq<B, C> f, platform::HTypeEq<A, B> g) {
    return platform::trans(g, f);
  }
};
/// g's result bound to f's function (the Bind's `>>-`).
template <class M>
struct Semigroupoid<platform::KleisliA<M>, std::enable_if_t<Functor::Bind::Class::IsBind<M>>> {
  template <class A, class B, class C>
  static platform::Kleisli<M, A, C> o(const platform::Kleisli<M, B, C>& f, const platform::Kleisli<M, A, B>& g) {
    return {[f, g](A a) { return Functor::Bind::Class::Bind<M>::bind(g.runKleisli(std::move(a)), f.runKleisli); }};
  }
};
/// f of the structure that `extended` with g gives.
template <class W>
struct Semigroupoid<Control::Comonad::CokleisliA<W>, std::enable_if_t<Functor::Extend::IsExtend<W>>> {
  template <class A, class B, class C>
  static Control::Comonad::Cokleisli<W, A, C> o(const Control::Comonad::Cokleisli<W, B, C>& f,
                                                const Control::Comonad::Cokleisli<W, A, B>& g) {
    return {[f, g](const platform::Ap<W, A>& x) { return f(Functor::Extend::Extend<W>::extended(g.runCokleisli, x)); }};
  }
};
/// The `.` of the wrapped Category.
template <class K>
struct Semigroupoid<WrappedCategoryA<K>, std::enable_if_t<platform::IsCategory<K>>> {
  template <class A, class B, class C>
  static WrappedCategory<K, A, C> o(const WrappedCategory<K, B, C>& f, const WrappedCategory<K, A, B>& g) {
    return {platform::Category<K>::compose(f.unwrapCategory, g.unwrapCategory)};
  }
};
/// f's value `<>` g's.
template <class M>
struct Semigroupoid<SemiA<M>, std::enable_if_t<platform::IsSemigroup<M>>> {
  template <class A, class B, class C>
  static Semi<M, A, C> o(const Semi<M, B, C>& f, const Semi<M, A, B>& g) {
    return {platform::Semigroup<M>::combine(f.getSemi, g.getSemi)};
  }
};

}  // namespace Data::Semigroupoid
