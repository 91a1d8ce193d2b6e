// Language/Haskell/Quillet/CodeDo.hpp — sequencing typed code.
//
// The two binding operations that a block of typed-code statements is
// written with: `bind` runs a monadic action and continues with the typed
// code a function makes of its result; `then` runs an action, drops its
// result and continues with typed code. They are `bindCode` and `bindCode_`
// (Syntax/Code.hpp) under these names, for any monad of typed code (`Q`,
// `IO`).
//
//   namespace CD = Language::Haskell::Quillet::CodeDo;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Code<Int> c = CD::then(S::reportWarning(U"building"),
//                             CD::bind(S::newName(U"x"), [](S::Name x) { return codeUsing(x); }));
//
// Thread-safety: pure functions over immutable values.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Code.hpp>

#include <utility>

namespace Language::Haskell::Quillet::CodeDo {

/// `>>=`: runs the action, then the code that `k` makes of its result.
template <class X, template <class> class M, class F>
auto bind(const M<X>& m, F k) {
  return Syntax::bindCode(m, std::move(k));
}

/// `>>`: runs the action, drops its result, then runs the code.
template <class X, class A, template <class> class M>
Syntax::Code<A, M> then(const M<X>& m, const Syntax::Code<A, M>& c) {
  return Syntax::bindCode_(m, c);
}

}  // namespace Language::Haskell::Quillet::CodeDo
