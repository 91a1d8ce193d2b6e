// Language/Haskell/Quillet/Ppr.hpp — the syntax printer: syntax values as
// source text of the served language.
//
// `ppr(x)` gives the document of any printable syntax value (an overload per
// type; a `std::vector` prints with its element type's `ppr_list`), and
// `pprint(x)` renders it: 100 columns, 1.5 ribbons per line, generated names
// numbered from 0 in reading order.
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   namespace P = Language::Haskell::Quillet::Ppr;
//   S::Type t = S::AppT{S::AppT{S::ArrowT{}, S::ConT{S::mkName(U"Int")}}, S::VarT{S::mkName(U"a")}};
//   P::pprint(t);   // "Int -> a"
//
// Printers receive the precedence of their context (`noPrec` ... `appPrec`)
// and parenthesise themselves; types print in one of three positions (full:
// `ppr`, argument: `pprParendType`, left of an arrow: `pprFunArgType`).
//
// Thread-safety: pure functions of immutable values; call from any thread.
#pragma once

#include <Language/Haskell/Quillet/PprLib.hpp>
#include <Language/Haskell/Quillet/Syntax.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Language::Haskell::Quillet::Ppr {

namespace S = Syntax;
using PprLib::Doc;
using S::Name;
using S::NameIs;

// ---- precedences and layout constants ----------------------------------------

using Precedence = int;
inline constexpr Precedence noPrec = 0;
inline constexpr Precedence sigPrec = 1;
inline constexpr Precedence unopPrec = 2;
inline constexpr Precedence opPrec = 3;
inline constexpr Precedence appPrec = 4;
/// The indentation of nested blocks.
inline constexpr std::int64_t nestDepth = 4;

/// The kind of a quantifier: `forall a ->` or `forall a .`.
QUILLET_ENUM(ForallVisFlag, ForallVis, ForallInvis)

/// One argument of a type application: a type, or a kind (`@k`).
struct TypeArg {
  bool isKind;  // false: `TANormal`, true: `TyArg`
  S::Type type;
};
inline TypeArg TANormal(S::Type t) { return TypeArg{false, std::move(t)}; }
inline TypeArg TyArg(S::Type k) { return TypeArg{true, std::move(k)}; }
QUILLET_API std::optional<S::Type> fromTANormal(const TypeArg& a);

/// Peels applications off the left spine: the head and its arguments in
/// source order.
QUILLET_API std::pair<S::Type, std::vector<TypeArg>> split(const S::Type& t);
/// True exactly for `StarT`.
QUILLET_API bool isStarT(const S::Type& t);

// ---- the printers of each type (the `Ppr` class) -------------------------------

QUILLET_API Doc ppr(const Name& n);
QUILLET_API Doc ppr(const S::Loc& l);
QUILLET_API Doc ppr(const S::Module& m);
QUILLET_API Doc ppr(const S::ModuleInfo& m);
QUILLET_API Doc ppr(const S::Bang& b);
QUILLET_API Doc ppr(S::SourceStrictness s);
QUILLET_API Doc ppr(S::DecidedStrictness s);
QUILLET_API Doc ppr(S::SourceUnpackedness u);
QUILLET_API Doc ppr(S::Role r);
QUILLET_API Doc ppr(S::Inline i);
QUILLET_API Doc ppr(S::RuleMatch m);
QUILLET_API Doc ppr(const S::Phases& p);
QUILLET_API Doc ppr(const S::FunDep& f);
QUILLET_API Doc ppr(const S::PatSynArgs& a);
QUILLET_API Doc ppr(const S::PatSynDir& d);
QUILLET_API Doc ppr(const S::InjectivityAnn& a);
QUILLET_API Doc ppr(const S::TyLit& l);
QUILLET_API Doc ppr(const S::Lit& l);
QUILLET_API Doc ppr(const S::Type& t);
QUILLET_API Doc ppr(const TypeArg& a);
QUILLET_API Doc ppr(const S::TyVarBndrUnit& b);
QUILLET_API Doc ppr(const S::TyVarBndrSpec& b);
QUILLET_API Doc ppr(const S::Con& c);
QUILLET_API Doc ppr(const S::Foreign& f);
QUILLET_API Doc ppr(const S::RuleBndr& b);
QUILLET_API Doc ppr(const S::FamilyResultSig& r);
QUILLET_API Doc ppr(const S::Exp& e);
QUILLET_API Doc ppr(const S::Range& r);
QUILLET_API Doc ppr(const S::Pat& p);
QUILLET_API Doc ppr(const S::Clause& c);
QUILLET_API Doc ppr(const S::Match& m);
QUILLET_API Doc ppr(const S::Stmt& s);
QUILLET_API Doc ppr(const S::Pragma& p);
QUILLET_API Doc ppr(const S::Info& i);
QUILLET_API Doc ppr(const S::Dec& d);

