// The builders of the stable interface that differ from the internal ones.
#include <Language/Haskell/Quillet/Lib.hpp>

// g++ 12 reports copies of plain optional handles (the kind, the strategy)
// through the build engine as "may be used uninitialized"; they are always
// initialised (a false positive of its optional analysis).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "Build.hpp"

namespace Language::Haskell::Quillet::Lib {

namespace {
using Internal::detail::build;
using Internal::detail::Mk;
using Internal::detail::Same;

/// The computation of the instance head `family` t1 ... tn: runs the types
/// in order, then folds them onto `ConT family` with `AppT`.
Q<Type> instanceHead(Name family, std::vector<Q<Type>> types) {
  return build<Type, Internal::detail::ClassPred>(std::move(family), std::move(types));
}

// Adapts a tuple whose components are all given to nodes that store optional components, where a
// gap would stand for a tuple section. The expressions a and b become two filled entries, never an
// empty one.
struct AllPresent {
  template <class Node>
  struct Of {
    Node operator()(std::vector<Exp> es) const {
      // The move iterators let each optional take over its expression instead of copying it.
      std::vector<std::optional<Exp>> items(std::make_move_iterator(es.begin()), std::make_move_iterator(es.end()));
      return Node{std::move(items)};
    }
  };
};

/// The declarations were run before the context.
struct ClassDecl {
  // The parameters follow the argument order of the `build` call in `classD`, which is the order
  // of running, while the node's fields have their own order. A change to one list has to be
  // matched in the other.
  Dec operator()(std::vector<Dec> ds, Cxt c, Name n, std::vector<TyVarBndrUnit> bs, std::vector<FunDep> deps) const {
    return ClassD{std::move(c), std::move(n), std::move(bs), std::move(deps), std::move(ds)};
  }
};
// The head arrives as a finished value, so the equations are the only part that has to be run
// before the node is put together.
struct ClosedFamily {
  Dec operator()(TypeFamilyHead head, std::vector<TySynEqn> eqns) const {
    return ClosedTypeFamilyD{std::move(head), std::move(eqns)};
  }
};
}  // namespace

// Name and binders are plain values here and just `t` is a computation. `build` accepts both kinds
// and hands the results to the node in argument order.
Q<Dec> tySynD(Name n, std::vector<TyVarBndrUnit> bs, Q<Type> t) { return build<Dec, Mk<TySynD>>(n, bs, t); }

Q<Dec> dataD(Q<Cxt> c, Name n, std::vector<TyVarBndrUnit> bs, std::optional<Kind> k, std::vector<Q<Con>> cons,
             std::vector<Q<DerivClause>> derivs) {
  return build<Dec, Mk<DataD>>(c, n, bs, k, cons, derivs);
}

Q<Dec> newtypeD(Q<Cxt> c, Name n, std::vector<TyVarBndrUnit> bs, std::optional<Kind> k, Q<Con> con,
                std::vector<Q<DerivClause>> derivs) {
  return build<Dec, Mk<NewtypeD>>(c, n, bs, k, con, derivs);
}

Q<Dec> classD(Q<Cxt> c, Name n, std::vector<TyVarBndrUnit> bs, std::vector<FunDep> deps, std::vector<Q<Dec>> decs) {
  // `decs` comes first so that the effects of the member declarations happen before those of the
  // context.
  return build<Dec, ClassDecl>(decs, c, n, bs, deps);
}

Q<Dec> pragRuleD(std::u32string name, std::vector<Q<RuleBndr>> binders, Q<Exp> lhs, Q<Exp> rhs, Phases phases) {
  // This interface has no type binders for rules, so an empty optional fills their place. That
  // differs from an empty list, for which the printer would still write a `forall`.
  return build<Dec, Internal::detail::Nest<PragmaD>::Of<RuleP>>(
      name, std::optional<std::vector<TyVarBndrUnit>>(), binders, lhs, rhs, phases);
}

Q<Dec> dataInstD(Q<Cxt> c, Name family, std::vector<Q<Type>> types, std::optional<Kind> k, std::vector<Q<Con>> cons,
                 std::vector<Q<DerivClause>> derivs) {
  // The empty optional means that no explicit binders are given. The head is assembled from its
  // parts: family F with types Int and Bool gives `AppT (AppT (ConT F) Int) Bool`.
  return build<Dec, Mk<DataInstD>>(c, std::optional<std::vector<TyVarBndrUnit>>(),
                                   instanceHead(std::move(family), std::move(types)), k, cons, derivs);
}

Q<Dec> newtypeInstD(Q<Cxt> c, Name family, std::vector<Q<Type>> types, std::optional<Kind> k, Q<Con> con,
                    std::vector<Q<DerivClause>> derivs) {
  return build<Dec, Mk<NewtypeInstD>>(c, std::optional<std::vector<TyVarBndrUnit>>(),
                                      instanceHead(std::move(family), std::move(types)), k, con, derivs);
}

Q<Dec> dataFamilyD(Name n, std::vector<TyVarBndrUnit> bs, std::optional<Kind> k) {
  return build<Dec, Mk<DataFamilyD>>(n, bs, k);
}

Q<Dec> openTypeFamilyD(Name n, std::vector<TyVarBndrUnit> bs, FamilyResultSig res, std::optional<InjectivityAnn> inj) {
  // The four values first form a `TypeFamilyHead`, which is then wrapped in the declaration node.
  return build<Dec, Internal::detail::Nest<OpenTypeFamilyD>::Of<TypeFamilyHead>>(n, bs, res, inj);
}

Q<Dec> closedTypeFamilyD(Name n, std::vector<TyVarBndrUnit> bs, FamilyResultSig res,
                         std::optional<InjectivityAnn> inj, std::vector<Q<TySynEqn>> eqns) {
  // No part of the head is a computation, so it is built right here and only the equations are
  // left to run.
  return build<Dec, ClosedFamily>(TypeFamilyHead{n, bs, res, inj}, eqns);
}

Q<Dec> standaloneDerivWithStrategyD(std::optional<DerivStrategy> strategy, Q<Cxt> c, Q<Type> t) {
  return build<Dec, Mk<StandaloneDerivD>>(strategy, c, t);
}

Q<TySynEqn> tySynEqn(std::optional<std::vector<TyVarBndrUnit>> bs, Q<Type> lhs, Q<Type> rhs) {
  return build<TySynEqn, Mk<TySynEqn>>(bs, lhs, rhs);
}

Q<Con> forallC(std::vector<TyVarBndrSpec> bs, Q<Cxt> c, Q<Con> con) { return build<Con, Mk<ForallC>>(bs, c, con); }

Q<Type> forallT(std::vector<TyVarBndrSpec> bs, Q<Cxt> c, Q<Type> t) { return build<Type, Mk<ForallT>>(bs, c, t); }

Q<Type> sigT(Q<Type> t, Kind k) { return build<Type, Mk<SigT>>(t, k); }

Q<DerivClause> derivClause(std::optional<DerivStrategy> strategy, std::vector<Q<Pred>> preds) {
  // The separate predicates are first joined into one context computation, because the node holds
  // a single context.
  return build<DerivClause, Mk<DerivClause>>(strategy, Internal::cxt(std::move(preds)));
}

Q<Exp> tupE(std::vector<Q<Exp>> es) { return build<Exp, AllPresent::Of<TupE>>(es); }
Q<Exp> unboxedTupE(std::vector<Q<Exp>> es) { return build<Exp, AllPresent::Of<UnboxedTupE>>(es); }

// The empty optional selects an ordinary `do` with no module qualifier; `mdoE` below does the
// same.
Q<Exp> doE(std::vector<Q<Stmt>> stmts) { return Internal::doE(std::nullopt, std::move(stmts)); }
Q<Exp> mdoE(std::vector<Q<Stmt>> stmts) { return Internal::mdoE(std::nullopt, std::move(stmts)); }

// The empty braces stand for the type arguments of the constructor pattern, which this interface
// does not offer.
Q<Pat> conP(Name con, std::vector<Q<Pat>> pats) { return Internal::conP(std::move(con), {}, std::move(pats)); }

// Binders and signatures are returned as plain values, not computations, so they can go straight
// into the builders above. The unit fills the flag slot, as these binders carry no specificity.
TyVarBndrUnit plainTV(Name n) { return PlainTV<platform::Unit>{std::move(n), platform::unit}; }
TyVarBndrUnit kindedTV(Name n, Kind k) { return KindedTV<platform::Unit>{std::move(n), platform::unit, std::move(k)}; }
FamilyResultSig kindSig(Kind k) { return KindSig{std::move(k)}; }
FamilyResultSig tyVarSig(TyVarBndrUnit b) { return TyVarSig{std::move(b)}; }
Bytes mkBytes(ForeignPtr ptr, std::uint64_t offset, std::uint64_t size) { return Bytes(std::move(ptr), offset, size); }

}  // namespace Language::Haskell::Quillet::Lib
