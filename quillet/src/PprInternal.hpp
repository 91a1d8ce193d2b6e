// Shared pieces of the printer's sources.
//
// Every printer that reaches a nested syntax value is written once, as a
// `platform::Deep` computation in namespace `deep`: where it prints a part
// it awaits that part's printer instead of calling it. A tree of any shape
// and depth is then printed in constant call depth; the public printers of
// Ppr.hpp run these. Printers of leaves (names, literals, fixed marks) are
// plain functions.
#pragma once

#include <Language/Haskell/Quillet/Ppr.hpp>

#include <platform/Deep.hpp>
#include <platform/Show.hpp>

#include <algorithm>
#include <type_traits>

namespace Language::Haskell::Quillet::Ppr::tok {

// One-character marks shared by the field, pattern and strictness printers.
inline PprLib::Doc tilde() {
  static const PprLib::Doc d = PprLib::char_(U'~');
  return d;
}
inline PprLib::Doc bang() {
  static const PprLib::Doc d = PprLib::char_(U'!');
  return d;
}
inline PprLib::Doc t(const char* s) { return PprLib::text(std::string_view(s)); }
// Separators kept for the printers that hold on to them while they run.
inline const PprLib::Doc& commaDoc() {
  static const PprLib::Doc d = PprLib::comma();
  return d;
}
inline const PprLib::Doc& semiDoc() {
  static const PprLib::Doc d = PprLib::semi();
  return d;
}
inline const PprLib::Doc& barDoc() {
  static const PprLib::Doc d = PprLib::char_(U'|');
  return d;
}

}  // namespace Language::Haskell::Quillet::Ppr::tok