/// The list printer of `FunDep`: "| a -> b, b -> a" (nothing for none).
QUILLET_API Doc ppr_list(const std::vector<S::FunDep>& fs);
/// A list prints with its element type's list printer (below; declared
/// first so that a list of lists finds it).
template <class T>
Doc ppr(const std::vector<T>& xs);
/// Every other list printer: the elements one below the other.
template <class T>
Doc ppr_list(const std::vector<T>& xs) {
  std::vector<Doc> ds;
  ds.reserve(xs.size());
  for (const T& x : xs) ds.push_back(ppr(x));
  return PprLib::vcat(std::move(ds));
}
template <class T>
Doc ppr(const std::vector<T>& xs) {
  return ppr_list(xs);
}

/// The source text of a printable value.
template <class T>
std::string pprint(const T& x) {
  return PprLib::show(ppr(x));
}
/// A declaration list prints one declaration at a time (the same text).
QUILLET_API std::string pprint(const std::vector<S::Dec>& ds);

// ---- separators ------------------------------------------------------------------

QUILLET_API Doc parensIf(bool b, const Doc& d);
/// `sep` of the elements, separated by `separator`.
template <class T, class F>
Doc sepWith(const Doc& separator, F f, const std::vector<T>& xs) {
  std::vector<Doc> ds;
  ds.reserve(xs.size());
  for (const T& x : xs) ds.push_back(f(x));
  return PprLib::sep(PprLib::punctuate(separator, std::move(ds)));
}
template <class T, class F>
Doc commaSepWith(F f, const std::vector<T>& xs) {
  return sepWith(PprLib::comma(), f, xs);
}
template <class T>
Doc commaSep(const std::vector<T>& xs) {
  return commaSepWith([](const T& x) { return ppr(x); }, xs);
}
template <class T, class F>
Doc semiSepWith(F f, const std::vector<T>& xs) {
  return sepWith(PprLib::semi(), f, xs);
}
template <class T>
Doc semiSep(const std::vector<T>& xs) {
  return semiSepWith([](const T& x) { return ppr(x); }, xs);
}
/// Names in prefix position (operators in parentheses), comma separated.
QUILLET_API Doc commaSepApplied(const std::vector<Name>& ns);

// ---- names and bracket forms -------------------------------------------------------

/// Whether the occurrence is an operator that is not a `:`-name (or empty).
QUILLET_API bool isSymOcc(const Name& n);
/// The name, in parentheses when `isSymOcc`.
QUILLET_API Doc pprPrefixOcc(const Name& n);
QUILLET_API Doc bar();
/// "'(" d ")"
QUILLET_API Doc quoteParens(const Doc& d);
/// "(# " d " #)"
QUILLET_API Doc hashParens(const Doc& d);
/// Alternative `alt` of `arity`: bars before and after d.
QUILLET_API Doc unboxedSumBars(const Doc& d, std::int64_t alt, std::int64_t arity);

// ---- types ---------------------------------------------------------------------------

QUILLET_API Doc pprParendType(const S::Type& t);
QUILLET_API Doc pprFunArgType(const S::Type& t);
QUILLET_API Doc pprTyApp(const S::Type& head, const std::vector<TypeArg>& args);
QUILLET_API Doc pprInfixT(const S::Type& t);
QUILLET_API Doc pprParendTypeArg(const TypeArg& a);
/// "@" and the type in argument position.
QUILLET_API Doc pprVisibleTypeArg(const S::Type& t);
QUILLET_API Doc pprForall(const std::vector<S::TyVarBndrSpec>& bs, const std::vector<S::Type>& cxt);
QUILLET_API Doc pprForallVis(const std::vector<S::TyVarBndrUnit>& bs, const std::vector<S::Type>& cxt);
QUILLET_API Doc pprForall_(ForallVisFlag f, const std::vector<S::TyVarBndrSpec>& bs, const std::vector<S::Type>& cxt);
QUILLET_API Doc pprForall_(ForallVisFlag f, const std::vector<S::TyVarBndrUnit>& bs, const std::vector<S::Type>& cxt);
QUILLET_API Doc pprCxt(const std::vector<S::Type>& cxt);
QUILLET_API Doc ppr_cxt_preds(const std::vector<S::Type>& cxt);
QUILLET_API Doc pprTyVarBndr(const S::TyVarBndrUnit& b);
QUILLET_API Doc pprTyVarBndr(const S::TyVarBndrSpec& b);

// ---- constructors, fields, deriving ------------------------------------------------

