// platform/trans/detail/EitherT.hpp — the one implementation of ExceptT and
// ErrorT: an action of the inner monad M yielding `Either<E, A>`. The two
// differ only in their choice (platform/trans/ExceptT.hpp, ErrorT.hpp).
#pragma once

#include <platform/Contravariant.hpp>
#include <platform/Foldable.hpp>
#include <platform/trans/MonadTrans.hpp>

namespace platform {
namespace detail {

// Runs inner actions that end in an `Either` and lets a `Left` cut the rest short. `bind` and
// `loop` look at the `Either` each action yields and go on only from a `Right`; `liftA2` is
// written with `bind` and inherits that rule, which is why the applicative asks for a monad M.
// Mapping, folding and traversing pass through M first and then through the `Either`, touching
// only a `Right`. Kind is stored nowhere: it keeps otherwise equal types distinct, so instances
// can differ per kind. The contravariant instances treat M as a consumer of `Either` values
// instead.
template <class Kind, class E, class M, class A>
struct EitherT {
  // M is the outer layer, so a `Left` is an ordinary result to M, not a failure of M's own.
  Ap<M, Either<E, A>> run;
  friend bool operator==(const EitherT&, const EitherT&) = default;
};
template <class Kind, class E, class M>
struct EitherTF {
  template <class A>
  using ap = EitherT<Kind, E, M, A>;
};
}  // namespace detail
// Bind timing is M's own, because `bind` below calls M's bind at once instead of wrapping it in a
// function. The specialisation must stand in the namespace of its primary template, so `detail` is
// closed and reopened around it.
template <class Kind, class E, class M>
struct BindTimingOf<detail::EitherTF<Kind, E, M>> : BindTimingOf<M> {};
namespace detail {
// Leaves M open, for `MonadTrans`; Kind and E are fixed.
template <class Kind, class E>
struct EitherTT {
  template <class M>
  using on = EitherTF<Kind, E, M>;
};

}  // namespace detail

template <class Kind, class E, class M, class A>
struct TyConOf<detail::EitherT<Kind, E, M, A>> {
  using type = detail::EitherTF<Kind, E, M>;
  using arg = A;
};

template <class Kind, class E, class M>
struct Functor<detail::EitherTF<Kind, E, M>, std::enable_if_t<IsFunctor<M>>>
    : FunctorDefaults<detail::EitherTF<Kind, E, M>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const detail::EitherT<Kind, E, M, A>& m) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    // Two maps, one inside the other: M's reaches each `Either`, and the `Either`'s applies f to a
    // `Right` and passes a `Left` on.
    return detail::EitherT<Kind, E, M, B>{
        Functor<M>::fmap([f = std::decay_t<Fn>(f)](const Either<E, A>& e) { return Functor<EitherF<E>>::fmap(f, e); }, m.run)};
  }
};
template <class Kind, class E, class M>
struct Monad<detail::EitherTF<Kind, E, M>, std::enable_if_t<IsMonad<M>>> : MonadDefaults<detail::EitherTF<Kind, E, M>> {
  template <class A, class K>
  static auto bind(const detail::EitherT<Kind, E, M, A>& m, K&& k) {
    using B = ArgOf<std::invoke_result_t<K&, const A&>>;
    // k must return the same Kind, E and M, since its `run` has to match the type of the other arm
    // below.
    return detail::EitherT<Kind, E, M, B>{Monad<M>::bind(m.run, [k = std::decay_t<K>(k)](const Either<E, A>& e) {
      // A `Left` never reaches k. It is rebuilt rather than returned as e, because the result type
      // changes from A to B while the error stays the same.
      return e.isRight() ? k(e.right()).run : Applicative<M>::pure(Either<E, B>(Left(e.left())));
    })};
  }
  // A step has two layers: the outer `Either` tells failure from success, and the inner `Step`
  // tells another round from a final result. M's loop knows only one, so the two are folded
  // together here.
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    using St = ArgOf<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<St&>().right())>;
    return detail::EitherT<Kind, E, M, B>{Monad<M>::loop(
        [step = std::decay_t<StepFn>(step)](const A& a) {
          // Going on needs only the next seed, so the loop state is a plain A; the loop's final
          // value is an `Either<E, B>`.
          return Functor<M>::fmap(
              [](const Either<E, St>& e) {
                using S2 = Step<A, Either<E, B>>;
                // An error has to stop the loop, so it becomes the loop's `Right` with the error
                // inside. Thus Left(err) turns into Right(Left(err)), Right(Left(3)) into Left(3),
                // which runs another round from 3, and Right(Right(9)) into Right(Right(9)), which
                // ends with 9.
                if (e.isLeft()) return S2(Right(Either<E, B>(Left(e.left()))));
                return e.right().isLeft() ? S2(Left(e.right().left())) : S2(Right(Either<E, B>(Right(e.right().right()))));
              },
              step(a).run);
        },
        std::move(seed))};
  }
};
/// The left operand runs first; a `Left` skips the right one.
template <class Kind, class E, class M>
struct Applicative<detail::EitherTF<Kind, E, M>, std::enable_if_t<IsMonad<M>>>
    : ApplicativeDefaults<detail::EitherTF<Kind, E, M>> {
  template <class A>
  static detail::EitherT<Kind, E, M, A> pure(A a) {
    return {Applicative<M>::pure(Either<E, A>(Right(std::move(a))))};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const detail::EitherT<Kind, E, M, A>& x, const detail::EitherT<Kind, E, M, C>& y) {
    // y is copied in as a value but reaches M's bind only after x has yielded a `Right`. If x
    // gives Left(1) and y would give Left(2), the result is Left(1): errors are not gathered.
    return Monad<detail::EitherTF<Kind, E, M>>::bind(x, [f = std::decay_t<Fn>(f), y](const A& a) {
      return Functor<detail::EitherTF<Kind, E, M>>::fmap([f, a](const C& c) { return f(a, c); }, y);
    });
  }
};
template <class Kind, class E>
struct MonadTrans<detail::EitherTT<Kind, E>> {
  template <class X>
  static auto lift(const X& m) {
    using A = ArgOf<X>;
    // A lifted action always yields a `Right`; whatever failure M itself can express stays in M.
    return detail::EitherT<Kind, E, TyCon<X>, A>{
        Functor<TyCon<X>>::fmap([](const A& a) { return Either<E, A>(Right(a)); }, m)};
  }
};
template <class Kind, class E, class M>
struct Foldable<detail::EitherTF<Kind, E, M>, std::enable_if_t<IsFoldable<M>>>
    : FoldableDefaults<detail::EitherTF<Kind, E, M>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const detail::EitherT<Kind, E, M, A>& m) {
    // A `Left` hands the accumulator on unchanged. With + from 0, an M holding Right(1), Left(e),
    // Right(2) folds to 3.
    return Foldable<M>::foldr(
        [&f](const Either<E, A>& e, B acc) { return e.isRight() ? B(f(e.right(), std::move(acc))) : acc; }, std::move(z),
        m.run);
  }
};
template <class Kind, class E, class M>
struct Traversable<detail::EitherTF<Kind, E, M>, std::enable_if_t<IsTraversable<M>>>
    : TraversableDefaults<detail::EitherTF<Kind, E, M>> {
  // G must be named by the caller, as no parameter type shows it.
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const detail::EitherT<Kind, E, M, A>& m) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    // M's traversal visits each `Either`, and the `Either`'s own traversal calls f on a `Right`. A
    // `Left` is put into G as it is, without calling f.
    auto inner = Traversable<M>::template traverse<G>(
        [f = std::decay_t<Fn>(f)](const Either<E, A>& e) { return Traversable<EitherF<E>>::template traverse<G>(f, e); },
        m.run);
    // Only rewraps: each M action inside G becomes the transformer type again.
    return Functor<G>::fmap([](const Ap<M, Either<E, B>>& x) { return detail::EitherT<Kind, E, M, B>{x}; }, inner);
  }
};

