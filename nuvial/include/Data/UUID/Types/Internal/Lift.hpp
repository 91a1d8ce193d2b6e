// Data/UUID/Types/Internal/Lift.hpp — lifting identifiers into syntax.
//
// An identifier lifts to its constructor applied to its two words as
// non-negative integer literals, high word first:
//
//   #include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>   // runQIO
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Exp e = S::runQIO(S::lift(Data::UUID::Types::Internal::nil));
//   // AppE (AppE (ConE UUID) (LitE (IntegerL 0))) (LitE (IntegerL 0))
//
// The constructor's name is global: data namespace, nuvial's package
// identifier (Package.hpp), module "Data.UUID.Types.Internal". Lifting asks
// the host for nothing. `liftTyped` holds the same expression as typed code.
//
// Thread-safety: pure functions returning immutable computations; the name
// and its constructor expression are constants made on first use.
#pragma once

#include <Data/UUID/Types/Internal.hpp>
#include <Data/UUID/Types/Internal/Package.hpp>
#include <Language/Haskell/Quillet/Syntax/Lift.hpp>

namespace Data::UUID::Types::Internal {
/// The lifted constructor's name, occurrence "UUID".
NUVIAL_API const Language::Haskell::Quillet::Syntax::Name& uuidConName();
}  // namespace Data::UUID::Types::Internal

namespace Language::Haskell::Quillet::Syntax {

template <>
struct NUVIAL_API Lift<::Data::UUID::Types::Internal::UUID> {
  static Q<Exp> lift(const ::Data::UUID::Types::Internal::UUID& u);
  static Code<::Data::UUID::Types::Internal::UUID> liftTyped(const ::Data::UUID::Types::Internal::UUID& u);
};

}  // namespace Language::Haskell::Quillet::Syntax
