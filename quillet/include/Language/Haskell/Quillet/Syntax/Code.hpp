// Language/Haskell/Quillet/Syntax/Code.hpp — typed code.
//
// `TExp<A>` is an expression whose type, in the served language, is A;
// `Code<A, M>` is a computation in the monad M (`Q` by default, or `IO`)
// that builds one. The type A is a phantom: it is recorded in the C++ type
// only and never stored; the wrapped syntax is an ordinary `Exp`, and
// wrapping and unwrapping cost nothing.
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   struct Int;                                   // any tag type stands for a type
//   S::Code<Int> c = S::unsafeCodeCoerce<Int>(S::pure(S::Exp(S::LitE{...})));
//   S::Q<S::Exp> e = S::unTypeCode(c);            // the expression again
//   S::Code<Int> d = S::bindCode_(S::reportWarning(U"building"), c);
//
// Thread-safety: immutable values; running one is as thread-safe as its monad.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>

#include <type_traits>
#include <utility>

namespace Language::Haskell::Quillet::Syntax {

/// An expression of the served-language type A.
template <class A>
struct TExp {
  Exp unType;
};

template <class A>
const Exp& unType(const TExp<A>& t) {
  return t.unType;
}

/// A computation in M that builds an expression of type A.
template <class A, template <class> class M = Q>
struct Code {
  M<TExp<A>> examineCode;
};

template <class A, template <class> class M>
const M<TExp<A>>& examineCode(const Code<A, M>& c) {
  return c.examineCode;
}

/// Wraps the computation unchanged.
template <class A, template <class> class M>
Code<A, M> liftCode(M<TExp<A>> m) {
  return Code<A, M>{std::move(m)};
}

/// Runs the computation and gives the wrapped expression.
template <class A, template <class> class M>
M<Exp> unTypeQ(const M<TExp<A>>& m) {
  return Monadic<M>::bind(m, [](const TExp<A>& t) { return Monadic<M>::pure(t.unType); });
}

/// Runs the computation and gives its expression as typed, for any A.
template <class A, template <class> class M>
M<TExp<A>> unsafeTExpCoerce(const M<Exp>& m) {
  return Monadic<M>::bind(m, [](const Exp& e) { return Monadic<M>::pure(TExp<A>{e}); });
}

template <class A, template <class> class M>
M<Exp> unTypeCode(const Code<A, M>& c) {
  return unTypeQ<A, M>(c.examineCode);
}

template <class A, template <class> class M>
Code<A, M> unsafeCodeCoerce(const M<Exp>& m) {
  return Code<A, M>{unsafeTExpCoerce<A, M>(m)};
}

/// Applies a transformation from M-actions to N-actions to the computation.
template <template <class> class N, class A, template <class> class M, class F>
Code<A, N> hoistCode(F f, const Code<A, M>& c) {
  return Code<A, N>{f(c.examineCode)};
}

/// Runs the action, then the code the function makes of its result.
template <class X, template <class> class M, class F>
auto bindCode(const M<X>& m, F k) -> std::invoke_result_t<const F&, X> {
  using C = std::invoke_result_t<const F&, X>;
  return C{Monadic<M>::bind(m, [k = std::move(k)](X x) { return k(std::move(x)).examineCode; })};
}

/// Runs the action, drops its result, then runs the code.
template <class X, class A, template <class> class M>
Code<A, M> bindCode_(const M<X>& m, const Code<A, M>& c) {
  return Code<A, M>{Monadic<M>::then(m, c.examineCode)};
}

/// Runs the outer action once, then the code it produced once.
template <class A, template <class> class M>
Code<A, M> joinCode(const M<Code<A, M>>& m) {
  return Code<A, M>{Monadic<M>::bind(m, [](const Code<A, M>& c) { return c.examineCode; })};
}

}  // namespace Language::Haskell::Quillet::Syntax