// ---- over a consumer M of Either values: a Left reaches both halves unchanged -------------

template <class Kind, class E, class M>
struct Contravariant<detail::EitherTF<Kind, E, M>, std::enable_if_t<IsContravariant<M>>>
    : ContravariantDefaults<detail::EitherTF<Kind, E, M>> {
  template <class A, class Fn, class B>
  static detail::EitherT<Kind, E, M, A> contramap(Fn&& f, const detail::EitherT<Kind, E, M, B>& m) {
    // f goes from A to B, against the direction of the result type: an incoming `Either<E, A>` is
    // mapped to `Either<E, B>` before m consumes it.
    return {Contravariant<M>::template contramap<Either<E, A>>(
        [f = std::decay_t<Fn>(f)](const Either<E, A>& e) { return Functor<EitherF<E>>::fmap(f, e); }, m.run)};
  }
};
template <class Kind, class E, class M>
struct Divisible<detail::EitherTF<Kind, E, M>, std::enable_if_t<IsDivisible<M>>> {
  template <class A, class Fn, class B, class C>
  static detail::EitherT<Kind, E, M, A> divide(Fn&& split, const detail::EitherT<Kind, E, M, B>& x,
                                               const detail::EitherT<Kind, E, M, C>& y) {
    // B and C are passed explicitly, being the value types that x and y consume. split itself is
    // written for a plain A and knows nothing of errors.
    return {Divisible<M>::template divide<Either<E, A>>(
        [split = std::decay_t<Fn>(split)](const Either<E, A>& e) { return detail::splitEither<B, C>(split, e); },
        x.run, y.run)};
  }
  template <class A>
  static detail::EitherT<Kind, E, M, A> conquer() {
    // M's trivial consumer, taken at the whole `Either` type, so it accepts a `Left` as well as a
    // `Right`.
    return {Divisible<M>::template conquer<Either<E, A>>()};
  }
};

}  // namespace platform
