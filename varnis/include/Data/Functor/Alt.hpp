// Data/Functor/Alt.hpp — associative choice without an identity: the class
// `Alt` (`alt`, the served language's `<!>`, with `some` and `many`), the
// derived `optional` and `galt`, and the instances for the platform's
// types, containers, transformers, functor combinators and generic blocks.
//
//   namespace A = Data::Functor::Alt;
//   A::alt(std::optional<int>(), std::optional<int>(1));         // Just 1
//   A::alt(std::vector<int>{1, 2}, std::vector<int>{3});          // [1,2,3]
//   A::many<platform::IOF>(readUntilItThrows);                    // the results before the first throw
//   A::optional<platform::MaybeF>(std::optional<int>());          // Just Nothing
//
// `Alt<F>` is a trait over the platform class framework's tag F with the
// platform's `Functor<F>` as superclass (`IsAlt<F>`). Its members:
//   alt(a, b)                 the choice;
//   altDeferred(la, lb)       the choice of two deferred operands
//                             (platform::Lazy); the default forces both,
//                             left first, an instance that can decide
//                             without one of them forces only the other;
//   some<P>(v), many<P>(v)    one or more, zero or more results, where P
//                             is the tag of an Applicative for F (usually F).
// The defaults of some and many are the platform's (platform/SomeMany.hpp)
// with Alt's own fmap and `altDeferred`: one knot of two deferred cells, the
// some-cell (`<*>` of P on the list-cons mapped over v and the many-cell)
// and the many-cell (`altDeferred` of the some-cell and P's `pure` of the
// empty list), each cell handed on unforced; `<*>` takes its deferred
// operand through platform::DeferredApply<P>, which forces it only where P's
// application needs it (after a successful function in a monad, through a
// wrapper to its payload). The knot ends where the instance stops asking: on
// a value that never fails (`some` of `Just 1`, of `Identity` or the
// semigroup `First`) a cell demands itself, and platform::Error "<<loop>>"
// is raised, never a hang or an overflow. Over a monad whose values run
// later (ReaderT, StateT, RWST, the continuation-passing writer and RWST,
// MaybeT over IO, ...) many runs as the monad's loop, in constant stack, with
// the knot's results. IO's some and many are a loop with one handler per
// run: v runs until it throws.
//
// Thread-safety: all operations are pure; IO actions run when run.
#pragma once

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Bind/Class/Trans.hpp>
#include <Data/Functor/Bind/Class/Wrapped.hpp>
#include <Varnis/Internal.hpp>

#include <Data/HashMap/Internal.hpp>
#include <platform/ContainerClasses.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/Lazy.hpp>
#include <platform/Map.hpp>
#include <platform/SomeMany.hpp>
#include <platform/combinators/Backwards.hpp>
#include <platform/combinators/Compose.hpp>
#include <platform/combinators/Lift.hpp>
#include <platform/combinators/Product.hpp>
#include <platform/combinators/Reverse.hpp>
#include <platform/combinators/WrappedArrow.hpp>
#include <platform/combinators/WrappedMonad.hpp>


#include <memory>
#include <optional>
#include <vector>

