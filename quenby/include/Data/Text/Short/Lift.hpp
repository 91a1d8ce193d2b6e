// Data/Text/Short/Lift.hpp — lifting short texts into syntax.
//
// A text lifts to this library's `fromString` applied to the string literal
// of its characters; the spliced expression rebuilds the same bytes (a text
// holds no surrogates, so re-encoding changes nothing).
//
//   #include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>   // runQIO
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Exp e = S::runQIO(S::lift(Data::Text::Short::Internal::fromString(U"é")));
//   // AppE (VarE Data.Text.Short.Internal.fromString) (LitE (StringL "\233"))
//
// Lifting asks the host for nothing (no fresh names).
// Thread-safety: pure functions returning immutable computations.
#pragma once

#include <Data/Text/Short/Internal.hpp>
#include <Language/Haskell/Quillet/Syntax/Lift.hpp>

namespace Data::Text::Short::Internal {
/// The global variable name of `fromString` in quenby's package.
QUENBY_API const Language::Haskell::Quillet::Syntax::Name& fromStringName();
}  // namespace Data::Text::Short::Internal

namespace Language::Haskell::Quillet::Syntax {

template <>
struct QUENBY_API Lift<::Data::Text::Short::Internal::ShortText> {
  static Q<Exp> lift(const ::Data::Text::Short::Internal::ShortText& t);
  static Code<::Data::Text::Short::Internal::ShortText> liftTyped(const ::Data::Text::Short::Internal::ShortText& t);
};

}  // namespace Language::Haskell::Quillet::Syntax