namespace Language::Haskell::Quillet::Ppr::deep {

using platform::Deep;

// types (PprType.cpp)
Deep<Doc> ppr(const S::Type& t);
Deep<Doc> pprTyApp(const S::Type& head, const std::vector<TypeArg>& args);
Deep<Doc> pprParendType(const S::Type& t);
Deep<Doc> pprFunArgType(const S::Type& t);
Deep<Doc> pprInfixT(const S::Type& t);
Deep<Doc> ppr(const TypeArg& a);
Deep<Doc> pprParendTypeArg(const TypeArg& a);
Deep<Doc> pprVisibleTypeArg(const S::Type& t);
Deep<Doc> pprForall_(ForallVisFlag f, const std::vector<S::TyVarBndrSpec>& bs, const std::vector<S::Type>& cxt);
Deep<Doc> pprForall_(ForallVisFlag f, const std::vector<S::TyVarBndrUnit>& bs, const std::vector<S::Type>& cxt);
Deep<Doc> pprCxt(const std::vector<S::Type>& cxt);
Deep<Doc> ppr_cxt_preds(const std::vector<S::Type>& cxt);
Deep<Doc> pprTyVarBndr(const S::TyVarBndrUnit& b);
Deep<Doc> pprTyVarBndr(const S::TyVarBndrSpec& b);
Deep<Doc> pprBangType(const BangType& bt);
Deep<Doc> pprVarBangType(const VarBangType& v);
Deep<Doc> pprRecFields(const std::vector<VarBangType>& fs, const S::Type& result);
Deep<Doc> pprGadtRHS(const std::vector<BangType>& fs, const S::Type& result);
Deep<Doc> ppr(const S::Con& c);
Deep<Doc> ppr_deriv_strategy(const S::DerivStrategy& s);
Deep<Doc> ppr_deriv_clause(const S::DerivClause& c);
Deep<Doc> ppr_sig(const Name& v, const S::Type& t);
Deep<Doc> ppr(const S::Foreign& f);
Deep<Doc> ppr(const S::RuleBndr& b);
Deep<Doc> ppr_tySyn(const Doc& prefix, const std::optional<Name>& name, const Doc& args, const S::Type& rhs);
Deep<Doc> ppr(const S::FamilyResultSig& r);
Deep<Doc> ppr_tf_head(const S::TypeFamilyHead& h);
Deep<Doc> ppr_bndrs(const std::optional<std::vector<S::TyVarBndrUnit>>& bs);
Deep<Doc> ppr_bndrs(const std::optional<std::vector<S::TyVarBndrSpec>>& bs);
Deep<Doc> pprTySynEqn(const S::TySynEqn& e);
Deep<Doc> pprPatSynType(const S::Type& t);
Deep<Doc> pprPatSynSig(const Name& n, const S::Type& t);

// expressions, patterns, statements (PprExp.cpp)
Deep<Doc> pprExp(Precedence p, const S::Exp& e);
Deep<Doc> ppr(const S::Exp& e);
Deep<Doc> pprInfixExp(const S::Exp& e);
Deep<Doc> pprMaybeExp(Precedence p, const std::optional<S::Exp>& e);
Deep<Doc> pprFields(const std::vector<std::pair<Name, S::Exp>>& fs);
Deep<Doc> ppr(const S::Range& r);
Deep<Doc> pprPat(Precedence p, const S::Pat& pat);
Deep<Doc> ppr(const S::Pat& p);
Deep<Doc> pprClause(bool eqFlag, const S::Clause& c);
Deep<Doc> ppr(const S::Clause& c);
Deep<Doc> pprMatchPat(const S::Pat& p);
Deep<Doc> ppr(const S::Match& m);
Deep<Doc> ppr(const S::Stmt& s);

// declarations (PprDec.cpp)
Deep<Doc> ppr_dec(bool top, const S::Dec& d);
Deep<Doc> ppr(const S::Dec& d);
Deep<Doc> where_clause(const std::vector<S::Dec>& ds);
Deep<Doc> pprBody(bool eqFlag, const S::Body& b);
Deep<Doc> pprGuarded(const Doc& eqDoc, const std::pair<S::Guard, S::Exp>& g);
Deep<Doc> ppr(const S::Pragma& p);
Deep<Doc> ppr(const S::Info& i);
Deep<Doc> ppr_typedef(std::string_view keyword, const Doc& prefix, const std::vector<S::Type>& cxt,
                      const std::optional<Name>& name, const Doc& args, const std::optional<S::Type>& kind,
                      const std::vector<S::Con>& cons, const std::vector<S::DerivClause>& derivs);

/// The printer of one element.
template <class T>
using PrinterOf = std::type_identity_t<Deep<Doc> (*)(const T&)>;

/// The documents `f` gives of the elements, in order.
template <class T>
Deep<std::vector<Doc>> each(PrinterOf<T> f, const std::vector<T>& xs) {
  std::vector<Doc> ds;
  ds.reserve(xs.size());
  for (const T& x : xs) ds.push_back(co_await f(x));
  co_return ds;
}
template <class T>
Deep<std::vector<Doc>> each(const std::vector<T>& xs) {
  return deep::each<T>([](const T& x) { return deep::ppr(x); }, xs);
}
/// `sep` of the elements' documents, separated by `separator`.
template <class T>
Deep<Doc> sepWith(const Doc& separator, PrinterOf<T> f, const std::vector<T>& xs) {
  std::vector<Doc> ds = co_await deep::each(f, xs);
  co_return PprLib::sep(PprLib::punctuate(separator, std::move(ds)));
}
template <class T>
Deep<Doc> commaSepWith(PrinterOf<T> f, const std::vector<T>& xs) {
  return deep::sepWith(tok::commaDoc(), f, xs);
}
template <class T>
Deep<Doc> commaSep(const std::vector<T>& xs) {
  return deep::commaSepWith<T>([](const T& x) { return deep::ppr(x); }, xs);
}
template <class T>
Deep<Doc> semiSep(const std::vector<T>& xs) {
  return deep::sepWith<T>(tok::semiDoc(), [](const T& x) { return deep::ppr(x); }, xs);
}
/// The list printer of every element type but `FunDep`: one below the other.
template <class T>
Deep<Doc> ppr_list(const std::vector<T>& xs) {
  std::vector<Doc> ds = co_await deep::each(xs);
  co_return PprLib::vcat(std::move(ds));
}

}  // namespace Language::Haskell::Quillet::Ppr::deep
