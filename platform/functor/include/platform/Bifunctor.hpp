// platform/Bifunctor.hpp — Bifunctor and Bitraversable, the two-argument
// counterparts of Functor and Traversable, beside Bifoldable
// (platform/Foldable.hpp), with their instances for Either, pairs, tuples of
// 3 to 7 components (the last two are the two positions) and Const.
//
// A two-argument constructor is a tag with `ap2<A, B>`; `TyCon2<X>` maps a
// value's type back to it. An instance of Bifunctor gives `bimap`; `first`
// and `second` come from `BifunctorDefaults` through `bimap`. An instance of
// Bitraversable gives `bitraverse<G>(f, g, p)`, which runs f on the first
// positions and g on the second ones, the first position of each pair first;
// `bisequenceA`, `bisequence`, `bimapM` follow from it.
//
//   platform::bimap([](int x) { return x + 1; }, [](bool b) { return !b; }, std::pair(1, true));  // (2, false)
//   platform::first([](int x) { return x * 2; }, std::tuple(u8"k", 3, 4));                       // ("k", 6, 4)
//   platform::bitraverse(half, half, std::pair(2, 4));                                          // optional (1, 2)
//
// Tuples of 3 to 7 also are one-argument functors in their last component
// (fmap, foldr, traverse), as pairs are (`PairF<A>`); a pair over a monoid
// first component is an applicative and a monad (the writer).
//
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Foldable.hpp>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform {

// ---- tags of pairs and tuples ---------------------------------------------------------

/// The pair with its first component fixed.
template <class A>
struct PairF {
  template <class B>
  using ap = std::pair<A, B>;
};
/// A tuple of 3 to 7 components with all but the last fixed.
template <class... Lead>
struct TupleF {
  template <class B>
  using ap = std::tuple<Lead..., B>;
};
/// A tuple of 3 to 7 components as a two-argument constructor in its last two.
template <class... Lead>
struct TupleF2 {
  template <class A, class B>
  using ap2 = std::tuple<Lead..., A, B>;
};

namespace detail {
/// Splits a pack into its leading part and its last one or two types.
template <class Done, class... Rest>
struct SplitTuple;
template <class... D, class B>
struct SplitTuple<std::tuple<D...>, B> {
  using one = TupleF<D...>;
  using last = B;
};
template <class... D, class A, class B>
struct SplitTuple<std::tuple<D...>, A, B> : SplitTuple<std::tuple<D..., A>, B> {
  using two = TupleF2<D...>;
  using first = A;
  using second = B;
};
template <class... D, class X, class Y, class Z, class... R>
struct SplitTuple<std::tuple<D...>, X, Y, Z, R...> : SplitTuple<std::tuple<D..., X>, Y, Z, R...> {};

/// A copy of tuple t with its last component replaced by b (and, for two
/// components, its last two by a and b).
template <class B, class... Ts, std::size_t... I>
auto withLast(const std::tuple<Ts...>& t, B&& b, std::index_sequence<I...>) {
  return std::tuple<std::tuple_element_t<I, std::tuple<Ts...>>..., std::decay_t<B>>(std::get<I>(t)...,
                                                                                    std::forward<B>(b));
}
template <class A, class B, class... Ts, std::size_t... I>
auto withLast2(const std::tuple<Ts...>& t, A&& a, B&& b, std::index_sequence<I...>) {
  return std::tuple<std::tuple_element_t<I, std::tuple<Ts...>>..., std::decay_t<A>, std::decay_t<B>>(
      std::get<I>(t)..., std::forward<A>(a), std::forward<B>(b));
}
}  // namespace detail

template <class A, class B>
struct TyConOf<std::pair<A, B>> {
  using type = PairF<A>;
  using arg = B;
};
template <class... Ts>
  requires(sizeof...(Ts) >= 3 && sizeof...(Ts) <= 7)
struct TyConOf<std::tuple<Ts...>> {
  using type = typename detail::SplitTuple<std::tuple<>, Ts...>::one;
  using arg = typename detail::SplitTuple<std::tuple<>, Ts...>::last;
};
template <class... Ts>
  requires(sizeof...(Ts) >= 3 && sizeof...(Ts) <= 7)
struct TyCon2Of<std::tuple<Ts...>> {
  using type = typename detail::SplitTuple<std::tuple<>, Ts...>::two;
  using first = typename detail::SplitTuple<std::tuple<>, Ts...>::first;
  using second = typename detail::SplitTuple<std::tuple<>, Ts...>::second;
};
template <class A, class B>
struct TyCon2Of<Const<A, B>> {
  using type = ConstF2;
  using first = A;
  using second = B;
};

// ---- the classes ---------------------------------------------------------------------------

template <class P, class = void>
struct Bifunctor;
template <class P, class = void>
struct Bitraversable;

template <class P, class A, class B>
using Ap2 = typename P::template ap2<A, B>;

template <class P>
concept IsBifunctor = requires(const Ap2<P, detail::ProbeA, detail::ProbeA>& p, detail::ProbeFn f) {
  { Bifunctor<P>::bimap(f, f, p) } -> std::same_as<Ap2<P, detail::ProbeB, detail::ProbeB>>;
  { Bifunctor<P>::first(f, p) } -> std::same_as<Ap2<P, detail::ProbeB, detail::ProbeA>>;
  { Bifunctor<P>::second(f, p) } -> std::same_as<Ap2<P, detail::ProbeA, detail::ProbeB>>;
};
template <class P>
concept IsBitraversable =
    IsBifunctor<P> && IsBifoldable<P> &&
    requires(const Ap2<P, detail::ProbeA, detail::ProbeA>& p, std::optional<detail::ProbeB> (*f)(const detail::ProbeA&)) {
      {
        Bitraversable<P>::template bitraverse<MaybeF>(f, f, p)
      } -> std::same_as<std::optional<Ap2<P, detail::ProbeB, detail::ProbeB>>>;
    };

/// An instance gives bimap; first and second map one side through it.
template <class P>
struct BifunctorDefaults {
  template <class Fn, class T>
  static auto first(Fn&& f, const T& p) {
    return Bifunctor<P>::bimap(f, [](const auto& b) { return b; }, p);
  }
  template <class Gn, class T>
  static auto second(Gn&& g, const T& p) {
    return Bifunctor<P>::bimap([](const auto& a) { return a; }, g, p);
  }
};

/// An instance gives bitraverse<G>; the rest follows from it.
template <class P>
struct BitraversableDefaults {
  template <class T>
  static auto bisequenceA(const T& p) {
    using G = TyCon<typename TyCon2Of<T>::first>;
    auto id = [](const auto& x) { return x; };
    return Bitraversable<P>::template bitraverse<G>(id, id, p);
  }
  template <class G, class Fn, class Gn, class T>
  static auto bimapM(Fn&& f, Gn&& g, const T& p) {
    return Bitraversable<P>::template bitraverse<G>(f, g, p);
  }
  template <class T>
  static auto bisequence(const T& p) {
    return bisequenceA(p);
  }
};

// ---- free functions ---------------------------------------------------------------------------

template <class Fn, class Gn, class T>
  requires IsBifunctor<TyCon2<T>>
auto bimap(Fn&& f, Gn&& g, const T& p) {
  return Bifunctor<TyCon2<T>>::bimap(f, g, p);
}
/// The Bifunctor's `first` (f on the first positions); the arrow's `first` takes one argument.
template <class Fn, class T>
  requires IsBifunctor<TyCon2<T>>
auto first(Fn&& f, const T& p) {
  return Bifunctor<TyCon2<T>>::first(f, p);
}
template <class Gn, class T>
  requires IsBifunctor<TyCon2<T>>
auto second(Gn&& g, const T& p) {
  return Bifunctor<TyCon2<T>>::second(g, p);
}
/// f on the first positions, g on the second ones, the first position first;
/// the applicative is that of f's result.
template <class Fn, class Gn, class T>
  requires IsBitraversable<TyCon2<T>>
auto bitraverse(Fn&& f, Gn&& g, const T& p) {
  using G = TyCon<std::invoke_result_t<Fn&, const typename TyCon2Of<T>::first&>>;
  return Bitraversable<TyCon2<T>>::template bitraverse<G>(f, g, p);
}
template <class T>
  requires IsBitraversable<TyCon2<T>>
auto bisequenceA(const T& p) {
  return Bitraversable<TyCon2<T>>::bisequenceA(p);
}
template <class T>
  requires IsBitraversable<TyCon2<T>>
auto bisequence(const T& p) {
  return Bitraversable<TyCon2<T>>::bisequence(p);
}
template <class Fn, class Gn, class T>
  requires IsBitraversable<TyCon2<T>>
auto bimapM(Fn&& f, Gn&& g, const T& p) {
  return platform::bitraverse(f, g, p);
}

namespace detail {
template <class Fn, class A>
using Res = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
/// The element type of an applicative result.
template <class Fn, class A>
using ResArg = ArgOf<std::invoke_result_t<Fn&, const A&>>;
}  // namespace detail

// ---- Either ------------------------------------------------------------------------------------

template <>
struct Bifunctor<EitherF2> : BifunctorDefaults<EitherF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const Either<A, B>& e) {
    using R = Either<detail::Res<Fn, A>, detail::Res<Gn, B>>;
    return e.isLeft() ? R(Left(f(e.left()))) : R(Right(g(e.right())));
  }
};
template <>
struct Bitraversable<EitherF2> : BitraversableDefaults<EitherF2> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const Either<A, B>& e) {
    using R = Either<detail::ResArg<Fn, A>, detail::ResArg<Gn, B>>;
    if (e.isLeft()) return Functor<G>::fmap([](const auto& c) { return R(Left(c)); }, f(e.left()));
    return Functor<G>::fmap([](const auto& d) { return R(Right(d)); }, g(e.right()));
  }
};

