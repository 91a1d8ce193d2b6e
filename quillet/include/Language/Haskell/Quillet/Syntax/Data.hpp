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
// The types that are not part of the recursive term, type and declaration
// group have full instance records (`dataOf<T>()`): the name components,
// `Module`, `ModuleInfo`, `NameSpace`, `Loc`, `Bytes`, `Lit`, `TyLit`,
// `Fixity`, `Bang`, `Phases` and the enumerations. A field travels with the
// record of its type: a syntax type's own record, or the platform's record
// of a string, integer, list, pair or optional value.
//
//   const Data& d = dataOf<S::Fixity>();
//   d.gmapQ(d, query, std::any(S::Fixity{9, S::FixityDirection::InfixL}));
//
// Everything is compiled in the library; this header only declares.
//
// Thread-safety: descriptors and records are immutable constants, built on
// first use once whichever threads ask.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Fwd.hpp>

#include <quillet/export.hpp>

#include <platform/Data.hpp>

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

#define QUILLET_DATA_DESCRIBE(T)                                             \
  /** The type descriptor of T (the argument is not looked at). */           \
  QUILLET_API platform::data::DataType dataTypeOf(const T&) noexcept;        \
  /** The same, named by a pointer type: `dataTypeOf((const Exp*)nullptr)`. */ \
  QUILLET_API platform::data::DataType dataTypeOf(const T*) noexcept;        \
  /** The descriptor of the value's constructor. */                          \
  QUILLET_API platform::data::Constr toConstr(const T& x) noexcept;          \
  /** The type-constructor record: package, module and bare name. */         \
  QUILLET_API const platform::data::TyConRecord& tyConRecord(const T*) noexcept;
QUILLET_DATA_TYPES(QUILLET_DATA_DESCRIBE)
QUILLET_DATA_DESCRIBE(TyVarBndrUnit)
QUILLET_DATA_DESCRIBE(TyVarBndrSpec)
#undef QUILLET_DATA_DESCRIBE

/// The representation of the unapplied `TyVarBndr`.
QUILLET_API platform::data::TypeRep tyVarBndrTypeRep();

}  // namespace Language::Haskell::Quillet::Syntax

#define QUILLET_DATA_RECORD(T)                                          \
  template <>                                                           \
  struct platform::data::DataOf<::Language::Haskell::Quillet::Syntax::T> { \
    QUILLET_API static const Data& get();                               \
  };
QUILLET_DATA_RECORDS(QUILLET_DATA_RECORD)
#undef QUILLET_DATA_RECORD
