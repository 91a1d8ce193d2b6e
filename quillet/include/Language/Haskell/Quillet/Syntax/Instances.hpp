// Language/Haskell/Quillet/Syntax/Instances.hpp — equality, ordering and
// printing as data of every syntax record, compiled once in the library.
// Included at the end of Records.hpp.
//
// `==` is structural; `<=>` orders by constructor number, then field by field
// (names by flavour first, `Bytes` by the bytes they cover, lists
// lexicographically, an absent optional first); `platform::maxOf` and
// `platform::minOf` give the second and the first argument on a tie.
// `platform::show(v)` / `platform::showsPrec(out, p, v)` print constructor
// notation: fields at precedence 11, parentheses from precedence 11.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Records.hpp>

namespace Language::Haskell::Quillet::Syntax {

QUILLET_DECLARE_ORD(Lit)
QUILLET_DECLARE_ORD(Exp)
QUILLET_DECLARE_ORD(Body)
QUILLET_DECLARE_ORD(Guard)
QUILLET_DECLARE_ORD(Stmt)
QUILLET_DECLARE_ORD(Range)
QUILLET_DECLARE_ORD(Pat)
QUILLET_DECLARE_ORD(Type)
QUILLET_DECLARE_ORD(TyLit)
QUILLET_DECLARE_ORD(FamilyResultSig)
QUILLET_DECLARE_ORD(Dec)
QUILLET_DECLARE_ORD(Con)
QUILLET_DECLARE_ORD(DerivStrategy)
QUILLET_DECLARE_ORD(Foreign)
QUILLET_DECLARE_ORD(Pragma)
QUILLET_DECLARE_ORD(Phases)
QUILLET_DECLARE_ORD(RuleBndr)
QUILLET_DECLARE_ORD(AnnTarget)
QUILLET_DECLARE_ORD(PatSynDir)
QUILLET_DECLARE_ORD(PatSynArgs)
QUILLET_DECLARE_ORD(TyVarBndrUnit)
QUILLET_DECLARE_ORD(TyVarBndrSpec)
QUILLET_DECLARE_ORD(Match)
QUILLET_DECLARE_ORD(Clause)
QUILLET_DECLARE_ORD(InjectivityAnn)
QUILLET_DECLARE_ORD(TypeFamilyHead)
QUILLET_DECLARE_ORD(Bang)
QUILLET_DECLARE_ORD(DerivClause)
QUILLET_DECLARE_ORD(TySynEqn)
QUILLET_DECLARE_ORD(FunDep)
QUILLET_DECLARE_ORD(Fixity)
QUILLET_DECLARE_ORD(Bytes)

namespace detail {
// An `extern template` line stops each including file from implicitly instantiating the class's
// non-inline members, so the library must hold one matching explicit instantiation for each type
// listed here. If an entry is added without it, code that needs those members fails at link time,
// not at compile time.
extern template struct QUILLET_API VariantNode<Lit>;
extern template struct QUILLET_API VariantNode<Exp>;
extern template struct QUILLET_API VariantNode<Body>;
extern template struct QUILLET_API VariantNode<Guard>;
extern template struct QUILLET_API VariantNode<Stmt>;
extern template struct QUILLET_API VariantNode<Range>;
extern template struct QUILLET_API VariantNode<Pat>;
extern template struct QUILLET_API VariantNode<Type>;
extern template struct QUILLET_API VariantNode<TyLit>;
extern template struct QUILLET_API VariantNode<FamilyResultSig>;
extern template struct QUILLET_API VariantNode<Dec>;
extern template struct QUILLET_API VariantNode<Con>;
extern template struct QUILLET_API VariantNode<DerivStrategy>;
extern template struct QUILLET_API VariantNode<Foreign>;
extern template struct QUILLET_API VariantNode<Pragma>;
extern template struct QUILLET_API VariantNode<Phases>;
extern template struct QUILLET_API VariantNode<RuleBndr>;
extern template struct QUILLET_API VariantNode<AnnTarget>;
extern template struct QUILLET_API VariantNode<PatSynDir>;
extern template struct QUILLET_API VariantNode<PatSynArgs>;
extern template struct QUILLET_API VariantNode<TyVarBndrUnit>;
// The node list ends here: `Match` through `Bytes` are declared for comparison and printing but
// get no `VariantNode` instantiation.
extern template struct QUILLET_API VariantNode<TyVarBndrSpec>;
// These are declarations of explicit specialisations, defined elsewhere. Each must be visible
// before the first use that would instantiate `nullaryNode` for that type; otherwise the program
// is ill-formed and the compiler need not say so. Since they are `noexcept`, an exception escaping
// one ends the program.
template <>
QUILLET_API const VariantNode<Pat>* nullaryNode<Pat>(std::size_t) noexcept;
template <>
QUILLET_API const VariantNode<Type>* nullaryNode<Type>(std::size_t) noexcept;
template <>
QUILLET_API const VariantNode<FamilyResultSig>* nullaryNode<FamilyResultSig>(std::size_t) noexcept;
template <>
QUILLET_API const VariantNode<DerivStrategy>* nullaryNode<DerivStrategy>(std::size_t) noexcept;
template <>
QUILLET_API const VariantNode<Phases>* nullaryNode<Phases>(std::size_t) noexcept;
template <>
QUILLET_API const VariantNode<AnnTarget>* nullaryNode<AnnTarget>(std::size_t) noexcept;
// Info.hpp follows the same pattern for `DocLoc`, whose `ModuleDoc` has no fields, and declares no
// specialisation for `Info`, whose alternatives all carry fields.
template <>
QUILLET_API const VariantNode<PatSynDir>* nullaryNode<PatSynDir>(std::size_t) noexcept;
}  // namespace detail
}  // namespace Language::Haskell::Quillet::Syntax