// ---- pairs -----------------------------------------------------------------------------------

template <>
struct Bifunctor<PairF2> : BifunctorDefaults<PairF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const std::pair<A, B>& p) {
    auto a = f(p.first);
    return std::pair<decltype(a), detail::Res<Gn, B>>(std::move(a), g(p.second));
  }
};
template <>
struct Bitraversable<PairF2> : BitraversableDefaults<PairF2> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const std::pair<A, B>& p) {
    using C = detail::ResArg<Fn, A>;
    using D = detail::ResArg<Gn, B>;
    auto fa = f(p.first);  // the first position's effect first
    auto gb = g(p.second);
    return Applicative<G>::liftA2([](const C& c, const D& d) { return std::pair<C, D>(c, d); }, fa, gb);
  }
};

template <class X>
struct Functor<PairF<X>> : FunctorDefaults<PairF<X>> {
  template <class Fn, class B>
  static auto fmap(Fn&& f, const std::pair<X, B>& p) {
    return std::pair<X, detail::Res<Fn, B>>(p.first, f(p.second));
  }
};
template <class X>
struct Foldable<PairF<X>> : FoldableDefaults<PairF<X>> {
  template <class Fn, class C, class B>
  static C foldr(Fn&& f, C z, const std::pair<X, B>& p) {
    return f(p.second, std::move(z));
  }
};
template <class X>
struct Traversable<PairF<X>> : TraversableDefaults<PairF<X>> {
  template <class G, class Fn, class B>
  static auto traverse(Fn&& f, const std::pair<X, B>& p) {
    using D = detail::ResArg<Fn, B>;
    return Functor<G>::fmap([x = p.first](const D& d) { return std::pair<X, D>(x, d); }, f(p.second));
  }
};
/// The writer: first components combined with the monoid, left to right.
template <class X>
struct Applicative<PairF<X>, std::enable_if_t<IsMonoid<X>>> : ApplicativeDefaults<PairF<X>> {
  template <class A>
  static std::pair<X, A> pure(A a) {
    return {Monoid<X>::mempty(), std::move(a)};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const std::pair<X, A>& x, const std::pair<X, C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    return std::pair<X, B>(Semigroup<X>::combine(x.first, y.first), f(x.second, y.second));
  }
};
template <class X>
struct Monad<PairF<X>, std::enable_if_t<IsMonoid<X>>> : MonadDefaults<PairF<X>> {
  template <class A, class K>
  static auto bind(const std::pair<X, A>& m, K&& k) {
    auto r = k(m.second);
    r.first = Semigroup<X>::combine(m.first, r.first);
    return r;
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<R&>().second.right())>;
    X acc = Monoid<X>::mempty();
    for (;;) {
      R r = step(a);
      acc = Semigroup<X>::combine(acc, r.first);
      if (r.second.isRight()) return std::pair<X, B>(std::move(acc), std::move(r.second.right()));
      a = std::move(r.second.left());
    }
  }
};

