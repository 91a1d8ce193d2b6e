// The type printer in its three positions, quantifiers, contexts and
// binders; constructors, fields and deriving clauses; signatures, foreign
// declarations, rule binders, family heads and pattern-synonym types.
#include "PprInternal.hpp"

namespace Language::Haskell::Quillet::Ppr {

using namespace PprLib;
using tok::t;

namespace {

const Doc& forallKw() {
  static const Doc d = t("forall");
  return d;
}
const Doc& dotChar() {
  static const Doc d = char_(U'.');
  return d;
}
Doc commas(std::int64_t n) {
  std::vector<Doc> ds;
  for (std::int64_t i = 0; i < n; ++i) ds.push_back(comma());
  return hcat(std::move(ds));
}
Doc starAware(const S::Type& ty, bool parend) {
  static const Doc star = t("(*)");
  if (isStarT(ty)) return star;
  return parend ? pprParendType(ty) : ppr(ty);
}
bool isName(const S::Type& ty, const Name& n) {
  auto p = ty.as<S::PromotedT>();
  return p && p->name == n;
}
bool allNormal(const std::vector<TypeArg>& as) {
  return std::all_of(as.begin(), as.end(), [](const TypeArg& a) { return !a.isKind; });
}
std::vector<S::Type> typesOf(const std::vector<TypeArg>& as) {
  std::vector<S::Type> ts;
  for (const TypeArg& a : as) ts.push_back(a.type);
  return ts;
}

}  // namespace

// ---- 4.103 ---------------------------------------------------------------------

Doc ppr(const S::Type& ty) {
  if (auto f = ty.as<S::ForallT>()) return sep({pprForall(f->binders, f->context), ppr(f->body)});
  if (auto f = ty.as<S::ForallVisT>()) return sep({pprForallVis(f->binders, {}), ppr(f->body)});
  auto [head, args] = split(ty);
  return pprTyApp(head, args);
}

Doc pprTyApp(const S::Type& head, const std::vector<TypeArg>& args) {
  static const Doc arrowT = t("->"), linear = t("%1 ->"), tildeT = t("~"), pct = t("%"), promotedOpen = t("'(");
  if (auto tu = head.as<S::TupleT>(); tu && tu->arity == 1) return pprTyApp(S::ConT{S::tupleTypeName(1)}, args);
  if (auto tu = head.as<S::PromotedTupleT>(); tu && tu->arity == 1)
    return pprTyApp(S::PromotedT{S::tupleDataName(1)}, args);
  bool normal = allNormal(args);
  if (head.is<S::ArrowT>() && args.size() == 2 && normal)
    return sep({besideSpace(pprFunArgType(args[0].type), arrowT), ppr(args[1].type)});
  if (head.is<S::MulArrowT>() && args.size() == 3 && normal) {
    const S::Type& m = args[0].type;
    Doc op = isName(m, S::oneName())    ? linear
             : isName(m, S::manyName()) ? arrowT
                                        : besideSpace(beside(pct, ppr(m)), arrowT);
    return sep({besideSpace(pprFunArgType(args[1].type), op), ppr(args[2].type)});
  }
  if (head.is<S::EqualityT>() && args.size() == 2 && normal)
    return sep({besideSpace(pprFunArgType(args[0].type), tildeT), ppr(args[1].type)});
  if (head.is<S::ListT>() && args.size() == 1 && normal) return brackets(ppr(args[0].type));
  if (auto tu = head.as<S::TupleT>(); tu && normal && static_cast<std::int64_t>(args.size()) == tu->arity)
    return parens(commaSep(typesOf(args)));
  if (auto tu = head.as<S::PromotedTupleT>(); tu && normal && static_cast<std::int64_t>(args.size()) == tu->arity)
    return beside(beside(promotedOpen, commaSep(typesOf(args))), rparen());
  std::vector<Doc> ds;
  for (const TypeArg& a : args) ds.push_back(pprParendTypeArg(a));
  return besideSpace(pprParendType(head), sep(std::move(ds)));
}

Doc pprParendType(const S::Type& ty) {
  static const Doc unit = t("()"), hashOpen = t("(# "), hashClose = t(" #)"), fnArrow = t("(->)"), fun = t("FUN"),
                   eq = t("(~)"), list = t("[]"), pUnit = t("'()"), pOpen = t("'("), pNil = t("'[]"),
                   pCons = t("'(:)"), star = char_(U'*'), constraint = t("Constraint"), wild = char_(U'_'),
                   quote = t("'");
  if (auto v = ty.as<S::VarT>()) return pprName_(NameIs::Applied, v->name);
  if (auto c = ty.as<S::ConT>()) return pprName_(NameIs::Applied, c->name);
  if (auto p = ty.as<S::PromotedT>()) return beside(quote, pprName_(NameIs::Applied, p->name));
  if (auto tu = ty.as<S::TupleT>()) {
    if (tu->arity == 0) return unit;
    if (tu->arity == 1) return pprParendType(S::ConT{S::tupleTypeName(1)});
    return parens(commas(tu->arity - 1));
  }
  if (auto u = ty.as<S::UnboxedTupleT>()) return beside(beside(hashOpen, commas(u->arity - 1)), hashClose);
  if (auto u = ty.as<S::UnboxedSumT>()) {
    std::vector<Doc> bs;
    for (std::int64_t i = 0; i + 1 < u->arity; ++i) bs.push_back(bar());
    return beside(beside(hashOpen, hcat(std::move(bs))), hashClose);
  }
  if (ty.is<S::ArrowT>()) return fnArrow;
  if (ty.is<S::MulArrowT>()) return fun;
  if (ty.is<S::EqualityT>()) return eq;
  if (ty.is<S::ListT>()) return list;
  if (auto p = ty.as<S::PromotedTupleT>()) {
    if (p->arity == 0) return pUnit;
    if (p->arity == 1) return pprParendType(S::PromotedT{S::tupleDataName(1)});
    return beside(beside(pOpen, commas(p->arity - 1)), rparen());
  }
  if (ty.is<S::PromotedNilT>()) return pNil;
  if (ty.is<S::PromotedConsT>()) return pCons;
  if (ty.is<S::StarT>()) return star;
  if (ty.is<S::ConstraintT>()) return constraint;
  if (auto l = ty.as<S::LitT>()) return pprTyLit(l->lit);
  if (ty.is<S::WildCardT>()) return wild;
  if (auto s = ty.as<S::SigT>()) return parens(besideSpace(besideSpace(ppr(s->type), dcolon()), ppr(s->kind)));
  if (ty.is<S::InfixT>() || ty.is<S::UInfixT>() || ty.is<S::PromotedInfixT>() || ty.is<S::PromotedUInfixT>())
    return parens(pprInfixT(ty));
  // Parentheses as written are printed as written.
  if (auto p = ty.as<S::ParensT>()) return parens(ppr(p->type));
  if (auto ip = ty.as<S::ImplicitParamT>())
    return besideSpace(besideSpace(text(U"?" + ip->name), dcolon()), ppr(ip->type));
  if (ty.is<S::ForallT>() || ty.is<S::ForallVisT>()) return parens(ppr(ty));
  // AppT, AppKindT
  auto [head, args] = split(ty);
  if (auto tu = head.as<S::TupleT>(); tu && static_cast<std::int64_t>(args.size()) == tu->arity)
    return parens(commaSep(args));
  // A list type is atomic: it needs no parentheses as an argument.
  if (head.is<S::ListT>() && args.size() == 1 && !args[0].isKind) return pprTyApp(head, args);
  return parens(ppr(ty));
}

Doc pprFunArgType(const S::Type& ty) {
  bool wrap = ty.is<S::ForallT>() || ty.is<S::ForallVisT>() || ty.is<S::SigT>();
  if (auto a = ty.as<S::AppT>()) {
    if (auto a2 = a->fun.as<S::AppT>()) {
      if (a2->fun.is<S::ArrowT>()) wrap = true;
      if (auto a3 = a2->fun.as<S::AppT>(); a3 && a3->fun.is<S::MulArrowT>()) wrap = true;
    }
  }
  return wrap ? parens(ppr(ty)) : ppr(ty);
}

Doc pprInfixT(const S::Type& ty) {
  static const Doc none = t(""), quote = t("'");
  auto build = [&](const S::Type& l, const Name& op, const S::Type& r, bool flat, bool promoted) {
    auto f = [&](const S::Type& x) { return flat ? pprInfixT(x) : ppr(x); };
    return besideSpace(besideSpace(f(l), beside(promoted ? quote : none, pprName_(NameIs::Infix, op))), f(r));
  };
  if (auto i = ty.as<S::InfixT>()) return build(i->left, i->op, i->right, false, false);
  if (auto i = ty.as<S::UInfixT>()) return build(i->left, i->op, i->right, true, false);
  if (auto i = ty.as<S::PromotedInfixT>()) return build(i->left, i->op, i->right, false, true);
  if (auto i = ty.as<S::PromotedUInfixT>()) return build(i->left, i->op, i->right, true, true);
  return ppr(ty);
}

Doc ppr(const TypeArg& a) {
  static const Doc at = char_(U'@');
  return a.isKind ? beside(at, starAware(a.type, false)) : starAware(a.type, false);
}
Doc pprParendTypeArg(const TypeArg& a) {
  static const Doc at = char_(U'@');
  return a.isKind ? beside(at, starAware(a.type, true)) : starAware(a.type, true);
}
Doc pprVisibleTypeArg(const S::Type& ty) {
  static const Doc at = char_(U'@');
  return beside(at, pprParendType(ty));
}

namespace {
template <class Flag>
Doc forallWith(ForallVisFlag f, const std::vector<S::TyVarBndr<Flag>>& bs, const std::vector<S::Type>& cxt) {
  if (bs.empty()) return pprCxt(cxt);
  std::vector<Doc> ds;
  for (const auto& b : bs) ds.push_back(pprTyVarBndr(b));
  const Doc& sepDoc = f == ForallVisFlag::ForallVis ? arrow() : dotChar();
  return besideSpace(besideSpace(besideSpace(forallKw(), hsep(std::move(ds))), sepDoc), pprCxt(cxt));
}
template <class Flag>
Doc bndr(const S::TyVarBndr<Flag>& b, bool inferred) {
  if (auto p = b.template as<S::PlainTV<Flag>>()) {
    Doc n = pprName(p->name);
    return inferred ? braces(n) : n;
  }
  auto k = b.template as<S::KindedTV<Flag>>();
  Doc inner = besideSpace(besideSpace(pprName(k->name), dcolon()), ppr(k->kind));
  return inferred ? braces(inner) : parens(inner);
}
}  // namespace

Doc pprForall_(ForallVisFlag f, const std::vector<S::TyVarBndrSpec>& bs, const std::vector<S::Type>& cxt) {
  return forallWith(f, bs, cxt);
}
Doc pprForall_(ForallVisFlag f, const std::vector<S::TyVarBndrUnit>& bs, const std::vector<S::Type>& cxt) {
  return forallWith(f, bs, cxt);
}
Doc pprForall(const std::vector<S::TyVarBndrSpec>& bs, const std::vector<S::Type>& cxt) {
  return forallWith(ForallVisFlag::ForallInvis, bs, cxt);
}
Doc pprForallVis(const std::vector<S::TyVarBndrUnit>& bs, const std::vector<S::Type>& cxt) {
  return forallWith(ForallVisFlag::ForallVis, bs, cxt);
}

Doc pprCxt(const std::vector<S::Type>& cxt) {
  static const Doc implies = t("=>");
  if (cxt.empty()) return empty();
  return besideSpace(ppr_cxt_preds(cxt), implies);
}
Doc ppr_cxt_preds(const std::vector<S::Type>& cxt) {
  if (cxt.empty()) return empty();
  if (cxt.size() == 1) {
    const S::Type& p = cxt[0];
    return parensIf(p.is<S::ForallT>() || p.is<S::ImplicitParamT>(), ppr(p));
  }
  return parens(commaSep(cxt));
}

Doc pprTyVarBndr(const S::TyVarBndrUnit& b) { return bndr(b, false); }
Doc pprTyVarBndr(const S::TyVarBndrSpec& b) {
  auto p = b.as<S::PlainTV<S::Specificity>>();
  S::Specificity s = p ? p->flag : b.as<S::KindedTV<S::Specificity>>()->flag;
  return bndr(b, s == S::Specificity::InferredSpec);
}
Doc ppr(const S::TyVarBndrUnit& b) { return pprTyVarBndr(b); }
Doc ppr(const S::TyVarBndrSpec& b) { return pprTyVarBndr(b); }

// ---- 4.104 ---------------------------------------------------------------------

Doc pprBangType(const BangType& bt) {
  const auto& [b, ty] = bt;
  Doc unpack = ppr(b.unpackedness);
  if (b.strictness == S::SourceStrictness::NoSourceStrictness) return besideSpace(unpack, pprParendType(ty));
  return beside(besideSpace(unpack, ppr(b.strictness)), pprParendType(ty));
}
Doc pprVarBangType(const VarBangType& v) {
  const auto& [n, b, ty] = v;
  return besideSpace(besideSpace(pprName_(NameIs::Applied, n), dcolon()), pprBangType({b, ty}));
}
namespace {
Doc fieldList(const std::vector<VarBangType>& fs) { return braces(commaSepWith(pprVarBangType, fs)); }
}  // namespace
Doc pprRecFields(const std::vector<VarBangType>& fs, const S::Type& result) {
  return besideSpace(besideSpace(fieldList(fs), arrow()), ppr(result));
}
Doc pprGadtRHS(const std::vector<BangType>& fs, const S::Type& result) {
  if (fs.empty()) return ppr(result);
  static const Doc spaceArrow = beside(space(), arrow());
  return besideSpace(besideSpace(sepWith(spaceArrow, pprBangType, fs), arrow()), ppr(result));
}

Doc ppr(const S::Con& c) {
  if (auto n = c.as<S::NormalC>()) {
    std::vector<Doc> ds;
    for (const auto& bt : n->bangTypes) ds.push_back(pprBangType(bt));
    return besideSpace(pprName_(NameIs::Applied, n->name), sep(std::move(ds)));
  }
  if (auto r = c.as<S::RecC>()) return besideSpace(pprName_(NameIs::Applied, r->name), fieldList(r->varBangTypes));
  if (auto i = c.as<S::InfixC>())
    return besideSpace(besideSpace(pprBangType(i->left), pprName_(NameIs::Infix, i->name)), pprBangType(i->right));
  auto gadtHead = [](const std::vector<Name>& ns) { return besideSpace(commaSepApplied(ns), dcolon()); };
  if (auto f = c.as<S::ForallC>()) {
    if (auto g = f->con.as<S::GadtC>())
      return besideSpace(besideSpace(gadtHead(g->names), pprForall(f->binders, f->context)),
                         pprGadtRHS(g->bangTypes, g->result));
    if (auto g = f->con.as<S::RecGadtC>())
      return besideSpace(besideSpace(gadtHead(g->names), pprForall(f->binders, f->context)),
                         pprRecFields(g->varBangTypes, g->result));
    return besideSpace(pprForall(f->binders, f->context), ppr(f->con));
  }
  if (auto g = c.as<S::GadtC>()) return besideSpace(gadtHead(g->names), pprGadtRHS(g->bangTypes, g->result));
  auto g = c.as<S::RecGadtC>();
  return besideSpace(gadtHead(g->names), pprRecFields(g->varBangTypes, g->result));
}

Doc ppr_deriv_strategy(const S::DerivStrategy& s) {
  static const Doc stock = t("stock"), anyclass = t("anyclass"), newtype = t("newtype"), via = t("via");
  if (s.is<S::StockStrategy>()) return stock;
  if (s.is<S::AnyclassStrategy>()) return anyclass;
  if (s.is<S::NewtypeStrategy>()) return newtype;
  return besideSpace(via, pprParendType(s.as<S::ViaStrategy>()->type));
}
Doc ppr_deriv_clause(const S::DerivClause& c) {
  static const Doc deriving = t("deriving");
  Doc before, after;
  if (c.strategy) (c.strategy->is<S::ViaStrategy>() ? after : before) = ppr_deriv_strategy(*c.strategy);
  return besideSpace(besideSpace(besideSpace(deriving, before), ppr_cxt_preds(c.classes)), after);
}

// ---- 4.105 ---------------------------------------------------------------------

Doc ppr_sig(const Name& v, const S::Type& ty) {
  return besideSpace(besideSpace(pprName_(NameIs::Applied, v), dcolon()), ppr(ty));
}

Doc ppr(const S::Foreign& f) {
  auto entity = [](const std::u32string& e) {
    std::string out;
    platform::showStringLiteral(out, e);
    return text(out);
  };
  if (auto i = f.as<S::ImportF>()) {
    static const Doc kw = t("foreign import");
    Doc d = besideSpace(besideSpace(besideSpace(kw, showtextl(i->callconv)), showtextl(i->safety)), entity(i->entity));
    return besideSpace(besideSpace(besideSpace(d, pprName_(NameIs::Applied, i->name)), dcolon()), ppr(i->type));
  }
  static const Doc kw = t("foreign export");
  const auto& e = *f.as<S::ExportF>();
  Doc d = besideSpace(besideSpace(kw, showtextl(e.callconv)), entity(e.entity));
  return besideSpace(besideSpace(besideSpace(d, pprName_(NameIs::Applied, e.name)), dcolon()), ppr(e.type));
}

Doc ppr(const S::RuleBndr& b) {
  if (auto v = b.as<S::RuleVar>()) return pprName(v->name);
  auto tv = b.as<S::TypedRuleVar>();
  return parens(besideSpace(besideSpace(pprName(tv->name), dcolon()), ppr(tv->type)));
}

Doc ppr_tySyn(const Doc& prefix, const std::optional<Name>& name, const Doc& args, const S::Type& rhs) {
  static const Doc type = t("type");
  Doc head = name ? besideSpace(pprName_(NameIs::Applied, *name), args) : args;
  return besideSpace(besideSpace(besideSpace(besideSpace(type, prefix), head), equals()), ppr(rhs));
}

Doc ppr(const S::FamilyResultSig& r) {
  if (auto k = r.as<S::KindSig>()) return besideSpace(dcolon(), ppr(k->kind));
  if (auto v = r.as<S::TyVarSig>()) return besideSpace(equals(), pprTyVarBndr(v->binder));
  return empty();
}

Doc ppr_tf_head(const S::TypeFamilyHead& h) {
  std::vector<Doc> bs;
  for (const auto& b : h.binders) bs.push_back(pprTyVarBndr(b));
  Doc d = besideSpace(besideSpace(pprName_(NameIs::Applied, h.name), hsep(std::move(bs))), ppr(h.result));
  return besideSpace(d, h.injectivity ? ppr(*h.injectivity) : empty());
}

namespace {
template <class Flag>
Doc bndrsWith(const std::optional<std::vector<S::TyVarBndr<Flag>>>& bs) {
  if (!bs) return empty();
  std::vector<Doc> ds;
  for (const auto& b : *bs) ds.push_back(pprTyVarBndr(b));
  return beside(besideSpace(forallKw(), sep(std::move(ds))), dotChar());
}
}  // namespace
Doc ppr_bndrs(const std::optional<std::vector<S::TyVarBndrUnit>>& bs) { return bndrsWith(bs); }
Doc ppr_bndrs(const std::optional<std::vector<S::TyVarBndrSpec>>& bs) { return bndrsWith(bs); }

Doc pprTySynEqn(const S::TySynEqn& e) {
  return besideSpace(besideSpace(besideSpace(ppr_bndrs(e.binders), ppr(e.lhs)), equals()), ppr(e.rhs));
}

Doc pprPatSynType(const S::Type& ty) {
  static const Doc noCxt = t("() =>");
  if (auto outer = ty.as<S::ForallT>()) {
    if (auto inner = outer->body.as<S::ForallT>()) {
      if (inner->binders.empty() && inner->context.empty())
        return ppr(S::Type(S::ForallT{outer->binders, outer->context, inner->body}));
      if (outer->binders.empty() && outer->context.empty()) return besideSpace(noCxt, ppr(outer->body));
      if (outer->context.empty()) {
        std::vector<Doc> ds;
        for (const auto& b : outer->binders) ds.push_back(pprTyVarBndr(b));
        return besideSpace(besideSpace(besideSpace(besideSpace(forallKw(), hsep(std::move(ds))), dotChar()), noCxt),
                           ppr(outer->body));
      }
    }
  }
  return ppr(ty);
}
Doc pprPatSynSig(const Name& n, const S::Type& ty) {
  static const Doc pattern = t("pattern");
  return besideSpace(besideSpace(besideSpace(pattern, pprName_(NameIs::Applied, n)), dcolon()), pprPatSynType(ty));
}

}  // namespace Language::Haskell::Quillet::Ppr
