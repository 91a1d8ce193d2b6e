// Network/URI/Static.hpp — URI literals parsed before the program runs.
//
// Two forms. For code generated through the quotation monad, `staticURI`
// and `staticRelativeReference` are compile-time computations: run by the
// host (the compiler, or any `Quasi`), they parse the text with `parseURI`
// or `parseRelativeReference` and give the syntax that rebuilds the parsed
// record (the record's `lift`), or fail with "Invalid URI: " or "Invalid
// relative reference: " followed by the text. The quasi-quoters `uri()` and
// `relativeReference()` call the untyped forms on the quoted text as it is
// (blanks around a URI make it invalid):
//
//   namespace N = Network::URI;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Exp e = S::runQIO(N::staticURI_(U"foo://h/p"));   // URI constructor applied to
//                                                         // "foo:", Just (URIAuth "" "h" ""), "/p", "", ""
//   S::Code<N::URI> c = N::staticRelativeReference(U"/p");
//   S::runQIO(N::uri().quoteExp(U"/p"));                  // throws platform::Error "Invalid URI: /p"
//   // (S::runQIO, the host that runs a computation at run time, is in
//   //  <Language/Haskell/Quillet/Syntax/Interpreter.hpp>)
//
// For C++ source, the checked literals of <Network/URI/Literal.hpp>
// (included here) run the same grammar in constant evaluation, so that a
// bad literal stops the C++ build and a good one is the parsed record:
//
//   using namespace Network::URI::Literals;
//   const N::URI& u = "foo://h/p"_uri;                    // == *N::parseURI("foo://h/p")
//   const N::URI& r = "/p"_relativeReference;
//   // "/p"_uri does not compile: "static assertion failed: Invalid URI: ..."
//
// Failures are `platform::Error`s carrying the message and a call-site
// record of this module ("error" for a rejected text; "undefined" for the
// pattern, type and declaration functions of the quasi-quoters, which
// always fail when called, with "Prelude.undefined"). The parse runs when
// the computation is first run and its result is kept for later runs; the
// computations ask the host for nothing (bind and pure only).
//
// Thread-safety: the computations and quasi-quoters are immutable and may
// be run from any thread (the kept parse result is a thread-safe cell).
#pragma once

#include <Network/URI.hpp>
#include <Network/URI/Lift.hpp>
#include <Network/URI/Literal.hpp>

#include <Language/Haskell/Quillet/Quote.hpp>
#include <Language/Haskell/Quillet/Syntax/Code.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>

#include <string>

namespace Network::URI {

/// Typed code for the `URI` that `parseURI` makes of the text.
LUSKET_API Language::Haskell::Quillet::Syntax::Code<URI> staticURI(std::u32string text);
/// The same check and expression, untyped.
LUSKET_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp> staticURI_(
    std::u32string text);
/// Typed code for the `URI` that `parseRelativeReference` makes of the text.
LUSKET_API Language::Haskell::Quillet::Syntax::Code<URI> staticRelativeReference(std::u32string text);
/// The same check and expression, untyped.
LUSKET_API Language::Haskell::Quillet::Syntax::Q<Language::Haskell::Quillet::Syntax::Exp>
staticRelativeReference_(std::u32string text);

/// The quasi-quoter whose expression function is `staticURI_`.
LUSKET_API const Language::Haskell::Quillet::Quote::QuasiQuoter& uri();
/// The quasi-quoter whose expression function is `staticRelativeReference_`.
LUSKET_API const Language::Haskell::Quillet::Quote::QuasiQuoter& relativeReference();

}  // namespace Network::URI
