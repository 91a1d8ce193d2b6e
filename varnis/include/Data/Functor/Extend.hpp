// Data/Functor/Extend.hpp — extension without extraction: the class
// `Extend` (`duplicated`, `extended`), the half of a comonad that needs no
// `extract`, with its instances and the generic `gduplicated`, `gextended`.
//
// `duplicated(w)` is the structure of w's sub-structures (each position
// holds the part of w seen from there); `extended(f, w)` applies f, a
// function of a whole structure, at every position. `Extend<W>` is a trait
// over the platform class framework's tag W with the platform's
// `Functor<W>` as superclass (`IsExtend<W>` checks both). An instance gives
// one of the two methods and inherits the other from `ExtendDefaults<W>`
// (`duplicated = extended id`, `extended f = fmap f . duplicated`); the
// defaults deduce their result types from each other, so an instance that
// gives neither does not compile.
//
//   namespace E = Data::Functor::Extend;
//   E::duplicated(std::vector<int>{1, 2, 3});          // [[1,2,3],[2,3],[3]]
//   E::extended([](const std::vector<int>& s) { return s.size(); }, std::vector<int>{4, 5});  // [2, 1]
//   E::duplicated(std::optional<int>(3));              // Just (Just 3)
//
// Instances: lists and sequences (the non-empty suffixes, longest first;
// a sequence's length is its stored size), optional values, `Either`,
// pairs (the first component kept), functions from a semigroup (the outer
// argument on the left of <>), rose trees (every node refocused),
// `NonEmpty` (all suffixes), `Proxy`, `Identity`, `Tagged`, the one-field
// wrappers `Dual`, `Sum`, `Product`, `First`, `Last`, `Min`, `Max`; the
// generic blocks `Par1`, `K1` (unchanged), `U1`, `V1` (unreachable), `Rec1`
// and the choice (:+:); the monoid wrapper `Alt`, `IdentityT`, the functor
// `Sum` and morrek's comonad transformers `EnvT` (the environment at every
// position), `StoreT` (the stored position kept) and `TracedT` over a
// semigroup (the outer trace on the left of <>) over extendable functors.
// Every instance defines both methods (duplicated as extended of the
// identity where the two coincide).
//
// Strictness: a list or sequence is finite, so its suffixes are all built
// at once (the served language's infinite lists do not arise). The walks
// over trees use a work list (any depth).
//
// Thread-safety: all operations are pure; functions handed in are copied
// into the closures that keep them (functions from a semigroup).
#pragma once

#include <Control/Comonad/Instances.hpp>
#include <Control/Comonad/Trans/Env.hpp>
#include <Control/Comonad/Trans/Store.hpp>
#include <Control/Comonad/Trans/Traced.hpp>
#include <Varnis/Internal.hpp>

#include <platform/Arrow.hpp>
#include <platform/Bifunctor.hpp>
#include <platform/Classes.hpp>
#include <platform/ContainerClasses.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/Tree.hpp>
#include <platform/Wrappers.hpp>
#include <platform/combinators/Alt.hpp>
#include <platform/combinators/Sum.hpp>
#include <platform/trans/IdentityT.hpp>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Functor::Extend {

using platform::Ap;
using platform::ArgOf;
using platform::TyCon;

template <class W, class = void>
struct Extend;

namespace detail {
template <class W>
struct ProbeCo {
  platform::detail::ProbeB operator()(const Ap<W, platform::detail::ProbeA>&) const { return {}; }
};
template <class Fn, class X>
using Res = std::decay_t<std::invoke_result_t<Fn&, const X&>>;
}  // namespace detail

template <class W>
concept IsExtend = platform::IsFunctor<W> && requires(const Ap<W, platform::detail::ProbeA>& w, detail::ProbeCo<W> f) {
  { Extend<W>::duplicated(w) } -> std::same_as<Ap<W, Ap<W, platform::detail::ProbeA>>>;
  { Extend<W>::extended(f, w) } -> std::same_as<Ap<W, platform::detail::ProbeB>>;
};