namespace Data::Functor::Alt {

using platform::Ap;
using platform::ArgOf;
using platform::Lazy;
using platform::TyCon;

template <class F, class = void>
struct Alt;

template <class F>
concept IsAlt = platform::IsFunctor<F> && requires(const Ap<F, platform::detail::ProbeA>& x,
                                                  const Lazy<Ap<F, platform::detail::ProbeA>>& lx) {
  { Alt<F>::alt(x, x) } -> std::same_as<Ap<F, platform::detail::ProbeA>>;
  { Alt<F>::altDeferred(lx, lx) } -> std::same_as<Ap<F, platform::detail::ProbeA>>;
};

namespace detail {
/// Alt's choice of two deferred operands, for the platform's knot of some and many.
template <class F>
struct AltChoice {
  template <class X>
  X operator()(const Lazy<X>& a, const Lazy<X>& b) const {
    return Alt<F>::altDeferred(a, b);
  }  template <class X>
  X values(const X& a, const X& b) const {
    return Alt<F>::alt(a, b);
  }
};
}  // namespace detail

/// altDeferred forces both, left first; some and many are the knot.
template <class F>
struct AltDefaults {
  template <class X>
  static X altDeferred(const Lazy<X>& a, const Lazy<X>& b) {
    const X& x = a.force();
    return Alt<F>::alt(x, b.force());
  }
  template <class P = F, class X>
  static auto some(const X& v) {
    return platform::detail::someMany<F, P>(v, true, detail::AltChoice<F>{});
  }
  template <class P = F, class X>
  static auto many(const X& v) {
    return platform::detail::someMany<F, P>(v, false, detail::AltChoice<F>{});
  }
};

// ---- the class operations ----------------------------------------------------------------------

/// `<!>`.
template <class X>
  requires IsAlt<TyCon<X>>
X alt(const X& a, const X& b) {
  return Alt<TyCon<X>>::alt(a, b);
}
/// One or more results; P is the tag of the Applicative the knot uses.
template <class P, class X>
  requires IsAlt<TyCon<X>>
auto some(const X& v) {
  return Alt<TyCon<X>>::template some<P>(v);
}
/// Zero or more results.
template <class P, class X>
  requires IsAlt<TyCon<X>>
auto many(const X& v) {
  return Alt<TyCon<X>>::template many<P>(v);
}
/// (Just <$> v) <!> pure Nothing, with Alt's fmap and P's pure; the right operand deferred.
template <class P, class X>
  requires IsAlt<TyCon<X>>
auto optional(const X& v) {
  using F = TyCon<X>;
  using A = ArgOf<X>;
  using R = Ap<F, std::optional<A>>;
  const Lazy<R> just(platform::Functor<F>::fmap([](const A& a) { return std::optional<A>(a); }, v));
  const Lazy<R> nothing = Lazy<R>::defer([] { return R(platform::Applicative<P>::pure(std::optional<A>())); });
  return Alt<F>::altDeferred(just, nothing);
}
/// to1 (from1 x <!> from1 y), through F's Generic1 and its representation's Alt.
template <class X>
X galt(const X& x, const X& y) {
  using G = platform::generic::Generic1<TyCon<X>>;
  using Rep = typename G::Rep1F;
  static_assert(IsAlt<Rep>, "galt: the representation has no Alt instance");
  return G::to1(Alt<Rep>::alt(G::from1(x), G::from1(y)));
}

/// x1 <!> (x2 <!> (... <!> xn)), with a loop from the last value. Lists and
/// non-empty lists, whose `<!>` is their `<>`, go to the semigroup's sconcat
/// (one pass) instead of copying the growing right side at every step.
template <class X>
  requires IsAlt<TyCon<X>>
X altConcat(const platform::NonEmpty<X>& xs) {
  using F = TyCon<X>;
  if constexpr (std::is_same_v<F, platform::ListF> || std::is_same_v<F, platform::NonEmptyF>) {
    return platform::Semigroup<X>::sconcat(xs);
  } else {
    if (xs.tail.empty()) return xs.head;
    X acc = xs.tail.back();
    for (std::size_t i = xs.tail.size() - 1; i-- > 0;) acc = Alt<F>::alt(xs.tail[i], acc);
    return Alt<F>::alt(xs.head, acc);
  }
}

// ---- base types ----------------------------------------------------------------------------------

/// The first unless it is Nothing.
template <>
struct Alt<platform::MaybeF> : AltDefaults<platform::MaybeF> {
  template <class A>
  static std::optional<A> alt(const std::optional<A>& a, const std::optional<A>& b) {
    return a ? a : b;
  }
  template <class A>
  static std::optional<A> altDeferred(const Lazy<std::optional<A>>& a, const Lazy<std::optional<A>>& b) {
    return a.force() ? a.force() : b.force();
  }
};
/// The first unless it is a Left (the first error dropped).
template <class E>
struct Alt<platform::EitherF<E>> : AltDefaults<platform::EitherF<E>> {
  template <class A>
  static platform::Either<E, A> alt(const platform::Either<E, A>& a, const platform::Either<E, A>& b) {
    return a.isLeft() ? b : a;
  }
  template <class A>
  static platform::Either<E, A> altDeferred(const Lazy<platform::Either<E, A>>& a, const Lazy<platform::Either<E, A>>& b) {
    return a.force().isLeft() ? b.force() : a.force();
  }
};
/// The first action, or, if it throws anything, the second (platform::io::orElse).
/// some and many run v until it throws, with one handler per run.
template <>
struct Alt<platform::IOF> : AltDefaults<platform::IOF> {
  template <class A>
  static platform::IO<A> alt(const platform::IO<A>& a, const platform::IO<A>& b) {
    return platform::io::orElse(a, b);
  }
  template <class P = platform::IOF, class A>
  static platform::IO<std::vector<A>> many(const platform::IO<A>& v) {
    return platform::io::action([v] { return runMany(v, {}); });
  }
  template <class P = platform::IOF, class A>
  static platform::IO<std::vector<A>> some(const platform::IO<A>& v) {
    return platform::io::action([v] { return runMany(v, std::vector<A>{v.run()}); });
  }
  template <class A>
  static std::vector<A> runMany(const platform::IO<A>& v, std::vector<A> out) {
    // One run of v: its value, or nothing once it throws (the platform's catch-all choice,
    // which lets a thread's cancellation through).
    const platform::IO<std::optional<A>> step = platform::io::orElse(
        platform::Functor<platform::IOF>::fmap([](const A& a) { return std::optional<A>(a); }, v),
        platform::Applicative<platform::IOF>::pure(std::optional<A>()));
    for (;;) {
      std::optional<A> x = step.run();
      if (!x) return out;
      out.push_back(std::move(*x));
    }
  }
};
/// The first; the second is never looked at.
template <>
struct Alt<platform::IdentityF> : AltDefaults<platform::IdentityF> {
  template <class A>
  static platform::Identity<A> alt(const platform::Identity<A>& a, const platform::Identity<A>&) {
    return a;
  }
  template <class A>
  static platform::Identity<A> altDeferred(const Lazy<platform::Identity<A>>& a, const Lazy<platform::Identity<A>>&) {
    return a.force();
  }
};
template <>
struct Alt<platform::ListF> : AltDefaults<platform::ListF> {
  template <class A>
  static std::vector<A> alt(const std::vector<A>& a, const std::vector<A>& b) {
    return platform::Semigroup<std::vector<A>>::combine(a, b);
  }
};
template <>
struct Alt<platform::NonEmptyF> : AltDefaults<platform::NonEmptyF> {
  template <class A>
  static platform::NonEmpty<A> alt(const platform::NonEmpty<A>& a, const platform::NonEmpty<A>& b) {
    return platform::Semigroup<platform::NonEmpty<A>>::combine(a, b);
  }
};
template <>
struct Alt<platform::ProxyF> : AltDefaults<platform::ProxyF> {
  template <class A>
  static platform::Proxy<A> alt(platform::Proxy<A>, platform::Proxy<A>) {
    return {};
  }
  template <class P = platform::ProxyF, class A>
  static platform::Proxy<std::vector<A>> some(platform::Proxy<A>) {
    return {};
  }
  template <class P = platform::ProxyF, class A>
  static platform::Proxy<std::vector<A>> many(platform::Proxy<A>) {
    return {};
  }
};

// ---- containers: concatenation and left-biased union ------------------------------------------------

template <>
struct Alt<platform::SeqF> : AltDefaults<platform::SeqF> {
  template <class A>
  static platform::Seq<A> alt(const platform::Seq<A>& a, const platform::Seq<A>& b) {
    return platform::seq::append(a, b);
  }
};
template <>
struct Alt<platform::IntMapF> : AltDefaults<platform::IntMapF> {
  template <class A>
  static platform::IntMap<A> alt(const platform::IntMap<A>& a, const platform::IntMap<A>& b) {
    return platform::intmap::union_(a, b);
  }
};
template <class K>
struct Alt<platform::MapF<K>> : AltDefaults<platform::MapF<K>> {
  template <class A>
  static platform::Map<K, A> alt(const platform::Map<K, A>& a, const platform::Map<K, A>& b) {
    return platform::ordmap::union_(a, b);
  }
};
template <class K>
struct Alt<::Data::HashMap::Internal::HashMapF<K>> : AltDefaults<::Data::HashMap::Internal::HashMapF<K>> {
  template <class A>
  static auto alt(const ::Data::HashMap::Internal::HashMap<K, A>& a, const ::Data::HashMap::Internal::HashMap<K, A>& b) {
    return ::Data::HashMap::Internal::union_(a, b);
  }
};

// ---- the monoid and semigroup First and Last ----------------------------------------------------------

/// The leftmost present value; the second is looked at only when the first is absent.
template <>
struct Alt<platform::FirstMF> : AltDefaults<platform::FirstMF> {
  template <class A>
  static platform::monoid::First<A> alt(const platform::monoid::First<A>& a, const platform::monoid::First<A>& b) {
    return a.getFirst ? a : b;
  }
  template <class A>
  static platform::monoid::First<A> altDeferred(const Lazy<platform::monoid::First<A>>& a,
                                                const Lazy<platform::monoid::First<A>>& b) {
    return a.force().getFirst ? a.force() : b.force();
  }
};
/// The rightmost present value; the first is looked at only when the second is absent.
template <>
struct Alt<platform::LastMF> : AltDefaults<platform::LastMF> {
  template <class A>
  static platform::monoid::Last<A> alt(const platform::monoid::Last<A>& a, const platform::monoid::Last<A>& b) {
    return b.getLast ? b : a;
  }
  template <class A>
  static platform::monoid::Last<A> altDeferred(const Lazy<platform::monoid::Last<A>>& a,
                                               const Lazy<platform::monoid::Last<A>>& b) {
    return b.force().getLast ? b.force() : a.force();
  }
};
template <>
struct Alt<platform::NewtypeF<platform::First>> : AltDefaults<platform::NewtypeF<platform::First>> {
  template <class A>
  static platform::First<A> alt(const platform::First<A>& a, const platform::First<A>&) {
    return a;
  }
  template <class A>
  static platform::First<A> altDeferred(const Lazy<platform::First<A>>& a, const Lazy<platform::First<A>>&) {
    return a.force();
  }
};
template <>
struct Alt<platform::NewtypeF<platform::Last>> : AltDefaults<platform::NewtypeF<platform::Last>> {
  template <class A>
  static platform::Last<A> alt(const platform::Last<A>&, const platform::Last<A>& b) {
    return b;
  }
  template <class A>
  static platform::Last<A> altDeferred(const Lazy<platform::Last<A>>&, const Lazy<platform::Last<A>>& b) {
    return b.force();
  }
};

// ---- the generic blocks -------------------------------------------------------------------------------

namespace generic = platform::generic;

template <>
struct Alt<generic::U1F> : AltDefaults<generic::U1F> {
  static generic::U1 alt(generic::U1, generic::U1) { return {}; }
  static generic::U1 altDeferred(const Lazy<generic::U1>&, const Lazy<generic::U1>&) { return {}; }
  template <class P = generic::U1F>
  static generic::U1 some(generic::U1) {
    return {};
  }
  template <class P = generic::U1F>
  static generic::U1 many(generic::U1) {
    return {};
  }
};
template <>
struct Alt<generic::V1F> : AltDefaults<generic::V1F> {
  [[noreturn]] static generic::V1 alt(const generic::V1&, const generic::V1&) { Varnis::Internal::absurdV1(); }
  [[noreturn]] static generic::V1 altDeferred(const Lazy<generic::V1>&, const Lazy<generic::V1>&) {
    Varnis::Internal::absurdV1();
  }
};
template <class C>
  requires platform::IsSemigroup<C>
struct Alt<generic::K1F<C>> : AltDefaults<generic::K1F<C>> {
  static C alt(const C& a, const C& b) { return platform::Semigroup<C>::combine(a, b); }
};
template <class X, class Y>
  requires IsAlt<X> && IsAlt<Y>
struct Alt<generic::ProdF<X, Y>> : AltDefaults<generic::ProdF<X, Y>> {
  template <class L, class R>
  static generic::Prod<L, R> alt(const generic::Prod<L, R>& a, const generic::Prod<L, R>& b) {
    return {Alt<X>::alt(a.left, b.left), Alt<Y>::alt(a.right, b.right)};
  }
};
/// The choice in the outer functor; the inner values are never combined.
template <class F, class G>
  requires IsAlt<F> && platform::IsFunctor<G>
struct Alt<generic::Comp1F<F, G>> : AltDefaults<generic::Comp1F<F, G>> {
  template <class A>
  static generic::Comp1<F, G, A> alt(const generic::Comp1<F, G, A>& a, const generic::Comp1<F, G, A>& b) {
    return {Alt<F>::alt(a.unComp1, b.unComp1)};
  }
};

// ---- wrappers of one functor value: the payload's own choice -----------------------------------------

namespace detail {
/// alt, altDeferred, some and many of the payload F, unwrapped and wrapped again.
template <class W>
struct PayloadAlt : AltDefaults<W> {
  using P = Varnis::Internal::Payload<W>;
  using F = typename P::inner;
  template <class A>
  static Ap<W, A> alt(const Ap<W, A>& a, const Ap<W, A>& b) {
    return P::template wrap<A>(Alt<F>::alt(P::unwrap(a), P::unwrap(b)));
  }
  template <class A>
  static Ap<W, A> altDeferred(const Lazy<Ap<W, A>>& a, const Lazy<Ap<W, A>>& b) {
    auto inner = [](const Lazy<Ap<W, A>>& w) { return Lazy<Ap<F, A>>::defer([w] { return Ap<F, A>(P::unwrap(w.force())); }); };
    return P::template wrap<A>(Alt<F>::altDeferred(inner(a), inner(b)));
  }
};
}  // namespace detail

/// some and many are F's own, with F as the Applicative (a wrapper adds no structure).
template <class F>
  requires IsAlt<F>
struct Alt<generic::Rec1F<F>> : detail::PayloadAlt<generic::Rec1F<F>> {
  template <class P = F, class A>
  static auto some(const generic::Rec1<F, A>& v) {
    return Varnis::Internal::wrapPayload<generic::Rec1F<F>>(Alt<F>::template some<F>(v.unRec1));
  }
  template <class P = F, class A>
  static auto many(const generic::Rec1<F, A>& v) {
    return Varnis::Internal::wrapPayload<generic::Rec1F<F>>(Alt<F>::template many<F>(v.unRec1));
  }
};
template <class F>
  requires IsAlt<F>
struct Alt<platform::IdentityTF<F>> : detail::PayloadAlt<platform::IdentityTF<F>> {};
template <class F>
  requires IsAlt<F>
struct Alt<platform::BackwardsF<F>> : detail::PayloadAlt<platform::BackwardsF<F>> {};
template <class F>
  requires IsAlt<F>
struct Alt<platform::ReverseF<F>> : detail::PayloadAlt<platform::ReverseF<F>> {};

template <class F>
  requires platform::IsAlternative<F>
struct Alt<::Data::Functor::Bind::Class::WrappedApplicativeF<F>>
    : AltDefaults<::Data::Functor::Bind::Class::WrappedApplicativeF<F>> {
  template <class A>
  static auto alt(const ::Data::Functor::Bind::Class::WrappedApplicative<F, A>& a,
                  const ::Data::Functor::Bind::Class::WrappedApplicative<F, A>& b) {
    return ::Data::Functor::Bind::Class::WrappedApplicative<F, A>{platform::Alternative<F>::alt(a.unwrapApplicative, b.unwrapApplicative)};
  }
};
}  // namespace Data::Functor::Alt

