// Data/Functor/Contravariant/Decide.hpp — consumers that choose.
//
// `Decide` is the half of the platform's Decidable that needs no consumer of
// the empty type: given a choice k from A to Either<B, C>, a consumer of B
// and a consumer of C make one consumer of A that hands each input to the
// consumer of the side k picks. Its superclass is the platform's
// Contravariant, not Divise: a type may choose without splitting.
//
//   using namespace Data::Functor::Contravariant::Decide;
//   auto small = platform::predicate([](int x) { return x < 10; });
//   auto named = platform::predicate([](const std::string& s) { return !s.empty(); });
//   auto either = decided(small, named);                  // a Predicate of Either<int, std::string>
//   auto parity = decide<int>([](int x) { return x % 2 ? Either<int, int>(Left(x)) : Either<int, int>(Right(x)); },
//                             small, platform::predicate([](int x) { return x > 0; }));
//
// A trait `Decide<F>` with `decide<A>(k, x, y)`, the new input type first;
// no default. Instances: Op (over any result), Comparison, Equivalence,
// Predicate, Proxy, the generic U1, V1, Rec1, `:*:` and `:.:`, Alt, Backwards,
// Reverse, IdentityT, the functor Product, Compose (over an outer Apply), ReaderT, the lazy and strict
// StateT, WriterT and RWST, MaybeT and ListT (through the inner type's
// Divise: both inner consumers receive an input for every input), and
// WrappedDivisible over the platform's Decidable. Const, Constant, ExceptT
// and ErrorT have no Decide.
//
// k is applied once per input (once per element of a list); the side it
// does not pick is never run.
// Thread-safety: consumers are immutable values; running one from several
// threads is safe when the functions inside are.
#pragma once

#include <Data/Functor/Contravariant/Divise.hpp>

