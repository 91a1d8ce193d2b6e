// Language/Haskell/Quillet/Lib.hpp — the stable construction interface.
//
// The syntax builders of Lib/Internal.hpp under the same names, with simpler
// argument shapes where that module takes computations for pieces that are
// plain in practice: type-variable binders, kinds, result signatures and
// deriving strategies are plain values here; `dataInstD` and
// `newtypeInstD` take a family name and argument types instead of an
// instance head; `pragRuleD` takes no type-variable binders; `doE` and
// `mdoE` take no module qualifier, `conP` no type arguments, and `tupE`
// and `unboxedTupE` no absent components. Every other builder is the
// internal one, re-exported unchanged.
//
//   namespace L = Language::Haskell::Quillet::Lib;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Name t = S::mkName(U"T"), a = S::mkName(U"a");
//   S::Q<S::Dec> q = L::dataD(L::cxt({}), t, {L::plainTV(a)}, std::nullopt,
//                             {L::normalC(t, {L::bangType(L::notStrict(), L::varT(a))})}, {});
//   S::Dec d = S::runQIO(q);   // DataD [] T [PlainTV a ()] Nothing [NormalC T [...]] []
//
// The rules of Lib/Internal.hpp hold here too: calling a builder runs
// nothing, each run runs every computation argument once, in the order
// each builder states, and a failing computation stops the later ones.
//
// Thread-safety: as for Lib/Internal.hpp.
#pragma once

#include <Language/Haskell/Quillet/Lib/Internal.hpp>

