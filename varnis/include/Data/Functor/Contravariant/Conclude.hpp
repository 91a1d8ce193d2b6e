// Data/Functor/Contravariant/Conclude.hpp — the consumer of an impossible input.
//
// `Conclude` adds to Decide the consumer built from a function v into
// platform::Void: a consumer of A that can never receive a value (no Void
// exists, so v can never return). With `decide` it plays the part of the
// platform's Decidable for consumers without Divise.
//
//   using namespace Data::Functor::Contravariant::Conclude;
//   auto none = concluded<platform::PredicateF>();        // Predicate<Void>
//   auto never = conclude<platform::OpF<int>>([](const Empty& e) -> platform::Void { return absurdEmpty(e); });
//
// A trait `Conclude<F>` with `conclude<A>(v)`; superclass `Decide<F>`
// (`IsConclude<F>` checks the chain); no default. Instances: Op, Comparison,
// Equivalence, Predicate, Proxy, the generic U1, Rec1, `:*:` and `:.:`, Alt,
// Backwards, Reverse, IdentityT, the functor Product, Compose (over an outer
// Apply and Applicative: pure of the inner conclusion), ReaderT, MaybeT and
// ListT (the inner Divisible's conquer; v is not used), the lazy and strict
// StateT, WriterT and RWST, and WrappedDivisible over the platform's
// Decidable. V1, Const, Constant, ExceptT and ErrorT have none.
// Thread-safety: consumers are immutable values.
#pragma once

#include <Data/Functor/Contravariant/Decide.hpp>