// ---- tuples of 3 to 7 ---------------------------------------------------------------------------

template <class... L>
struct Bifunctor<TupleF2<L...>> : BifunctorDefaults<TupleF2<L...>> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const std::tuple<L..., A, B>& t) {
    constexpr std::size_t n = sizeof...(L);
    auto a = f(std::get<n>(t));
    auto b = g(std::get<n + 1>(t));
    return detail::withLast2(t, std::move(a), std::move(b), std::index_sequence_for<L...>{});
  }
};
template <class... L>
struct Bifoldable<TupleF2<L...>> : BifoldableDefaults<TupleF2<L...>> {
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldr(Fn&& f, Gn&& g, C z, const std::tuple<L..., A, B>& t) {
    constexpr std::size_t n = sizeof...(L);
    return f(std::get<n>(t), g(std::get<n + 1>(t), std::move(z)));
  }
};
template <class... L>
struct Bitraversable<TupleF2<L...>> : BitraversableDefaults<TupleF2<L...>> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&& g, const std::tuple<L..., A, B>& t) {
    constexpr std::size_t n = sizeof...(L);
    using C = detail::ResArg<Fn, A>;
    using D = detail::ResArg<Gn, B>;
    auto fa = f(std::get<n>(t));
    auto gb = g(std::get<n + 1>(t));
    return Applicative<G>::liftA2(
        [&t](const C& c, const D& d) { return detail::withLast2(t, c, d, std::index_sequence_for<L...>{}); }, fa,
        gb);
  }
};
template <class... L>
struct Functor<TupleF<L...>> : FunctorDefaults<TupleF<L...>> {
  template <class Fn, class B>
  static auto fmap(Fn&& f, const std::tuple<L..., B>& t) {
    return detail::withLast(t, f(std::get<sizeof...(L)>(t)), std::index_sequence_for<L...>{});
  }
};
template <class... L>
struct Foldable<TupleF<L...>> : FoldableDefaults<TupleF<L...>> {
  template <class Fn, class C, class B>
  static C foldr(Fn&& f, C z, const std::tuple<L..., B>& t) {
    return f(std::get<sizeof...(L)>(t), std::move(z));
  }
};
template <class... L>
struct Traversable<TupleF<L...>> : TraversableDefaults<TupleF<L...>> {
  template <class G, class Fn, class B>
  static auto traverse(Fn&& f, const std::tuple<L..., B>& t) {
    using D = detail::ResArg<Fn, B>;
    return Functor<G>::fmap(
        [t](const D& d) { return detail::withLast(t, d, std::index_sequence_for<L...>{}); },
        f(std::get<sizeof...(L)>(t)));
  }
};

// ---- Const: the first position is the kept value ----------------------------------------------------

template <>
struct Bifunctor<ConstF2> : BifunctorDefaults<ConstF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&&, const Const<A, B>& c) {
    return Const<detail::Res<Fn, A>, detail::Res<Gn, B>>{f(c.getConst)};
  }
};
template <>
struct Bifoldable<ConstF2> : BifoldableDefaults<ConstF2> {
  template <class Fn, class Gn, class C, class A, class B>
  static C bifoldr(Fn&& f, Gn&&, C z, const Const<A, B>& c) {
    return f(c.getConst, std::move(z));
  }
};
template <>
struct Bitraversable<ConstF2> : BitraversableDefaults<ConstF2> {
  template <class G, class Fn, class Gn, class A, class B>
  static auto bitraverse(Fn&& f, Gn&&, const Const<A, B>& c) {
    using C = detail::ResArg<Fn, A>;
    using D = detail::ResArg<Gn, B>;
    return Functor<G>::fmap([](const C& x) { return Const<C, D>{x}; }, f(c.getConst));
  }
};

}  // namespace platform
