// platform/trans/ExceptT.hpp — the exception transformer: an action of the
// inner monad M yielding `Left` an error of type E or `Right` a result. The
// first `Left` stops the computation.
//
//   using namespace platform;
//   ExceptT<int, IdentityF, int> bad = except::throwE<IdentityF, int>(1);
//   platform::bind(bad, k).run.runIdentity;                      // Left(1); k is never called
//   alt(bad, except::throwE<IdentityF, int>(2))                  // with E a monoid: both errors joined
//
// `runExceptT(m)` (or the field `run`) gives the inner action. Choice
// (`Alternative`, for a monoid E) runs the second operand only after a
// `Left` of the first, and joins the two errors, first on the left, when
// both fail; `empty` is `Left` of the monoid's unit.
// Thread-safety: as the inner monad's values.
#pragma once

#include <platform/trans/detail/EitherT.hpp>

namespace platform {

struct ExceptKind {
  static constexpr const char* name = "ExceptT";
};
template <class E, class M, class A>
using ExceptT = detail::EitherT<ExceptKind, E, M, A>;
template <class E, class M>
using ExceptTF = detail::EitherTF<ExceptKind, E, M>;
template <class E>
using ExceptTT = detail::EitherTT<ExceptKind, E>;

template <class E, class M, class A>
Ap<M, Either<E, A>> runExceptT(const ExceptT<E, M, A>& m) {
  return m.run;
}

namespace except {
template <class M, class A, class E>
ExceptT<E, M, A> throwE(E e) {
  return {Applicative<M>::pure(Either<E, A>(Left(std::move(e))))};
}
/// m, or h of its error.
template <class E, class M, class A, class H>
ExceptT<E, M, A> catchE(const ExceptT<E, M, A>& m, H h) {
  return {Monad<M>::bind(m.run, [h = std::move(h)](const Either<E, A>& e) {
    return e.isLeft() ? h(e.left()).run : Applicative<M>::pure(e);
  })};
}
}  // namespace except

template <class E, class M>
struct Alternative<ExceptTF<E, M>, std::enable_if_t<IsMonad<M> && IsMonoid<E>>> {
  template <class A>
  static ExceptT<E, M, A> empty() {
    return {Applicative<M>::pure(Either<E, A>(Left(Monoid<E>::mempty())))};
  }
  template <class A>
  static ExceptT<E, M, A> alt(const ExceptT<E, M, A>& a, const ExceptT<E, M, A>& b) {
    return {Monad<M>::bind(a.run, [b](const Either<E, A>& x) {
      if (x.isRight()) return Applicative<M>::pure(x);
      return Functor<M>::fmap(
          [e1 = x.left()](const Either<E, A>& y) {
            return y.isLeft() ? Either<E, A>(Left(Semigroup<E>::combine(e1, y.left()))) : y;
          },
          b.run);
    })};
  }
};
template <class E, class M>
struct MonadPlus<ExceptTF<E, M>, std::enable_if_t<IsMonad<M> && IsMonoid<E>>> : MonadPlusDefaults<ExceptTF<E, M>> {};
template <class E, class M>
struct MonadFail<ExceptTF<E, M>, std::enable_if_t<IsMonadFail<M>>> {
  template <class A>
  static ExceptT<E, M, A> fail(const std::string& s) {
    return {MonadFail<M>::template fail<Either<E, A>>(s)};
  }
};

}  // namespace platform
