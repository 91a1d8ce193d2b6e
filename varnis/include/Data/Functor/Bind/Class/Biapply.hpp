// Data/Functor/Bind/Class/Biapply.hpp — `Biapply`, Apply for two-argument
// functors: `biap` (the served language's `<<.>>`) applies the functions
// held in both positions of its left operand to the values in the matching
// positions of its right operand; `biapRight` (`.>>`) and `biapLeft`
// (`<<.`) keep one operand's values.
//
//   namespace C = Data::Functor::Bind::Class;
//   C::biap(std::pair(f, g), std::pair(1, 2));                                   // (f 1, g 2)
//   C::biap(std::tuple(V{1}, f, g), std::tuple(V{2}, 3, 4));                     // ([1, 2], f 3, g 4)
//
// A trait `Biapply<P>` over the platform's two-argument tags, with the
// platform's `Bifunctor<P>` as superclass; concept `IsBiapply<P>`. An
// instance inherits `BiapplyDefaults<P>` and gives `biap`; the defaults map
// the left operand by `bimap` (to `const id` or `const` in both positions)
// and combine through the instance's own `biap`, never through a wrapped
// type's `biapRight` or `biapLeft`, nor a wrapped Apply's `apRight` or
// `apLeft`. Like Apply, the class has no unit: the tuples need only a
// semigroup of their leading components (combined left operand's first).
//
// Instances: pairs, `Arg`, tuples of 3 to 5, `Const`, `Tagged`, and
// pennick's `Biff`, `Clown`, `Flip`, `Joker`, `Product`, `Tannen` and
// `WrappedBifunctor` (with an Apply or Biapply of their parameters). The
// one-argument `Join` of a Biapply is an Apply: `ap`, `apRight`, `apLeft`
// are p's own `biap`, `biapRight`, `biapLeft`; liftF2 the class default. A phantom position (the second of `Const`, the first of
// `Tagged`) takes the type the left operand's phantom function would give,
// or keeps the right operand's.
//
// Thread-safety: all operations are pure.
#pragma once

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Bind/Class/Combinators.hpp>
#include <Data/Bifunctor/Biff.hpp>
#include <Data/Bifunctor/Clown.hpp>
#include <Data/Bifunctor/Flip.hpp>
#include <Data/Bifunctor/Join.hpp>
#include <Data/Bifunctor/Joker.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/Bifunctor/Tannen.hpp>
#include <Data/Bifunctor/Wrapped.hpp>
#include <platform/Bifunctor.hpp>

#include <tuple>

