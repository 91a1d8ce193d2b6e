// platform/trans/ErrorT.hpp — the older error transformer, with the shape of
// ExceptT (an action of M yielding `Either<E, A>`) and the class of error
// values it fails with.
//
//   using namespace platform;
//   ErrorT<std::string, IdentityF, int> m = fail<ErrorTF<std::string, IdentityF>, int>("no");
//   m.run.runIdentity;                                           // Left("no")
//
// `ErrorValue<E>` is the served language's `Error` class (renamed: the
// suite's exception type is `platform::Error`): `noMsg()` and `strMsg(s)`,
// whose default ignores the text. Instances: std::string (the empty text,
// the text itself). `Functor`, `Applicative` and `Monad` need nothing of E;
// `fail`, `empty` and `alt` need an `ErrorValue` instance. `alt` runs its
// second operand after a `Left` of the first and returns the second's
// outcome unchanged (the first error is dropped).
// Thread-safety: as the inner monad's values.
#pragma once

#include <platform/trans/detail/EitherT.hpp>

namespace platform {

template <class E, class = void>
struct ErrorValue;
template <class E>
concept IsErrorValue = requires(const std::string& s) {
  { ErrorValue<E>::noMsg() } -> std::same_as<E>;
  { ErrorValue<E>::strMsg(s) } -> std::same_as<E>;
};
template <class E>
struct ErrorValueDefaults {
  static E strMsg(const std::string&) { return ErrorValue<E>::noMsg(); }
};
template <>
struct ErrorValue<std::string> {
  static std::string noMsg() { return {}; }
  static std::string strMsg(const std::string& s) { return s; }
};
template <class E>
E noMsg() {
  return ErrorValue<E>::noMsg();
}
template <class E>
E strMsg(const std::string& s) {
  return ErrorValue<E>::strMsg(s);
}

struct ErrorKind {
  static constexpr const char* name = "ErrorT";
};
template <class E, class M, class A>
using ErrorT = detail::EitherT<ErrorKind, E, M, A>;
template <class E, class M>
using ErrorTF = detail::EitherTF<ErrorKind, E, M>;
template <class E>
using ErrorTT = detail::EitherTT<ErrorKind, E>;

template <class E, class M, class A>
Ap<M, Either<E, A>> runErrorT(const ErrorT<E, M, A>& m) {
  return m.run;
}

template <class E, class M>
struct MonadFail<ErrorTF<E, M>, std::enable_if_t<IsMonad<M> && IsErrorValue<E>>> {
  template <class A>
  static ErrorT<E, M, A> fail(const std::string& s) {
    return {Applicative<M>::pure(Either<E, A>(Left(ErrorValue<E>::strMsg(s))))};
  }
};
template <class E, class M>
struct Alternative<ErrorTF<E, M>, std::enable_if_t<IsMonad<M> && IsErrorValue<E>>> {
  template <class A>
  static ErrorT<E, M, A> empty() {
    return {Applicative<M>::pure(Either<E, A>(Left(ErrorValue<E>::noMsg())))};
  }
  template <class A>
  static ErrorT<E, M, A> alt(const ErrorT<E, M, A>& a, const ErrorT<E, M, A>& b) {
    return {Monad<M>::bind(a.run, [b](const Either<E, A>& x) { return x.isLeft() ? b.run : Applicative<M>::pure(x); })};
  }
};
template <class E, class M>
struct MonadPlus<ErrorTF<E, M>, std::enable_if_t<IsMonad<M> && IsErrorValue<E>>> : MonadPlusDefaults<ErrorTF<E, M>> {};

}  // namespace platform