/// F's own deferred application, unwrapped and wrapped again (the wrapper's `<*>` is F's).
template <class F>
  requires platform::IsApplicative<F>
struct platform::DeferredApply<::Data::Functor::Bind::Class::WrappedApplicativeF<F>>
    : platform::DeferredApplyDefaults<::Data::Functor::Bind::Class::WrappedApplicativeF<F>> {
  template <class A>
  using W = ::Data::Functor::Bind::Class::WrappedApplicative<F, A>;
  template <class Fn, class X, class Y>
  static auto liftRight(const Fn& f, const X& x, const Lazy<Y>& ly) {
    auto r = DeferredApply<F>::liftRight(f, x.unwrapApplicative, detail::deferredPart(ly, [](const Y& y) { return y.unwrapApplicative; }));
    return W<ArgOf<decltype(r)>>{std::move(r)};
  }
  template <class Fn, class X, class Y>
  static auto liftLeft(const Fn& f, const Lazy<X>& lx, const Y& y) {
    auto r = DeferredApply<F>::liftLeft(f, detail::deferredPart(lx, [](const X& x) { return x.unwrapApplicative; }), y.unwrapApplicative);
    return W<ArgOf<decltype(r)>>{std::move(r)};
  }
};

namespace Data::Functor::Alt {

template <class M>
  requires platform::IsMonadPlus<M>
struct Alt<platform::WrappedMonadF<M>> : AltDefaults<platform::WrappedMonadF<M>> {
  template <class A>
  static platform::WrappedMonad<M, A> alt(const platform::WrappedMonad<M, A>& a, const platform::WrappedMonad<M, A>& b) {
    return {platform::MonadPlus<M>::mplus(a.unwrapMonad, b.unwrapMonad)};
  }
};

/// The arrow's `<+>`.
template <class Arr, class B>
  requires platform::IsArrowPlus<Arr>
struct Alt<platform::WrappedArrowF<Arr, B>> : AltDefaults<platform::WrappedArrowF<Arr, B>> {
  template <class C>
  static platform::WrappedArrow<Arr, B, C> alt(const platform::WrappedArrow<Arr, B, C>& a, const platform::WrappedArrow<Arr, B, C>& b) {
    return {platform::ArrowPlus<Arr>::plusA(a.unwrapArrow, b.unwrapArrow)};
  }
};

// ---- functor combinators ------------------------------------------------------------------------------

template <class F, class G>
  requires IsAlt<F> && platform::IsFunctor<G>
struct Alt<platform::ComposeF<F, G>> : AltDefaults<platform::ComposeF<F, G>> {
  template <class A>
  static platform::Compose<F, G, A> alt(const platform::Compose<F, G, A>& a, const platform::Compose<F, G, A>& b) {
    return {Alt<F>::alt(a.getCompose, b.getCompose)};
  }
};
/// A Pure wins: the first if it is Pure, else the second if it is Pure, else F's choice.
template <class F>
  requires IsAlt<F>
struct Alt<platform::LiftF<F>> : AltDefaults<platform::LiftF<F>> {
  template <class A>
  static platform::Lift<F, A> alt(const platform::Lift<F, A>& a, const platform::Lift<F, A>& b) {
    if (a.isPure()) return a;
    if (b.isPure()) return b;
    return platform::Lift<F, A>::Other(Alt<F>::alt(a.other(), b.other()));
  }
  template <class A>
  static platform::Lift<F, A> altDeferred(const Lazy<platform::Lift<F, A>>& a, const Lazy<platform::Lift<F, A>>& b) {
    return a.force().isPure() ? a.force() : alt(a.force(), b.force());
  }
};
template <class F, class G>
  requires IsAlt<F> && IsAlt<G>
struct Alt<platform::functor::ProductF<F, G>> : AltDefaults<platform::functor::ProductF<F, G>> {
  template <class A>
  static platform::functor::Product<F, G, A> alt(const platform::functor::Product<F, G, A>& a,
                                                 const platform::functor::Product<F, G, A>& b) {
    return {Alt<F>::alt(a.first, b.first), Alt<G>::alt(a.second, b.second)};
  }
};

// ---- transformers: both alternatives from the same environment, state and output ----------------------

namespace detail {
/// F's deferred choice of m and n run with the same arguments.
template <class F, class Run>
auto bothFrom(Run run) {
  using X = std::decay_t<decltype(run(true))>;
  return Alt<F>::altDeferred(Lazy<X>::defer([run] { return run(true); }), Lazy<X>::defer([run] { return run(false); }));
}
}  // namespace detail

/// Outputs are not combined: the pair F keeps is the result.
template <class W, class M, class V>
  requires IsAlt<M>
struct Alt<platform::WriterTF<W, M, V>> : AltDefaults<platform::WriterTF<W, M, V>> {
  template <class A>
  static platform::WriterT<W, M, A, V> alt(const platform::WriterT<W, M, A, V>& m, const platform::WriterT<W, M, A, V>& n) {
    return {Alt<M>::alt(m.runWriterT, n.runWriterT)};
  }
};
template <class E, class M>
  requires IsAlt<M>
struct Alt<platform::ReaderTF<E, M>> : AltDefaults<platform::ReaderTF<E, M>> {
  template <class A>
  static platform::ReaderT<E, M, A> alt(const platform::ReaderT<E, M, A>& m, const platform::ReaderT<E, M, A>& n) {
    return platform::ReaderT<E, M, A>(
        [m, n](const E& e) { return detail::bothFrom<M>([m, n, e](bool first) { return first ? m.run(e) : n.run(e); }); });
  }
};
template <class S, class M, class V>
  requires IsAlt<M>
struct Alt<platform::StateTF<S, M, V>> : AltDefaults<platform::StateTF<S, M, V>> {
  template <class A>
  static platform::StateT<S, M, A, V> alt(const platform::StateT<S, M, A, V>& m, const platform::StateT<S, M, A, V>& n) {
    return platform::StateT<S, M, A, V>(
        [m, n](S s) { return detail::bothFrom<M>([m, n, s](bool first) { return first ? m.run(s) : n.run(s); }); });
  }
};
template <class W, class M>
  requires IsAlt<M>
struct Alt<platform::CpsWriterTF<W, M>> : AltDefaults<platform::CpsWriterTF<W, M>> {
  template <class A>
  static platform::CpsWriterT<W, M, A> alt(const platform::CpsWriterT<W, M, A>& m, const platform::CpsWriterT<W, M, A>& n) {
    return platform::mkWriterT<W, M, A>(
        [m, n](W w) { return detail::bothFrom<M>([m, n, w](bool first) { return first ? m.run(w) : n.run(w); }); });
  }
};
template <class E, class W, class S, class M, class V>
  requires IsAlt<M>
struct Alt<platform::RWSTF<E, W, S, M, V>> : AltDefaults<platform::RWSTF<E, W, S, M, V>> {
  template <class A>
  static platform::RWST<E, W, S, M, A, V> alt(const platform::RWST<E, W, S, M, A, V>& m,
                                              const platform::RWST<E, W, S, M, A, V>& n) {
    return platform::RWST<E, W, S, M, A, V>([m, n](const E& e, S s) {
      return detail::bothFrom<M>([m, n, e, s](bool first) { return first ? m.run(e, s) : n.run(e, s); });
    });
  }
};
template <class E, class W, class S, class M>
  requires IsAlt<M>
struct Alt<platform::CpsRWSTF<E, W, S, M>> : AltDefaults<platform::CpsRWSTF<E, W, S, M>> {
  template <class A>
  static platform::CpsRWST<E, W, S, M, A> alt(const platform::CpsRWST<E, W, S, M, A>& m,
                                              const platform::CpsRWST<E, W, S, M, A>& n) {
    return platform::mkRWST<E, W, S, M, A>([m, n](const E& e, S s, W w) {
      return detail::bothFrom<M>([m, n, e, s, w](bool first) { return first ? m.run(e, s, w) : n.run(e, s, w); });
    });
  }
};

/// Runs m; n runs only on Nothing.
template <class M>
  requires platform::IsMonad<M>
struct Alt<platform::MaybeTF<M>> : AltDefaults<platform::MaybeTF<M>> {
  template <class A>
  static platform::MaybeT<M, A> alt(const platform::MaybeT<M, A>& m, const platform::MaybeT<M, A>& n) {
    return {platform::Monad<M>::bind(m.runMaybeT, [n](const std::optional<A>& x) {
      return x ? platform::Applicative<M>::pure(x) : n.runMaybeT;
    })};
  }
};
/// ErrorT: on a Left, n's outcome as it is (the first error dropped).
template <class E, class M>
  requires platform::IsMonad<M>
struct Alt<platform::ErrorTF<E, M>> : AltDefaults<platform::ErrorTF<E, M>> {
  template <class A>
  static platform::ErrorT<E, M, A> alt(const platform::ErrorT<E, M, A>& m, const platform::ErrorT<E, M, A>& n) {
    return {platform::Monad<M>::bind(m.run, [n](const platform::Either<E, A>& x) {
      return x.isRight() ? platform::Applicative<M>::pure(x) : n.run;
    })};
  }
};
/// ExceptT: on a Left e1, n; if n fails with e2 too, Left (e1 <> e2).
template <class E, class M>
  requires platform::IsMonad<M> && platform::IsSemigroup<E>
struct Alt<platform::ExceptTF<E, M>> : AltDefaults<platform::ExceptTF<E, M>> {
  template <class A>
  static platform::ExceptT<E, M, A> alt(const platform::ExceptT<E, M, A>& m, const platform::ExceptT<E, M, A>& n) {
    using R = platform::Either<E, A>;
    return {platform::Monad<M>::bind(m.run, [n](const R& x) {
      if (x.isRight()) return platform::Applicative<M>::pure(x);
      return platform::Monad<M>::bind(n.run, [e1 = x.left()](const R& y) {
        return platform::Applicative<M>::pure(y.isLeft() ? R(platform::Left(platform::Semigroup<E>::combine(e1, y.left()))) : y);
      });
    })};
  }
};
/// Concatenation: (++) mapped over m, then M's `<.>` with n; both always run.
template <class M>
  requires ::Data::Functor::Bind::Class::IsApply<M>
struct Alt<platform::ListTF<M>> : AltDefaults<platform::ListTF<M>> {
  template <class A>
  static platform::ListT<M, A> alt(const platform::ListT<M, A>& m, const platform::ListT<M, A>& n) {
    auto appendTo = platform::Functor<M>::fmap(
        [](const std::vector<A>& xs) { return ::Data::Functor::Bind::Class::detail::Partial<Append, std::vector<A>>{std::make_shared<const Append>(), xs}; },
        m.runListT);
    return {::Data::Functor::Bind::Class::Apply<M>::ap(appendTo, n.runListT)};
  }
  struct Append {
    template <class A>
    std::vector<A> operator()(const std::vector<A>& xs, const std::vector<A>& ys) const {
      return platform::Semigroup<std::vector<A>>::combine(xs, ys);
    }
  };
};

}  // namespace Data::Functor::Alt
