// Data/Functor/Contravariant/Divise.hpp — consumers that split their input.
//
// A consumer F<A> takes in A's (the platform's Contravariant class). `Divise`
// is the half of the platform's Divisible that needs no `conquer`: given a
// split k from A to a pair (B, C), a consumer of B and a consumer of C make
// one consumer of A, each half of k's pair going to its consumer.
//
//   using namespace Data::Functor::Contravariant::Divise;
//   auto byName = platform::predicate([](const std::string& s) { return !s.empty(); });
//   auto adult  = platform::predicate([](int age) { return age >= 18; });
//   auto person = divise<Person>([](const Person& p) { return std::pair(p.name, p.age); }, byName, adult);
//   auto both   = divised(byName, adult);                 // a Predicate of (name, age) pairs
//
// The class is a trait `Divise<F>` over the platform class framework's tag,
// with the platform's `Contravariant<F>` as its superclass (`IsDivise<F>`
// checks both). An instance gives `divise<A>(k, x, y)`, the new input type
// first; there is no default. Instances: Op over a semigroup, Const and
// Constant over a semigroup, Comparison, Equivalence, Predicate, Proxy, the
// generic U1, V1, Rec1, `:*:` and `:.:`, the wrappers Alt, Backwards, Reverse
// and IdentityT, the functor Product, Compose (over an outer Apply), ReaderT, the lazy and strict StateT,
// WriterT and RWST, MaybeT, ExceptT, ErrorT, ListT and `WrappedDivisible`.
//
// Every split below applies k once per input (once per element of a list)
// and hands the one result to both halves: `lazyFanout` and `strictFanout`
// give each half of k's pair the same second component, a `Left` of an
// Either input reaches both inner consumers as the same value, an absent
// optional input reaches both as absent, and a list input reaches each as a
// list of its length and order. Where a combined consumer runs both of its
// halves, the first runs first.
//
// `WrappedDivisible<F, A>` lends the class to every instance of the
// platform's Divisible (and Decide and Conclude to every Decidable); its
// `replaceContra` goes through `contramap` of F, not F's own.
//
// Thread-safety: consumers are immutable values; running one from several
// threads is safe when the functions inside are.
#pragma once

#include <Data/Functor/Bind/Class.hpp>
#include <Varnis/Internal.hpp>

#include <platform/Contravariant.hpp>
#include <platform/GenericConsumers.hpp>
#include <platform/Wrappers.hpp>
#include <platform/combinators/Alt.hpp>
#include <platform/combinators/Backwards.hpp>
#include <platform/combinators/Compose.hpp>
#include <platform/combinators/Constant.hpp>
#include <platform/combinators/Product.hpp>
#include <platform/combinators/Reverse.hpp>
#include <platform/trans/ErrorT.hpp>
#include <platform/trans/ExceptT.hpp>
#include <platform/trans/IdentityT.hpp>
#include <platform/trans/ListT.hpp>
#include <platform/trans/MaybeT.hpp>
#include <platform/trans/RWST.hpp>
#include <platform/trans/ReaderT.hpp>
#include <platform/trans/StateT.hpp>
#include <platform/trans/WriterT.hpp>

#include <concepts>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Functor::Contravariant::Divise {

using platform::Ap;
using platform::ArgOf;
using platform::TyCon;

template <class F, class = void>
struct Divise;

template <class F>
concept IsDivise = platform::IsContravariant<F> &&
                   requires(const Ap<F, platform::detail::ProbeA>& x, const Ap<F, platform::detail::ProbeB>& y,
                            platform::detail::ProbeSplit k) {
                     { Divise<F>::template divise<platform::detail::ProbeB>(k, x, y) } -> std::same_as<Ap<F, platform::detail::ProbeB>>;
                   };

// ---- the splits -------------------------------------------------------------------------------

