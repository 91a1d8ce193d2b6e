// Language/Haskell/Quillet/Datatype/Reify.hpp — one normalised record for a
// data type, whatever form its declaration had: asked of the compiler by
// the name of the type, of one of its constructors or of a record
// selector, or computed from a declaration or constructor the caller holds.
//
//   namespace D = Language::Haskell::Quillet::Datatype;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   D::DatatypeInfo maybe = S::runQ(host, D::reifyDatatype(S::mkName(U"Maybe")));
//   D::ConstructorInfo just = S::runQ(host, D::reifyConstructor(S::mkName(U"Just")));
//   D::DatatypeInfo mine = S::runQ(host, D::normalizeDec(dataDecl));   // no host questions
//                                                                      // but fresh names and expansion
//
// Normalisation: the data type's binders are the well-scoped free variables
// of its instance types (kind variables first) followed by one fresh binder
// ("x") per arrow of its kind signature; every constructor becomes one
// record per name with its own binders, its context and its fields; GADT
// constructors are matched against the instance types, their variables
// renamed to fresh ones (asked for in ascending name order) and sent back
// to the data type's where the result type says so, with an equality in
// the context where it cannot. Constructors under a `forall` and GADT
// constructors with an operator name ask for their fixity (a failed lookup
// counts as none). What came from the compiler (the reifying entry points,
// or the `...For` forms with the flag set) also gets `*` for every binder
// without kind, and a family instance's constructors use the instance's
// own binders for variables of the same text.
//
// Failures go through `Q` (reported, then the host fails), with fixed
// texts: "reifyDatatype: Class not supported", "normalizeDecFor: DataD or
// NewtypeD required", "normalizeGadtC: Expected type constructor
// application" and the others of the implementation. Two failures are
// exceptions instead (`platform::Error`): `lookupByConstructorName` and
// `lookupByRecordName` (and so `reifyConstructor`, `reifyRecord`) when the
// record has no such constructor or field ("Datatype T does not have a
// constructor named K"), raised when the entry point runs; and
// "`forall` type used in data family pattern" when matching consults the
// kind of a variable that contains a quantified type.
//
// Thread-safety: pure apart from the host's questions; the computations are
// as thread-safe as the host running them.
#pragma once

#include <Language/Haskell/Quillet/Datatype/Records.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>

#include <string>
#include <vector>

namespace Language::Haskell::Quillet::Datatype {

// ---- reification -------------------------------------------------------------------

/// The record of the data type (or family instance) that the name of a
/// type, a data constructor or a record selector leads to.
DOVRIN_API Syntax::Q<DatatypeInfo> reifyDatatype(Name name);
/// The record of a data constructor, looked up in its type's record.
DOVRIN_API Syntax::Q<ConstructorInfo> reifyConstructor(Name name);
/// The first constructor with the record selector, in its type's record.
DOVRIN_API Syntax::Q<ConstructorInfo> reifyRecord(Name name);
/// The record of reified information (data constructors and selectors
/// lead to their parents, reified in turn); a declaration it holds
/// directly is normalised as the caller's own.
DOVRIN_API Syntax::Q<DatatypeInfo> normalizeInfo(Syntax::Info info);
/// `normalizeInfo` with the context word that begins its failure texts
/// and whether a declaration held directly came from the compiler.
DOVRIN_API Syntax::Q<DatatypeInfo> normalizeInfo_(std::u32string context, bool reified, Syntax::Info info);

/// The constructor of that name; raises "Datatype T does not have a
/// constructor named K" when there is none.
DOVRIN_API ConstructorInfo lookupByConstructorName(const Name& name, const DatatypeInfo& info);
/// The first constructor with that record selector; raises "Datatype T
/// does not have any constructors with a record selector named f".
DOVRIN_API ConstructorInfo lookupByRecordName(const Name& name, const DatatypeInfo& info);

// ---- normalisation -----------------------------------------------------------------

/// The record of a `DataD`, `NewtypeD`, `DataInstD` or `NewtypeInstD`;
/// `reified` says whether it came from the compiler.
DOVRIN_API Syntax::Q<DatatypeInfo> normalizeDecFor(bool reified, Syntax::Dec dec);
/// `normalizeDecFor` of the caller's own declaration.
DOVRIN_API Syntax::Q<DatatypeInfo> normalizeDec(Syntax::Dec dec);
/// The records of one constructor (one per name of a GADT constructor) of
/// the type with that name, binders and instance types.
DOVRIN_API Syntax::Q<std::vector<ConstructorInfo>> normalizeConFor(bool reified, Name typeName,
                                                                   std::vector<TyVarBndrUnit> binders,
                                                                   std::vector<Type> instTypes, Syntax::Con con);
/// `normalizeConFor` of the caller's own constructor; the variant is not
/// consulted.
DOVRIN_API Syntax::Q<std::vector<ConstructorInfo>> normalizeCon(Name typeName, std::vector<TyVarBndrUnit> binders,
                                                                std::vector<Type> instTypes, DatatypeVariant variant,
                                                                Syntax::Con con);

}  // namespace Language::Haskell::Quillet::Datatype