/// duplicated = extended id; extended f = fmap f . duplicated.
template <class W>
struct ExtendDefaults {
  template <class X>
  static auto duplicated(const X& w) {
    return Extend<W>::extended([](const X& x) { return x; }, w);
  }
  template <class Fn, class X>
  static auto extended(Fn&& f, const X& w) {
    return platform::Functor<W>::fmap(std::forward<Fn>(f), Extend<W>::duplicated(w));
  }
};

template <class X>
  requires IsExtend<TyCon<X>>
auto duplicated(const X& w) {
  return Extend<TyCon<X>>::duplicated(w);
}
template <class Fn, class X>
  requires IsExtend<TyCon<X>>
auto extended(Fn&& f, const X& w) {
  return Extend<TyCon<X>>::extended(std::forward<Fn>(f), w);
}

/// to1 . fmap to1 . duplicated . from1, through the representation's Extend (then F's Generic1).
template <class X>
auto gduplicated(const X& w) {
  using F = TyCon<X>;
  using G = platform::generic::Generic1<F>;
  using Rep = typename G::Rep1F;
  static_assert(IsExtend<Rep>, "gduplicated: the representation has no Extend instance");
  using A = ArgOf<X>;
  auto dup = Extend<Rep>::duplicated(G::from1(w));
  return G::to1(platform::Functor<Rep>::fmap([](const auto& r) { return G::template to1<A>(r); }, dup));
}
/// to1 . extended (f . to1) . from1.
template <class Fn, class X>
auto gextended(Fn&& f, const X& w) {
  using F = TyCon<X>;
  using G = platform::generic::Generic1<F>;
  using Rep = typename G::Rep1F;
  static_assert(IsExtend<Rep>, "gextended: the representation has no Extend instance");
  using A = ArgOf<X>;
  return G::to1(Extend<Rep>::extended([f = std::decay_t<Fn>(f)](const auto& r) { return f(G::template to1<A>(r)); }, G::from1(w)));
}

// ---- lists and sequences: the non-empty suffixes, longest first ------------------------------------

template <>
struct Extend<platform::ListF> : ExtendDefaults<platform::ListF> {
  template <class Fn, class A>
  static auto extended(Fn&& f, const std::vector<A>& w) {
    std::vector<detail::Res<Fn, std::vector<A>>> out;
    out.reserve(w.size());
    for (auto i = w.begin(); i != w.end(); ++i) out.push_back(f(std::vector<A>(i, w.end())));
    return out;
  }
};
template <>
struct Extend<platform::SeqF> {
  /// tails cut to the stored length (the empty suffix left out).
  template <class A>
  static platform::Seq<platform::Seq<A>> duplicated(const platform::Seq<A>& w) {
    const std::size_t n = platform::seq::length(w);
    return platform::seq::take(static_cast<std::int64_t>(n), platform::seq::tails(w));
  }
  template <class Fn, class A>
  static auto extended(Fn&& f, const platform::Seq<A>& w) {
    return platform::seq::map(f, duplicated(w));
  }
};

// ---- optional values, Either, pairs: the whole value at the one position ----------------------------

template <>
struct Extend<platform::MaybeF> {
  template <class A>
  static std::optional<std::optional<A>> duplicated(const std::optional<A>& w) {
    if (!w) return std::nullopt;
    return std::optional<std::optional<A>>(std::in_place, w);
  }
  template <class Fn, class A>
  static auto extended(Fn&& f, const std::optional<A>& w) {
    using B = detail::Res<Fn, std::optional<A>>;
    return w ? std::optional<B>(f(w)) : std::optional<B>();
  }
};
template <class E>
struct Extend<platform::EitherF<E>> {
  template <class A>
  static platform::Either<E, platform::Either<E, A>> duplicated(const platform::Either<E, A>& w) {
    if (w.isLeft()) return platform::Left(w.left());
    return platform::Right(w);
  }
  template <class Fn, class A>
  static auto extended(Fn&& f, const platform::Either<E, A>& w) {
    using B = detail::Res<Fn, platform::Either<E, A>>;
    if (w.isLeft()) return platform::Either<E, B>(platform::Left(w.left()));
    return platform::Either<E, B>(platform::Right(f(w)));
  }
};
template <class E>
struct Extend<platform::PairF<E>> {
  template <class A>
  static std::pair<E, std::pair<E, A>> duplicated(const std::pair<E, A>& w) {
    return {w.first, w};
  }
  template <class Fn, class A>
  static auto extended(Fn&& f, const std::pair<E, A>& w) {
    return std::pair<E, detail::Res<Fn, std::pair<E, A>>>(w.first, f(w));
  }
};