namespace Data::Functor::Contravariant::Conclude {

using platform::Ap;
using platform::TyCon;
using Divise::WrappedDivisible;
using Divise::WrappedDivisibleF;

template <class F, class = void>
struct Conclude;

template <class F>
concept IsConclude = Decide::IsDecide<F> && requires(platform::detail::ProbeLose v) {
  { Conclude<F>::template conclude<platform::detail::ProbeA>(v) } -> std::same_as<Ap<F, platform::detail::ProbeA>>;
};

/// The first component of a pair; the second is never looked at.
template <class A, class B>
const A& lazyFst(const std::pair<A, B>& p) {
  return p.first;
}

template <class F, class A = platform::detail::DeduceInput, class Fn>
  requires IsConclude<F>
auto conclude(Fn&& v) {
  return Conclude<F>::template conclude<platform::detail::InputOf<A, Fn>>(std::forward<Fn>(v));
}
/// The consumer of Void.
template <class F>
  requires IsConclude<F>
Ap<F, platform::Void> concluded() {
  return Conclude<F>::template conclude<platform::Void>([](const platform::Void& x) -> platform::Void {
    return platform::absurd<platform::Void>(x);
  });
}
/// conclude through F's generic view (F's Generic1, then the view's Conclude).
template <class F, class A = platform::detail::DeduceInput, class Fn>
  requires platform::generic::IsGeneric1<F> && IsConclude<typename platform::generic::Generic1<F>::Rep1F>
auto gconclude(Fn&& v) {
  using G = platform::generic::Generic1<F>;
  using In = platform::detail::InputOf<A, Fn>;
  return G::template to1<In>(Conclude<typename G::Rep1F>::template conclude<In>(std::forward<Fn>(v)));
}
template <class F>
  requires platform::generic::IsGeneric1<F> && IsConclude<typename platform::generic::Generic1<F>::Rep1F>
auto gconcluded() {
  return gconclude<F, platform::Void>([](const platform::Void& x) -> platform::Void {
    return platform::absurd<platform::Void>(x);
  });
}

namespace detail {
/// The consumers whose conclusion is the platform's `lose`.
template <class F>
inline constexpr bool platformLose = Decide::detail::platformChoose<F> || std::is_same_v<F, platform::ProxyF>;
/// The inner consumer of (A, ...) tuples that sees only the first component.
template <class M, class T, class X, class First>
auto onFirst(const X& x, First first) {
  return platform::Contravariant<M>::template contramap<T>(std::move(first), x);
}
}  // namespace detail

// ---- instances ----------------------------------------------------------------------------------------

/// The consumer whose function is v: applying it applies v.
template <class R>
struct Conclude<platform::OpF<R>> {
  template <class A, class Fn>
  static platform::Op<R, A> conclude(Fn&& v) {
    return platform::op<R, A>([v = std::decay_t<Fn>(v)](const A& a) -> R { return platform::absurd<R>(v(a)); });
  }
};
/// Comparison, Equivalence, Predicate, Proxy, U1: the platform's lose.
template <class F>
struct Conclude<F, std::enable_if_t<detail::platformLose<F>>> {
  template <class A, class Fn>
  static Ap<F, A> conclude(Fn&& v) {
    return platform::Decidable<F>::template lose<A>(std::forward<Fn>(v));
  }
};
/// Alt, Backwards, Reverse, IdentityT, Rec1: the payload's conclude, wrapped.
template <class W>
struct Conclude<W, std::enable_if_t<Divise::detail::wrapsConsumer<W> && IsConclude<platform::detail::PayloadOf<W>>>> {
  template <class A, class Fn>
  static Ap<W, A> conclude(Fn&& v) {
    using F = platform::detail::PayloadOf<W>;
    return Divise::detail::Wrap<W>::template wrap<A>(Conclude<F>::template conclude<A>(std::forward<Fn>(v)));
  }
};
template <class F, class G>
struct Conclude<platform::functor::ProductF<F, G>, std::enable_if_t<IsConclude<F> && IsConclude<G>>> {
  template <class A, class Fn>
  static platform::functor::Product<F, G, A> conclude(Fn&& v) {
    return {Conclude<F>::template conclude<A>(v), Conclude<G>::template conclude<A>(v)};
  }
};
template <class X, class Y>
struct Conclude<platform::generic::ProdF<X, Y>, std::enable_if_t<IsConclude<X> && IsConclude<Y>>> {
  template <class A, class Fn>
  static Ap<platform::generic::ProdF<X, Y>, A> conclude(Fn&& v) {
    return {Conclude<X>::template conclude<A>(v), Conclude<Y>::template conclude<A>(v)};
  }
};
/// The same consumer whatever the environment.
template <class R, class M>
struct Conclude<platform::ReaderTF<R, M>, std::enable_if_t<IsConclude<M>>> {
  template <class A, class Fn>
  static platform::ReaderT<R, M, A> conclude(Fn&& v) {
    return platform::ReaderT<R, M, A>(
        [v = std::decay_t<Fn>(v)](const R&) { return Conclude<M>::template conclude<A>(v); });
  }
};
/// F's pure of G's conclusion (F's Apply gives the Decide superclass).
template <class F, class G>
struct Conclude<platform::ComposeF<F, G>,
                std::enable_if_t<Bind::Class::IsApply<F> && platform::IsApplicative<F> && IsConclude<G>>> {
  template <class A, class Fn>
  static platform::Compose<F, G, A> conclude(Fn&& v) {
    return {platform::Applicative<F>::pure(Conclude<G>::template conclude<A>(std::forward<Fn>(v)))};
  }
};
template <class F, class G>
struct Conclude<platform::generic::Comp1F<F, G>,
                std::enable_if_t<Bind::Class::IsApply<F> && platform::IsApplicative<F> && IsConclude<G>>> {
  template <class A, class Fn>
  static platform::generic::Comp1<F, G, A> conclude(Fn&& v) {
    return {platform::Applicative<F>::pure(Conclude<G>::template conclude<A>(std::forward<Fn>(v)))};
  }
};
/// The inner Divisible's conquer; v is not used.
template <class M>
struct Conclude<platform::MaybeTF<M>, std::enable_if_t<platform::IsDivisible<M> && Divise::IsDivise<M>>> {
  template <class A, class Fn>
  static platform::MaybeT<M, A> conclude(Fn&&) {
    return {platform::Divisible<M>::template conquer<std::optional<A>>()};
  }
};
template <class M>
struct Conclude<platform::ListTF<M>, std::enable_if_t<platform::IsDivisible<M> && Divise::IsDivise<M>>> {
  template <class A, class Fn>
  static platform::ListT<M, A> conclude(Fn&&) {
    return {platform::Divisible<M>::template conquer<std::vector<A>>()};
  }
};
/// The same consumer whatever the state: m's conclusion seen through the pairs' first component.
template <class S, class M, class V>
struct Conclude<platform::StateTF<S, M, V>, std::enable_if_t<IsConclude<M>>> {
  template <class A, class Fn>
  static platform::StateT<S, M, A, V> conclude(Fn&& v) {
    return platform::StateT<S, M, A, V>([v = std::decay_t<Fn>(v)](S) {
      return detail::onFirst<M, std::pair<A, S>>(Conclude<M>::template conclude<A>(v), &lazyFst<A, S>);
    });
  }
};
template <class W, class M, class V>
struct Conclude<platform::WriterTF<W, M, V>, std::enable_if_t<IsConclude<M>>> {
  template <class A, class Fn>
  static platform::WriterT<W, M, A, V> conclude(Fn&& v) {
    return {detail::onFirst<M, std::pair<A, W>>(Conclude<M>::template conclude<A>(std::forward<Fn>(v)), &lazyFst<A, W>)};
  }
};
/// The same consumer whatever the environment and state; the triples' first component.
template <class R, class W, class S, class M, class V>
struct Conclude<platform::RWSTF<R, W, S, M, V>, std::enable_if_t<IsConclude<M>>> {
  template <class A, class Fn>
  static platform::RWST<R, W, S, M, A, V> conclude(Fn&& v) {
    return platform::RWST<R, W, S, M, A, V>([v = std::decay_t<Fn>(v)](const R&, S) {
      return detail::onFirst<M, std::tuple<A, S, W>>(Conclude<M>::template conclude<A>(v),
                                                      [](const std::tuple<A, S, W>& t) { return std::get<0>(t); });
    });
  }
};
/// The platform's lose of F.
template <class F>
struct Conclude<WrappedDivisibleF<F>, std::enable_if_t<platform::IsDecidable<F>>> {
  template <class A, class Fn>
  static WrappedDivisible<F, A> conclude(Fn&& v) {
    return {platform::Decidable<F>::template lose<A>(std::forward<Fn>(v))};
  }
};

}  // namespace Data::Functor::Contravariant::Conclude
