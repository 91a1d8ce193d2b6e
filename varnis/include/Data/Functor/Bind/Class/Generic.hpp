// Data/Functor/Bind/Class/Generic.hpp — Apply and Bind for the generic
// representation blocks (platform/GenericClasses.hpp) and the monoid
// wrapper of a functor, platform::Alt.
//
// With these, `gliftF2`, `gliftF3` and `gbind` (Data/Functor/Apply.hpp,
// Data/Functor/Bind.hpp) combine the values of any type with a one-parameter
// view (`Generic1`) through its representation:
//
//   U1F        every operation gives U1
//   V1F        no values: the operations are unreachable
//   Par1F      the wrapped function applied to the wrapped value
//   K1F<C>     the two constants combined by C's <>; no Bind
//   Rec1F<F>, platform::AltF<F>
//              F's own four operations, unwrapped and wrapped again; bind
//              unwraps what the continuation gives
//   ProdF<X, Y>  (:*:) each part by its own instance; .>, <. and liftF2
//              are the class defaults of each part; bind applies the
//              continuation separately for each part
//   Comp1F<F, G> (:.:) F's <.> over G's <.>; no Bind
//
// The choice block `SumF` (:+:) has no instance. The metadata block (M1) is
// not a value in this platform's representation (it is type-level only), so
// its instances are those of the block it wraps.
//
//   namespace C = Data::Functor::Bind::Class;
//   namespace G = platform::generic;
//   using L = G::Rec1<platform::ListF, int>;
//   G::Prod<L, L> p{{{1, 2}}, {{3}}};
//   C::bind(p, [](int x) { return G::Prod<L, L>{{{x}}, {{x, x}}}; });   // [1, 2] :*: [3, 3]
//
// Thread-safety: all operations are pure.
#pragma once

#include <Data/Functor/Bind/Class.hpp>
#include <Varnis/Internal.hpp>

#include <platform/GenericClasses.hpp>
#include <platform/combinators/Alt.hpp>

