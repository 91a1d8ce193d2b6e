// Language/Haskell/Quillet/Syntax/Data.hpp — the reflective descriptors and
// instance records of the syntax types (platform/Data.hpp).
//
// Every syntax type has one type descriptor, named
// "Language.Haskell.Quillet.Syntax." and its bare name, listing one
// constructor descriptor per constructor in declaration order (indexes from
// 1). All constructors are prefix; only `Bytes` and `Loc` carry field labels.
// The descriptors are constants of the library, each built once:
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   using namespace platform::data;
//   S::dataTypeOf(S::Pat(S::WildP{})).name();     // U"Language.Haskell.Quillet.Syntax.Pat"
//   constrIndex(S::toConstr(S::Pat(S::WildP{})));  // 13
//
// Every syntax type has its instance record (`dataOf<T>()`): the name
// components, names, modules, locations, literals, fixities, strictness and
// the enumerations, and the recursive group of types, binders, terms,
// declarations and reified information. A field travels with the record of
// its static type: a syntax type's own record, or the platform's record of a
// string, integer or truth value, or of a compound (list, optional value,
// non-empty list, pair, triple) over its elements' records. A compound
// record is one object per compound type, whichever instance hands it over:
//
//   const Data& d = dataOf<S::Fixity>();
//   d.gmapQ(d, query, std::any(S::Fixity{9, S::FixityDirection::InfixL}));
//   const Data& e = dataOf<S::Exp>();
//   // f sees the `Exp` record with the function, then with the argument
//   e.gmapQ(e, query, std::any(S::Exp(S::AppE{fun, arg})));
//
// Binders have two ready-made records, `dataOf<TyVarBndrUnit>()` and
// `dataOf<TyVarBndrSpec>()`, which the binder fields of the tree use; the
// record for any other flag type is built from the flag's record by
// `tyVarBndrData` (Language/Haskell/Quillet/Syntax/DataBinder.hpp). A binder
// record's `dataCast1` casts when asked for the type constructor
// `TyVarBndr` (`tyVarBndrTypeRep()`), at the flag's record.
//
// Records refer to each other in cycles (`Exp` and `Dec`, `Con` through
// `ForallC`, `Type` and its binders): a record reaches its field records
// when an operation uses them, never while it is built, so first use from
// any thread neither recurses nor waits on itself.
//
// Everything is compiled in the library; this header only declares.
//
// Thread-safety: descriptors and records are immutable constants, built on
// first use once whichever threads ask.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Fwd.hpp>

#include <quillet/export.hpp>

#include <platform/Data.hpp>

#include <memory>
#include <vector>

namespace Language::Haskell::Quillet::Syntax {

/// Every syntax type, by its bare name (54 with `TyVarBndr`, which is
/// listed apart for its two flags).
#define QUILLET_DATA_TYPES(X)                                                                                   \
  X(OccName) X(ModName) X(PkgName) X(Module) X(NameSpace) X(NameFlavour) X(Name) X(Loc) X(ModuleInfo)           \
  X(AnnLookup) X(Info) X(DocLoc) X(Lit) X(Bytes) X(Exp) X(Match) X(Clause) X(Body) X(Guard) X(Stmt) X(Range)   \
  X(Pat) X(Type) X(Specificity) X(TyLit) X(TypeFamilyHead) X(FamilyResultSig) X(InjectivityAnn) X(Role)       \
  X(Dec) X(Con) X(Bang) X(SourceUnpackedness) X(SourceStrictness) X(DecidedStrictness) X(DerivClause)          \
  X(DerivStrategy) X(TySynEqn) X(FunDep) X(Overlap) X(Fixity) X(FixityDirection) X(Foreign) X(Callconv)       \
  X(Safety) X(Pragma) X(Inline) X(RuleMatch) X(Phases) X(RuleBndr) X(AnnTarget) X(PatSynDir) X(PatSynArgs)

/// The types with a full instance record here.
#define QUILLET_DATA_RECORDS(X)                                                                               \
  X(OccName) X(ModName) X(PkgName) X(Module) X(NameSpace) X(Loc) X(ModuleInfo) X(Bytes) X(Lit) X(TyLit)       \
  X(Fixity) X(FixityDirection) X(Bang) X(SourceUnpackedness) X(SourceStrictness) X(DecidedStrictness)        \
  X(Phases) X(RuleMatch) X(Inline) X(Safety) X(Callconv) X(Overlap) X(Role) X(Specificity)

/// The types of the recursive group (names, types, binders' neighbours,
/// terms, declarations and reified information), binders listed apart.
#define QUILLET_DATA_RECURSIVE_RECORDS(X)                                                                     \
  X(NameFlavour) X(Name) X(AnnLookup) X(Type) X(FamilyResultSig) X(TySynEqn) X(DocLoc) X(Exp) X(Match)        \
  X(Clause) X(Body) X(Guard) X(Stmt) X(Range) X(Pat) X(Dec) X(Con) X(Foreign) X(RuleBndr) X(DerivClause)      \
  X(DerivStrategy) X(TypeFamilyHead) X(InjectivityAnn) X(PatSynDir) X(PatSynArgs) X(Pragma) X(AnnTarget)     \
  X(FunDep) X(Info)

#define QUILLET_DATA_DESCRIBE(T)                                             \
  /** The type descriptor of T (the argument is not looked at). */           \
  QUILLET_API platform::data::DataType dataTypeOf(const T&) noexcept;        \
  /** The same, named by a pointer type: `dataTypeOf((const Exp*)nullptr)`. */ \
  QUILLET_API platform::data::DataType dataTypeOf(const T*) noexcept;        \
  /** The descriptor of the value's constructor. */                          \
  QUILLET_API platform::data::Constr toConstr(const T& x) noexcept;          \
  /** The type-constructor record: package, module and bare name. */         \
  QUILLET_API const platform::data::TyConRecord& tyConRecord(const T*) noexcept; \
  /** The records of the constructors used at the type level, in order,   \
      named with a leading apostrophe ("'FunD" for `FunD`). */             \
  QUILLET_API const std::vector<platform::data::TyConRecord>& promotedTyConRecords(const T*);
QUILLET_DATA_TYPES(QUILLET_DATA_DESCRIBE)
QUILLET_DATA_DESCRIBE(TyVarBndrUnit)
QUILLET_DATA_DESCRIBE(TyVarBndrSpec)
#undef QUILLET_DATA_DESCRIBE

/// The representation of the unapplied `TyVarBndr`.
QUILLET_API platform::data::TypeRep tyVarBndrTypeRep();

namespace detail {
/// How the binders of one flag type are taken apart and built.
using BinderOps = platform::data::detail::CompoundOps;
/// A new binder record over the flag's record and the flag type's `ops`;
/// `flag` must outlive it.
QUILLET_API std::shared_ptr<const platform::data::Data> tyVarBndrRecord(const platform::data::Data& flag,
                                                                        const BinderOps& ops);
}  // namespace detail

}  // namespace Language::Haskell::Quillet::Syntax

#define QUILLET_DATA_RECORD(T)                                          \
  template <>                                                           \
  struct platform::data::DataOf<::Language::Haskell::Quillet::Syntax::T> { \
    QUILLET_API static const Data& get();                               \
  };
QUILLET_DATA_RECORDS(QUILLET_DATA_RECORD)
QUILLET_DATA_RECURSIVE_RECORDS(QUILLET_DATA_RECORD)
QUILLET_DATA_RECORD(TyVarBndrUnit)
QUILLET_DATA_RECORD(TyVarBndrSpec)
#undef QUILLET_DATA_RECORD
