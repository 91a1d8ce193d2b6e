// The declaration printer, bodies and guards, pragmas and reified
// information.
#include "PprInternal.hpp"

namespace Language::Haskell::Quillet::Ppr {

using namespace PprLib;
using tok::t;

namespace {

Doc binders(const std::vector<S::TyVarBndrUnit>& bs) {
  std::vector<Doc> ds;
  for (const auto& b : bs) ds.push_back(pprTyVarBndr(b));
  return hsep(std::move(ds));
}
Doc sepBinders(const std::vector<S::TyVarBndrUnit>& bs) {
  std::vector<Doc> ds;
  for (const auto& b : bs) ds.push_back(pprTyVarBndr(b));
  return sep(std::move(ds));
}
Doc optKind(const std::optional<S::Type>& k) { return k ? besideSpace(dcolon(), ppr(*k)) : empty(); }

bool isGadt(const S::Con& c) {
  const S::Con* cur = &c;
  while (auto f = cur->as<S::ForallC>()) cur = &f->con;
  return cur->is<S::GadtC>() || cur->is<S::RecGadtC>();
}

}  // namespace

Doc ppr_typedef(std::string_view keyword, const Doc& prefix, const std::vector<S::Type>& cxt,
                const std::optional<Name>& name, const Doc& args, const std::optional<S::Type>& kind,
                const std::vector<S::Con>& cons, const std::vector<S::DerivClause>& derivs) {
  static const Doc where = t("where"), eq = char_(U'=');
  bool gadt = !cons.empty() && std::all_of(cons.begin(), cons.end(), isGadt);
  Doc head = name ? besideSpace(pprName_(NameIs::Applied, *name), args) : args;
  Doc d = besideSpace(besideSpace(besideSpace(besideSpace(text(keyword), prefix), pprCxt(cxt)), head), optKind(kind));
  d = besideSpace(d, gadt ? where : empty());
  std::vector<Doc> lines;
  for (std::size_t i = 0; i < cons.size(); ++i) {
    Doc c = ppr(cons[i]);
    lines.push_back(gadt ? c : besideSpace(i == 0 ? eq : bar(), c));
  }
  std::vector<Doc> ds;
  for (const auto& dc : derivs) ds.push_back(ppr_deriv_clause(dc));
  Doc derivPart = derivs.empty() ? empty() : nest(nestDepth, vcat(std::move(ds)));
  return sep({d, nest(nestDepth, vcat(std::move(lines))), derivPart});
}
Doc ppr_data(const Doc& prefix, const std::vector<S::Type>& cxt, const std::optional<Name>& name, const Doc& args,
             const std::optional<S::Type>& kind, const std::vector<S::Con>& cons,
             const std::vector<S::DerivClause>& derivs) {
  return ppr_typedef("data", prefix, cxt, name, args, kind, cons, derivs);
}
Doc ppr_newtype(const Doc& prefix, const std::vector<S::Type>& cxt, const std::optional<Name>& name,
                const Doc& args, const std::optional<S::Type>& kind, const S::Con& con,
                const std::vector<S::DerivClause>& derivs) {
  return ppr_typedef("newtype", prefix, cxt, name, args, kind, {con}, derivs);
}

Doc where_clause(const std::vector<S::Dec>& ds) {
  static const Doc where = t("where");
  if (ds.empty()) return empty();
  return nest(nestDepth,
              besideSpace(where, braces(semiSepWith([](const S::Dec& d) { return ppr_dec(false, d); }, ds))));
}

Doc pprGuarded(const Doc& eqDoc, const std::pair<S::Guard, S::Exp>& g) {
  if (auto n = g.first.as<S::NormalG>())
    return besideSpace(besideSpace(besideSpace(bar(), ppr(n->exp)), eqDoc), ppr(g.second));
  std::vector<Doc> ss;
  for (const auto& s : g.first.as<S::PatG>()->stmts) ss.push_back(ppr(s));
  return above(besideSpace(bar(), vcat(punctuate(comma(), std::move(ss)))),
               nest(nestDepth, besideSpace(eqDoc, ppr(g.second))));
}

Doc pprBody(bool eqFlag, const S::Body& b) {
  Doc sepDoc = eqFlag ? equals() : arrow();
  if (auto n = b.as<S::NormalB>()) return besideSpace(sepDoc, ppr(n->exp));
  std::vector<Doc> gs;
  for (const auto& g : b.as<S::GuardedB>()->alts) gs.push_back(pprGuarded(sepDoc, g));
  return nest(nestDepth, vcat(std::move(gs)));
}

Doc ppr_dec(bool top, const S::Dec& dec) {
  static const Doc kwClass = t("class"), kwInstance = t("instance"), kwType = t("type"), kwDefault = t("default"),
                   kwData = t("data"), kwFamily = t("family"), kwTypeFamily = t("type family"), kwWhere = t("where"),
                   kwRole = t("type role"), kwDeriving = t("deriving"), kwPattern = t("pattern"), back = t("<-");
  Doc instanceKw = top ? kwInstance : empty();
  if (auto x = dec.as<S::FunD>()) {
    std::vector<Doc> cs;
    for (const auto& c : x->clauses) cs.push_back(besideSpace(pprPrefixOcc(x->name), pprClause(true, c)));
    return vcat(std::move(cs));
  }
  if (auto x = dec.as<S::ValD>())
    return above(besideSpace(ppr(x->pat), pprBody(true, x->body)), where_clause(x->decs));
  if (auto x = dec.as<S::DataD>())
    return ppr_data(empty(), x->context, x->name, binders(x->binders), x->kind, x->cons, x->derivs);
  if (auto x = dec.as<S::NewtypeD>())
    return ppr_newtype(empty(), x->context, x->name, sepBinders(x->binders), x->kind, x->con, x->derivs);
  if (auto x = dec.as<S::TySynD>()) return ppr_tySyn(empty(), x->name, binders(x->binders), x->type);
  if (auto x = dec.as<S::ClassD>()) {
    Doc head = besideSpace(besideSpace(besideSpace(besideSpace(kwClass, pprCxt(x->context)),
                                                   pprName_(NameIs::Applied, x->name)),
                                       binders(x->binders)),
                           ppr_list(x->funDeps));
    return above(head, where_clause(x->decs));
  }
  if (auto x = dec.as<S::InstanceD>()) {
    Doc head = besideSpace(besideSpace(besideSpace(kwInstance, x->overlap ? ppr_overlap(*x->overlap) : empty()),
                                       pprCxt(x->context)),
                           ppr(x->head));
    return above(head, where_clause(x->decs));
  }
  if (auto x = dec.as<S::SigD>()) return besideSpace(besideSpace(pprPrefixOcc(x->name), dcolon()), ppr(x->type));
  if (auto x = dec.as<S::KiSigD>())
    return besideSpace(besideSpace(besideSpace(kwType, pprName_(NameIs::Applied, x->name)), dcolon()), ppr(x->kind));
  if (auto x = dec.as<S::ForeignD>()) return ppr(x->foreign);
  if (auto x = dec.as<S::InfixD>()) return pprFixity(x->name, x->fixity);
  if (auto x = dec.as<S::DefaultD>()) return besideSpace(kwDefault, parens(commaSep(x->types)));
  if (auto x = dec.as<S::PragmaD>()) return ppr(x->pragma);
  if (auto x = dec.as<S::DataFamilyD>())
    return besideSpace(besideSpace(besideSpace(besideSpace(kwData, top ? kwFamily : empty()),
                                               pprName_(NameIs::Applied, x->name)),
                                   binders(x->binders)),
                       optKind(x->kind));
  if (auto x = dec.as<S::DataInstD>())
    return ppr_data(besideSpace(instanceKw, ppr_bndrs(x->binders)), x->context, std::nullopt, ppr(x->head), x->kind,
                    x->cons, x->derivs);
  if (auto x = dec.as<S::NewtypeInstD>())
    return ppr_newtype(besideSpace(instanceKw, ppr_bndrs(x->binders)), x->context, std::nullopt, ppr(x->head),
                       x->kind, x->con, x->derivs);
  if (auto x = dec.as<S::TySynInstD>())
    return ppr_tySyn(besideSpace(instanceKw, ppr_bndrs(x->eqn.binders)), std::nullopt, ppr(x->eqn.lhs), x->eqn.rhs);
  if (auto x = dec.as<S::OpenTypeFamilyD>())
    return besideSpace(besideSpace(kwType, top ? kwFamily : empty()), ppr_tf_head(x->head));
  if (auto x = dec.as<S::ClosedTypeFamilyD>()) {
    std::vector<Doc> eqs;
    for (const auto& e : x->eqns) eqs.push_back(pprTySynEqn(e));
    return hang(besideSpace(besideSpace(kwTypeFamily, ppr_tf_head(x->head)), kwWhere), nestDepth, vcat(std::move(eqs)));
  }
  if (auto x = dec.as<S::RoleAnnotD>()) {
    std::vector<Doc> rs;
    for (auto r : x->roles) rs.push_back(ppr(r));
    return besideSpace(hsep({kwRole, pprName_(NameIs::Applied, x->name)}), hsep(std::move(rs)));
  }
  if (auto x = dec.as<S::StandaloneDerivD>())
    return hsep({kwDeriving, x->strategy ? ppr_deriv_strategy(*x->strategy) : empty(), kwInstance,
                 pprCxt(x->context), ppr(x->head)});
  if (auto x = dec.as<S::DefaultSigD>()) return hsep({kwDefault, pprPrefixOcc(x->name), dcolon(), ppr(x->type)});
  if (auto x = dec.as<S::PatSynD>()) {
    Doc head;
    if (auto i = x->args.as<S::InfixPatSyn>())
      head = besideSpace(besideSpace(pprName(i->left), pprName_(NameIs::Infix, x->name)), pprName(i->right));
    else
      head = besideSpace(pprName_(NameIs::Applied, x->name), ppr(x->args));
    Doc word = x->dir.is<S::ImplBidir>() ? equals() : back;
    Doc rhs = ppr(x->pat);
    if (auto e = x->dir.as<S::ExplBidir>()) {
      std::vector<Doc> cs;
      for (const auto& c : e->clauses) cs.push_back(ppr(c));
      rhs = hang(besideSpace(ppr(x->pat), kwWhere), nestDepth,
                 besideSpace(pprName_(NameIs::Applied, x->name), vcat(std::move(cs))));
    }
    return besideSpace(besideSpace(besideSpace(kwPattern, head), word), rhs);
  }
  if (auto x = dec.as<S::PatSynSigD>()) return pprPatSynSig(x->name, x->type);
  auto x = dec.as<S::ImplicitParamBindD>();
  return hsep({text(U"?" + x->name), equals(), ppr(x->exp)});
}
Doc ppr(const S::Dec& d) { return ppr_dec(true, d); }
std::string pprint(const std::vector<S::Dec>& ds) {
  return PprLib::showVcat(ds.size(), [&ds](std::size_t i) { return ppr(ds[i]); });
}

// ---- pragmas ---------------------------------------------------------------------

Doc ppr(const S::Pragma& pr) {
  static const Doc open = t("{-#"), close = t("#-}"), opaque = t("{-# OPAQUE"), spec = t("{-# SPECIALISE"),
                   specInst = t("{-# SPECIALISE instance"), rules = t("{-# RULES"), ann = t("{-# ANN"),
                   kwModule = t("module"), kwType = t("type"), line = t("{-# LINE"), complete = t("{-# COMPLETE"),
                   forall = t("forall"), dot = char_(U'.'), eq = char_(U'=');
  auto all = [](std::vector<Doc> parts) {
    Doc d;
    for (auto& p : parts) d = besideSpace(d, p);
    return d;
  };
  if (auto x = pr.as<S::InlineP>())
    return all({open, ppr(x->inlining), ppr(x->ruleMatch), ppr(x->phases), pprName_(NameIs::Applied, x->name), close});
  if (auto x = pr.as<S::OpaqueP>()) return all({opaque, pprName_(NameIs::Applied, x->name), close});
  if (auto x = pr.as<S::SpecialiseP>())
    return all({spec, x->inlining ? ppr(*x->inlining) : empty(), ppr(x->phases),
                sep({besideSpace(pprName_(NameIs::Applied, x->name), dcolon()), nest(2, ppr(x->type))}), close});
  if (auto x = pr.as<S::SpecialiseInstP>()) return all({specInst, ppr(x->type), close});
  if (auto x = pr.as<S::RuleP>()) {
    Doc tyForall, termForall;
    if (x->typeBinders) {
      std::vector<Doc> bs;
      for (const auto& b : *x->typeBinders) bs.push_back(pprTyVarBndr(b));
      tyForall = besideSpace(besideSpace(forall, fsep(std::move(bs))), dot);
    }
    if (x->typeBinders || !x->binders.empty()) {
      std::vector<Doc> bs;
      for (const auto& b : x->binders) bs.push_back(ppr(b));
      termForall = besideSpace(besideSpace(forall, fsep(std::move(bs))), dot);
    }
    return sep({all({rules, pprString(x->name), ppr(x->phases)}),
                nest(4, all({tyForall, termForall, ppr(x->lhs)})), nest(4, all({eq, ppr(x->rhs), close}))});
  }
  if (auto x = pr.as<S::AnnP>()) {
    Doc target = kwModule;
    if (auto ta = x->target.as<S::TypeAnnotation>()) target = besideSpace(kwType, pprName_(NameIs::Applied, ta->name));
    if (auto va = x->target.as<S::ValueAnnotation>()) target = pprName_(NameIs::Applied, va->name);
    return all({ann, target, ppr(x->exp), close});
  }
  if (auto x = pr.as<S::LineP>()) {
    std::string file;
    platform::showStringLiteral(file, x->file);
    return all({line, int_(x->line), text(file), close});
  }
  auto x = pr.as<S::CompleteP>();
  std::vector<Doc> ns;
  for (const auto& n : x->names) ns.push_back(pprName_(NameIs::Applied, n));
  return all({complete, fsep(punctuate(comma(), std::move(ns))),
              x->type ? besideSpace(dcolon(), pprName_(NameIs::Applied, *x->type)) : empty(), close});
}

// ---- reified information -----------------------------------------------------------

Doc ppr(const S::Info& info) {
  static const Doc classOp = t("Class op from"), conFrom = t("Constructor from"), prim = t("Primitive"),
                   unlifted = t("unlifted"), tyCon = t("type constructor"), arity = t("arity"),
                   tyVar = t("Type variable");
  if (auto x = info.as<S::ClassI>()) return above(ppr_dec(true, x->dec), ppr_list(x->instances));
  if (auto x = info.as<S::ClassOpI>())
    return besideSpace(beside(besideSpace(classOp, pprName(x->cls)), colon()), ppr_sig(x->name, x->type));
  if (auto x = info.as<S::TyConI>()) return ppr_dec(true, x->dec);
  if (auto x = info.as<S::FamilyI>()) return above(ppr_dec(true, x->dec), ppr_list(x->instances));
  if (auto x = info.as<S::PrimTyConI>())
    return besideSpace(besideSpace(besideSpace(besideSpace(prim, x->unlifted ? unlifted : empty()), tyCon),
                                   quotes(pprName(x->name))),
                       parens(besideSpace(arity, int_(x->arity))));
  if (auto x = info.as<S::DataConI>())
    return besideSpace(beside(besideSpace(conFrom, pprName(x->parent)), colon()), ppr_sig(x->name, x->type));
  if (auto x = info.as<S::PatSynI>()) return pprPatSynSig(x->name, x->type);
  if (auto x = info.as<S::VarI>())
    return vcat({ppr_sig(x->name, x->type), x->dec ? ppr_dec(true, *x->dec) : empty()});
  auto x = info.as<S::TyVarI>();
  return besideSpace(besideSpace(besideSpace(tyVar, pprName(x->name)), equals()), ppr(x->type));
}

}  // namespace Language::Haskell::Quillet::Ppr