namespace Language::Haskell::Quillet::Lib {

using namespace ::Language::Haskell::Quillet::Syntax;

// ---- the internal builders whose shape is kept ----
using Internal::Kind; using Internal::Pred; using Internal::Cxt; using Internal::BangType;
using Internal::StrictType; using Internal::VarBangType; using Internal::VarStrictType;
using Internal::FieldExp; using Internal::FieldPat; using Internal::GuardedExp; using Internal::DocText;
using Internal::DocCon;
using Internal::intPrimL; using Internal::wordPrimL; using Internal::floatPrimL; using Internal::doublePrimL;
using Internal::integerL; using Internal::charL; using Internal::charPrimL; using Internal::stringL;
using Internal::stringPrimL; using Internal::bytesPrimL; using Internal::rationalL; using Internal::litP;
using Internal::varP; using Internal::unboxedSumP; using Internal::infixP; using Internal::uInfixP;
using Internal::parensP; using Internal::tildeP; using Internal::bangP; using Internal::asP;
using Internal::wildP; using Internal::sigP; using Internal::viewP; using Internal::fieldPat;
using Internal::listP; using Internal::recP; using Internal::unboxedTupP; using Internal::tupP;
using Internal::bindS; using Internal::noBindS; using Internal::recS; using Internal::parS;
using Internal::letS; using Internal::fromR; using Internal::fromThenR; using Internal::fromToR;
using Internal::fromThenToR; using Internal::normalB; using Internal::guardedB; using Internal::normalG;
using Internal::normalGE; using Internal::patG; using Internal::patGE; using Internal::clause;
using Internal::match; using Internal::dyn; using Internal::varE; using Internal::conE; using Internal::litE;
using Internal::stringE; using Internal::appE; using Internal::appTypeE; using Internal::parensE;
using Internal::uInfixE; using Internal::infixE; using Internal::infixApp; using Internal::sectionL;
using Internal::sectionR; using Internal::unboxedSumE; using Internal::condE; using Internal::arithSeqE;
using Internal::sigE; using Internal::fieldExp; using Internal::staticE; using Internal::unboundVarE;
using Internal::labelE; using Internal::implicitParamVarE; using Internal::getFieldE;
using Internal::projectionE; using Internal::fromE; using Internal::fromThenE; using Internal::fromToE;
using Internal::fromThenToE; using Internal::recConE; using Internal::recUpdE; using Internal::listE;
using Internal::compE; using Internal::caseE; using Internal::letE; using Internal::multiIfE;
using Internal::lamE; using Internal::lam1E; using Internal::lamCaseE; using Internal::lamCasesE;
using Internal::sigD; using Internal::kiSigD; using Internal::forImpD; using Internal::infixLD;
using Internal::infixRD; using Internal::infixND; using Internal::tySynInstD; using Internal::roleAnnotD;
using Internal::standaloneDerivD; using Internal::defaultSigD; using Internal::patSynD;
using Internal::patSynSigD; using Internal::implicitParamBindD; using Internal::pragInlD;
using Internal::pragOpaqueD; using Internal::pragSpecD; using Internal::pragSpecInlD;
using Internal::pragSpecInstD; using Internal::pragAnnD; using Internal::pragLineD;
using Internal::pragCompleteD; using Internal::stockStrategy; using Internal::anyclassStrategy;
using Internal::newtypeStrategy; using Internal::viaStrategy; using Internal::unidir;
using Internal::implBidir; using Internal::explBidir; using Internal::prefixPatSyn;
using Internal::recordPatSyn; using Internal::infixPatSyn; using Internal::ruleVar;
using Internal::typedRuleVar; using Internal::valueAnnotation; using Internal::typeAnnotation;
using Internal::funDep; using Internal::instanceWithOverlapD; using Internal::instanceD;
using Internal::funD; using Internal::valD; using Internal::defaultD; using Internal::forallVisT;
using Internal::varT; using Internal::conT; using Internal::infixT; using Internal::uInfixT;
using Internal::promotedInfixT; using Internal::promotedUInfixT; using Internal::parensT;
using Internal::appT; using Internal::appKindT; using Internal::arrowT; using Internal::mulArrowT;
using Internal::listT; using Internal::litT; using Internal::tupleT; using Internal::unboxedTupleT;
using Internal::unboxedSumT; using Internal::equalityT; using Internal::wildCardT;
using Internal::implicitParamT; using Internal::promotedT; using Internal::promotedTupleT;
using Internal::promotedNilT; using Internal::promotedConsT; using Internal::varK; using Internal::conK;
using Internal::tupleK; using Internal::appK; using Internal::starK; using Internal::constraintK;
using Internal::strTyLit; using Internal::charTyLit; using Internal::equalP; using Internal::classP;
using Internal::plainInvisTV; using Internal::kindedInvisTV; using Internal::noSig;
using Internal::noSourceUnpackedness; using Internal::sourceNoUnpack; using Internal::sourceUnpack;
using Internal::noSourceStrictness; using Internal::sourceLazy; using Internal::sourceStrict;
using Internal::bang; using Internal::unpacked; using Internal::isStrict; using Internal::notStrict;
using Internal::bangType; using Internal::strictType; using Internal::varBangType;
using Internal::varStrictType; using Internal::normalC; using Internal::recC; using Internal::infixC;
using Internal::gadtC; using Internal::recGadtC; using Internal::cxt; using Internal::injectivityAnn;
using Internal::appsE; using Internal::appsEFold; using Internal::numTyLit; using Internal::builderCallSite;
using Internal::emptyDocStep; using Internal::declarationDocLoc; using Internal::withDecDoc;
using Internal::withDecsDoc; using Internal::docCons; using Internal::funD_doc; using Internal::patSynD_doc;
using Internal::dataD_doc; using Internal::newtypeD_doc; using Internal::dataInstD_doc;
using Internal::newtypeInstD_doc; using Internal::thisModule;

// ---- builders of their own ----

/// `TySynD` n bs r: runs the type.
QUILLET_API Q<Dec> tySynD(Name n, std::vector<TyVarBndrUnit> bs, Q<Type> t);
/// Runs the context, the constructors, the deriving clauses.
QUILLET_API Q<Dec> dataD(Q<Cxt> c, Name n, std::vector<TyVarBndrUnit> bs, std::optional<Kind> k,
                         std::vector<Q<Con>> cons, std::vector<Q<DerivClause>> derivs);
/// Runs the context, the constructor, the deriving clauses.
QUILLET_API Q<Dec> newtypeD(Q<Cxt> c, Name n, std::vector<TyVarBndrUnit> bs, std::optional<Kind> k, Q<Con> con,
                            std::vector<Q<DerivClause>> derivs);
/// Runs the declarations before the context.
QUILLET_API Q<Dec> classD(Q<Cxt> c, Name n, std::vector<TyVarBndrUnit> bs, std::vector<FunDep> deps,
                          std::vector<Q<Dec>> decs);
/// A rule whose type-variable binder field is always absent; runs the rule
/// binders, the left-hand side, the right-hand side.
QUILLET_API Q<Dec> pragRuleD(std::u32string name, std::vector<Q<RuleBndr>> binders, Q<Exp> lhs, Q<Exp> rhs,
                             Phases phases);
/// A data instance with the head `family` t1 ... tn and no binders: runs the
/// context, the head's types in order, the constructors, the deriving
/// clauses.
QUILLET_API Q<Dec> dataInstD(Q<Cxt> c, Name family, std::vector<Q<Type>> types, std::optional<Kind> k,
                             std::vector<Q<Con>> cons, std::vector<Q<DerivClause>> derivs);
/// As `dataInstD`, with one constructor.
QUILLET_API Q<Dec> newtypeInstD(Q<Cxt> c, Name family, std::vector<Q<Type>> types, std::optional<Kind> k,
                                Q<Con> con, std::vector<Q<DerivClause>> derivs);
/// Runs nothing.
QUILLET_API Q<Dec> dataFamilyD(Name n, std::vector<TyVarBndrUnit> bs, std::optional<Kind> k);
/// Runs nothing.
QUILLET_API Q<Dec> openTypeFamilyD(Name n, std::vector<TyVarBndrUnit> bs, FamilyResultSig res,
                                   std::optional<InjectivityAnn> inj);
/// Runs the equations.
QUILLET_API Q<Dec> closedTypeFamilyD(Name n, std::vector<TyVarBndrUnit> bs, FamilyResultSig res,
                                     std::optional<InjectivityAnn> inj, std::vector<Q<TySynEqn>> eqns);
/// Runs the context, then the type.
QUILLET_API Q<Dec> standaloneDerivWithStrategyD(std::optional<DerivStrategy> strategy, Q<Cxt> c, Q<Type> t);
/// Runs the left-hand type, then the right-hand type.
QUILLET_API Q<TySynEqn> tySynEqn(std::optional<std::vector<TyVarBndrUnit>> bs, Q<Type> lhs, Q<Type> rhs);
/// Runs the context, then the constructor.
QUILLET_API Q<Con> forallC(std::vector<TyVarBndrSpec> bs, Q<Cxt> c, Q<Con> con);
/// Runs the context, then the type.
QUILLET_API Q<Type> forallT(std::vector<TyVarBndrSpec> bs, Q<Cxt> c, Q<Type> t);
QUILLET_API Q<Type> sigT(Q<Type> t, Kind k);
/// Runs the predicates (as `cxt`).
QUILLET_API Q<DerivClause> derivClause(std::optional<DerivStrategy> strategy, std::vector<Q<Pred>> preds);
/// Every component present.
QUILLET_API Q<Exp> tupE(std::vector<Q<Exp>> es);
QUILLET_API Q<Exp> unboxedTupE(std::vector<Q<Exp>> es);
/// Unqualified blocks.
QUILLET_API Q<Exp> doE(std::vector<Q<Stmt>> stmts);
QUILLET_API Q<Exp> mdoE(std::vector<Q<Stmt>> stmts);
/// No type arguments.
QUILLET_API Q<Pat> conP(Name con, std::vector<Q<Pat>> pats);

// ---- plain functions ----
QUILLET_API TyVarBndrUnit plainTV(Name n);
QUILLET_API TyVarBndrUnit kindedTV(Name n, Kind k);
QUILLET_API FamilyResultSig kindSig(Kind k);
QUILLET_API FamilyResultSig tyVarSig(TyVarBndrUnit b);
/// The `size` bytes that start `offset` bytes after `ptr`; a range outside
/// what `ptr` holds throws `platform::Error` (see `Bytes`).
QUILLET_API Bytes mkBytes(ForeignPtr ptr, std::uint64_t offset, std::uint64_t size);

/// The list-cons step of this module's list builders: `xs` with `x` in
/// front (the same step as the internal module's, for any element type).
using Internal::listCons;

}  // namespace Language::Haskell::Quillet::Lib