/// ((b, s), (c, s)) where (b, c) = k a: k is applied once and both halves carry s.
template <class Fn, class A, class S>
auto lazyFanout(const Fn& k, const std::pair<A, S>& p) {
  return platform::detail::splitFirst(k, p);
}
/// As lazyFanout: a strict program takes the pair and k's result apart in the same way.
template <class Fn, class A, class S>
auto strictFanout(const Fn& k, const std::pair<A, S>& p) {
  return platform::detail::splitFirst(k, p);
}

namespace detail {
/// The split a transformer hands its inner consumer: lazyFanout (strictFanout
/// for a strict variant, the same in a strict program) on pairs, the triple
/// split on triples.
template <class Fn>
auto fanoutOf(Fn k) {
  return [k = std::move(k)](const auto& t) { return platform::detail::splitFirst(k, t); };
}
/// The optional, Either and list splits of k, as functions of the inner consumer's input.
template <class B, class C, class Fn>
auto optionalSplit(Fn k) {
  return [k = std::move(k)](const auto& o) { return platform::detail::splitOptional<B, C>(k, o); };
}
template <class B, class C, class Fn>
auto errorSplit(Fn k) {
  return [k = std::move(k)](const auto& e) { return platform::detail::splitEither<B, C>(k, e); };
}
template <class B, class C, class Fn>
auto listSplit(Fn k) {
  return [k = std::move(k)](const auto& xs) { return platform::detail::splitList<B, C>(k, xs); };
}
}  // namespace detail

// ---- free functions ---------------------------------------------------------------------------

template <class A = platform::detail::DeduceInput, class Fn, class X, class Y>
  requires IsDivise<TyCon<X>>
auto divise(Fn&& k, const X& x, const Y& y) {
  return Divise<TyCon<X>>::template divise<platform::detail::InputOf<A, Fn>>(std::forward<Fn>(k), x, y);
}
/// The consumer of pairs: the first component to x, the second to y.
template <class X, class Y>
  requires IsDivise<TyCon<X>>
auto divised(const X& x, const Y& y) {
  using P = std::pair<ArgOf<X>, ArgOf<Y>>;
  return Divise<TyCon<X>>::template divise<P>([](const P& p) { return p; }, x, y);
}
/// divise through F's generic view (the view's Divise, then F's Generic1).
template <class F, class A = platform::detail::DeduceInput, class Fn, class X, class Y>
  requires IsDivise<typename platform::generic::Generic1<F>::Rep1F> && platform::generic::IsGeneric1<F>
auto gdivise(Fn&& k, const X& x, const Y& y) {
  using G = platform::generic::Generic1<F>;
  using In = platform::detail::InputOf<A, Fn>;
  return G::template to1<In>(
      Divise<typename G::Rep1F>::template divise<In>(std::forward<Fn>(k), G::from1(x), G::from1(y)));
}
/// divised through F's generic view (F's Generic1, then the view's Divise).
template <class F, class X, class Y>
  requires platform::generic::IsGeneric1<F> && IsDivise<typename platform::generic::Generic1<F>::Rep1F>
auto gdivised(const X& x, const Y& y) {
  using P = std::pair<ArgOf<X>, ArgOf<Y>>;
  return gdivise<F, P>([](const P& p) { return p; }, x, y);
}

// ---- WrappedDivisible --------------------------------------------------------------------------

/// A consumer of the platform's Divisible (or Decidable) class, seen through this library's classes.
template <class F, class A>
struct WrappedDivisible {
  Ap<F, A> unwrapDivisible;
};
template <class F>
struct WrappedDivisibleF {
  template <class A>
  using ap = WrappedDivisible<F, A>;
};
/// The constructor, with F and A found from the consumer.
template <class X>
WrappedDivisible<TyCon<X>, ArgOf<X>> WrapDivisible(X x) {
  return {std::move(x)};
}

}  // namespace Data::Functor::Contravariant::Divise