// ---- functions from a semigroup: \m1 -> \m2 -> w (m1 <> m2) ----------------------------------------

template <class M>
  requires platform::IsSemigroup<M>
struct Extend<platform::FunctionF<M>> {
  template <class A>
  static auto duplicated(const std::function<A(M)>& w) {
    using G = std::function<A(M)>;
    return std::function<G(M)>([w](M m1) { return shifted(w, std::move(m1)); });
  }
  template <class Fn, class A>
  static auto extended(Fn&& f, const std::function<A(M)>& w) {
    using B = detail::Res<Fn, std::function<A(M)>>;
    return std::function<B(M)>([f = std::decay_t<Fn>(f), w](M m1) { return f(shifted(w, std::move(m1))); });
  }
  /// \m2 -> w (m1 <> m2): the outer argument on the left.
  template <class A>
  static std::function<A(M)> shifted(const std::function<A(M)>& w, M m1) {
    return [w, m1 = std::move(m1)](M m2) { return w(platform::Semigroup<M>::combine(m1, m2)); };
  }
};

// ---- rose trees and non-empty lists: the comonads' own duplicate and extend -------------------------

template <>
struct Extend<platform::TreeF> {
  /// A node labelled with the whole subtree at every node (a work list: any depth).
  template <class A>
  static platform::Tree<platform::Tree<A>> duplicated(const platform::Tree<A>& w) {
    return Control::Comonad::Comonad<platform::TreeF>::duplicate(w);
  }
  template <class Fn, class A>
  static auto extended(Fn&& f, const platform::Tree<A>& w) {
    return platform::Functor<platform::TreeF>::fmap(std::forward<Fn>(f), duplicated(w));
  }
};
template <>
struct Extend<platform::NonEmptyF> : ExtendDefaults<platform::NonEmptyF> {
  /// f on every suffix, the whole list first.
  template <class Fn, class A>
  static auto extended(Fn&& f, const platform::NonEmpty<A>& w) {
    return Control::Comonad::Comonad<platform::NonEmptyF>::extend(std::forward<Fn>(f), w);
  }
};

// ---- Proxy, the one-value wrappers and the generic blocks -------------------------------------------

template <>
struct Extend<platform::ProxyF> {
  template <class A>
  static platform::Proxy<platform::Proxy<A>> duplicated(platform::Proxy<A>) {
    return {};
  }
  template <class Fn, class A>
  static platform::Proxy<detail::Res<Fn, platform::Proxy<A>>> extended(Fn&&, platform::Proxy<A>) {
    return {};
  }
};

namespace detail {
/// A wrapper of one value: duplicated wraps w itself, extended wraps f w.
template <class W, template <class> class Wrap>
struct OneValue {
  template <class X>
  static Wrap<X> duplicated(const X& w) {
    return Wrap<X>{w};
  }
  template <class Fn, class X>
  static Wrap<Res<Fn, X>> extended(Fn&& f, const X& w) {
    return Wrap<Res<Fn, X>>{f(w)};
  }
};
template <class S>
struct TaggedWith {
  template <class B>
  using type = platform::Tagged<S, B>;
};
}  // namespace detail

