// Data/Functor/Bind/Class/Combinators.hpp — Apply (and Bind) for the
// functor combinators `Backwards`, `Compose`, `Lift`, the functor `Product`,
// `Reverse`, for `WrappedMonad` and `WrappedArrow`, and for morrek's
// comonad types `EnvT`, `StoreT`, `TracedT` and `Cokleisli`.
//
//   namespace C = Data::Functor::Bind::Class;
//   using B = platform::Backwards<platform::ListF, int>;
//   C::ap(platform::Backwards<platform::ListF, Fn>{{f, g}}, B{{1, 2}});   // f 1, g 1, f 2, g 2
//   C::ap(platform::Reverse<platform::ListF, Fn>{{f, g}}, ...{{1, 2}});   // f 1, f 2, g 1, g 2
//
// Each instance gives `ap` (and `Product`, `WrappedMonad` their `bind`);
// every other operation is the class default through the instance's own
// `ap` and the combinator's platform `fmap`, so `Backwards`' `apRight`,
// `apLeft` and `liftF2` run the right operand's effects first as well, and
// an underlying type's own `apRight`, `apLeft` or `liftF2` is never used.
//
// - Backwards: the inner `<.>` with its operands exchanged (the values'
//   effects first), each result still a left function on a right value.
// - Compose: the outer `<.>` over the inner `<.>`s.
// - Lift: `Pure` never touches an inner effect; two inner values are
//   combined only when both operands are `Other`.
// - Product: component by component; its `bind` applies k once per
//   component and element, nothing shared between the two components.
// - Reverse: the inner `<.>` in the same order (only traversals reverse).
// - WrappedMonad, WrappedArrow: the platform's applicative operations.
// - EnvT: the environments combined by `<>`, left on the left.
// - StoreT: both accessors read at the same position, positions by `<>`.
// - TracedT: both sides are given the same trace; the trace type needs no
//   semigroup.
// - Cokleisli: both functions given the same argument; `apRight` calls only
//   the right function, `apLeft` only the left.
//
// Thread-safety: all operations are pure; the functions of lazy results
// (accessors, traces, co-Kleisli arrows) hold copies of their operands.
#pragma once

#include <Data/Functor/Bind/Class.hpp>
#include <Control/Comonad/Cokleisli.hpp>
#include <Control/Comonad/Trans/Env.hpp>
#include <Control/Comonad/Trans/Store.hpp>
#include <Control/Comonad/Trans/Traced.hpp>
#include <platform/combinators/Backwards.hpp>
#include <platform/combinators/Compose.hpp>
#include <platform/combinators/Lift.hpp>
#include <platform/combinators/Product.hpp>
#include <platform/combinators/Reverse.hpp>
#include <platform/combinators/WrappedArrow.hpp>
#include <platform/combinators/WrappedMonad.hpp>

