// Network/URI/Lift.hpp — lifting URI records into syntax that rebuilds them.
//
// `lift` gives the constructor applied to its fields, left-nested, each text
// as a string literal and the authority as `Nothing` or `Just` applied to
// the lifted `URIAuth`; the constructors are global data-constructor names
// of module "Network.URI" in lusket's package. `liftTyped` builds the same
// tree with the record's own text fields as lists of character literals
// (an authority inside a `URI` is still lifted by `lift`).
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Exp e = S::runQIO(S::lift(Network::URI::nullURI()));
//   // AppE (AppE (AppE (AppE (AppE (ConE Network.URI.URI) (LitE (StringL "")))
//   //   (ConE Tolvane.Maybe.Nothing)) (LitE (StringL ""))) (LitE (StringL ""))) (LitE (StringL ""))
//   // (S::runQIO is in <Language/Haskell/Quillet/Syntax/Interpreter.hpp>)
//
// The computations ask the host for nothing and make no names; they run the
// constructor first, then the fields from left to right.
//
// Thread-safety: pure functions returning immutable computations.
#pragma once

#include <Network/URI.hpp>

#include <Language/Haskell/Quillet/Syntax/Lift.hpp>

namespace Network::URI {

/// The names of the two constructors: `NameG DataName` of lusket's package,
/// module "Network.URI".
LUSKET_API const Language::Haskell::Quillet::Syntax::Name& uriName();
LUSKET_API const Language::Haskell::Quillet::Syntax::Name& uriAuthName();

}  // namespace Network::URI

namespace Language::Haskell::Quillet::Syntax {

template <>
struct LUSKET_API Lift<::Network::URI::URIAuth> {
  static Q<Exp> lift(const ::Network::URI::URIAuth& a);
  static Code<::Network::URI::URIAuth> liftTyped(const ::Network::URI::URIAuth& a);
};
template <>
struct LUSKET_API Lift<::Network::URI::URI> {
  static Q<Exp> lift(const ::Network::URI::URI& u);
  static Code<::Network::URI::URI> liftTyped(const ::Network::URI::URI& u);
};

}  // namespace Language::Haskell::Quillet::Syntax