// This list names the same types in the same order as the comparison list above, so a new syntax
// type needs an entry in both. These lines stand after the namespaces close, as the matching ones
// in Info.hpp do.
QUILLET_DECLARE_SHOW(Lit)
QUILLET_DECLARE_SHOW(Exp)
QUILLET_DECLARE_SHOW(Body)
QUILLET_DECLARE_SHOW(Guard)
QUILLET_DECLARE_SHOW(Stmt)
QUILLET_DECLARE_SHOW(Range)
QUILLET_DECLARE_SHOW(Pat)
QUILLET_DECLARE_SHOW(Type)
QUILLET_DECLARE_SHOW(TyLit)
QUILLET_DECLARE_SHOW(FamilyResultSig)
QUILLET_DECLARE_SHOW(Dec)
QUILLET_DECLARE_SHOW(Con)
QUILLET_DECLARE_SHOW(DerivStrategy)
QUILLET_DECLARE_SHOW(Foreign)
QUILLET_DECLARE_SHOW(Pragma)
QUILLET_DECLARE_SHOW(Phases)
QUILLET_DECLARE_SHOW(RuleBndr)
QUILLET_DECLARE_SHOW(AnnTarget)
QUILLET_DECLARE_SHOW(PatSynDir)
QUILLET_DECLARE_SHOW(PatSynArgs)
QUILLET_DECLARE_SHOW(TyVarBndrUnit)
QUILLET_DECLARE_SHOW(TyVarBndrSpec)
QUILLET_DECLARE_SHOW(Match)
QUILLET_DECLARE_SHOW(Clause)
QUILLET_DECLARE_SHOW(InjectivityAnn)
QUILLET_DECLARE_SHOW(TypeFamilyHead)
QUILLET_DECLARE_SHOW(Bang)
QUILLET_DECLARE_SHOW(DerivClause)
QUILLET_DECLARE_SHOW(TySynEqn)
QUILLET_DECLARE_SHOW(FunDep)
QUILLET_DECLARE_SHOW(Fixity)
QUILLET_DECLARE_SHOW(Bytes)