namespace platform {

template <class F, class A>
struct TyConOf<Data::Functor::Contravariant::Divise::WrappedDivisible<F, A>> {
  using type = Data::Functor::Contravariant::Divise::WrappedDivisibleF<F>;
  using arg = A;
};
/// F's contramap; `>$` through that contramap with a constant function, not F's own `>$`.
template <class F>
struct Contravariant<Data::Functor::Contravariant::Divise::WrappedDivisibleF<F>, std::enable_if_t<IsContravariant<F>>> {
  template <class A, class Fn, class B>
  static Data::Functor::Contravariant::Divise::WrappedDivisible<F, A> contramap(
      Fn&& f, const Data::Functor::Contravariant::Divise::WrappedDivisible<F, B>& x) {
    return {Contravariant<F>::template contramap<A>(std::forward<Fn>(f), x.unwrapDivisible)};
  }
  template <class A, class B, class X>
  static auto replaceContra(const B& b, const X& x) {
    return contramap<A>([b](const A&) { return b; }, x);
  }
};

}  // namespace platform

namespace Data::Functor::Contravariant::Divise {

namespace detail {
/// The consumers whose split is the platform's `divide`.
template <class F>
inline constexpr bool platformDivide =
    std::is_same_v<F, platform::ComparisonF> || std::is_same_v<F, platform::EquivalenceF> ||
    std::is_same_v<F, platform::PredicateF> || std::is_same_v<F, platform::ProxyF> ||
    std::is_same_v<F, platform::generic::U1F>;
template <class W>
inline constexpr bool wrapsConsumer = platform::detail::SharesFromPayload<W, platform::detail::kWrapContravariant>;
template <class W>
using Wrap = platform::detail::WrapperOf<W>;
/// G's divise with k, as a function of the two inner consumers.
template <class G, class A, class Fn>
auto diviseWith(Fn&& k) {
  return [k = std::decay_t<Fn>(k)](const auto& x, const auto& y) { return Divise<G>::template divise<A>(k, x, y); };
}
}  // namespace detail

// ---- instances ------------------------------------------------------------------------------------

/// k's pair, then x's result combined with y's (x's on the left; x runs first).
template <class R>
struct Divise<platform::OpF<R>, std::enable_if_t<platform::IsSemigroup<R>>> {
  template <class A, class Fn, class B, class C>
  static platform::Op<R, A> divise(Fn&& k, const platform::Op<R, B>& x, const platform::Op<R, C>& y) {
    return platform::op<R, A>([k = std::decay_t<Fn>(k), x, y](const A& a) {
      auto [b, c] = k(a);
      R first = x(b);
      return platform::Semigroup<R>::combine(first, y(c));
    });
  }
};
/// The held values combined, x's on the left; k is never applied.
template <class M>
struct Divise<platform::ConstF<M>, std::enable_if_t<platform::IsSemigroup<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::Const<M, A> divise(Fn&&, const platform::Const<M, B>& x, const platform::Const<M, C>& y) {
    return {platform::Semigroup<M>::combine(x.getConst, y.getConst)};
  }
};
template <class M>
struct Divise<platform::ConstantF<M>, std::enable_if_t<platform::IsSemigroup<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::Constant<M, A> divise(Fn&&, const platform::Constant<M, B>& x, const platform::Constant<M, C>& y) {
    return {platform::Semigroup<M>::combine(x.getConstant, y.getConstant)};
  }
};
/// Comparison, Equivalence, Predicate, Proxy, U1: the platform's divide.
template <class F>
struct Divise<F, std::enable_if_t<detail::platformDivide<F>>> {
  template <class A, class Fn, class X, class Y>
  static Ap<F, A> divise(Fn&& k, const X& x, const Y& y) {
    return platform::Divisible<F>::template divide<A>(std::forward<Fn>(k), x, y);
  }
};
/// No value reaches a consumer of V1, so this is never called.
template <>
struct Divise<platform::generic::V1F> {
  template <class A, class Fn>
  [[noreturn]] static platform::generic::V1 divise(Fn&&, const platform::generic::V1&, const platform::generic::V1&) {
    Varnis::Internal::absurdV1();
  }
};
/// Alt, Backwards, Reverse, IdentityT, Rec1: the payload's divise, wrapped again.
template <class W>
struct Divise<W, std::enable_if_t<detail::wrapsConsumer<W> && IsDivise<platform::detail::PayloadOf<W>>>> {
  template <class A, class Fn, class X, class Y>
  static Ap<W, A> divise(Fn&& k, const X& x, const Y& y) {
    using F = platform::detail::PayloadOf<W>;
    return detail::Wrap<W>::template wrap<A>(
        Divise<F>::template divise<A>(std::forward<Fn>(k), detail::Wrap<W>::unwrap(x), detail::Wrap<W>::unwrap(y)));
  }
};
/// Part by part: the first parts of x and y, then the second parts.
template <class F, class G>
struct Divise<platform::functor::ProductF<F, G>, std::enable_if_t<IsDivise<F> && IsDivise<G>>> {
  template <class A, class Fn, class B, class C>
  static platform::functor::Product<F, G, A> divise(Fn&& k, const platform::functor::Product<F, G, B>& x,
                                                     const platform::functor::Product<F, G, C>& y) {
    return {Divise<F>::template divise<A>(k, x.first, y.first), Divise<G>::template divise<A>(k, x.second, y.second)};
  }
};
template <class X, class Y>
struct Divise<platform::generic::ProdF<X, Y>, std::enable_if_t<IsDivise<X> && IsDivise<Y>>> {
  template <class A, class Fn, class L1, class R1, class L2, class R2>
  static Ap<platform::generic::ProdF<X, Y>, A> divise(Fn&& k, const platform::generic::Prod<L1, R1>& x,
                                                       const platform::generic::Prod<L2, R2>& y) {
    return {Divise<X>::template divise<A>(k, x.left, y.left), Divise<Y>::template divise<A>(k, x.right, y.right)};
  }
};
/// The outer layers combined by F's liftF2, each pair of inner consumers by G's divise.
template <class F, class G>
struct Divise<platform::ComposeF<F, G>, std::enable_if_t<Bind::Class::IsApply<F> && IsDivise<G>>> {
  template <class A, class Fn, class B, class C>
  static platform::Compose<F, G, A> divise(Fn&& k, const platform::Compose<F, G, B>& x, const platform::Compose<F, G, C>& y) {
    return {Bind::Class::Apply<F>::liftF2(detail::diviseWith<G, A>(std::forward<Fn>(k)), x.getCompose, y.getCompose)};
  }
};
template <class F, class G>
struct Divise<platform::generic::Comp1F<F, G>, std::enable_if_t<Bind::Class::IsApply<F> && IsDivise<G>>> {
  template <class A, class Fn, class B, class C>
  static platform::generic::Comp1<F, G, A> divise(Fn&& k, const platform::generic::Comp1<F, G, B>& x,
                                                   const platform::generic::Comp1<F, G, C>& y) {
    return {Bind::Class::Apply<F>::liftF2(detail::diviseWith<G, A>(std::forward<Fn>(k)), x.unComp1, y.unComp1)};
  }
};
/// Both consumers see the same environment.
template <class R, class M>
struct Divise<platform::ReaderTF<R, M>, std::enable_if_t<IsDivise<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::ReaderT<R, M, A> divise(Fn&& k, const platform::ReaderT<R, M, B>& x,
                                           const platform::ReaderT<R, M, C>& y) {
    return platform::ReaderT<R, M, A>([k = std::decay_t<Fn>(k), x, y](const R& r) {
      auto first = x.run(r);
      return Divise<M>::template divise<A>(k, first, y.run(r));
    });
  }
};
/// Both inner consumers are built from the same state, and receive pairs carrying the same outgoing state.
template <class S, class M, class V>
struct Divise<platform::StateTF<S, M, V>, std::enable_if_t<IsDivise<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::StateT<S, M, A, V> divise(Fn&& k, const platform::StateT<S, M, B, V>& x,
                                             const platform::StateT<S, M, C, V>& y) {
    return platform::StateT<S, M, A, V>([k = std::decay_t<Fn>(k), x, y](S s) {
      auto first = x.run(s);
      return Divise<M>::template divise<std::pair<A, S>>(detail::fanoutOf(k), first, y.run(s));
    });
  }
};
template <class W, class M, class V>
struct Divise<platform::WriterTF<W, M, V>, std::enable_if_t<IsDivise<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::WriterT<W, M, A, V> divise(Fn&& k, const platform::WriterT<W, M, B, V>& x,
                                              const platform::WriterT<W, M, C, V>& y) {
    return {Divise<M>::template divise<std::pair<A, W>>(detail::fanoutOf(std::decay_t<Fn>(k)), x.runWriterT,
                                                        y.runWriterT)};
  }
};
/// Both see the same environment and state; both triples carry the same state and output.
template <class R, class W, class S, class M, class V>
struct Divise<platform::RWSTF<R, W, S, M, V>, std::enable_if_t<IsDivise<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::RWST<R, W, S, M, A, V> divise(Fn&& k, const platform::RWST<R, W, S, M, B, V>& x,
                                                 const platform::RWST<R, W, S, M, C, V>& y) {
    return platform::RWST<R, W, S, M, A, V>([k = std::decay_t<Fn>(k), x, y](const R& r, S s) {
      auto first = x.run(r, s);
      return Divise<M>::template divise<std::tuple<A, S, W>>(detail::fanoutOf(k), first, y.run(r, s));
    });
  }
};
template <class M>
struct Divise<platform::MaybeTF<M>, std::enable_if_t<IsDivise<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::MaybeT<M, A> divise(Fn&& k, const platform::MaybeT<M, B>& x, const platform::MaybeT<M, C>& y) {
    return {Divise<M>::template divise<std::optional<A>>(detail::optionalSplit<B, C>(std::decay_t<Fn>(k)), x.runMaybeT,
                                                          y.runMaybeT)};
  }
};
/// ExceptT and ErrorT.
template <class Kind, class E, class M>
struct Divise<platform::detail::EitherTF<Kind, E, M>, std::enable_if_t<IsDivise<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::detail::EitherT<Kind, E, M, A> divise(Fn&& k, const platform::detail::EitherT<Kind, E, M, B>& x,
                                                         const platform::detail::EitherT<Kind, E, M, C>& y) {
    return {Divise<M>::template divise<platform::Either<E, A>>(detail::errorSplit<B, C>(std::decay_t<Fn>(k)), x.run,
                                                                y.run)};
  }
};
template <class M>
struct Divise<platform::ListTF<M>, std::enable_if_t<IsDivise<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::ListT<M, A> divise(Fn&& k, const platform::ListT<M, B>& x, const platform::ListT<M, C>& y) {
    return {Divise<M>::template divise<std::vector<A>>(detail::listSplit<B, C>(std::decay_t<Fn>(k)), x.runListT,
                                                        y.runListT)};
  }
};
/// The platform's divide of F.
template <class F>
struct Divise<WrappedDivisibleF<F>, std::enable_if_t<platform::IsDivisible<F>>> {
  template <class A, class Fn, class B, class C>
  static WrappedDivisible<F, A> divise(Fn&& k, const WrappedDivisible<F, B>& x, const WrappedDivisible<F, C>& y) {
    return {platform::Divisible<F>::template divide<A>(std::forward<Fn>(k), x.unwrapDivisible, y.unwrapDivisible)};
  }
};

}  // namespace Data::Functor::Contravariant::Divise