namespace Data::Functor::Bind::Class {

using platform::Ap2;

template <class P, class = void>
struct Biapply;

template <class P>
concept IsBiapply =
    platform::IsBifunctor<P> &&
    requires(const Ap2<P, detail::ProbeFn, detail::ProbeFn>& ff, const Ap2<P, detail::ProbeA, detail::ProbeA>& x,
             const Ap2<P, detail::ProbeB, detail::ProbeB>& y) {
      { Biapply<P>::biap(ff, x) } -> std::same_as<Ap2<P, detail::ProbeB, detail::ProbeB>>;
      { Biapply<P>::biapRight(x, y) } -> std::same_as<Ap2<P, detail::ProbeB, detail::ProbeB>>;
      { Biapply<P>::biapLeft(x, y) } -> std::same_as<Ap2<P, detail::ProbeA, detail::ProbeA>>;
    };

/// a .>> b = bimap (const id) (const id) a <<.>> b; a <<. b = bimap const const a <<.>> b.
template <class P>
struct BiapplyDefaults {
  template <class X, class Y>
  static auto biapRight(const X& a, const Y& b) {
    return Biapply<P>::biap(platform::Bifunctor<P>::bimap(detail::ToIdFn{}, detail::ToIdFn{}, a), b);
  }
  template <class X, class Y>
  static auto biapLeft(const X& a, const Y& b) {
    return Biapply<P>::biap(platform::Bifunctor<P>::bimap(detail::ToConstFn{}, detail::ToConstFn{}, a), b);
  }
};

/// `<<.>>`.
template <class FF, class X>
  requires IsBiapply<platform::TyCon2<X>>
auto biap(const FF& ff, const X& x) {
  return Biapply<platform::TyCon2<X>>::biap(ff, x);
}
/// `.>>`: both, the second's values.
template <class X, class Y>
  requires IsBiapply<platform::TyCon2<X>>
auto biapRight(const X& a, const Y& b) {
  return Biapply<platform::TyCon2<X>>::biapRight(a, b);
}
/// `<<.`: both, the first's values.
template <class X, class Y>
  requires IsBiapply<platform::TyCon2<X>>
auto biapLeft(const X& a, const Y& b) {
  return Biapply<platform::TyCon2<X>>::biapLeft(a, b);
}

namespace detail {
/// The type a phantom position takes: the phantom function's result on the
/// right operand's phantom, or the right operand's type unchanged.
template <class Fn, class A, class = void>
struct PhantomApT {
  using type = A;
};
template <class Fn, class A>
struct PhantomApT<Fn, A, std::enable_if_t<std::is_invocable_v<const Fn&, const A&>>> {
  using type = Res<Fn, A>;
};
template <class Fn, class A>
using PhantomAp = typename PhantomApT<Fn, A>::type;

/// The inner `<<.>>` of P as a function of its left operand.
template <class P, class PF>
struct BiapTo {
  PF pf;
  template <class PX>
  auto operator()(const PX& px) const {
    return Biapply<P>::biap(pf, px);
  }
};
template <class P>
struct ToBiapTo {
  template <class PF>
  BiapTo<P, PF> operator()(const PF& pf) const {
    return {pf};
  }
};
}  // namespace detail

// ---- the platform's types --------------------------------------------------------------------------

template <>
struct Biapply<platform::PairF2> : BiapplyDefaults<platform::PairF2> {
  template <class FA, class FB, class A, class B>
  static auto biap(const std::pair<FA, FB>& ff, const std::pair<A, B>& x) {
    return std::pair<detail::Res<FA, A>, detail::Res<FB, B>>(ff.first(x.first), ff.second(x.second));
  }
};
template <>
struct Biapply<platform::ArgF2> : BiapplyDefaults<platform::ArgF2> {
  template <class FA, class FB, class A, class B>
  static auto biap(const platform::Arg<FA, FB>& ff, const platform::Arg<A, B>& x) {
    return platform::Arg<detail::Res<FA, A>, detail::Res<FB, B>>{ff.value(x.value), ff.payload(x.payload)};
  }
};
/// Tuples of 3 to 5: the leading components combined by their semigroups,
/// the left operand's on the left; the last two applied.
template <class... L>
  requires(sizeof...(L) >= 1 && sizeof...(L) <= 3 && (platform::IsSemigroup<L> && ...))
struct Biapply<platform::TupleF2<L...>> : BiapplyDefaults<platform::TupleF2<L...>> {
  template <class FF, class X>
  static auto biap(const FF& ff, const X& x) {
    constexpr std::size_t n = sizeof...(L);
    auto lead = combined(ff, x, std::make_index_sequence<n>{});
    using C = detail::Res<std::tuple_element_t<n, FF>, std::tuple_element_t<n, X>>;
    using D = detail::Res<std::tuple_element_t<n + 1, FF>, std::tuple_element_t<n + 1, X>>;
    return std::tuple_cat(std::move(lead), std::tuple<C, D>(std::get<n>(ff)(std::get<n>(x)),
                                                            std::get<n + 1>(ff)(std::get<n + 1>(x))));
  }
  template <class X, class Y, std::size_t... I>
  static std::tuple<L...> combined(const X& a, const Y& b, std::index_sequence<I...>) {
    return {platform::Semigroup<L>::combine(std::get<I>(a), std::get<I>(b))...};
  }
};
/// The first position's function on its value; the second is phantom.
template <>
struct Biapply<platform::ConstF2> : BiapplyDefaults<platform::ConstF2> {
  template <class FA, class FB, class A, class B>
  static auto biap(const platform::Const<FA, FB>& ff, const platform::Const<A, B>& x) {
    return platform::Const<detail::Res<FA, A>, detail::PhantomAp<FB, B>>{ff.getConst(x.getConst)};
  }
};
/// The second position's function on its value; the first is phantom.
template <>
struct Biapply<platform::TaggedF2> : BiapplyDefaults<platform::TaggedF2> {
  template <class SF, class FB, class S, class B>
  static auto biap(const platform::Tagged<SF, FB>& ff, const platform::Tagged<S, B>& x) {
    return platform::Tagged<detail::PhantomAp<SF, S>, detail::Res<FB, B>>{ff.unTagged(x.unTagged)};
  }
};

// ---- pennick's two-argument wrappers -----------------------------------------------------------------

/// bimap (f's <.>) (g's <.>) over the left operand, then p's <<.>>.
template <class P, class F, class G>
  requires IsBiapply<P> && IsApply<F> && IsApply<G>
struct Biapply<::Data::Bifunctor::Biff::BiffF2<P, F, G>> : BiapplyDefaults<::Data::Bifunctor::Biff::BiffF2<P, F, G>> {
  template <class FA, class FB, class A, class B>
  static auto biap(const ::Data::Bifunctor::Biff::Biff<P, F, G, FA, FB>& ff,
                   const ::Data::Bifunctor::Biff::Biff<P, F, G, A, B>& x) {
    auto r = Biapply<P>::biap(platform::Bifunctor<P>::bimap(detail::ToInnerAp<F>{}, detail::ToInnerAp<G>{}, ff.runBiff),
                              x.runBiff);
    using T = platform::TyCon2Of<decltype(r)>;
    return ::Data::Bifunctor::Biff::Biff<P, F, G, ArgOf<typename T::first>, ArgOf<typename T::second>>{std::move(r)};
  }
};
/// Component by component, the left operand's value on the left.
template <class P, class Q>
  requires IsBiapply<P> && IsBiapply<Q>
struct Biapply<::Data::Bifunctor::Product::ProductF2<P, Q>>
    : BiapplyDefaults<::Data::Bifunctor::Product::ProductF2<P, Q>> {
  template <class FA, class FB, class A, class B>
  static auto biap(const ::Data::Bifunctor::Product::Product<P, Q, FA, FB>& ff,
                   const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    return ::Data::Bifunctor::Product::Product<P, Q, detail::Res<FA, A>, detail::Res<FB, B>>{
        Biapply<P>::biap(ff.first, x.first), Biapply<Q>::biap(ff.second, x.second)};
  }
};
/// fmap (p's <<.>>) over the left operand's f-structure, then f's <.>.
template <class F, class P>
  requires IsApply<F> && IsBiapply<P>
struct Biapply<::Data::Bifunctor::Tannen::TannenF2<F, P>> : BiapplyDefaults<::Data::Bifunctor::Tannen::TannenF2<F, P>> {
  template <class FA, class FB, class A, class B>
  static auto biap(const ::Data::Bifunctor::Tannen::Tannen<F, P, FA, FB>& ff,
                   const ::Data::Bifunctor::Tannen::Tannen<F, P, A, B>& x) {
    return ::Data::Bifunctor::Tannen::Tannen<F, P, detail::Res<FA, A>, detail::Res<FB, B>>{
        Apply<F>::ap(platform::Functor<F>::fmap(detail::ToBiapTo<P>{}, ff.runTannen), x.runTannen)};
  }
};

namespace detail {
template <class Fn, class A>
using ResOr = PhantomAp<Fn, A>;
}  // namespace detail

/// p's <<.>> on the flipped values.
template <class P>
  requires IsBiapply<P>
struct Biapply<::Data::Bifunctor::Flip::FlipF2<P>> : BiapplyDefaults<::Data::Bifunctor::Flip::FlipF2<P>> {
  template <class FA, class FB, class A, class B>
  static auto biap(const ::Data::Bifunctor::Flip::Flip<P, FA, FB>& ff, const ::Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    return ::Data::Bifunctor::Flip::Flip<P, detail::Res<FA, A>, detail::Res<FB, B>>{Biapply<P>::biap(ff.runFlip, x.runFlip)};
  }
};
template <class P>
  requires IsBiapply<P>
struct Biapply<::Data::Bifunctor::Wrapped::WrappedF2<P>> : BiapplyDefaults<::Data::Bifunctor::Wrapped::WrappedF2<P>> {
  template <class FA, class FB, class A, class B>
  static auto biap(const ::Data::Bifunctor::Wrapped::WrappedBifunctor<P, FA, FB>& ff,
                   const ::Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    return ::Data::Bifunctor::Wrapped::WrappedBifunctor<P, detail::Res<FA, A>, detail::Res<FB, B>>{
        Biapply<P>::biap(ff.unwrapBifunctor, x.unwrapBifunctor)};
  }
};
/// f's <.> on the wrapped values; the second position is phantom.
template <class F>
  requires IsApply<F>
struct Biapply<::Data::Bifunctor::Clown::ClownF2<F>> : BiapplyDefaults<::Data::Bifunctor::Clown::ClownF2<F>> {
  template <class FA, class FB, class A, class B>
  static auto biap(const ::Data::Bifunctor::Clown::Clown<F, FA, FB>& ff, const ::Data::Bifunctor::Clown::Clown<F, A, B>& x) {
    return ::Data::Bifunctor::Clown::Clown<F, detail::Res<FA, A>, detail::ResOr<FB, B>>{Apply<F>::ap(ff.runClown, x.runClown)};
  }
};
/// g's <.> on the wrapped values; the first position is phantom.
template <class G>
  requires IsApply<G>
struct Biapply<::Data::Bifunctor::Joker::JokerF2<G>> : BiapplyDefaults<::Data::Bifunctor::Joker::JokerF2<G>> {
  template <class FA, class FB, class A, class B>
  static auto biap(const ::Data::Bifunctor::Joker::Joker<G, FA, FB>& ff, const ::Data::Bifunctor::Joker::Joker<G, A, B>& x) {
    return ::Data::Bifunctor::Joker::Joker<G, detail::ResOr<FA, A>, detail::Res<FB, B>>{Apply<G>::ap(ff.runJoker, x.runJoker)};
  }
};

/// Join p: p's own <<.>>, .>> and <<. on the wrapped values.
template <class P>
  requires IsBiapply<P>
struct Apply<::Data::Bifunctor::Join::JoinF<P>> : ApplyDefaults<::Data::Bifunctor::Join::JoinF<P>> {
  template <class B>
  using J = ::Data::Bifunctor::Join::Join<P, B>;
  template <class FF, class A>
  static auto ap(const J<FF>& ff, const J<A>& x) {
    return J<detail::Res<FF, A>>{Biapply<P>::biap(ff.runJoin, x.runJoin)};
  }
  template <class A, class B>
  static J<B> apRight(const J<A>& a, const J<B>& b) {
    return {Biapply<P>::biapRight(a.runJoin, b.runJoin)};
  }
  template <class A, class B>
  static J<A> apLeft(const J<A>& a, const J<B>& b) {
    return {Biapply<P>::biapLeft(a.runJoin, b.runJoin)};
  }
};

}  // namespace Data::Functor::Bind::Class