namespace Data::Functor::Bind::Class {

namespace generic = platform::generic;

// ---- U1, V1, Par1, K1 -----------------------------------------------------------------------------

template <>
struct Apply<generic::U1F> {
  template <class FF, class X>
  static generic::U1 ap(const FF&, const X&) {
    return {};
  }
  template <class X, class Y>
  static generic::U1 apRight(const X&, const Y&) {
    return {};
  }
  template <class X, class Y>
  static generic::U1 apLeft(const X&, const Y&) {
    return {};
  }
  template <class Fn, class X, class Y>
  static generic::U1 liftF2(Fn&&, const X&, const Y&) {
    return {};
  }
};
template <>
struct Bind<generic::U1F> {
  template <class X, class K>
  static generic::U1 bind(const X&, K&&) {
    return {};
  }
  template <class X>
  static generic::U1 join(const X&) {
    return {};
  }
};

/// No value of V1 exists, so none of these returns.
template <>
struct Apply<generic::V1F> {
  template <class FF, class X>
  [[noreturn]] static generic::V1 ap(const FF&, const X&) {
    Varnis::Internal::absurdV1();
  }
  template <class X, class Y>
  [[noreturn]] static generic::V1 apRight(const X&, const Y&) {
    Varnis::Internal::absurdV1();
  }
  template <class X, class Y>
  [[noreturn]] static generic::V1 apLeft(const X&, const Y&) {
    Varnis::Internal::absurdV1();
  }
  template <class Fn, class X, class Y>
  [[noreturn]] static generic::V1 liftF2(Fn&&, const X&, const Y&) {
    Varnis::Internal::absurdV1();
  }
};
template <>
struct Bind<generic::V1F> {
  template <class X, class K>
  [[noreturn]] static generic::V1 bind(const X&, K&&) {
    Varnis::Internal::absurdV1();
  }
  template <class X>
  [[noreturn]] static generic::V1 join(const X&) {
    Varnis::Internal::absurdV1();
  }
};

template <>
struct Apply<generic::Par1F> {
  template <class FF, class A>
  static auto ap(const generic::Par1<FF>& ff, const generic::Par1<A>& x) {
    return generic::Par1<detail::Res<FF, A>>{ff.unPar1(x.unPar1)};
  }
  template <class A, class B>
  static generic::Par1<B> apRight(const generic::Par1<A>&, const generic::Par1<B>& b) {
    return b;
  }
  template <class A, class B>
  static generic::Par1<A> apLeft(const generic::Par1<A>& a, const generic::Par1<B>&) {
    return a;
  }
  template <class Fn, class A, class B>
  static auto liftF2(Fn&& h, const generic::Par1<A>& a, const generic::Par1<B>& b) {
    return generic::Par1<detail::Res<Fn, A, B>>{h(a.unPar1, b.unPar1)};
  }
};
template <>
struct Bind<generic::Par1F> {
  template <class A, class K>
  static auto bind(const generic::Par1<A>& m, K&& k) {
    return k(m.unPar1);
  }
  template <class A>
  static generic::Par1<A> join(const generic::Par1<generic::Par1<A>>& m) {
    return m.unPar1;
  }
};

/// The two constants combined, left on the left; the function is never called.
template <class C>
  requires platform::IsSemigroup<C>
struct Apply<generic::K1F<C>> {
  static C ap(const C& a, const C& b) { return platform::Semigroup<C>::combine(a, b); }
  static C apRight(const C& a, const C& b) { return platform::Semigroup<C>::combine(a, b); }
  static C apLeft(const C& a, const C& b) { return platform::Semigroup<C>::combine(a, b); }
  template <class Fn>
  static C liftF2(Fn&&, const C& a, const C& b) {
    return platform::Semigroup<C>::combine(a, b);
  }
};

// ---- Rec1 and Alt: the payload's own operations ---------------------------------------------------

namespace detail {
template <class W>
struct PayloadApply {
  using P = Varnis::Internal::Payload<W>;
  using F = typename P::inner;
  template <class FF, class A>
  static auto ap(const Ap<W, FF>& ff, const Ap<W, A>& x) {
    return Varnis::Internal::wrapPayload<W>(Apply<F>::ap(P::unwrap(ff), P::unwrap(x)));
  }
  template <class A, class B>
  static Ap<W, B> apRight(const Ap<W, A>& a, const Ap<W, B>& b) {
    return P::template wrap<B>(Apply<F>::apRight(P::unwrap(a), P::unwrap(b)));
  }
  template <class A, class B>
  static Ap<W, A> apLeft(const Ap<W, A>& a, const Ap<W, B>& b) {
    return P::template wrap<A>(Apply<F>::apLeft(P::unwrap(a), P::unwrap(b)));
  }
  template <class Fn, class A, class B>
  static auto liftF2(Fn&& f, const Ap<W, A>& a, const Ap<W, B>& b) {
    return Varnis::Internal::wrapPayload<W>(Apply<F>::liftF2(std::forward<Fn>(f), P::unwrap(a), P::unwrap(b)));
  }
};
/// bind: F's bind with k's result unwrapped; join: the class default (F's join unused).
template <class W>
struct PayloadBind : BindDefaults<W> {
  using P = Varnis::Internal::Payload<W>;
  using F = typename P::inner;
  template <class A, class K>
  static auto bind(const Ap<W, A>& m, K&& k) {
    using B = ArgOf<Res<K, A>>;
    return P::template wrap<B>(
        Bind<F>::bind(P::unwrap(m), [k = std::decay_t<K>(k)](const A& a) { return Ap<F, B>(P::unwrap(k(a))); }));
  }
};
}  // namespace detail

template <class F>
  requires IsApply<F>
struct Apply<generic::Rec1F<F>> : detail::PayloadApply<generic::Rec1F<F>> {};
template <class F>
  requires IsBind<F>
struct Bind<generic::Rec1F<F>> : detail::PayloadBind<generic::Rec1F<F>> {};
template <class F>
  requires IsApply<F>
struct Apply<platform::AltF<F>> : detail::PayloadApply<platform::AltF<F>> {};
template <class F>
  requires IsBind<F>
struct Bind<platform::AltF<F>> : detail::PayloadBind<platform::AltF<F>> {};

// ---- :*: (each part by its own instance) and :.: (F's <.> over G's) ---------------------------------

template <class X, class Y>
  requires IsApply<X> && IsApply<Y>
struct Apply<generic::ProdF<X, Y>> {
  template <class L1, class R1, class L2, class R2>
  static auto ap(const generic::Prod<L1, R1>& a, const generic::Prod<L2, R2>& b) {
    return prod(Apply<X>::ap(a.left, b.left), Apply<Y>::ap(a.right, b.right));
  }
  template <class L1, class R1, class L2, class R2>
  static auto apRight(const generic::Prod<L1, R1>& a, const generic::Prod<L2, R2>& b) {
    return prod(ApplyDefaults<X>::apRight(a.left, b.left), ApplyDefaults<Y>::apRight(a.right, b.right));
  }
  template <class L1, class R1, class L2, class R2>
  static auto apLeft(const generic::Prod<L1, R1>& a, const generic::Prod<L2, R2>& b) {
    return prod(ApplyDefaults<X>::apLeft(a.left, b.left), ApplyDefaults<Y>::apLeft(a.right, b.right));
  }
  template <class Fn, class L1, class R1, class L2, class R2>
  static auto liftF2(Fn&& h, const generic::Prod<L1, R1>& a, const generic::Prod<L2, R2>& b) {
    return prod(ApplyDefaults<X>::liftF2(h, a.left, b.left), ApplyDefaults<Y>::liftF2(h, a.right, b.right));
  }
  template <class L, class R>
  static generic::Prod<L, R> prod(L l, R r) {
    return {std::move(l), std::move(r)};
  }
};
/// Each part bound on its own: k runs once per element for each part.
template <class X, class Y>
  requires IsBind<X> && IsBind<Y>
struct Bind<generic::ProdF<X, Y>> : BindDefaults<generic::ProdF<X, Y>> {
  template <class L, class R, class K>
  static auto bind(const generic::Prod<L, R>& m, K&& k) {
    auto l = Bind<X>::bind(m.left, [k](const auto& a) { return k(a).left; });
    auto r = Bind<Y>::bind(m.right, [k](const auto& a) { return k(a).right; });
    return generic::Prod<decltype(l), decltype(r)>{std::move(l), std::move(r)};
  }
};

template <class F, class G>
  requires IsApply<F> && IsApply<G>
struct Apply<generic::Comp1F<F, G>> : ApplyDefaults<generic::Comp1F<F, G>> {
  template <class FF, class A>
  static auto ap(const generic::Comp1<F, G, FF>& ff, const generic::Comp1<F, G, A>& x) {
    auto inner = platform::Functor<F>::fmap([](const Ap<G, FF>& gf) { return InnerAp<FF>{gf}; }, ff.unComp1);
    return generic::Comp1<F, G, detail::Res<FF, A>>{Apply<F>::ap(inner, x.unComp1)};
  }
  /// G's `<.>` with the G-value of functions gf on the left.
  template <class FF>
  struct InnerAp {
    Ap<G, FF> gf;
    template <class GX>
    auto operator()(const GX& gx) const {
      return Apply<G>::ap(gf, gx);
    }
  };
};

}  // namespace Data::Functor::Bind::Class