namespace Data::Functor::Bind::Class {

namespace detail {
/// The inner `<.>` as a function object, for mapping over an outer structure.
template <class G>
struct InnerAp {
  template <class GF, class GX>
  auto operator()(const GF& gf, const GX& gx) const {
    return Apply<G>::ap(gf, gx);
  }
};
template <class G, class GF>
struct InnerApTo {
  GF gf;
  template <class GX>
  auto operator()(const GX& gx) const {
    return Apply<G>::ap(gf, gx);
  }
};
template <class G>
struct ToInnerAp {
  template <class GF>
  InnerApTo<G, GF> operator()(const GF& gf) const {
    return {gf};
  }
};
/// A value x as the function applying its argument to x.
struct ToApplyTo {
  template <class X>
  ApplyTo<X> operator()(const X& x) const {
    return {x};
  }
};
}  // namespace detail

// ---- Backwards and Reverse ---------------------------------------------------------------------

/// fs <.> xs = Backwards (fmap (\x g -> g x) xs <.> fs), in F: the values' effects first.
template <class F>
  requires IsApply<F>
struct Apply<platform::BackwardsF<F>> : ApplyDefaults<platform::BackwardsF<F>> {
  template <class FF, class A>
  static auto ap(const platform::Backwards<F, FF>& fs, const platform::Backwards<F, A>& xs) {
    auto r = Apply<F>::ap(platform::Functor<F>::fmap(detail::ToApplyTo{}, xs.forwards), fs.forwards);
    return platform::Backwards<F, ArgOf<decltype(r)>>{std::move(r)};
  }
};
/// The inner `<.>` in the same order.
template <class F>
  requires IsApply<F>
struct Apply<platform::ReverseF<F>> : ApplyDefaults<platform::ReverseF<F>> {
  template <class FF, class A>
  static auto ap(const platform::Reverse<F, FF>& fs, const platform::Reverse<F, A>& xs) {
    auto r = Apply<F>::ap(fs.getReverse, xs.getReverse);
    return platform::Reverse<F, ArgOf<decltype(r)>>{std::move(r)};
  }
};

// ---- Compose -------------------------------------------------------------------------------------

/// fmap (<.>) fs <.> xs: the outer structure's `<.>` over the inner ones.
template <class F, class G>
  requires IsApply<F> && IsApply<G>
struct Apply<platform::ComposeF<F, G>> : ApplyDefaults<platform::ComposeF<F, G>> {
  template <class FF, class A>
  static auto ap(const platform::Compose<F, G, FF>& fs, const platform::Compose<F, G, A>& xs) {
    auto r = Apply<F>::ap(platform::Functor<F>::fmap(detail::ToInnerAp<G>{}, fs.getCompose), xs.getCompose);
    return platform::Compose<F, G, ArgOf<ArgOf<decltype(r)>>>{std::move(r)};
  }
};

// ---- Lift ----------------------------------------------------------------------------------------

template <class F>
  requires IsApply<F>
struct Apply<platform::LiftF<F>> : ApplyDefaults<platform::LiftF<F>> {
  template <class FF, class A>
  static auto ap(const platform::Lift<F, FF>& fs, const platform::Lift<F, A>& xs) {
    using B = detail::Res<FF, A>;
    using L = platform::Lift<F, B>;
    if (fs.isPure() && xs.isPure()) return L::Pure(fs.pureValue()(xs.pureValue()));
    if (fs.isPure()) return L::Other(platform::Functor<F>::fmap(fs.pureValue(), xs.other()));
    if (xs.isPure()) return L::Other(platform::Functor<F>::fmap(detail::ApplyTo<A>{xs.pureValue()}, fs.other()));
    return L::Other(Apply<F>::ap(fs.other(), xs.other()));
  }
};

// ---- the product of two functors -------------------------------------------------------------------

template <class F, class G>
  requires IsApply<F> && IsApply<G>
struct Apply<platform::functor::ProductF<F, G>> : ApplyDefaults<platform::functor::ProductF<F, G>> {
  template <class FF, class A>
  static auto ap(const platform::functor::Product<F, G, FF>& fs, const platform::functor::Product<F, G, A>& xs) {
    using B = detail::Res<FF, A>;
    return platform::functor::Product<F, G, B>{Apply<F>::ap(fs.first, xs.first), Apply<G>::ap(fs.second, xs.second)};
  }
};
/// Each component bound on its own: k runs once for the first component's
/// element and again for the second's; only the matching half of each
/// image is kept.
template <class F, class G>
  requires IsBind<F> && IsBind<G>
struct Bind<platform::functor::ProductF<F, G>> : BindDefaults<platform::functor::ProductF<F, G>> {
  template <class A, class K>
  static auto bind(const platform::functor::Product<F, G, A>& m, K&& k) {
    using R = detail::Res<K, A>;
    auto kk = std::make_shared<const std::decay_t<K>>(std::forward<K>(k));
    auto first = Bind<F>::bind(m.first, [kk](const A& a) { return R((*kk)(a)).first; });
    auto second = Bind<G>::bind(m.second, [kk](const A& a) { return R((*kk)(a)).second; });
    return R{std::move(first), std::move(second)};
  }
};

// ---- the monad and arrow wrappers ----------------------------------------------------------------

/// `<.>`, `.>`, `<.` the platform's applicative operations; liftF2 the class default.
template <class M>
  requires platform::IsMonad<M>
struct Apply<platform::WrappedMonadF<M>> : detail::ApplyViaApply<platform::WrappedMonadF<M>> {};
template <class M>
  requires platform::IsMonad<M>
struct Bind<platform::WrappedMonadF<M>> : detail::BindViaMonad<platform::WrappedMonadF<M>> {};
template <class Arr, class B>
  requires platform::IsArrow<Arr>
struct Apply<platform::WrappedArrowF<Arr, B>> : detail::ApplyViaApply<platform::WrappedArrowF<Arr, B>> {};

// ---- morrek's comonads -------------------------------------------------------------------------------

template <class E, class W>
  requires platform::IsSemigroup<E> && IsApply<W>
struct Apply<Control::Comonad::Trans::Env::EnvTF<E, W>> : ApplyDefaults<Control::Comonad::Trans::Env::EnvTF<E, W>> {
  template <class B>
  using T = Control::Comonad::Trans::Env::EnvT<E, W, B>;
  template <class FF, class A>
  static auto ap(const T<FF>& fs, const T<A>& xs) {
    return T<detail::Res<FF, A>>{platform::Semigroup<E>::combine(fs.environment, xs.environment),
                                 Apply<W>::ap(fs.underlying, xs.underlying)};
  }
};

template <class S, class W>
  requires IsApply<W> && platform::IsSemigroup<S>
struct Apply<Control::Comonad::Trans::Store::StoreTF<S, W>>
    : ApplyDefaults<Control::Comonad::Trans::Store::StoreTF<S, W>> {
  template <class B>
  using T = Control::Comonad::Trans::Store::StoreT<S, W, B>;
  template <class FF, class A>
  static auto ap(const T<FF>& fs, const T<A>& xs) {
    using B = detail::Res<FF, A>;
    auto pair = [](const std::function<FF(S)>& k) {
      return [k](const std::function<A(S)>& v) { return std::function<B(S)>([k, v](S r) { return k(r)(v(r)); }); };
    };
    return T<B>{Apply<W>::ap(platform::Functor<W>::fmap(pair, fs.functions), xs.functions),
                platform::Semigroup<S>::combine(fs.position, xs.position)};
  }
};

/// Both traced functions read the same trace.
template <class M, class W>
  requires IsApply<W>
struct Apply<Control::Comonad::Trans::Traced::TracedTF<M, W>>
    : ApplyDefaults<Control::Comonad::Trans::Traced::TracedTF<M, W>> {
  template <class B>
  using T = Control::Comonad::Trans::Traced::TracedT<M, W, B>;
  template <class FF, class A>
  static auto ap(const T<FF>& fs, const T<A>& xs) {
    using B = detail::Res<FF, A>;
    auto pair = [](const std::function<FF(M)>& h) {
      return [h](const std::function<A(M)>& k) {
        return std::function<B(M)>([h, k](const M& t) { return h(t)(k(t)); });
      };
    };
    return T<B>{Apply<W>::ap(platform::Functor<W>::fmap(pair, fs.runTracedT), xs.runTracedT)};
  }
};

/// Given w: (left w) (right w). apRight and apLeft call one function only.
template <class W, class X>
struct Apply<Control::Comonad::CokleisliF<W, X>> : ApplyDefaults<Control::Comonad::CokleisliF<W, X>> {
  template <class B>
  using T = Control::Comonad::Cokleisli<W, X, B>;
  template <class FF, class A>
  static auto ap(const T<FF>& fs, const T<A>& xs) {
    using B = detail::Res<FF, A>;
    return T<B>{[fs, xs](const Ap<W, X>& w) -> B { return fs.runCokleisli(w)(xs.runCokleisli(w)); }};
  }
  /// What the default gives where the discarded result is never computed:
  /// a strict fmap would call the left function, so these are written out.
  template <class A, class B>
  static T<B> apRight(const T<A>&, const T<B>& b) {
    return b;
  }
  template <class A, class B>
  static T<A> apLeft(const T<A>& a, const T<B>&) {
    return a;
  }
};

}  // namespace Data::Functor::Bind::Class