namespace Data::Functor::Contravariant::Decide {

using platform::Ap;
using platform::ArgOf;
using platform::TyCon;
using Divise::WrappedDivisible;
using Divise::WrappedDivisibleF;

template <class F, class = void>
struct Decide;

template <class F>
concept IsDecide = platform::IsContravariant<F> &&
                   requires(const Ap<F, platform::detail::ProbeA>& x, const Ap<F, platform::detail::ProbeB>& y,
                            platform::detail::ProbePick k) {
                     { Decide<F>::template decide<platform::detail::ProbeB>(k, x, y) } -> std::same_as<Ap<F, platform::detail::ProbeB>>;
                   };

// ---- the choices ---------------------------------------------------------------------------------

namespace detail {
/// The lazy and the strict pair and triple choices of the transformers
/// (alike in a strict program): the input on the side k picks for its first
/// component, that side's value with the other components.
template <class L, class R, class Fn>
auto chooseFirst(Fn k) {
  return [k = std::move(k)](const auto& t) { return platform::detail::pickFirst<L, R>(k, t); };
}
/// (Nothing, Nothing) for Nothing; for Just a, k a's value on its side and Nothing on the other.
template <class B, class C, class Fn>
auto optionalPartition(Fn k) {
  return [k = std::move(k)](const auto& o) {
    using P = std::pair<std::optional<B>, std::optional<C>>;
    if (!o) return P();
    auto e = k(*o);
    return e.isLeft() ? P(e.left(), std::nullopt) : P(std::nullopt, e.right());
  };
}
/// The Left payloads of k over the list, and the Right ones, each in order.
template <class B, class C, class Fn>
auto listPartition(Fn k) {
  return [k = std::move(k)](const auto& xs) { return platform::detail::partitionList<B, C>(k, xs); };
}
}  // namespace detail

// ---- free functions ---------------------------------------------------------------------------------

template <class A = platform::detail::DeduceInput, class Fn, class X, class Y>
  requires IsDecide<TyCon<X>>
auto decide(Fn&& k, const X& x, const Y& y) {
  return Decide<TyCon<X>>::template decide<platform::detail::InputOf<A, Fn>>(std::forward<Fn>(k), x, y);
}
/// The consumer of Either: Left values to x, Right values to y.
template <class X, class Y>
  requires IsDecide<TyCon<X>>
auto decided(const X& x, const Y& y) {
  using E = platform::Either<ArgOf<X>, ArgOf<Y>>;
  return Decide<TyCon<X>>::template decide<E>([](const E& e) { return e; }, x, y);
}
/// decide through F's generic view (F's Generic1, then the view's Decide).
template <class F, class A = platform::detail::DeduceInput, class Fn, class X, class Y>
  requires platform::generic::IsGeneric1<F> && IsDecide<typename platform::generic::Generic1<F>::Rep1F>
auto gdecide(Fn&& k, const X& x, const Y& y) {
  using G = platform::generic::Generic1<F>;
  using In = platform::detail::InputOf<A, Fn>;
  return G::template to1<In>(
      Decide<typename G::Rep1F>::template decide<In>(std::forward<Fn>(k), G::from1(x), G::from1(y)));
}
template <class F, class X, class Y>
  requires platform::generic::IsGeneric1<F> && IsDecide<typename platform::generic::Generic1<F>::Rep1F>
auto gdecided(const X& x, const Y& y) {
  using E = platform::Either<ArgOf<X>, ArgOf<Y>>;
  return gdecide<F, E>([](const E& e) { return e; }, x, y);
}

namespace detail {
/// The consumers whose choice is the platform's `choose`.
template <class F>
inline constexpr bool platformChoose = std::is_same_v<F, platform::ComparisonF> ||
                                       std::is_same_v<F, platform::EquivalenceF> ||
                                       std::is_same_v<F, platform::PredicateF> || std::is_same_v<F, platform::generic::U1F>;
/// G's decide with k, as a function of the two inner consumers.
template <class G, class A, class Fn>
auto decideWith(Fn&& k) {
  return [k = std::decay_t<Fn>(k)](const auto& x, const auto& y) { return Decide<G>::template decide<A>(k, x, y); };
}
}  // namespace detail

// ---- instances ----------------------------------------------------------------------------------------

/// The function of the consumer on k's side; the other consumer is not run.
template <class R>
struct Decide<platform::OpF<R>> {
  template <class A, class Fn, class B, class C>
  static platform::Op<R, A> decide(Fn&& k, const platform::Op<R, B>& x, const platform::Op<R, C>& y) {
    return platform::op<R, A>([k = std::decay_t<Fn>(k), x, y](const A& a) {
      auto e = k(a);
      return e.isLeft() ? x(e.left()) : y(e.right());
    });
  }
};
/// Comparison, Equivalence, Predicate, U1: the platform's choose.
template <class F>
struct Decide<F, std::enable_if_t<detail::platformChoose<F>>> {
  template <class A, class Fn, class X, class Y>
  static Ap<F, A> decide(Fn&& k, const X& x, const Y& y) {
    return platform::Decidable<F>::template choose<A>(std::forward<Fn>(k), x, y);
  }
};
/// Proxy; k is never applied.
template <>
struct Decide<platform::ProxyF> {
  template <class A, class Fn, class B, class C>
  static platform::Proxy<A> decide(Fn&&, const platform::Proxy<B>&, const platform::Proxy<C>&) {
    return {};
  }
};
/// No value reaches a consumer of V1, so this is never called.
template <>
struct Decide<platform::generic::V1F> {
  template <class A, class Fn>
  [[noreturn]] static platform::generic::V1 decide(Fn&&, const platform::generic::V1&, const platform::generic::V1&) {
    Varnis::Internal::absurdV1();
  }
};
/// Alt, Backwards, Reverse, IdentityT, Rec1: the payload's decide, wrapped again.
template <class W>
struct Decide<W, std::enable_if_t<Divise::detail::wrapsConsumer<W> && IsDecide<platform::detail::PayloadOf<W>>>> {
  template <class A, class Fn, class X, class Y>
  static Ap<W, A> decide(Fn&& k, const X& x, const Y& y) {
    using F = platform::detail::PayloadOf<W>;
    using Wrap = Divise::detail::Wrap<W>;
    return Wrap::template wrap<A>(Decide<F>::template decide<A>(std::forward<Fn>(k), Wrap::unwrap(x), Wrap::unwrap(y)));
  }
};
template <class F, class G>
struct Decide<platform::functor::ProductF<F, G>, std::enable_if_t<IsDecide<F> && IsDecide<G>>> {
  template <class A, class Fn, class B, class C>
  static platform::functor::Product<F, G, A> decide(Fn&& k, const platform::functor::Product<F, G, B>& x,
                                                     const platform::functor::Product<F, G, C>& y) {
    return {Decide<F>::template decide<A>(k, x.first, y.first), Decide<G>::template decide<A>(k, x.second, y.second)};
  }
};
template <class X, class Y>
struct Decide<platform::generic::ProdF<X, Y>, std::enable_if_t<IsDecide<X> && IsDecide<Y>>> {
  template <class A, class Fn, class L1, class R1, class L2, class R2>
  static Ap<platform::generic::ProdF<X, Y>, A> decide(Fn&& k, const platform::generic::Prod<L1, R1>& x,
                                                       const platform::generic::Prod<L2, R2>& y) {
    return {Decide<X>::template decide<A>(k, x.left, y.left), Decide<Y>::template decide<A>(k, x.right, y.right)};
  }
};
/// The outer layers combined by F's liftF2, each pair of inner consumers by G's decide.
template <class F, class G>
struct Decide<platform::ComposeF<F, G>, std::enable_if_t<Bind::Class::IsApply<F> && IsDecide<G>>> {
  template <class A, class Fn, class B, class C>
  static platform::Compose<F, G, A> decide(Fn&& k, const platform::Compose<F, G, B>& x, const platform::Compose<F, G, C>& y) {
    return {Bind::Class::Apply<F>::liftF2(detail::decideWith<G, A>(std::forward<Fn>(k)), x.getCompose, y.getCompose)};
  }
};
template <class F, class G>
struct Decide<platform::generic::Comp1F<F, G>, std::enable_if_t<Bind::Class::IsApply<F> && IsDecide<G>>> {
  template <class A, class Fn, class B, class C>
  static platform::generic::Comp1<F, G, A> decide(Fn&& k, const platform::generic::Comp1<F, G, B>& x,
                                                   const platform::generic::Comp1<F, G, C>& y) {
    return {Bind::Class::Apply<F>::liftF2(detail::decideWith<G, A>(std::forward<Fn>(k)), x.unComp1, y.unComp1)};
  }
};
template <class R, class M>
struct Decide<platform::ReaderTF<R, M>, std::enable_if_t<IsDecide<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::ReaderT<R, M, A> decide(Fn&& k, const platform::ReaderT<R, M, B>& x,
                                           const platform::ReaderT<R, M, C>& y) {
    return platform::ReaderT<R, M, A>([k = std::decay_t<Fn>(k), x, y](const R& r) {
      auto first = x.run(r);
      return Decide<M>::template decide<A>(k, first, y.run(r));
    });
  }
};
template <class S, class M, class V>
struct Decide<platform::StateTF<S, M, V>, std::enable_if_t<IsDecide<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::StateT<S, M, A, V> decide(Fn&& k, const platform::StateT<S, M, B, V>& x,
                                             const platform::StateT<S, M, C, V>& y) {
    return platform::StateT<S, M, A, V>([k = std::decay_t<Fn>(k), x, y](S s) {
      auto first = x.run(s);
      return Decide<M>::template decide<std::pair<A, S>>(detail::chooseFirst<std::pair<B, S>, std::pair<C, S>>(k), first,
                                                         y.run(s));
    });
  }
};
template <class W, class M, class V>
struct Decide<platform::WriterTF<W, M, V>, std::enable_if_t<IsDecide<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::WriterT<W, M, A, V> decide(Fn&& k, const platform::WriterT<W, M, B, V>& x,
                                              const platform::WriterT<W, M, C, V>& y) {
    return {Decide<M>::template decide<std::pair<A, W>>(
        detail::chooseFirst<std::pair<B, W>, std::pair<C, W>>(std::decay_t<Fn>(k)), x.runWriterT, y.runWriterT)};
  }
};
template <class R, class W, class S, class M, class V>
struct Decide<platform::RWSTF<R, W, S, M, V>, std::enable_if_t<IsDecide<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::RWST<R, W, S, M, A, V> decide(Fn&& k, const platform::RWST<R, W, S, M, B, V>& x,
                                                 const platform::RWST<R, W, S, M, C, V>& y) {
    return platform::RWST<R, W, S, M, A, V>([k = std::decay_t<Fn>(k), x, y](const R& r, S s) {
      auto first = x.run(r, s);
      return Decide<M>::template decide<std::tuple<A, S, W>>(
          detail::chooseFirst<std::tuple<B, S, W>, std::tuple<C, S, W>>(k), first, y.run(r, s));
    });
  }
};
/// Through the inner Divise: both inner consumers receive an optional value for every input.
template <class M>
struct Decide<platform::MaybeTF<M>, std::enable_if_t<Divise::IsDivise<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::MaybeT<M, A> decide(Fn&& k, const platform::MaybeT<M, B>& x, const platform::MaybeT<M, C>& y) {
    return {Divise::Divise<M>::template divise<std::optional<A>>(detail::optionalPartition<B, C>(std::decay_t<Fn>(k)),
                                                                  x.runMaybeT, y.runMaybeT)};
  }
};
/// Through the inner Divise: the Left payloads to the first consumer, the Right ones to the second.
template <class M>
struct Decide<platform::ListTF<M>, std::enable_if_t<Divise::IsDivise<M>>> {
  template <class A, class Fn, class B, class C>
  static platform::ListT<M, A> decide(Fn&& k, const platform::ListT<M, B>& x, const platform::ListT<M, C>& y) {
    return {Divise::Divise<M>::template divise<std::vector<A>>(detail::listPartition<B, C>(std::decay_t<Fn>(k)),
                                                                x.runListT, y.runListT)};
  }
};
/// The platform's choose of F.
template <class F>
struct Decide<WrappedDivisibleF<F>, std::enable_if_t<platform::IsDecidable<F>>> {
  template <class A, class Fn, class B, class C>
  static WrappedDivisible<F, A> decide(Fn&& k, const WrappedDivisible<F, B>& x, const WrappedDivisible<F, C>& y) {
    return {platform::Decidable<F>::template choose<A>(std::forward<Fn>(k), x.unwrapDivisible, y.unwrapDivisible)};
  }
};

}  // namespace Data::Functor::Contravariant::Decide