template <>
struct Extend<platform::IdentityF> : detail::OneValue<platform::IdentityF, platform::Identity> {};
template <class S>
struct Extend<platform::TaggedF<S>> : detail::OneValue<platform::TaggedF<S>, detail::TaggedWith<S>::template type> {};
template <template <class> class W>
  requires(!std::is_same_v<W<int>, platform::Solo<int>> && !std::is_same_v<W<int>, platform::Down<int>>)
struct Extend<platform::NewtypeF<W>> : detail::OneValue<platform::NewtypeF<W>, W> {};
template <>
struct Extend<platform::generic::Par1F> : detail::OneValue<platform::generic::Par1F, platform::generic::Par1> {};

template <class C>
struct Extend<platform::generic::K1F<C>> {
  static C duplicated(const C& w) { return w; }
  template <class Fn>
  static C extended(Fn&&, const C& w) {
    return w;
  }
};
template <>
struct Extend<platform::generic::U1F> {
  static platform::generic::U1 duplicated(platform::generic::U1) { return {}; }
  template <class Fn>
  static platform::generic::U1 extended(Fn&&, platform::generic::U1) {
    return {};
  }
};
/// No value of V1 exists, so neither method returns.
template <>
struct Extend<platform::generic::V1F> {
  [[noreturn]] static platform::generic::V1 duplicated(const platform::generic::V1&) { Varnis::Internal::absurdV1(); }
  template <class Fn>
  [[noreturn]] static platform::generic::V1 extended(Fn&&, const platform::generic::V1&) {
    Varnis::Internal::absurdV1();
  }
};

// ---- wrappers of an extendable functor: Alt, Rec1, IdentityT ----------------------------------------

namespace detail {
template <class W>
struct PayloadExtend {
  using P = Varnis::Internal::Payload<W>;
  using G = typename P::inner;
  template <class A>
  static auto duplicated(const Ap<W, A>& w) {
    return Varnis::Internal::wrapPayload<W>(
        Extend<G>::extended([](const Ap<G, A>& x) { return P::template wrap<A>(x); }, P::unwrap(w)));
  }
  template <class Fn, class A>
  static auto extended(Fn&& f, const Ap<W, A>& w) {
    using B = Res<Fn, Ap<W, A>>;
    return P::template wrap<B>(
        Extend<G>::extended([f = std::decay_t<Fn>(f)](const Ap<G, A>& x) { return f(P::template wrap<A>(x)); }, P::unwrap(w)));
  }
};
}  // namespace detail

template <class G>
  requires IsExtend<G>
struct Extend<platform::AltF<G>> : detail::PayloadExtend<platform::AltF<G>> {};
template <class G>
  requires IsExtend<G>
struct Extend<platform::generic::Rec1F<G>> : detail::PayloadExtend<platform::generic::Rec1F<G>> {};
template <class G>
  requires IsExtend<G>
struct Extend<platform::IdentityTF<G>> : detail::PayloadExtend<platform::IdentityTF<G>> {};

// ---- sums: the branch kept ------------------------------------------------------------------------

template <class F, class G>
  requires IsExtend<F> && IsExtend<G>
struct Extend<platform::functor::SumF<F, G>> : ExtendDefaults<platform::functor::SumF<F, G>> {
  template <class Fn, class A>
  static auto extended(Fn&& f, const platform::functor::Sum<F, G, A>& w) {
    using S = platform::functor::Sum<F, G, A>;
    using R = platform::functor::Sum<F, G, detail::Res<Fn, S>>;
    if (w.isLeft()) return R::InL(Extend<F>::extended([f](const Ap<F, A>& l) { return f(S::InL(l)); }, w.left()));
    return R::InR(Extend<G>::extended([f](const Ap<G, A>& r) { return f(S::InR(r)); }, w.right()));
  }
};
template <class X, class Y>
  requires IsExtend<X> && IsExtend<Y>