using BangType = std::pair<S::Bang, S::Type>;
using VarBangType = std::tuple<Name, S::Bang, S::Type>;
QUILLET_API Doc pprBangType(const BangType& bt);
inline Doc pprStrictType(const BangType& bt) { return pprBangType(bt); }
QUILLET_API Doc pprVarBangType(const VarBangType& v);
inline Doc pprVarStrictType(const VarBangType& v) { return pprVarBangType(v); }
QUILLET_API Doc pprRecFields(const std::vector<VarBangType>& fs, const S::Type& result);
QUILLET_API Doc pprGadtRHS(const std::vector<BangType>& fs, const S::Type& result);
QUILLET_API Doc ppr_deriv_strategy(const S::DerivStrategy& s);
QUILLET_API Doc ppr_deriv_clause(const S::DerivClause& c);

// ---- signatures, family heads, equations -----------------------------------------------

QUILLET_API Doc ppr_sig(const Name& v, const S::Type& t);
QUILLET_API Doc ppr_tySyn(const Doc& prefix, const std::optional<Name>& name, const Doc& args, const S::Type& rhs);
QUILLET_API Doc ppr_tf_head(const S::TypeFamilyHead& h);
QUILLET_API Doc ppr_bndrs(const std::optional<std::vector<S::TyVarBndrUnit>>& bs);
QUILLET_API Doc ppr_bndrs(const std::optional<std::vector<S::TyVarBndrSpec>>& bs);
/// A type-family equation: "forall a. F [a] = a".
QUILLET_API Doc pprTySynEqn(const S::TySynEqn& e);
QUILLET_API Doc pprPatSynType(const S::Type& t);
QUILLET_API Doc pprPatSynSig(const Name& n, const S::Type& t);

// ---- literals, strings, small types ----------------------------------------------------

QUILLET_API Doc pprLit(Precedence p, const S::Lit& l);
/// A string literal, one line per source line, with string gaps.
QUILLET_API Doc pprString(const std::u32string& s);
QUILLET_API std::u32string bytesToString(const std::vector<std::uint8_t>& bytes);
QUILLET_API Doc showtextl(S::Callconv c);
QUILLET_API Doc showtextl(S::Safety s);
QUILLET_API Doc pprTyLit(const S::TyLit& l);
/// Nothing for the default fixity (infixl 9).
QUILLET_API Doc pprFixity(const Name& n, const S::Fixity& f);
QUILLET_API Doc ppr_overlap(S::Overlap o);

// ---- expressions, patterns, clauses, statements ------------------------------------

QUILLET_API Doc pprExp(Precedence p, const S::Exp& e);
/// An expression in operator position: names bare or in back-quotes.
QUILLET_API Doc pprInfixExp(const S::Exp& e);
QUILLET_API Doc pprMaybeExp(Precedence p, const std::optional<S::Exp>& e);
QUILLET_API Doc pprFields(const std::vector<std::pair<Name, S::Exp>>& fs);
QUILLET_API Doc pprPat(Precedence p, const S::Pat& pat);
/// `eqFlag`: "=" before an unguarded body, else "->".
QUILLET_API Doc pprClause(bool eqFlag, const S::Clause& c);
QUILLET_API Doc pprMatchPat(const S::Pat& p);

// ---- declarations ---------------------------------------------------------------------

/// `top`: the declaration stands at top level (not in a class, instance or
/// local binding group).
QUILLET_API Doc ppr_dec(bool top, const S::Dec& d);
QUILLET_API Doc ppr_typedef(std::string_view keyword, const Doc& prefix, const std::vector<S::Type>& cxt,
                            const std::optional<Name>& name, const Doc& args, const std::optional<S::Type>& kind,
                            const std::vector<S::Con>& cons, const std::vector<S::DerivClause>& derivs);
QUILLET_API Doc ppr_data(const Doc& prefix, const std::vector<S::Type>& cxt, const std::optional<Name>& name,
                         const Doc& args, const std::optional<S::Type>& kind, const std::vector<S::Con>& cons,
                         const std::vector<S::DerivClause>& derivs);
QUILLET_API Doc ppr_newtype(const Doc& prefix, const std::vector<S::Type>& cxt, const std::optional<Name>& name,
                            const Doc& args, const std::optional<S::Type>& kind, const S::Con& con,
                            const std::vector<S::DerivClause>& derivs);
/// "where {d1; d2}", nested; nothing for no declarations.
QUILLET_API Doc where_clause(const std::vector<S::Dec>& ds);
/// `eqFlag`: "=" (bindings, clauses) or "->" (alternatives).
QUILLET_API Doc pprBody(bool eqFlag, const S::Body& b);
QUILLET_API Doc pprGuarded(const Doc& eqDoc, const std::pair<S::Guard, S::Exp>& g);

}  // namespace Language::Haskell::Quillet::Ppr