struct Extend<platform::generic::SumF<X, Y>> : ExtendDefaults<platform::generic::SumF<X, Y>> {
  template <class Fn, class L, class R>
  static auto extended(Fn&& f, const platform::generic::Sum<L, R>& w) {
    using S = platform::generic::Sum<L, R>;
    auto onLeft = [f](const L& l) { return f(S::L1(l)); };
    auto onRight = [f](const R& r) { return f(S::R1(r)); };
    using L2 = decltype(Extend<X>::extended(onLeft, std::declval<const L&>()));
    using R2 = decltype(Extend<Y>::extended(onRight, std::declval<const R&>()));
    using Out = platform::generic::Sum<L2, R2>;
    if (w.isL1()) return Out::L1(Extend<X>::extended(onLeft, *w.l1()));
    return Out::R1(Extend<Y>::extended(onRight, *w.r1()));
  }
};

// ---- morrek's comonad transformers over an extendable functor ---------------------------------------

template <class E, class G>
  requires IsExtend<G>
struct Extend<Control::Comonad::Trans::Env::EnvTF<E, G>> {
  template <class B>
  using T = Control::Comonad::Trans::Env::EnvT<E, G, B>;
  /// Every position holds an EnvT with the same environment.
  template <class A>
  static T<T<A>> duplicated(const T<A>& w) {
    return {w.environment, Extend<G>::extended(rewrap<A>(w.environment), w.underlying)};
  }
  template <class Fn, class A>
  static auto extended(Fn&& f, const T<A>& w) {
    using B = detail::Res<Fn, T<A>>;
    return T<B>{w.environment, platform::Functor<G>::fmap(
                                   std::forward<Fn>(f), Extend<G>::extended(rewrap<A>(w.environment), w.underlying))};
  }
  template <class A>
  static auto rewrap(const E& e) {
    return [e](const Ap<G, A>& inner) { return T<A>{e, inner}; };
  }
};

template <class S, class G>
  requires IsExtend<G>
struct Extend<Control::Comonad::Trans::Store::StoreTF<S, G>> : ExtendDefaults<Control::Comonad::Trans::Store::StoreTF<S, G>> {
  template <class B>
  using T = Control::Comonad::Trans::Store::StoreT<S, G, B>;
  /// Each position holds f of the store of the sub-structure there at a new
  /// position s'; the stored position stays (duplicated: f the identity).
  template <class Fn, class A>
  static auto extended(Fn&& f, const T<A>& w) {
    using B = detail::Res<Fn, T<A>>;
    using Fs = Ap<G, std::function<A(S)>>;
    auto g = std::make_shared<const std::decay_t<Fn>>(std::forward<Fn>(f));
    auto at = [g](const Fs& sub) { return std::function<B(S)>([g, sub](S s2) { return (*g)(T<A>{sub, std::move(s2)}); }); };
    return T<B>{Extend<G>::extended(at, w.functions), w.position};
  }
};

template <class M, class G>
  requires IsExtend<G> && platform::IsSemigroup<M>
struct Extend<Control::Comonad::Trans::Traced::TracedTF<M, G>> : ExtendDefaults<Control::Comonad::Trans::Traced::TracedTF<M, G>> {
  template <class B>
  using T = Control::Comonad::Trans::Traced::TracedT<M, G, B>;
  /// At a sub-structure and an accumulated m1: f of the sub-structure whose
  /// functions p read p (m1 <> m2): the outer value on the left.
  template <class Fn, class A>
  static auto extended(Fn&& f, const T<A>& w) {
    using B = detail::Res<Fn, T<A>>;
    using Fs = Ap<G, std::function<A(M)>>;
    auto g = std::make_shared<const std::decay_t<Fn>>(std::forward<Fn>(f));
    auto at = [g](const Fs& sub) {
      return std::function<B(M)>([g, sub](const M& m1) {
        auto shifted = platform::Functor<G>::fmap(
            [m1](const std::function<A(M)>& p) {
              return std::function<A(M)>([m1, p](const M& m2) { return p(platform::Semigroup<M>::combine(m1, m2)); });
            },
            sub);
        return (*g)(T<A>{std::move(shifted)});
      });
    };
    return T<B>{Extend<G>::extended(at, w.runTracedT)};
  }
};

}  // namespace Data::Functor::Extend
